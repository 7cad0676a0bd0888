/*
 * Tests the whole StartUp sequence against a temporary program folder, a temporary workspace
 * folder and a local HTTP server. The fixture writes UTF-16LE language files and a config.ini
 * whose UPDATESERVER points at that server. The server answers the update query with version 1.3.0
 * and records every /install/ path it is asked for. Each test calls StartUp with a
 * RecordingStartUpShell and then checks the resulting ApplicationState, the texts that
 * LanguageText returns afterwards, the shell calls and the server traffic.
 */
#include "store/StartUp.h"
#include "store/AtomicFile.h"
#include "store/LanguageTexts.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace corvane {
namespace {

// Shell double that records every question, opened URL and critical error, so a test can compare
// exactly what StartUp asked for and showed.
class RecordingStartUpShell : public StartUpShell {
public:
    std::vector<std::u16string> questions;
    std::vector<std::u16string> opened;
    std::vector<std::u16string> errors;

    bool AskYesNo(std::u16string_view text, std::u16string_view) override
    {
        questions.emplace_back(text);
        // Always answering yes sends an update offer on to OpenUrl, which the first-start test
        // expects.
        return true;
    }
    void OpenUrl(std::u16string_view url) override { opened.emplace_back(url); }
    void ShowCriticalError(std::u16string_view text, std::u16string_view caption) override
    {
        // Text and caption are joined with "|" so that one comparison checks both.
        errors.push_back(std::u16string(text) + u"|" + std::u16string(caption));
    }
};

// A program folder with both language files, a workspace folder that does not exist yet, and the
// maker's server on 127.0.0.1 announcing version 1.3.0.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "program" / "res");
        ASSERT_TRUE(WriteFileAtomically(folder / "program" / "res" / "english.lang",
                                        EncodeUtf16LeWithBom(u"0001=Websites\r\n0023=https://www.vardel.example/"
                                                             u"download\r\n0042=Update?\r\n")));
        ASSERT_TRUE(WriteFileAtomically(folder / "program" / "res" / "deutsch.lang",
                                        EncodeUtf16LeWithBom(u"0001=Webseiten\r\n0042=Aktualisieren?\r\n")));
        // The file sits one level above the program folder, so a LANGFILE of ../../secret.lang,
        // taken from program/res, would reach it; its text "outside" must never become loaded.
        ASSERT_TRUE(WriteFileAtomically(folder / "secret.lang", EncodeUtf16LeWithBom(u"0001=outside\r\n")));
        options.programFolder = folder / "program";
        options.workspaceFolder = folder / "workspace";

        // The answer carries V, M and B tags of 1, 3 and 0, which the tests expect to read as
        // Value() 10300. updateRequests counts how many times the update file is fetched.
        server.http.Get("/download/online-update-KVEL.txt",
                        [this](const httplib::Request&, httplib::Response& response) {
                            ++updateRequests;
                            response.set_content("<V>1</V><M>3</M><B>0</B>", "text/plain");
                        });
        // The raw-string pattern matches any path under /install/, so every first-run notification
        // is recorded with its full path, for example "/install/KVEL-EN".
        server.http.Get(R"(/install/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            notifications.push_back(request.path);
            response.set_content("OK", "text/plain");
        });
        server.Start();
    }

    // Creates the workspace folder and writes config.ini as UTF-16LE with a BOM and CRLF line
    // ends, opening with a [CONFIG] section that holds only UPDATESERVER. extraLines are appended
    // unchanged, so they can add keys to [CONFIG] or start further sections.
    void WriteConfig(std::u16string extraLines)
    {
        std::filesystem::create_directories(options.workspaceFolder);
        const std::u16string text = u"[CONFIG]\r\nUPDATESERVER=" + server.Url16("") + u"\r\n" + extraLines;
        ASSERT_TRUE(WriteFileAtomically(options.workspaceFolder / "config.ini", EncodeUtf16LeWithBom(text)));
    }

    test::TempFolder folder;
    test::TestServer server;
    StartUpOptions options;
    RecordingStartUpShell shell;
    ApplicationState state;
    // The request handler increments this while the test reads it, hence the atomic.
    std::atomic<int> updateRequests = 0;
    std::vector<std::string> notifications;
};

