/*
 * Tests the crawl result file. CrawlResultLine writes one PageRecord as a line of tagged values,
 * and CrawlResultLineParser reads such a line back. SaveCrawlResult and LoadCrawlResult store a
 * whole PageTable as UTF-16LE lines at a path derived from the project file. Saving also writes
 * the time to the project's LAST value and keeps the replaced file as the previous result. Loading
 * keeps whatever lines it can read from a damaged file.
 */
#include "store/CrawlResultFile.h"

#include "ByteLiteral.h"
#include "store/AtomicFile.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/TextFileReading.h"
#include "store/Workspace.h"
#include "support/LiteralCrawlResultLine.h"
#include "support/TempFolder.h"
#include "text/TaggedValues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

namespace corvane {
namespace {

// Compares the twenty values a line holds, in their stored order. checked and inProgress, which
// loading sets, are not among them.
void ExpectSameStoredFields(const PageRecord& actual, const PageRecord& expected)
{
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.external, expected.external);
    EXPECT_EQ(actual.uri, expected.uri);
    EXPECT_EQ(actual.statusCode, expected.statusCode);
    EXPECT_EQ(actual.statusText, expected.statusText);
    EXPECT_EQ(actual.contentType, expected.contentType);
    EXPECT_EQ(actual.md5, expected.md5);
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.errorCount, expected.errorCount);
    EXPECT_EQ(actual.linksIn, expected.linksIn);
    EXPECT_EQ(actual.linksOut, expected.linksOut);
    EXPECT_EQ(actual.anchors, expected.anchors);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.charset, expected.charset);
    EXPECT_EQ(actual.depth, expected.depth);
    EXPECT_EQ(actual.description, expected.description);
    EXPECT_EQ(actual.keywords, expected.keywords);
    EXPECT_EQ(actual.metaRefresh, expected.metaRefresh);
    EXPECT_EQ(actual.robots, expected.robots);
    EXPECT_EQ(actual.canonical, expected.canonical);
}

// An internal page with most fields filled. Its size exceeds 32 bits, linksIn starts with id 0,
// the anchor list starts with an empty entry and the title ends in blanks; a round trip treats
// each of these in its own way.
std::unique_ptr<PageRecord> InternalPage()
{
    auto r = std::make_unique<PageRecord>();
    r->id = 3;
    r->uri = u"https://example.test/a.html";
    r->statusCode = 200;
    r->statusText = u"OK";
    r->contentType = u"text/html; charset=utf-8";
    r->md5 = u"1B2M2Y8AsgTpgAmY7PhCfg==";
    r->size = 5'000'000'000LL;
    r->linksIn = {0, 4};
    r->linksOut = {4};
    r->anchors = {u"", u"#top||LF||4"};
    r->title = u"Title  ";
    r->charset = u"utf-8";
    r->depth = 2;
    r->description = u"About \u00e4\u20ac";
    r->robots = u"noindex";
    return r;
}

std::unique_ptr<PageRecord> ExternalPage()
{
    auto r = std::make_unique<PageRecord>();
    r->id = 4;
    r->external = true;
    r->uri = u"https://other.test/";
    r->statusCode = 404;
    r->statusText = u"Not Found";
    r->errorCount = 1;
    r->depth = 3;
    return r;
}

