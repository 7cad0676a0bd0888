/*
 * Splits the text after a tag's name into name and value pairs in one forward scan, kept in the
 * order written. Value searches them in that order for the first name equal without letter case,
 * and Has compares that value trimmed. Each pair views the text given to the constructor, so that
 * text must outlive the object.
 */
#include "engine/TagAttributes.h"

#include "text/Utf16Text.h"

namespace corvane {

TagAttributes::TagAttributes(std::u16string_view text)
{
    std::size_t at = 0;
    const auto skipSpaces = [&] {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
    };
    while (true) {
        // Slashes between attributes are skipped like white space, so "checked/disabled" gives two
        // names, each with an empty value.
        while (at < text.size() && (IsSpace(text[at]) || text[at] == u'/'))
            ++at;
        if (at == text.size())
            break;
        const std::size_t nameStart = at++;  // a name may begin with "=", as browsers read it
        while (at < text.size() && !IsSpace(text[at]) && text[at] != u'/' && text[at] != u'=')
            ++at;
        const std::u16string_view name = text.substr(nameStart, at - nameStart);
        skipSpaces();
        std::u16string_view value;
        // A name with no "=" keeps an empty value, so for a bare attribute such as "hidden",
        // Has(u"hidden", u"") is true.
        if (at < text.size() && text[at] == u'=') {
            ++at;
            skipSpaces();
            if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
                const char16_t quote = text[at++];
                const std::size_t close = text.find(quote, at);
                if (close == std::u16string_view::npos)
                    break;  // the value runs past this tag's ">": what follows is no attribute of it
                value = text.substr(at, close - at);
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                // An unquoted value runs to the next white space and keeps "/", quotes and "=", so
                // href=a/b=c gives "a/b=c".
                while (at < text.size() && !IsSpace(text[at]))
                    ++at;
                value = text.substr(valueStart, at - valueStart);
            }
        }
        attributes_.emplace_back(name, value);  // Value() finds the first of a repeated name
    }
}

std::optional<std::u16string_view> TagAttributes::Value(std::u16string_view name) const
{
    for (const auto& [attribute, value] : attributes_) {
        if (EqualsNoCase(attribute, name))
            return value;
    }
    return std::nullopt;
}

bool TagAttributes::Has(std::u16string_view name, std::u16string_view value) const
{
    const std::optional<std::u16string_view> found = Value(name);
    return found && EqualsNoCase(TrimView(*found), value);
}

}  // namespace corvane
