/*
 * Percent-encodes request URIs that contain spaces, control characters, non-ASCII and an unpaired
 * surrogate. Both the byte form and the text form are checked, and the text form must equal the
 * byte form decoded as UTF-8. Existing escapes and characters such as "<>" must stay as they are.
 */
#include "text/RequestUri.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(RequestUri, ControlsEverywhereAndSpacesAndNonAsciiFromThePathOnArePercentEncoded)
{
    const struct {
        std::u16string uri;
        std::string encoded;
    } cases[] = {
        {u"http://example.test/a b", "http://example.test/a%20b"},
        {u"http://example.test/caf\u00e9?q=\u00fc#\u00e4", "http://example.test/caf%C3%A9?q=%C3%BC#%C3%A4"},
        {u"http://example.test/x\r\ny\x01z\x7f", "http://example.test/x%0D%0Ay%01z%7F"},
        {u"http://b\u00fccher.test/",
         "http://b\xC3\xBC"
         "cher.test/"},  // the host is left to the request
        {u"http://ho\nst.test", "http://ho%0Ast.test"},
        {u"http://example.test/\xd800", "http://example.test/%EF%BF%BD"},  // unpaired surrogate: U+FFFD
        {u"http://example.test/?a=%20&b=<>", "http://example.test/?a=%20&b=<>"},
    };
    // The last case shows that "%20" is not escaped a second time.
    for (const auto& [uri, encoded] : cases) {
        EXPECT_EQ(RequestUriBytes(uri), encoded);
        EXPECT_EQ(RequestUriText(uri), FromUtf8(encoded));
    }
}

}  // namespace
}  // namespace corvane