TEST(CrawlResultLine, HoldsTheTwentyValuesInOrder)
{
    // External pages carry the short tag ISE, internal ones ISEXT. Lists are NUM followed by ID0,
    // ID1 and so on. The empty anchor entry is left out, so ANC holds NUM 1.
    EXPECT_EQ(CrawlResultLine(*InternalPage()),
              u"<ID>3</ID><ISEXT>0</ISEXT><URI>https://example.test/a.html</URI><SIN>200</SIN><STX>OK</STX>"
              u"<CON>text/html; charset=utf-8</CON><MD5>1B2M2Y8AsgTpgAmY7PhCfg==</MD5><SIZ>5000000000</SIZ>"
              u"<ERR>0</ERR><LIN><NUM>2</NUM><ID0>0</ID0><ID1>4</ID1></LIN><LOU><NUM>1</NUM><ID0>4</ID0></LOU>"
              u"<ANC><NUM>1</NUM><ID0>#top||LF||4</ID0></ANC><TIT>Title  </TIT><CHR>utf-8</CHR><DEP>2</DEP>"
              u"<DSC>About \u00e4\u20ac</DSC><KYW></KYW><MRD></MRD><ROB>noindex</ROB><CAN></CAN>");
    const std::u16string external = CrawlResultLine(*ExternalPage());
    EXPECT_TRUE(external.starts_with(u"<ID>4</ID><ISE>1</ISE><URI>")) << ToUtf8(external);
    EXPECT_TRUE(external.find(u"<LIN><NUM>0</NUM></LIN>") != std::u16string::npos);
}

TEST(CrawlResultLine, TheWritersOfTaggedValuesAgree)
{
    const PageRecord r = *InternalPage();
    // Builds the same line field by field from the Tag helpers. Equality shows the line writer
    // encodes each type exactly as these helpers do.
    const std::u16string composed = TagInt(u"ID", r.id) + TagInt(u"ISEXT", 0) + TagText(u"URI", r.uri) +
        TagInt(u"SIN", r.statusCode) + TagText(u"STX", r.statusText) + TagText(u"CON", r.contentType) +
        TagText(u"MD5", r.md5) + TagInt64(u"SIZ", r.size) + TagInt(u"ERR", r.errorCount) +
        TagIntList(u"LIN", r.linksIn) + TagIntList(u"LOU", r.linksOut) + TagTextList(u"ANC", r.anchors) +
        TagText(u"TIT", r.title) + TagText(u"CHR", r.charset) + TagInt(u"DEP", r.depth) +
        TagText(u"DSC", r.description) + TagText(u"KYW", r.keywords) + TagText(u"MRD", r.metaRefresh) +
        TagText(u"ROB", r.robots) + TagText(u"CAN", r.canonical);
    EXPECT_EQ(CrawlResultLine(r), composed);
}

TEST(CrawlResultLine, ALineFeedInAValueCannotSplitTheLine)
{
    PageRecord r = *ExternalPage();
    // A line feed in the title comes back as a line feed, so the writer must escape it. In anchor
    // text it comes back as a space.
    r.title = u"two\nlines";
    r.anchors = {u"#a\nb||LF||1"};
    const std::u16string line = CrawlResultLine(r);
    EXPECT_EQ(line.find(u'\n'), std::u16string::npos);
    CrawlResultLineParser parser;
    const auto loaded = parser.Parse(line);
    EXPECT_EQ(loaded->title, u"two\nlines");
    EXPECT_EQ(loaded->anchors, (TextList{u"#a b||LF||1"}));
    EXPECT_EQ(loaded->depth, 3);
}

TEST(CrawlResultLine, WhereLinksAreWrittenSurvivesAndOldLinesHaveNoSites)
{
    PageRecord r;
    r.uri = u"http://s/gone";
    r.statusCode = 404;
    r.linksIn = {0, 1, 2};
    // The text mixes closing tags, an ampersand, markup and a non-ASCII letter, all of which must
    // survive the stored form. The empty and comma-separated entries cover the other edges.
    r.referrerSites.Add(3, 14, u"</ID0></LIS> & <b>\u00e9");
    r.referrerSites.Add(0, 0, u"");
    r.referrerSites.Add(1, 1, u"x,y,z");
    std::u16string missing = u"#a||LF||0";
    // AppendAnchorSite adds a site to the missing anchor's entry, and the whole entry must load
    // back unchanged.
    AppendAnchorSite(missing, LinkSite{2, 5, u"see </ID0>"});
    r.anchors = {missing};
    CrawlResultLineParser parser;
    const auto loaded = parser.Parse(CrawlResultLine(r));
    EXPECT_EQ(loaded->referrerSites.Entries(), r.referrerSites.Entries());
    EXPECT_EQ(loaded->linksIn, r.linksIn);
    EXPECT_EQ(loaded->anchors, r.anchors);

    // A good page keeps no sites, and a line written before sites were kept has none.
    EXPECT_EQ(CrawlResultLine(PageRecord()).find(u"<LIS>"), std::u16string::npos);
    EXPECT_TRUE(parser.Parse(u"<URI>u</URI><LIN><NUM>1</NUM><ID0>0</ID0></LIN>")->referrerSites.empty());
}