TEST_F(StartUpTest, FirstStartLoadsEnglishOffersTheUpdateAndNotifies)
{
    WriteConfig(u"");
    const StartUpResult result = StartUp(options, shell, state);
    EXPECT_TRUE(result.proceed);

    // Appending an empty element gives the expected folder paths a trailing separator.
    EXPECT_EQ(state.paths.programFolder, folder / "program" / "");
    EXPECT_EQ(state.paths.workspaceFolder, folder / "workspace" / "");
    EXPECT_EQ(state.paths.configFile, folder / "workspace" / "config.ini");
    // With no AUTOUPDATE or LANGFILE key, auto update is on and English is chosen.
    EXPECT_TRUE(state.configuration.autoUpdate);
    EXPECT_EQ(state.configuration.language, UiLanguage::English);
    EXPECT_EQ(LanguageText(1), u"Websites");
    EXPECT_EQ(state.updateInfo.Value(), 10300);
    // The question is entry 0042 of english.lang, and the opened address is entry 0023.
    EXPECT_EQ(shell.questions, std::vector<std::u16string>{u"Update?"});
    EXPECT_EQ(shell.opened, std::vector<std::u16string>{u"https://www.vardel.example/download"});
    // A config with no [WINDOW] TOP counts as a first run, so one notification is sent with
    // product code KVEL and language EN.
    EXPECT_EQ(notifications, std::vector<std::string>{"/install/KVEL-EN"});
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(StartUpTest, WorkspaceFolderIsCreated)
{
    // Two folder levels that do not exist yet and hold no config file at all.
    options.workspaceFolder = folder / "new" / "workspace";
    ASSERT_TRUE(StartUp(options, shell, state).proceed);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new" / "workspace"));
    EXPECT_FALSE(std::filesystem::exists(folder / "new" / "workspace" / "config.ini"));  // never created in advance
}

TEST_F(StartUpTest, GermanWithoutAutoUpdateAfterTheFirstRun)
{
    // AUTOUPDATE=2 turns auto update off. The LANGFILE name still selects deutsch.lang despite the
    // surrounding spaces and the mixed case.
    WriteConfig(u"AUTOUPDATE=2\r\nLANGFILE= DeUtsch.lang \r\n[WINDOW]\r\nTOP=40\r\n");
    ASSERT_TRUE(StartUp(options, shell, state).proceed);
    EXPECT_EQ(state.configuration.language, UiLanguage::German);
    EXPECT_FALSE(state.configuration.autoUpdate);
    EXPECT_EQ(LanguageText(1), u"Webseiten");
    // The fetch itself does not depend on the flag.
    EXPECT_EQ(updateRequests, 1);  // fetched at every start, whatever the flag says
    EXPECT_EQ(state.updateInfo.Value(), 10300);
    // No question is asked because auto update is off, and no notification is sent because a
    // numeric TOP marks an earlier run.
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_TRUE(notifications.empty());
}

TEST_F(StartUpTest, FirstRunInGermanNotifiesWithDE)
{
    // TOP=UNK is not a number, so this still counts as a first run, and German selects the
    // language code DE.
    WriteConfig(u"LANGFILE=deutsch.lang\r\n[WINDOW]\r\nTOP=UNK\r\n");
    ASSERT_TRUE(StartUp(options, shell, state).proceed);
    EXPECT_EQ(notifications, std::vector<std::string>{"/install/KVEL-DE"});
}

TEST_F(StartUpTest, MissingOrEscapingLanguageFileEndsTheStart)
{
    // One file that is missing, one path climbing to secret.lang, a bare parent folder name and a
    // name with a folder part. The last fails even though res/english.lang exists under the
    // program folder.
    for (std::u16string_view name : {u"francais.lang", u"../../secret.lang", u"..", u"res/english.lang"}) {
        // A fresh shell for each name, so that errors holds only this attempt's message.
        RecordingStartUpShell failing;
        WriteConfig(u"LANGFILE=" + std::u16string(name) + u"\r\n");
        const StartUpResult result = StartUp(options, failing, state);
        EXPECT_FALSE(result.proceed);
        // The start is refused, yet the exit code is still 0.
        EXPECT_EQ(result.exitCode, 0);
        // The message and caption are fixed English text, because no language file could be loaded
        // to supply them.
        EXPECT_EQ(failing.errors,
                  std::vector<std::u16string>{u"Language file not found or damaged.\nPlease re-install the software.|"
                                              u"Critical Error"});
        EXPECT_NE(LanguageText(1), u"outside");
    }
    // A failed language load ends the start before any update fetch or first-run notification.
    EXPECT_EQ(updateRequests, 0);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(StartUpTest, OfflineStartAndJunkConfigurationGoOn)
{
    // Starting and then stopping a server gives a URL on which nothing listens.
    test::TestServer closed;
    closed.Start();
    const std::u16string offline = closed.Url16("");
    closed.Stop();
    std::filesystem::create_directories(options.workspaceFolder);
    // The config is raw bytes with no BOM and LF line ends, and it holds control bytes, invalid
    // bytes and an unfinished section header. The start must still go on and fall back to English.
    ASSERT_TRUE(WriteFileAtomically(options.workspaceFolder / "config.ini",
                                    "\x01\x02junk\n[CONFIG]\nUPDATESERVER=" + ToUtf8(offline) + "\n\xFF\xFF[WIN"));

    const StartUpResult result = StartUp(options, shell, state);
    EXPECT_TRUE(result.proceed);
    // The offline fetch leaves the update information unset, so no update question follows.
    EXPECT_FALSE(state.updateInfo.IsSet());
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_EQ(LanguageText(1), u"Websites");
}

}  // namespace
}  // namespace corvane
