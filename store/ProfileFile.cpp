/*
 * Keeps a profile file as its raw lines and edits them in place, so comments, blank lines, line
 * order and unknown keys survive a load and a save. Every lookup goes through Locate, which
 * rescans the lines for the section and the key on each call; the Get and Set methods build on it,
 * and the free functions wrap a load, one change and an atomic save. No parsed values are kept:
 * GetText cuts the value out of its key line each time, and SetText rewrites or inserts whole
 * lines.
 */
#include "store/ProfileFile.h"

#include "store/AtomicFile.h"
#include "store/TextFileReading.h"
#include "text/Utf16Text.h"

#include <optional>

namespace corvane {

namespace {

// Marks a position that was not found; each field of Location holds it until Locate finds that
// line.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::u16string_view SkipLeadingSpace(std::u16string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    return line.substr(i);
}

// A "[" without a "]" gives the rest of the line, because find returns npos and substr then keeps
// everything; "  [ Main ]" gives "Main".
std::optional<std::u16string_view> SectionName(std::u16string_view line)
{
    line = SkipLeadingSpace(line);
    if (line.empty() || line.front() != u'[')
        return std::nullopt;
    line.remove_prefix(1);
    return TrimView(line.substr(0, line.find(u']')));
}

// The position of the "=" of a key line; npos for section lines, comments and lines without "=".
std::size_t KeySeparator(std::u16string_view line)
{
    const std::u16string_view rest = SkipLeadingSpace(line);
    if (rest.empty() || rest.front() == u'[' || rest.front() == u';')
        return std::u16string_view::npos;
    // The position is taken in the original line, not in the trimmed rest, so callers can cut the
    // name from the line's start.
    return line.find(u'=');
}

bool IsBlank(std::u16string_view line)
{
    return TrimView(line).empty();
}

// Only a matching pair at both ends is removed: "\"abc\"" gives abc, while "\"abc'" stays as it
// is; a lone quote is kept because at least two characters are needed.
std::u16string_view Unquote(std::u16string_view value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        return value.substr(1, value.size() - 2);
    return value;
}

struct Location {
    std::size_t section = kNone;     // the section line
    std::size_t key = kNone;         // the key line
    std::size_t lastFilled = kNone;  // the last non-blank line of the section (at least the section line)
};

// One pass: before the section is found only section lines count; after it, the next section line
// ends the search. lastFilled keeps moving past the key, so an insert lands after the section's
// last non-blank line even when the key stands earlier.
Location Locate(const std::vector<std::u16string>& lines, std::u16string_view section, std::u16string_view key)
{
    Location at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (at.section == kNone) {
            if (name && EqualsNoCase(*name, section))
                at.section = at.lastFilled = i;
            continue;
        }
        // A later section with the same name is not merged; it ends the search like any other
        // section.
        if (name)
            break;
        if (!IsBlank(lines[i]))
            at.lastFilled = i;
        // Once a key is found, later lines of the same name are skipped, so the first one wins.
        if (at.key != kNone)
            continue;
        const std::size_t separator = KeySeparator(lines[i]);
        if (separator != std::u16string_view::npos &&
            EqualsNoCase(TrimView(std::u16string_view(lines[i]).substr(0, separator)), key))
            at.key = i;
    }
    return at;
}

// The key is written as the caller gives it, so replacing a key also takes the caller's letter
// case.
std::u16string KeyLine(std::u16string_view key, std::u16string_view value)
{
    std::u16string line;
    line.reserve(key.size() + 1 + value.size());
    line += key;
    line += u'=';
    for (char16_t c : value)
        line += (c == u'\r' || c == u'\n') ? u' ' : c;
    return line;
}

}  // namespace

// The object is overwritten on every call, whether or not the read succeeded, so no lines of an
// earlier file remain.
bool ProfileFile::Load(const std::filesystem::path& path)
{
    std::string bytes;
    const bool read = ReadFileBytes(path, bytes);
    *this = FromBytes(bytes);
    return read;
}

ProfileFile ProfileFile::FromBytes(std::string_view bytes)
{
    return FromText(DecodeTextFileBytes(bytes));
}

