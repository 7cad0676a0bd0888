/*
 * Tests the CSV export of crawled pages. Covered are field quoting and formula neutralising, whole
 * files built from grid rows, conversion into the dialog's character sets, reading the options
 * from the configuration, and the export command. The Csv helper gathers every piece WriteCsv
 * hands its sink into one string, so tests compare exact bytes. SaveCsv and ExportCsv are judged
 * by the files they leave and the errors they show, and ScriptedCsvShell records each question
 * while answering from preset values.
 */
#include "ui/CsvExport.h"
#include "store/CharsetWriter.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"
#include "ui/GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using namespace std::string_literals;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The header as written with a comma delimiter; every row, header included, ends in CR LF.
const std::string kHeader = "ID,URI,Statuscode,Status-Text,Title,Content-Type,Charset,Size,Description,Keywords,"
                            "Link-Depth,Links-In,Links-Out,META-Redirect,META-Robots,Canonical,Checksum\r\n";

// The sink always returns true, so a false result can only come from the conversion. When ok is
// passed, the caller checks the result; otherwise a false result fails the test and names the
// charset.
std::string Csv(const std::vector<const PageRecord*>& rows, const CsvOptions& options, bool* ok = nullptr)
{
    std::string bytes;
    const bool written = WriteCsv(rows, options, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    if (ok)
        *ok = written;
    else
        EXPECT_TRUE(written) << "charset " << std::string(options.charset.begin(), options.charset.end());
    return bytes;
}

// ---- fields ----

// Every field is quoted only when it must be; a text from a crawled page that begins like a formula is
// also neutralised.
TEST(CsvField, QuotedOnlyWhenNeededAndPageTextsNeverFormulas)
{
    struct FieldCase {
        std::u16string field;
        char16_t delimiter;
        std::u16string written;
        std::u16string asPageText;  // empty: written as the plain field
    };
    // Quoting is triggered by the delimiter, a quote, CR or LF, and quotes inside are doubled, so
    // a lone quote becomes four. A tab needs quoting only when it is the delimiter. As page texts,
    // fields starting with =, +, -, @, tab or CR get a leading apostrophe and are then quoted.
    const std::vector<FieldCase> cases = {
        {u"plain text", u',', u"plain text", {}},
        {u"", u',', u"", {}},
        {u"a,b", u',', u"\"a,b\"", {}},
        {u"a;b", u',', u"a;b", {}},  // the other delimiter is plain text
        {u"a;b", u';', u"\"a;b\"", {}},
        {u"say \"hi\"", u';', u"\"say \"\"hi\"\"\"", {}},
        {u"\"", u',', u"\"\"\"\"", {}},
        {u"line\rend", u',', u"\"line\rend\"", {}},
        {u"line\nend", u',', u"\"line\nend\"", {}},
        {u"tab\there", u'\t', u"\"tab\there\"", {}},
        {u"tab\there", u',', u"tab\there", {}},
        {u"a=1", u',', u"a=1", {}},  // only the first character counts
        {u"=HYPERLINK(\"http://evil.example\")", u',', u"\"=HYPERLINK(\"\"http://evil.example\"\")\"",
         u"\"'=HYPERLINK(\"\"http://evil.example\"\")\""},
        {u"+1+2", u',', u"+1+2", u"\"'+1+2\""},
        {u"-2+3", u';', u"-2+3", u"\"'-2+3\""},
        {u"@SUM(A1)", u',', u"@SUM(A1)", u"\"'@SUM(A1)\""},
        {u"\t=1", u'\t', u"\"\t=1\"", u"\"'\t=1\""},
        {u"\r=1", u',', u"\"\r=1\"", u"\"'\r=1\""},
        // Invisible controls of a page text are shown as codes: a right-to-left override, a line
        // separator, a C1 next-line, DEL; a shown code that begins the cell is still no formula.
        {u"gro\u202Egnp.exe", u',', u"gro\u202Egnp.exe", u"gro<U+202E>gnp.exe"},
        {u"a\u2028b\u0085c\u007Fd", u',', u"a\u2028b\u0085c\u007Fd", u"a<U+2028>b<U+0085>c<U+007F>d"},
        {u"\u200F=1", u',', u"\u200F=1", u"<U+200F>=1"},
    };
    // Each field goes through both writers; where asPageText is empty, both must give the same
    // text.
    for (const FieldCase& c : cases) {
        std::u16string field, pageText;
        AppendCsvField(field, c.field, c.delimiter);
        AppendPageText(pageText, c.field, c.delimiter);
        EXPECT_EQ(field, c.written) << ToUtf8(c.field);
        EXPECT_EQ(pageText, c.asPageText.empty() ? c.written : c.asPageText) << ToUtf8(c.field);
    }
}

TEST(CsvExport, EveryPageTextCellIsNeutralisedAndNumbersStayNumbers)
{
    // Every text column begins like a formula. In the expected row, all page texts, the checksum
    // included, get the apostrophe, while ID, URI, status, size, depth and link counts stay plain.
    PageRecord page;
    page.uri = u"http://a.example/";
    page.statusCode = 200;
    page.statusText = u"=1";
    page.title = u"+1";
    page.contentType = u"-1";
    page.charset = u"@1";
    page.description = u"=2";
    page.keywords = u"=3";
    page.metaRefresh = u"=4";
    page.robots = u"=5";
    page.canonical = u"=6";
    page.md5 = u"+b2M2Y8AsgTpgAmY7PhCfg==";
    page.depth = 3;
    const std::string csv = Csv({&page}, {u',', u"utf-8"});
    // Cuts off the header at its first CR LF.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              "1,http://a.example/,200,\"'=1\",\"'+1\",\"'-1\",\"'@1\",0,\"'=2\",\"'=3\",3,0,0,\"'=4\",\"'=5\",\"'=6\","
              "\"'+b2M2Y8AsgTpgAmY7PhCfg==\"\r\n");
}