TEST(CrawlResultLine, ReadableTextsAreStoredAsHtmlTextAndReadBackAsTheyWere)
{
    PageRecord r = *InternalPage();
    // Title, description and keywords are stored as HTML text. & becomes &amp;, < and > become
    // &lt; and &gt;, and CR becomes &#13;, so a tag inside the value cannot close it.
    r.title = u"Tom & Jerry \u2013 </TIT> &amp;\r";
    r.description = u"a < b > c";
    r.keywords = u"&copy";
    const std::u16string line = CrawlResultLine(r);
    EXPECT_NE(line.find(u"<TIT>Tom &amp; Jerry \u2013 &lt;/TIT&gt; &amp;amp;&#13;</TIT>"), std::u16string::npos);
    EXPECT_NE(line.find(u"<DSC>a &lt; b &gt; c</DSC><KYW>&amp;copy</KYW>"), std::u16string::npos);
    CrawlResultLineParser parser;
    const auto loaded = parser.Parse(line);
    EXPECT_EQ(loaded->title, r.title);
    EXPECT_EQ(loaded->description, r.description);
    EXPECT_EQ(loaded->keywords, r.keywords);
    EXPECT_EQ(loaded->canonical, r.canonical);

    // Files written before titles were decoded hold them as the page wrote them.
    const auto old = parser.Parse(u"<URI>u</URI><TIT>Tom &amp; Jerry &#8211; 1 &lt; 2</TIT><DSC>Caf&eacute;</DSC>");
    // Reading decodes named and numeric entities alike, so old lines give plain text.
    EXPECT_EQ(old->title, u"Tom & Jerry \u2013 1 < 2");
    EXPECT_EQ(old->description, u"Caf\u00e9");
}

TEST(CrawlResultLine, TheParserAgreesWithTheLiteralReaders)
{
    CrawlResultLineParser parser;
    // These lines probe the parser: lower and mixed-case tags, repeated tags, padded numbers, a
    // tag nested in another's text, gaps in a list, negative and minimum values, text without
    // tags, and entities with or without a semicolon.
    const std::vector<std::u16string> lines = {
        CrawlResultLine(*InternalPage()),
        CrawlResultLine(*ExternalPage()),
        u"<URI>only</URI>",
        u"<id>7</id><ID>8</ID><uri>lower</uri><URI>upper</URI><ISEXT>1</ISEXT><SIN> 301 </SIN>",
        u"<TIT><DSC>inside</DSC></TIT><DSC>real</DSC><lin><NUM>1</NUM><ID0>5</ID0></LIN><Lou><num>1</num></LOU>",
        u"<ANC><NUM>3</NUM><ID0>a</ID0><ID2>c</ID2></ANC><ERR>-1</ERR><SIZ>-9223372036854775808</SIZ><ISE>0</ISE>",
        u"junk without tags",
        u"<TIT>a &amp; b &lt;c&gt; &#10;</TIT><KYW>&copy &copy=</KYW><DSC>&#x1F600;</DSC>",
    };
    for (const std::u16string& line : lines) {
        SCOPED_TRACE(ToUtf8(line));
        const auto parsed = parser.Parse(line);
        // Every parsed record is checked and not in progress, whatever the line held.
        EXPECT_TRUE(parsed->checked);
        EXPECT_FALSE(parsed->inProgress);
        ExpectSameStoredFields(*parsed, test::LiteralRecordFromLine(line));
    }
}

