// Texts from crawled pages and HTTP headers written into machine formats: escaped so that no value
// can break out of its place, whatever bytes a hostile server sent. Output is UTF-8; an unpaired
// surrogate becomes U+FFFD. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A JSON string literal with its quotes; control characters as \u escapes.
void AppendJsonString(std::string& out, std::u16string_view text);
void AppendJsonString(std::string& out, std::string_view ascii);

// Text for an XML 1.0 attribute value or element: & < > " ' as references; characters XML 1.0 does not
// allow (control characters other than tab, LF and CR, U+FFFE, U+FFFF) as U+FFFD.
void AppendXmlText(std::string& out, std::u16string_view text);

// Text in a Markdown table cell: every ASCII punctuation mark escaped with a backslash (so nothing is
// markup, link or HTML), line breaks as spaces, invisible controls as "<U+XXXX>" (Utf16Text.h).
void AppendMarkdownText(std::string& out, std::u16string_view text);
// A URI as a Markdown code span, readable as it was requested (RequestUri.h): "`", "<", ">" and "|"
// percent-encoded, so that no URI can end the span, open markup or split a table cell.
void AppendMarkdownUri(std::string& out, std::u16string_view uri);

}  // namespace corvane