// A CR directly followed by LF is taken as one line end, and a final line end adds no empty line
// because the loop stops once start reaches the size. Example: "a\r\nb\n" gives "a" and "b";
// "a\r\rb" gives "a", "" and "b".
ProfileFile ProfileFile::FromText(std::u16string_view text)
{
    ProfileFile profile;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        profile.lines_.emplace_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return profile;
}

bool ProfileFile::HasKey(std::u16string_view section, std::u16string_view key) const
{
    return Locate(lines_, section, key).key != kNone;
}

std::u16string ProfileFile::GetText(std::u16string_view section, std::u16string_view key,
                                    std::u16string_view defaultValue) const
{
    const Location at = Locate(lines_, section, key);
    if (at.key == kNone)
        return std::u16string(defaultValue);
    const std::u16string_view line = lines_[at.key];
    // find cannot fail here, because Locate reports only lines with a separator; the limit is
    // applied after trimming and unquoting, so it counts characters of the value itself.
    const std::u16string_view value = Unquote(TrimView(line.substr(line.find(u'=') + 1)));
    return std::u16string(value.substr(0, kProfileValueReadLimit));
}

std::int32_t ProfileFile::GetInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const
{
    const std::u16string value = GetText(section, key);
    // Only an empty value falls back to the default; a value that is not a number still goes to
    // ParseInt32.
    return value.empty() ? defaultValue : ParseInt32(value);
}

void ProfileFile::SetText(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    const Location at = Locate(lines_, section, key);
    if (at.key != kNone) {
        lines_[at.key] = KeyLine(key, value);
    } else if (at.section != kNone) {
        // Inserting after lastFilled places the key before any blank lines that separate this
        // section from the next one.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.lastFilled + 1), KeyLine(key, value));
    } else {
        lines_.push_back(u"[" + std::u16string(section) + u"]");
        lines_.push_back(KeyLine(key, value));
    }
}

void ProfileFile::SetInt(std::u16string_view section, std::u16string_view key, std::int64_t value)
{
    // Qualified so that the free ToText is called and not the member ToText().
    SetText(section, key, corvane::ToText(value));
}

std::u16string ProfileFile::ToText() const
{
    std::size_t length = 0;
    // Each line adds two for CR LF, so the reserve covers the whole result in one allocation.
    for (const std::u16string& line : lines_)
        length += line.size() + 2;
    std::u16string text;
    text.reserve(length);
    for (const std::u16string& line : lines_) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

bool ProfileFile::Save(const std::filesystem::path& path) const
{
    // A file read as UTF-8 comes back as UTF-16LE, so a single save converts it.
    return WriteFileAtomically(path, EncodeUtf16LeWithBom(ToText()));
}

std::u16string ReadProfileText(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                               std::u16string_view defaultValue)
{
    ProfileFile profile;
    // The result of Load is ignored: a missing or unreadable file simply yields the default.
    profile.Load(path);
    return profile.GetText(section, key, defaultValue);
}

std::int32_t ReadProfileInt(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                            std::int32_t defaultValue)
{
    ProfileFile profile;
    profile.Load(path);
    return profile.GetInt(section, key, defaultValue);
}

namespace {

// Loads the file for a change of one key: a missing file is an empty profile, an unreadable one a failure,
// so that a file we cannot read is never replaced by one holding a single key.
bool LoadForChange(const std::filesystem::path& path, ProfileFile& profile)
{
    if (profile.Load(path))
        return true;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A failed exists check counts as unreadable, so an error there leaves the file alone.
    return !exists && !error;
}

}  // namespace

bool WriteProfileText(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                      std::u16string_view value)
{
    ProfileFile profile;
    if (!LoadForChange(path, profile))
        return false;
    profile.SetText(section, key, value);
    return profile.Save(path);
}

bool WriteProfileInt(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                     std::int64_t value)
{
    // Unqualified ToText finds the free function here, since no member is in scope.
    return WriteProfileText(path, section, key, ToText(value));
}

}  // namespace corvane