TEST(CrawlResultLine, NotesAreWrittenOnlyWhenThereAreAny)
{
    PageRecord r = *ExternalPage();
    EXPECT_EQ(CrawlResultLine(r).find(u"<NTS>"), std::u16string::npos);
    // NTS is appended after CAN only when notes are non-zero, holding the flags as a decimal
    // number.
    r.notes = kNoteChallenge | kNoteRechecked;
    const std::u16string line = CrawlResultLine(r);
    EXPECT_TRUE(line.ends_with(u"<CAN></CAN><NTS>6</NTS>")) << ToUtf8(line);
    CrawlResultLineParser parser;
    EXPECT_EQ(parser.Parse(line)->notes, kNoteChallenge | kNoteRechecked);
    // Reading keeps only the low eight bits, so 999 reads as 999 & 0xFF = 231.
    EXPECT_EQ(parser.Parse(u"<URI>x</URI><NTS>999</NTS>")->notes, 999 & 0xFF);
}

TEST(CrawlResultLine, LastTextInBothForms)
{
    // tm_mon counts from 0 and tm_year from 1900. true selects the German form, day first with
    // dots; false selects month first with slashes.
    std::tm local{};
    local.tm_year = 2015 - 1900;
    local.tm_mon = 7;
    local.tm_mday = 2;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(FormatLastText(local, true), u"02.08.2015 09:05:03");
    EXPECT_EQ(FormatLastText(local, false), u"08/02/2015 09:05:03");
}

// The fixture saves a project file in a temporary folder, and RootPath derives the crawl result
// path from it. WriteRoot puts raw bytes at that path to feed the loader.
class CrawlResultFileTest : public ::testing::Test {
protected:
    CrawlResultFileTest()
    {
        settings_.projectFilePath = TextFromPath(folder_ / "site.kvel");
        settings_.NAME = u"Site";
        // The project file must exist, because a crawl save writes LAST into it on disk.
        EXPECT_TRUE(Save(settings_));
    }

    std::filesystem::path RootPath() const
    {
        return PathFromText(WebsiteFilePath(settings_.projectFilePath, WebsiteFile::CrawlResult));
    }

    void WriteRoot(std::string_view bytes) const { ASSERT_TRUE(WriteFileAtomically(RootPath(), bytes)); }

    void WriteRootLines(std::u16string_view text) const { WriteRoot(EncodeUtf16LeWithBom(text)); }

    // Pointers in table order, which the load tests use to check how records were sorted.
    std::vector<const PageRecord*> Records() const
    {
        std::vector<const PageRecord*> records;
        for (const PageRecord& record : table_)
            records.push_back(&record);
        return records;
    }

    test::TempFolder folder_;
    WebsiteSettings settings_;
    PageTable table_;
};

TEST_F(CrawlResultFileTest, SavingAnEmptyTableWritesNothing)
{
    settings_.LAST = u"unchanged";
    // An empty table returns false, creates no file and leaves LAST as it was.
    EXPECT_FALSE(SaveCrawlResult(table_, settings_, false));
    EXPECT_FALSE(std::filesystem::exists(RootPath()));
    EXPECT_EQ(settings_.LAST, u"unchanged");
}

