/*
 * Tests the update check. ParseUpdateInfo reads the V, M and B tags of a server answer, and Value
 * compares the result with the running version. FetchUpdateInfo runs against a local server
 * through error, size, redirect and timeout cases. OfferUpdate asks through an UpdateShell and
 * opens the download address in language entry 0023, and NotifyFirstRun sends the first-run
 * notification. The fixture loads a small language table, serves the answer and status fields,
 * records the Cache-Control header and notification paths, adds slow, dripping and redirecting
 * variants under path prefixes, and points updateServer at the server with short timeouts.
 */
#include "store/UpdateCheck.h"
#include "store/AtomicFile.h"
#include "store/LanguageTexts.h"
#include "support/TestServer.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace corvane {
namespace {

struct ParseCase {
    const char* name;
    std::u16string answer;
    UpdateInfo expected;
};

// Makes gtest show the case name instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateAnswer : public ::testing::TestWithParam<ParseCase> {};

// Tags are read ignoring case, and the first of each tag counts. Leading white space and text
// after the digits are ignored, and a value of x reads as 0. A missing B, an empty value, a
// closing tag before the opening one or a negative number sets all three parts to -1, and a number
// too large saturates at the int32 maximum.
TEST_P(UpdateAnswer, GivesTheTaggedNumbers)
{
    const UpdateInfo info = ParseUpdateInfo(GetParam().answer);
    EXPECT_EQ(info.V, GetParam().expected.V);
    EXPECT_EQ(info.M, GetParam().expected.M);
    EXPECT_EQ(info.B, GetParam().expected.B);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAnswer,
    ::testing::Values(ParseCase{"RunningVersion", u"<V>1</V><M>2</M><B>1</B>", {1, 2, 1}},
                      ParseCase{"LowerCaseTags", u"version: <v>1</v> <m>3</m> <b>0</b>\r\n", {1, 3, 0}},
                      ParseCase{"WhiteSpaceAndTrailingText", u"<V> 2 beta</V><M>\t0</M><B>x</B>", {2, 0, 0}},
                      ParseCase{"FirstTagsCount", u"<V>1</V><V>9</V><M>2</M><B>1</B>", {1, 2, 1}},
                      ParseCase{"MissingB", u"<V>1</V><M>3</M>", {-1, -1, -1}},
                      ParseCase{"EmptyPair", u"<V></V><M>3</M><B>0</B>", {-1, -1, -1}},
                      ParseCase{"ClosingBeforeOpening", u"</V>1<V><M>3</M><B>0</B>", {-1, -1, -1}},
                      ParseCase{"NegativeNumber", u"<V>-1</V><M>3</M><B>0</B>", {-1, -1, -1}},
                      ParseCase{"HugeNumberSaturates",
                                u"<V>99999999999</V><M>0</M><B>0</B>",
                                {std::numeric_limits<std::int32_t>::max(), 0, 0}},
                      ParseCase{"Empty", u"", {-1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two parts at the int32 maximum must not wrap Value into a small or negative number.
TEST(UpdateInfo, ValueDoesNotOverflow)
{
    const UpdateInfo huge{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 0};
    EXPECT_GT(huge.Value(), kRunningVersionValue);
}

class RecordingShell : public UpdateShell {
public:
    // Declines unless a test sets this.
    bool answerYes = false;
    std::vector<std::u16string> questions;
    std::vector<std::u16string> opened;

    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override
    {
        questions.push_back(std::u16string(text) + u"|" + std::u16string(caption));
        return answerYes;
    }
    void OpenUrl(std::u16string_view url) override { opened.emplace_back(url); }
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0023 is the download page, 0040 the caption and 0042 the question, as the
        // "question|Update" check below shows.
        LoadLanguageBytes(EncodeUtf16LeWithBom(u"0023=https://www.vardel.example/download\r\n0040=Update\r\n"
                                               u"0042=A newer version is out. Open the download page?\r\n"));
        server.http.Get("/download/online-update-KVEL.txt",
                        [this](const httplib::Request& request, httplib::Response& response) {
                            // Recorded so the test can check that the fetch asks for no-cache.
                            cacheControl = request.get_header_value("Cache-Control");
                            response.status = status;
                            response.set_content(answer, "text/plain");
                        });
        server.http.Get(R"(/install/(\w+)-(\w+))",
                        [this](const httplib::Request& request, httplib::Response& response) {
                            notifications.push_back(request.path);
                            response.set_content(answer, "text/plain");
                        });
        // Sleeps 1500 ms, well past totalTimeoutMs, before answering with a much higher version.
        server.http.Get("/slow/download/online-update-KVEL.txt",
                        [](const httplib::Request&, httplib::Response& response) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                            response.set_content("<V>9</V><M>0</M><B>0</B>", "text/plain");
                        });
        server.http.Get(
            "/drip/download/online-update-KVEL.txt", [](const httplib::Request&, httplib::Response& response) {
                // Sends one byte every 50 ms and never ends, so only a limit on the total time can
                // stop the fetch.
                response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return sink.write("<", 1);
                });
            });
        // Redirects to the working path; the fetch must fail rather than follow it.
        server.http.Get("/moved/download/online-update-KVEL.txt",
                        [this](const httplib::Request&, httplib::Response& response) {
                            response.set_redirect(server.Url("/download/online-update-KVEL.txt"));
                        });
        server.Start();
        updateServer.baseUrl = server.Url16("");
        updateServer.connectTimeoutMs = 1000;
        // Shorter than both the slow handler's sleep and the connect timeout.
        updateServer.totalTimeoutMs = 500;
    }

    test::TestServer server;
    UpdateServer updateServer;
    std::string answer = "<V>1</V><M>3</M><B>0</B>";
    int status = 200;
    std::string cacheControl;
    std::vector<std::string> notifications;
    // The previous information that failed fetches must leave untouched.
    const UpdateInfo known{1, 2, 5};
};

TEST_F(UpdateCheckTest, NewerVersionIsFetchedAndOffered)
{
    // Lower-case tags inside HTML are still found.
    answer = "<html><body><v>1</v>.<m>3</m>.<b>0</b></body></html>";
    UpdateInfo info;
    ASSERT_TRUE(FetchUpdateInfo(info, updateServer));
    EXPECT_EQ(info.Value(), 10300);
    EXPECT_EQ(cacheControl, "no-cache");

    RecordingShell shell;
    shell.answerYes = true;
    EXPECT_TRUE(OfferUpdate(info, shell));
    EXPECT_EQ(shell.questions, std::vector<std::u16string>{u"A newer version is out. Open the download page?|Update"});
    EXPECT_EQ(shell.opened, std::vector<std::u16string>{u"https://www.vardel.example/download"});
}

TEST_F(UpdateCheckTest, NoOfferForTheRunningOrAnUnknownVersion)
{
    RecordingShell shell;
    shell.answerYes = true;
    // 1.2.1 is the running version, an unset value is never offered, and 0.99.99 is older. One
    // build more, 1.2.2, is enough for an offer.
    EXPECT_FALSE(OfferUpdate(UpdateInfo{1, 2, 1}, shell));
    EXPECT_FALSE(OfferUpdate(UpdateInfo{}, shell));
    EXPECT_FALSE(OfferUpdate(UpdateInfo{0, 99, 99}, shell));
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_TRUE(OfferUpdate(UpdateInfo{1, 2, 2}, shell));
    EXPECT_EQ(shell.questions.size(), 1u);
}

TEST_F(UpdateCheckTest, DecliningOrADamagedDownloadAddressOpensNothing)
{
    RecordingShell shell;
    // A declined offer still returns true but opens nothing.
    EXPECT_TRUE(OfferUpdate(UpdateInfo{2, 0, 0}, shell));
    EXPECT_TRUE(shell.opened.empty());

    // Replaces the language table so that entry 0023 holds another address. The check must refuse
    // to open it even after a yes.
    LoadLanguageBytes(EncodeUtf16LeWithBom(u"0023=https://evil.example/setup.sh\r\n"));
    shell.answerYes = true;
    EXPECT_TRUE(OfferUpdate(UpdateInfo{2, 0, 0}, shell));
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(UpdateCheckTest, AnswerWithoutNumbersUnsetsTheInformation)
{
    answer = "<V>1</V><M>3</M>";
    UpdateInfo info = known;
    // An answer that arrives but lacks a number unsets the information, unlike the failed requests
    // below, which keep it.
    EXPECT_FALSE(FetchUpdateInfo(info, updateServer));
    EXPECT_FALSE(info.IsSet());
    EXPECT_EQ(info.V, -1);
    EXPECT_EQ(info.M, -1);
}

TEST_F(UpdateCheckTest, FailedRequestsKeepThePreviousInformation)
{
    struct Case {
        const char* name;
        std::string base;
        int status;
        std::string answer;
    };
    test::TestServer closed;
    closed.Start();
    const std::string closedUrl = closed.Url("");
    closed.Stop();  // nothing listens on that port any more

    const std::vector<Case> cases{
        {"server error", server.Url(""), 500, "<V>9</V><M>0</M><B>0</B>"},
        {"not found", server.Url(""), 404, "<V>9</V><M>0</M><B>0</B>"},
        {"oversized answer", server.Url(""), 200, "<V>9</V><M>0</M><B>0</B>" + std::string(kMaxUpdateAnswerBytes, ' ')},
        {"redirect", server.Url("/moved"), 200, "<V>9</V><M>0</M><B>0</B>"},
        {"slow answer", server.Url("/slow"), 200, ""},
        {"endless drip", server.Url("/drip"), 200, ""},
        {"server offline", closedUrl, 200, ""},
        {"not http", "ftp://127.0.0.1", 200, ""},
    };
    for (const Case& c : cases) {
        status = c.status;
        answer = c.answer;
        updateServer.baseUrl = FromUtf8(c.base);
        UpdateInfo info = known;
        EXPECT_FALSE(FetchUpdateInfo(info, updateServer)) << c.name;
        EXPECT_EQ(info.Value(), known.Value()) << c.name;
    }
}

TEST_F(UpdateCheckTest, FirstRunNotification)
{
    answer = "OK";
    // The notification path is /install/, the product code, a dash and the language code.
    EXPECT_TRUE(NotifyFirstRun(updateServer, kProductCode, u"DE"));
    EXPECT_EQ(notifications, std::vector<std::string>{"/install/KVEL-DE"});

    answer = "";
    // An empty answer counts as a failure even though the request was made.
    EXPECT_FALSE(NotifyFirstRun(updateServer, kProductCode, u"EN"));
    EXPECT_FALSE(NotifyFirstRun(updateServer, kProductCode, u"EN/../../x"));
    // The language code containing slashes was refused without a request, so only the DE and EN
    // calls reached the server.
    EXPECT_EQ(notifications.size(), 2u);
}

}  // namespace
}  // namespace corvane