TEST(CsvExport, UrisAreWrittenAsRequestedAndUnpairedSurrogatesAsReplacementCharacters)
{
    PageRecord page;
    // The URI's CR, LF, space and control character are percent-encoded, and the title's lone high
    // surrogate becomes U+FFFD in UTF-8.
    page.uri = u"http://a.example/x\r\ny z\x01";
    page.title = u"half \xD800 pair";
    const std::string csv = Csv({&page}, {u',', u"utf-8"});
    EXPECT_NE(csv.find(",http://a.example/x%0D%0Ay%20z%01,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",half \xEF\xBF\xBD pair,"), std::string::npos) << csv;
}

// ---- whole files ----

class CsvOfAGrid : public ::testing::Test {
protected:
    // Four internal pages and one external page are inserted sorted, then numbered once all are
    // in. Each internal page has one incoming link and none outgoing; the external page has two
    // outgoing links and no texts.
    CsvOfAGrid()
    {
        Add(u"http://a.example/", 200, u"Home, \"sweet\" home", 5000);
        Add(u"http://a.example/big", 200, u"Big", 123456789012LL);
        Add(u"http://a.example/gone", 404, u"", 12);
        Add(u"http://a.example/moved", 301, u"", 0);
        auto external = std::make_unique<PageRecord>();
        external->uri = u"https://b.example/";
        external->external = true;
        external->statusCode = 200;
        external->statusText = u"OK";
        external->size = 10;
        external->linksOut = {1, 2};
        table.InsertSorted(std::move(external));
        table.NumberRecords();
    }

    void Add(std::u16string uri, std::int32_t status, std::u16string title, std::int64_t size)
    {
        auto page = std::make_unique<PageRecord>();
        page->uri = std::move(uri);
        page->statusCode = status;
        page->statusText = status == 200 ? u"OK" : u"Other";
        page->title = std::move(title);
        page->size = size;
        page->contentType = u"text/html; charset=utf-8";
        page->charset = u"utf-8";
        page->md5 = u"MD5MD5MD5MD5MD5MD5MD5MD5";
        page->depth = 2;
        page->linksIn = {0};
        page->description = u"d";
        page->keywords = u"k1;k2";
        page->robots = u"noindex";
        table.InsertSorted(std::move(page));
    }

    PageTable table;
};

TEST_F(CsvOfAGrid, RowsAsTheGridShowsThemNumberedFromOne)
{
    // Filtered to three rows and sorted by size: the file holds exactly those, in that order.
    GridModel grid(GridTexts{}, u"A", true);
    grid.Toggle(GridToggle::Status3xx);
    grid.Toggle(GridToggle::Status4xx);
    grid.Refill(table);
    grid.ClickHeader(GridColumn::Size);
    grid.ClickHeader(GridColumn::Size);
    ASSERT_EQ(grid.RowCount(), 3u);

    // IDs follow the row position from 1, not the table order. The external page keeps its empty
    // text cells and its two outgoing links.
    EXPECT_EQ(Csv(grid.Rows(), {u',', u"utf-8"}),
              std::string(kUtf8Bom) + kHeader +
                  "1,http://a.example/big,200,OK,Big,text/html; charset=utf-8,utf-8,123456789012,d,k1;k2,2,1,0,,"
                  "noindex,,MD5MD5MD5MD5MD5MD5MD5MD5\r\n"
                  "2,http://a.example/,200,OK,\"Home, \"\"sweet\"\" home\",text/html; charset=utf-8,utf-8,5000,d,k1;k2,"
                  "2,1,0,,noindex,,MD5MD5MD5MD5MD5MD5MD5MD5\r\n"
                  // Raw values: no unknown mark, and the never-requested external page shows what it holds.
                  "3,https://b.example/,200,OK,,,,10,,,0,0,2,,,,\r\n");
}

TEST_F(CsvOfAGrid, SemicolonDelimiterQuotesTheFieldsThatHoldIt)
{
    const std::vector<const PageRecord*> rows{table.Find(u"http://a.example/")};
    // With ";" as delimiter, the content type and keywords, which hold ";", are quoted. The title
    // is still quoted for its quotes, and windows-1252 starts the file with no mark.
    const std::string csv = Csv(rows, {u';', u"windows-1252"});
    EXPECT_EQ(csv,
              "ID;URI;Statuscode;Status-Text;Title;Content-Type;Charset;Size;Description;Keywords;Link-Depth;"
              "Links-In;Links-Out;META-Redirect;META-Robots;Canonical;Checksum\r\n"
              "1;http://a.example/;200;OK;\"Home, \"\"sweet\"\" home\";\"text/html; charset=utf-8\";utf-8;5000;d;"
              "\"k1;k2\";2;1;0;;noindex;;MD5MD5MD5MD5MD5MD5MD5MD5\r\n");
}

TEST(CsvExport, EmptyGridGivesTheHeaderOnly)
{
    // With no rows and a charset that writes no mark, the file is exactly the header.
    EXPECT_EQ(Csv({}, {u',', u"us-ascii"}), kHeader);
}

// ---- character sets ----

struct CharsetCase {
    const char* name;
    std::u16string title;
    const char16_t* charset;
    std::string titleBytes;  // how the title is written
    std::string start;       // the first bytes of the file
};

// Lets gtest name each parameter case by its name in failure output.
void PrintTo(const CharsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvCharsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(CsvCharsets, WriteTheTitleInTheSet)
{
    const CharsetCase& c = GetParam();
    PageRecord page;
    page.uri = u"u";
    page.title = c.title;
    const std::string csv = Csv({&page}, {u',', c.charset});
    EXPECT_TRUE(csv.starts_with(c.start)) << csv.substr(0, 8);
    EXPECT_NE(csv.find(c.titleBytes), std::string::npos);
}

// Per the case names, unicode, utf-8 and utf-32 start with a byte order mark, while the
// single-byte and Shift JIS sets start directly with the header; charset names are matched without
// regard to case.
INSTANTIATE_TEST_SUITE_P(
    Sets, CsvCharsets,
    ::testing::Values(CharsetCase{"UnicodeIsUtf16LeWithMark", u"é€", u"unicode", "\xE9\x00\xAC\x20"s,
                                  "\xFF\xFE"
                                  "I\x00"
                                  "D\x00"
                                  ",\x00"s},
                      CharsetCase{"Utf8WithMark", u"é", u"utf-8", "\xC3\xA9", "\xEF\xBB\xBFID,"},
                      CharsetCase{"NamesIgnoreCase", u"é", u"UTF-8", "\xC3\xA9", "\xEF\xBB\xBFID,"},
                      CharsetCase{"Utf32LeWithMark", u"a", u"utf-32", "a\0\0\0"s, "\xFF\xFE\0\0I\0\0\0"s},
                      CharsetCase{"Windows1252WithoutMark", u"é€", u"windows-1252", "\xE9\x80", "ID,"},
                      CharsetCase{"Latin2", u"ő", u"iso-8859-2", "\xF5", "ID,"},
                      CharsetCase{"ShiftJis", u"日本", u"shift_jis", "\x93\xfa\x96\x7b", "ID,"},
                      CharsetCase{"Koi8R", u"Ж", u"koi8-r", "\xF6", "ID,"}),
    [](const auto& info) { return std::string(info.param.name); });

// A title the set cannot hold, or an unknown set name, makes WriteCsv fail. SaveCsv then leaves
// neither the target nor any temporary file behind.
TEST(CsvExport, UnmappableCharacterFailsAndLeavesNoFile)
{
    PageRecord page;
    page.uri = u"http://a.example/";
    page.title = u"日本";
    bool ok = true;
    Csv({&page}, {u',', u"us-ascii"}, &ok);
    EXPECT_FALSE(ok);
    Csv({&page}, {u',', u"no-such-set"}, &ok);
    EXPECT_FALSE(ok);

    test::TempFolder folder;
    EXPECT_FALSE(SaveCsv(folder / "export.csv", {&page}, {u',', u"windows-1252"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "export.csv"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));  // no temporary file left either
}

// A large grid is converted in pieces; for every set of the options dialog the bytes must be those of the
// whole text converted at once (stateful sets included: their shifts and headers must not repeat or break).
TEST(CsvExport, PiecesConvertLikeTheWholeText)
{
    // 2100 rows are enough for more than one piece; the URIs cycle through 26 one-letter paths.
    std::vector<PageRecord> pages(2100);  // more than one piece
    std::vector<const PageRecord*> rows;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].uri = u"http://a.example/" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        rows.push_back(&pages[i]);
    }
    struct SetCase {
        std::u16string charset;
        std::u16string title;  // a text that forces the set out of its initial state
    };
    std::vector<SetCase> cases;
    for (std::u16string_view charset : kCsvCharsets)
        cases.push_back({std::u16string(charset), u"plain"});
    // Stateful sets get texts that leave their initial state, and utf-8 gets a character that
    // needs a surrogate pair in UTF-16.
    cases.push_back({u"iso-2022-jp", u"日本"});
    cases.push_back({u"iso-2022-kr", u"한국"});
    cases.push_back({u"utf-7", u"é+"});
    cases.push_back({u"utf-8", u"\U0001F600"});
    for (const SetCase& c : cases) {
        for (PageRecord& page : pages)
            page.title = c.title;
        // The UTF-16 export is the reference. Skipping its two-byte mark and joining byte pairs
        // low byte first rebuilds the whole text, which is then converted in one call with a mark.
        const std::string utf16 = Csv(rows, {u',', u"unicode"});
        ASSERT_GT(utf16.size(), 2u);
        std::u16string whole;
        for (std::size_t i = 2; i + 1 < utf16.size(); i += 2)
            whole += static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                           static_cast<unsigned char>(utf16[i + 1]) << 8);
        const std::optional<std::string> expected = EncodeInCharset(whole, ToUtf8(c.charset), ByteOrderMark::Write);
        ASSERT_TRUE(expected) << ToUtf8(c.charset);
        const std::string pieces = Csv(rows, {u',', c.charset});
        // Not EXPECT_EQ: its diff of two large texts would take seconds; the first difference says enough.
        const auto [at, unused] = std::mismatch(pieces.begin(), pieces.end(), expected->begin(), expected->end());
        EXPECT_TRUE(pieces == *expected) << ToUtf8(c.charset) << ": first difference at byte " << (at - pieces.begin())
                                         << " of " << pieces.size();
    }
}

// ---- options ----

TEST(CsvOptions, ReadFromTheConfiguration)
{
    struct OptionsCase {
        std::u16string config;
        UiLanguage language;
        CsvOptions options;
    };
    // Without configuration, English gets a comma and German a semicolon, both with unicode.
    // Values are trimmed, any delimiter but a comma becomes a semicolon, and empty values act as
    // missing ones.
    const std::vector<OptionsCase> cases = {
        {u"", UiLanguage::English, {u',', u"unicode"}},
        {u"", UiLanguage::German, {u';', u"unicode"}},
        {u"[CONFIG]\r\nCSVDEL= ; \r\nCSVCHARSET= utf-8 \r\n", UiLanguage::English, {u';', u"utf-8"}},
        {u"[CONFIG]\r\nCSVDEL=,\r\n", UiLanguage::German, {u',', u"unicode"}},
        {u"[CONFIG]\r\nCSVDEL=|\r\n", UiLanguage::English, {u';', u"unicode"}},  // anything but a comma
        {u"[CONFIG]\r\nCSVDEL=\r\nCSVCHARSET=\r\n", UiLanguage::German, {u';', u"unicode"}},
    };
    for (const OptionsCase& c : cases)
        EXPECT_EQ(ReadCsvOptions(ProfileFile::FromText(c.config), c.language), c.options) << ToUtf8(c.config);
}

TEST(CsvOptions, DialogPreselectsTheFirstNameThatBeginsWithTheStoredOne)
{
    // The stored name is matched case-insensitively as a prefix of the dialog's list entries, and
    // the first match wins. latin1 starts no entry and gives no preselection, and no choice at all
    // means unicode.
    EXPECT_EQ(PreselectedCsvCharset(u"unicode"), 1u);
    EXPECT_EQ(PreselectedCsvCharset(u"UTF"), 2u);  // utf-8 comes before utf-7 in the list
    EXPECT_EQ(PreselectedCsvCharset(u"iso-8859-1"), 3u);
    EXPECT_EQ(PreselectedCsvCharset(u"KOI8-U"), 37u);
    EXPECT_FALSE(PreselectedCsvCharset(u"latin1"));
    EXPECT_EQ(ChosenCsvCharset(std::nullopt), u"unicode");
    EXPECT_EQ(ChosenCsvCharset(27), u"shift_jis");
}

// ---- the export command ----

class ScriptedCsvShell : public CsvExportShell {
public:
    std::optional<CsvOptions> optionsAnswer;
    std::optional<std::filesystem::path> pathAnswer;

    std::vector<CsvOptions> offeredOptions;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<std::u16string> errors;
    std::vector<std::filesystem::path> opened;

    // Records each offered option set and answers with optionsAnswer; an empty answer stands for a
    // cancelled dialog.
    std::optional<CsvOptions> AskCsvOptions(const CsvOptions& current) override
    {
        offeredOptions.push_back(current);
        return optionsAnswer;
    }
    // Every yes/no question is answered yes.
    bool AskYesNo(std::u16string_view, std::u16string_view) override { return true; }
    std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        return pathAnswer;
    }
    void ShowError(std::u16string_view text, std::u16string_view) override { errors.emplace_back(text); }
    void OpenFile(const std::filesystem::path& file) override { opened.push_back(file); }
};