TEST_F(CrawlResultFileTest, SaveWritesUtf16CrLfLinesAndSetsLast)
{
    table_.InsertSorted(InternalPage());
    table_.InsertSorted(ExternalPage());
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, true));

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(RootPath(), bytes));
    ASSERT_TRUE(StartsWithUtf16LeBom(bytes));
    // Each record is one line ended by CR LF, in table order.
    EXPECT_EQ(DecodeTextFileBytes(bytes),
              CrawlResultLine(*InternalPage()) + u"\r\n" + CrawlResultLine(*ExternalPage()) + u"\r\n");

    const std::regex german(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(ToUtf8(settings_.LAST), german)) << ToUtf8(settings_.LAST);
    WebsiteSettings reloaded;
    Load(reloaded, settings_.projectFilePath);
    // LAST reaches the project file on disk, not only the settings in memory.
    EXPECT_EQ(reloaded.LAST, settings_.LAST);
    EXPECT_EQ(reloaded.NAME, u"Site");

    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    const std::regex english(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(ToUtf8(settings_.LAST), english)) << ToUtf8(settings_.LAST);
}

TEST_F(CrawlResultFileTest, SaveWritesOnlyLastOntoTheProjectFileAsItIsOnDisk)
{
    // Another copy of the settings changes and saves the project file first. The crawl save must
    // keep those changes and write only LAST.
    WebsiteSettings changedMeanwhile;
    ASSERT_TRUE(Load(changedMeanwhile, settings_.projectFilePath));
    changedMeanwhile.THREADS = 7;
    changedMeanwhile.EXCLUDES = {u"/private"};
    ASSERT_TRUE(Save(changedMeanwhile));

    table_.InsertSorted(InternalPage());
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    WebsiteSettings reloaded;
    Load(reloaded, settings_.projectFilePath);
    EXPECT_EQ(reloaded.LAST, settings_.LAST);
    EXPECT_EQ(reloaded.THREADS, 7);
    EXPECT_EQ(reloaded.EXCLUDES, changedMeanwhile.EXCLUDES);
}

TEST_F(CrawlResultFileTest, SaveFailsWithoutTouchingLastWhenTheFileCannotBeWritten)
{
    table_.InsertSorted(InternalPage());
    // A path into a missing folder and an empty project path both fail, and LAST stays empty.
    settings_.projectFilePath = TextFromPath(folder_ / "missing-folder" / "x.kvel");
    EXPECT_FALSE(SaveCrawlResult(table_, settings_, false));
    EXPECT_EQ(settings_.LAST, u"");
    settings_.projectFilePath.clear();
    EXPECT_FALSE(SaveCrawlResult(table_, settings_, false));
}

