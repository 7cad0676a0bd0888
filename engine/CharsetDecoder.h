// Turns the bytes of an HTTP body or header into UTF-16 text without ever losing a byte: a declared
// charset goes through iconv, everything else is read as UTF-8 with each invalid byte taken as
// Windows-1252. Pure functions; safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The body text for the bytes of a response whose Content-Type value is `contentTypeHeader`.
// Order of precedence:
// 1. a byte-order mark (UTF-8, UTF-16LE, UTF-16BE) at the start; it wins over the header, as in
//    browsers, and is not part of the text;
// 2. the charset parameter of the header (name without case, quotes allowed). The labels that
//    browsers read as Windows-1252 (ISO-8859-1, US-ASCII, latin1, ...) are decoded as Windows-1252;
//    UTF-8 and UTF-16 labels by our own decoders; any other name through iconv, where a byte that
//    the charset cannot decode is taken as Windows-1252 and decoding goes on after it;
// 3. no charset, or a name iconv does not know: DecodeUtf8OrWindows1252 (text/LenientUtf8.h).
std::u16string DecodeBody(std::string_view bytes, std::u16string_view contentTypeHeader);

// The value of the charset parameter of a Content-Type value, trimmed and without quotes;
// empty when there is none.
std::u16string CharsetParameter(std::u16string_view contentTypeHeader);

}  // namespace corvane
