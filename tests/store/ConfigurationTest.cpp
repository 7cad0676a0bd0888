/*
 * Tests the program configuration, an INI-style profile of sections and KEY=value lines.
 * ReadConfiguration parses the CONFIG keys with defaults and validates the update server.
 * IsFirstRun looks for a saved main window position. The Write functions change one key in a file
 * and keep the rest, writing UTF-16LE with a byte order mark.
 */
#include "store/Configuration.h"
#include "store/AtomicFile.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvane {
namespace {

using namespace std::string_literals;

struct ConfigCase {
    const char* name;
    std::u16string file;
    bool autoUpdate;
    std::u16string languageFileName;
    UiLanguage language;
    std::u16string updateServer;
};

void PrintTo(const ConfigCase& c, std::ostream* os)
{
    *os << c.name;
}

// The base URL of a default UpdateServer, which a missing or rejected UPDATESERVER value falls
// back to.
const std::u16string kDefaultServer = UpdateServer{}.baseUrl;

class ConfigurationKeys : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigurationKeys, ReadWithTheirDefaults)
{
    // ProfileFile::FromText parses text held in memory, so these cases need no file.
    const Configuration config = ReadConfiguration(ProfileFile::FromText(GetParam().file));
    EXPECT_EQ(config.autoUpdate, GetParam().autoUpdate);
    EXPECT_EQ(config.languageFileName, GetParam().languageFileName);
    EXPECT_EQ(config.language, GetParam().language);
    EXPECT_EQ(config.updateServer.baseUrl, GetParam().updateServer);
}