TEST_F(CrawlResultFileTest, WrittenAndReadAgainGivesTheSameRecords)
{
    table_.InsertSorted(InternalPage());
    table_.InsertSorted(ExternalPage());
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    PageTable loaded;
    ASSERT_TRUE(LoadCrawlResult(settings_, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    PageRecord internal = *InternalPage();
    internal.anchors = {u"#top||LF||4"};  // the empty entry is not stored
    internal.title = u"Title";            // values are read trimmed
    ExpectSameStoredFields(*loaded.Find(internal.uri), internal);
    ExpectSameStoredFields(*loaded.Find(u"https://other.test/"), *ExternalPage());
    // Every loaded record is checked and none is in progress.
    for (const PageRecord& record : loaded) {
        EXPECT_TRUE(record.checked);
        EXPECT_FALSE(record.inProgress);
    }
}

TEST_F(CrawlResultFileTest, EachSaveKeepsTheResultItReplacesAsThePreviousOne)
{
    PageTable previous;
    EXPECT_FALSE(LoadPreviousCrawlResult(settings_, previous));  // a first crawl has nothing to compare with

    const std::u16string uris[] = {u"http://site.test/1", u"http://site.test/2", u"http://site.test/3"};
    for (const std::u16string& uri : uris) {
        table_.Clear();
        auto record = InternalPage();
        record->uri = uri;
        table_.InsertSorted(std::move(record));
        // Three saves with one record each. Each save sets the file it replaces aside as the
        // previous result.
        ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    }
    // One generation: the third save keeps the second result and lets the first go.
    ASSERT_TRUE(LoadPreviousCrawlResult(settings_, previous));
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_EQ(previous.begin()->uri, uris[1]);
    PageTable current;
    ASSERT_TRUE(LoadCrawlResult(settings_, current));
    EXPECT_EQ(current.begin()->uri, uris[2]);
}

// A symlink planted where the result file stands is replaced by the save; it never becomes the previous
// crawl, which would let `diff` read and print whatever file it points to.
TEST_F(CrawlResultFileTest, ASymlinkInTheResultFilesPlaceIsNotKeptAsThePreviousOne)
{
    const std::filesystem::path victim = folder_ / "elsewhere.root";
    table_.InsertSorted(InternalPage());
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    std::filesystem::rename(RootPath(), victim);
    std::filesystem::create_symlink(victim, RootPath());

    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    PageTable previous;
    EXPECT_FALSE(LoadPreviousCrawlResult(settings_, previous));
    // symlink_status does not follow links, so this shows the link itself was replaced by a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(RootPath())));
}

TEST_F(CrawlResultFileTest, LoadFollowsTheLineRules)
{
    table_.InsertSorted(ExternalPage());  // must be gone after the load
    // The lines are a record, a blank line that is skipped, an external record, a line ended by a
    // bare LF, and a last line with no line end, which is dropped. Records come back sorted by
    // URI, a missing ID reads as 0, and FindUriById finds c by the ID from the file.
    WriteRootLines(u"<ID>9</ID><URI>c</URI>\r\n"
                   u"\r\n"
                   u"<ID>2</ID><ISE>1</ISE><URI>a</URI><TIT>x</TIT>\r\n"
                   u"<URI>b</URI><SIN>200</SIN>\n"
                   u"<ID>5</ID><URI>dropped</URI>");
    ASSERT_TRUE(LoadCrawlResult(settings_, table_));
    const auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->uri, u"a");
    EXPECT_EQ(records[0]->id, 2);
    EXPECT_TRUE(records[0]->external);
    EXPECT_EQ(records[1]->uri, u"b");
    EXPECT_EQ(records[1]->id, 0);
    EXPECT_EQ(records[1]->statusCode, 200);
    EXPECT_EQ(records[1]->title, u"");
    EXPECT_TRUE(records[1]->linksIn.empty());
    EXPECT_EQ(records[2]->uri, u"c");
    EXPECT_EQ(records[2]->id, 9);
    EXPECT_EQ(table_.FindUriById(9), u"c");
}

TEST_F(CrawlResultFileTest, LoadWithoutAFileOrAPath)
{
    table_.InsertSorted(ExternalPage());
    // Without the file, the load fails but still empties the table. Without a project path, it
    // fails and leaves the table as it was.
    EXPECT_FALSE(LoadCrawlResult(settings_, table_));
    EXPECT_TRUE(table_.empty());

    table_.InsertSorted(ExternalPage());
    WebsiteSettings none;
    EXPECT_FALSE(LoadCrawlResult(none, table_));
    EXPECT_EQ(table_.size(), 1u);
}

// Raw bytes for the result file and the URIs the load must keep, in sorted order.
struct CorruptCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> expectedUris;
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

class CrawlResultCorrupt : public CrawlResultFileTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CrawlResultCorrupt, LoadsWhatItCanAndNeverFails)
{
    const CorruptCase& c = GetParam();
    WriteRoot(c.bytes);
    EXPECT_TRUE(LoadCrawlResult(settings_, table_));
    std::vector<std::u16string> uris;
    for (const PageRecord& record : table_)
        uris.push_back(record.uri);
    EXPECT_EQ(uris, c.expectedUris);
}

