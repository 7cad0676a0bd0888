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
// 3. no charset, or a name iconv does not know: DecodeUtf8Lenient.
std::u16string DecodeBody(std::string_view bytes, std::u16string_view contentTypeHeader);

// UTF-8, where every byte that does not start a complete, shortest-form UTF-8 sequence of a scalar
// value stands for its Windows-1252 character (0x81, 0x8D, 0x8F, 0x90 and 0x9D for the C1 control
// of the same number). Also used for header values.
std::u16string DecodeUtf8Lenient(std::string_view bytes);

// The value of the charset parameter of a Content-Type value, trimmed and without quotes;
// empty when there is none.
std::u16string CharsetParameter(std::u16string_view contentTypeHeader);

}  // namespace corvane