// Section and key names match in any case. For AUTOUPDATE, 1 keeps it on while 0 and 2 turn it
// off. LANGFILE is trimmed and lowercased, and a name containing deutsch selects German. A long
// name is cut, so 300 X become 259 x. UPDATESERVER loses its trailing slash, and junk lines leave
// the defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationKeys,
    ::testing::Values(ConfigCase{"Empty", u"", true, u"english.lang", UiLanguage::English, kDefaultServer},
                      ConfigCase{"AutoUpdateOff", u"[CONFIG]\r\nAUTOUPDATE=0\r\n", false, u"english.lang",
                                 UiLanguage::English, kDefaultServer},
                      ConfigCase{"AutoUpdateTwoIsOff", u"[config]\r\nautoupdate=2\r\n", false, u"english.lang",
                                 UiLanguage::English, kDefaultServer},
                      ConfigCase{"GermanInAnyCase", u"[CONFIG]\r\nLANGFILE=  DeUtsch.LANG \r\nAUTOUPDATE=1\r\n", true,
                                 u"deutsch.lang", UiLanguage::German, kDefaultServer},
                      ConfigCase{"NameContainingGerman", u"[CONFIG]\r\nLANGFILE=my-deutsch.lang.bak\r\n", true,
                                 u"my-deutsch.lang.bak", UiLanguage::German, kDefaultServer},
                      ConfigCase{"LongNameCut", u"[CONFIG]\r\nLANGFILE=" + std::u16string(300, u'X') + u"\r\n", true,
                                 std::u16string(259, u'x'), UiLanguage::English, kDefaultServer},
                      ConfigCase{"LocalUpdateServer", u"[CONFIG]\r\nUPDATESERVER=http://127.0.0.1:8080/\r\n", true,
                                 u"english.lang", UiLanguage::English, u"http://127.0.0.1:8080"},
                      ConfigCase{"Junk",
                                 u"\x01\x02[CONFIG\r\nAUTOUPDATE==1\r\n[CONFIG]\r\nLANGFILE\r\n=\r\n\0\0garbage"s, true,
                                 u"english.lang", UiLanguage::English, kDefaultServer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Configuration, UpdateServerMustBeAPlainHttpOrigin)
{
    // Each value is refused and the default kept: another scheme, a path, user info, an empty
    // host, an empty or out-of-range port, or no scheme at all.
    for (std::u16string_view value :
         {u"file:///etc/passwd", u"http://evil.example/path", u"http://user@127.0.0.1", u"https://", u"http://:80",
          u"http://127.0.0.1:", u"http://127.0.0.1:123456", u"javascript:alert(1)", u"127.0.0.1:80"}) {
        const Configuration config =
            ReadConfiguration(ProfileFile::FromText(u"[CONFIG]\r\nUPDATESERVER=" + std::u16string(value) + u"\r\n"));
        EXPECT_EQ(config.updateServer.baseUrl, kDefaultServer) << ToUtf8(value);
    }
    // An https origin is accepted and kept exactly as written, upper-case scheme included.
    const Configuration https =
        ReadConfiguration(ProfileFile::FromText(u"[CONFIG]\r\nUPDATESERVER=HTTPS://updates.vardel.example\r\n"));
    EXPECT_EQ(https.updateServer.baseUrl, u"HTTPS://updates.vardel.example");
}

TEST(Configuration, FirstRunUntilTheMainWindowPositionWasSaved)
{
    // First run lasts until WINDOW/TOP holds a number. An empty file, the text UNK, blanks or a
    // TOP under another section all count as first run, while any number, even 0, ends it.
    EXPECT_TRUE(IsFirstRun(ProfileFile::FromText(u"")));
    EXPECT_TRUE(IsFirstRun(ProfileFile::FromText(u"[WINDOW]\r\nTOP=UNK\r\n")));
    EXPECT_TRUE(IsFirstRun(ProfileFile::FromText(u"[WINDOW]\r\nTOP=   \r\n")));
    EXPECT_TRUE(IsFirstRun(ProfileFile::FromText(u"[GRID]\r\nTOP=10\r\n")));
    EXPECT_FALSE(IsFirstRun(ProfileFile::FromText(u"[window]\r\ntop=0\r\n")));
}

TEST(Configuration, LanguageNamesAndTitle)
{
    EXPECT_EQ(LanguageDisplayName(UiLanguage::German), u"Deutsch (German)");
    EXPECT_EQ(LanguageDisplayName(UiLanguage::English), u"English");
    EXPECT_EQ(LanguageCode(UiLanguage::German), u"DE");
    EXPECT_EQ(LanguageCode(UiLanguage::English), u"EN");
    EXPECT_EQ(MainWindowTitle(UiLanguage::English), u"Vardel Corvane 1.21");
    EXPECT_EQ(MainWindowTitle(UiLanguage::German), u"Vardel Corvane Tool 1.21");
}

TEST(Configuration, CommandsWriteTheirKeysAndKeepTheRest)
{
    test::TempFolder folder;
    const auto config = folder / "config.ini";
    ASSERT_FALSE(std::filesystem::exists(config));  // never created in advance
    // Reading a file that does not exist gives the defaults, with autoUpdate true.
    EXPECT_EQ(ReadConfiguration(config).autoUpdate, true);

    // Writing AUTOUPDATE again after other keys shows it is replaced in place rather than
    // appended. WINDOW, which did not exist yet, is added after CONFIG.
    ASSERT_TRUE(WriteAutoUpdate(config, false));
    ASSERT_TRUE(WriteLanguageFile(config, u"deutsch.lang"));
    ASSERT_TRUE(WriteProfileInt(config, u"WINDOW", u"TOP", 5));
    ASSERT_TRUE(WriteAutoUpdate(config, true));

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(config, bytes));
    // The whole file is compared, so its exact layout is fixed: upper-case names, CR LF line ends,
    // and keys in the order they were first written.
    EXPECT_EQ(bytes,
              EncodeUtf16LeWithBom(u"[CONFIG]\r\nAUTOUPDATE=1\r\nLANGFILE=deutsch.lang\r\n[WINDOW]\r\nTOP=5\r\n"));
    const Configuration read = ReadConfiguration(config);
    EXPECT_TRUE(read.autoUpdate);
    // German follows from the LANGFILE value written above.
    EXPECT_EQ(read.language, UiLanguage::German);
}

TEST(Configuration, ProgramFolderIsTheFolderOfTheRunningExecutable)
{
    // /proc/self/exe names the running test binary, so some entry of the returned folder must be
    // that same file; this check works only on Linux.
    const std::optional<std::filesystem::path> folder = RunningProgramFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(folder->filename().empty());  // ends with "/"
    bool holdsTheExecutable = false;
    for (const auto& entry : std::filesystem::directory_iterator(*folder))
        holdsTheExecutable = holdsTheExecutable || std::filesystem::equivalent(entry.path(), "/proc/self/exe");
    EXPECT_TRUE(holdsTheExecutable);

    const ApplicationPaths paths{*folder, {}, {}};
    // Appending an empty component makes the expected res path end with a separator, like the
    // folder itself.
    EXPECT_EQ(paths.ResourceFolder(), *folder / "res" / "");
}

}  // namespace
}  // namespace corvane