// Without a UTF-16LE mark, the bytes are read as UTF-8, and an invalid byte becomes the character
// of the same value, as \xE9 becomes é. With the mark, only a whole aligned unit counts as a line
// feed, and a trailing odd byte is ignored. Any non-empty line becomes a record, with an empty URI
// if none is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrawlResultCorrupt,
    ::testing::Values(
        CorruptCase{"Utf8WithoutBom", "<URI>b\xC3\xA4</URI>\r\n<URI>a\xE9</URI>\n", {u"a\u00e9", u"b\u00e4"}},
        CorruptCase{"Utf8WithBom", "\xEF\xBB\xBF<URI>x</URI>\r\n", {u"x"}}, CorruptCase{"Empty", "", {}},
        CorruptCase{"OnlyBom", "\xFF\xFE", {}},
        CorruptCase{
            "OddByteAfterTheLastLine", test::Bytes("\xFF\xFE<\0U\0R\0I\0>\0x\0<\0/\0U\0R\0I\0>\0\n\0!"), {u"x"}},
        CorruptCase{"MisalignedLineFeedByteIsNoLineEnd", test::Bytes("\xFF\xFE\0\n\n\0"), {u""}},
        CorruptCase{"Utf16WithoutBomReadsAsUtf8", test::Bytes("<\0U\0R\0I\0>\0x\0\n\0"), {u""}},
        CorruptCase{
            "BinaryJunk", test::Bytes("\x00\x01\x02\xFF\xFE\xFD\n\x80\x81<URI>\xC0</URI>\n"), {u"", u"\u00c0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrawlResultFileTest, ATruncatedFileKeepsTheLinesThatEndedBeforeTheCut)
{
    // Fifty records give a file of fifty lines to cut at random points.
    for (int i = 0; i < 50; ++i) {
        auto record = std::make_unique<PageRecord>(*InternalPage());
        record->uri = u"https://example.test/" + ToText(100 + i);
        record->id = i;
        table_.InsertSorted(std::move(record));
    }
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    std::string full;
    ASSERT_TRUE(ReadFileBytes(RootPath(), full));
    // The fixed seed gives the same 40 cut points on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> cutAt(0, full.size());
    for (int round = 0; round < 40; ++round) {
        const std::size_t cut = cutAt(random);
        const std::string prefix = full.substr(0, cut);
        WriteRoot(prefix);
        std::size_t completeLines = 0;
        // Counts the UTF-16 line feeds that end before the cut, stepping two bytes at a time from
        // just past the mark. Only those lines may load, because the partial last line is dropped.
        for (std::size_t at = 2; at + 1 < prefix.size(); at += 2)
            completeLines += (prefix[at] == '\n' && prefix[at + 1] == '\0') ? 1 : 0;
        PageTable loaded;
        EXPECT_TRUE(LoadCrawlResult(settings_, loaded));
        EXPECT_EQ(loaded.size(), completeLines) << "cut at byte " << cut;
    }
}

TEST_F(CrawlResultFileTest, LinesOfSeveralMegabytesLoad)
{
    // A 3,000,000-unit title and 100,000 links make one line of several megabytes, which must load
    // back whole.
    const std::u16string longTitle(3'000'000, u'T');
    const std::u16string manyTags = [] {
        std::u16string tags;
        for (int i = 0; i < 200'000; ++i)
            tags += u"<ID>";  // openings without a closing tag
        return tags;
    }();
    auto record = std::make_unique<PageRecord>(*ExternalPage());
    record->title = longTitle;
    record->linksOut.assign(100'000, 7);
    table_.InsertSorted(std::move(record));
    ASSERT_TRUE(SaveCrawlResult(table_, settings_, false));
    PageTable loaded;
    ASSERT_TRUE(LoadCrawlResult(settings_, loaded));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.begin()->title, longTitle);
    EXPECT_EQ(loaded.begin()->linksOut.size(), 100'000u);

    // 200,000 unclosed <ID> openings come before the URI, and the record's id stays 0. The line of
    // 4,000,000 '<' still loads as a record with an empty URI, so the table holds two.
    WriteRootLines(manyTags + u"<URI>u</URI>\r\n" + std::u16string(4'000'000, u'<') + u"\r\n");
    ASSERT_TRUE(LoadCrawlResult(settings_, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.Find(u"u")->id, 0);
}

}  // namespace
}  // namespace corvane