class CsvExportCommand : public ::testing::Test {
protected:
    CsvExportCommand()
    {
        page.uri = u"http://a.example/";
        page.title = u"Grüße";
        rows = {&page};
    }
    // Exports the single row, whose title holds ü and ß, characters us-ascii cannot hold.
    ExportResult Export(UiLanguage language = UiLanguage::English) { return ExportCsv(shell, config, language, rows); }

    test::TempFolder folder;
    std::filesystem::path config = folder / "config.ini";
    std::filesystem::path target = folder / "out.csv";
    PageRecord page;
    std::vector<const PageRecord*> rows;
    ScriptedCsvShell shell;
};

TEST_F(CsvExportCommand, CancelledOptionsWriteNothingNotEvenTheKeys)
{
    shell.pathAnswer = target;
    EXPECT_EQ(Export(UiLanguage::German), ExportResult::Cancelled);
    ASSERT_EQ(shell.offeredOptions.size(), 1u);
    EXPECT_EQ(shell.offeredOptions[0], (CsvOptions{u';', u"unicode"}));
    EXPECT_TRUE(shell.saveRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(config));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(CsvExportCommand, WritesRemembersAndOpens)
{
    shell.optionsAnswer = CsvOptions{u';', u"iso-8859-1"};
    shell.pathAnswer = target;
    // The save dialog suggests export.csv with a csv extension, and the written file is opened.
    // iso-8859-1 writes ü and ß as one byte each, and no mark precedes "ID;".
    EXPECT_EQ(Export(), ExportResult::Written);
    ASSERT_EQ(shell.saveRequests.size(), 1u);
    EXPECT_EQ(shell.saveRequests[0].defaultFileName, u"export.csv");
    EXPECT_EQ(shell.saveRequests[0].defaultExtension, u"csv");
    EXPECT_EQ(shell.opened, std::vector<std::filesystem::path>{target});
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_TRUE(bytes.starts_with("ID;URI;"));
    EXPECT_NE(bytes.find("Gr\xFC\xDF"
                         "e"),
              std::string::npos);

    // The next export starts from the remembered choice.
    shell.optionsAnswer.reset();
    Export();
    EXPECT_EQ(shell.offeredOptions.back(), (CsvOptions{u';', u"iso-8859-1"}));
}

TEST_F(CsvExportCommand, NoCharsetChosenMeansUnicode)
{
    // An empty charset from the dialog is written as unicode, a UTF-16 file with its mark, and
    // "unicode" is also what gets stored in CSVCHARSET.
    shell.optionsAnswer = CsvOptions{u',', u""};
    shell.pathAnswer = target;
    EXPECT_EQ(Export(), ExportResult::Written);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_TRUE(bytes.starts_with("\xFF\xFEI\x00"s));
    EXPECT_EQ(ReadCsvOptions(ProfileFile::FromText(u""), UiLanguage::English).charset, u"unicode");
    ProfileFile stored;
    ASSERT_TRUE(stored.Load(config));
    EXPECT_EQ(stored.GetText(u"CONFIG", u"CSVCHARSET"), u"unicode");
}

TEST_F(CsvExportCommand, CancelledSaveDialogKeepsTheChoiceButWritesNoFile)
{
    shell.optionsAnswer = CsvOptions{u';', u"utf-8"};
    // The chosen options are stored before the path is asked for, so cancelling the save dialog
    // keeps them; it shows no error.
    EXPECT_EQ(Export(), ExportResult::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(shell.errors.empty());
    ProfileFile stored;
    ASSERT_TRUE(stored.Load(config));
    EXPECT_EQ(stored.GetText(u"CONFIG", u"CSVDEL"), u";");
}

TEST_F(CsvExportCommand, FailureShowsThePathAndItsRealCauseAndOpensNothing)
{
    // A conversion failure shows one error with the path on its own line, ending with the charset.
    // Nothing is opened and no file is left.
    shell.optionsAnswer = CsvOptions{u',', u"us-ascii"};  // cannot hold "ü"
    shell.pathAnswer = target;
    EXPECT_EQ(Export(), ExportResult::Failed);
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_NE(shell.errors[0].find(u" " + FromUtf8(target.string()) + u"\n"), std::u16string::npos);
    EXPECT_TRUE(shell.errors[0].ends_with(u" us-ascii")) << ToUtf8(shell.errors[0]);
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(target));

    shell.optionsAnswer = CsvOptions{u',', u"utf-8"};
    // A missing folder makes the error end with the path followed by the system's own message.
    const std::filesystem::path missing = folder / "missing" / "out.csv";
    shell.pathAnswer = missing;
    EXPECT_EQ(Export(), ExportResult::Failed);
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_TRUE(shell.errors[1].ends_with(FromUtf8(missing.string()) + u"\nNo such file or directory"))
        << ToUtf8(shell.errors[1]);

    SaveFailure failure;
    // Through SaveFailure, SaveCsv reports whether conversion failed and the system error, here
    // ENOENT with unconvertible false.
    EXPECT_FALSE(SaveCsv(missing, rows, {u',', u"utf-8"}, &failure));
    EXPECT_FALSE(failure.unconvertible);
    EXPECT_EQ(failure.systemError, ENOENT);
}

}  // namespace
}  // namespace corvane
