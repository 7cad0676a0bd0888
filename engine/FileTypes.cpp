/*
 * Names a file's content type from its last extension by binary search in a table sorted by
 * extension, falling back to application/octet-stream. IsWebFileName is true for exactly the
 * extensions that table lists, so both functions agree on what counts as known.
 */
#include "engine/FileTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace corvane {

namespace {

// Sorted by extension, for a binary search; the common types of static sites.
constexpr std::array<std::pair<std::string_view, std::u16string_view>, 52> kTypes{{
    {"7z", u"application/x-7z-compressed"},
    {"atom", u"application/atom+xml"},
    {"avif", u"image/avif"},
    {"bmp", u"image/bmp"},
    {"css", u"text/css"},
    {"csv", u"text/csv"},
    {"doc", u"application/msword"},
    {"docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"eot", u"application/vnd.ms-fontobject"},
    {"epub", u"application/epub+zip"},
    {"gif", u"image/gif"},
    {"gz", u"application/gzip"},
    {"htm", u"text/html"},
    {"html", u"text/html"},
    {"ico", u"image/x-icon"},
    {"ics", u"text/calendar"},
    {"jpeg", u"image/jpeg"},
    {"jpg", u"image/jpeg"},
    {"js", u"application/javascript"},
    {"json", u"application/json"},
    {"jsonld", u"application/ld+json"},
    {"m4a", u"audio/mp4"},
    {"map", u"application/json"},
    {"md", u"text/markdown"},
    {"mjs", u"application/javascript"},
    {"mp3", u"audio/mpeg"},
    {"mp4", u"video/mp4"},
    {"odt", u"application/vnd.oasis.opendocument.text"},
    {"oga", u"audio/ogg"},
    {"ogg", u"audio/ogg"},
    {"ogv", u"video/ogg"},
    {"otf", u"font/otf"},
    {"pdf", u"application/pdf"},
    {"png", u"image/png"},
    {"ppt", u"application/vnd.ms-powerpoint"},
    {"rss", u"application/rss+xml"},
    {"shtml", u"text/html"},
    {"svg", u"image/svg+xml"},
    {"tar", u"application/x-tar"},
    {"tif", u"image/tiff"},
    {"tiff", u"image/tiff"},
    {"ttf", u"font/ttf"},
    {"txt", u"text/plain"},
    {"wasm", u"application/wasm"},
    {"wav", u"audio/wav"},
    {"webm", u"video/webm"},
    {"webmanifest", u"application/manifest+json"},
    {"webp", u"image/webp"},
    {"woff", u"font/woff"},
    {"woff2", u"font/woff2"},
    {"xml", u"application/xml"},
    {"zip", u"application/zip"},
}};

// Returns a pointer into the static table, valid for the program's life, or nullptr when the
// extension is absent or unlisted.
const std::u16string_view* FindType(std::string_view fileName)
{
    // Only '/' separates directories; a name like "a.b/c" is cut to "c" and so has no extension.
    fileName.remove_prefix(fileName.rfind('/') + 1);  // npos + 1 is 0
    const std::size_t dot = fileName.rfind('.');
    // Rejects a name with no dot, one ending in a dot, and an extension over 15 characters, which
    // no table entry has; ".htaccess" passes with extension "htaccess" and then is not found.
    if (dot == std::string_view::npos || dot + 1 == fileName.size() || fileName.size() - dot > 16)
        return nullptr;
    // Only the text after the last dot is used, so "site.tar.gz" looks up "gz".
    std::string extension(fileName.substr(dot + 1));
    // Folds through std::tolower, so "Photo.JPG" finds "jpg".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Correct only while kTypes stays sorted by byte order of the extension; an entry out of place
    // can hide others from the search.
    const auto found = std::lower_bound(kTypes.begin(), kTypes.end(), extension,
                                        [](const auto& entry, const std::string& key) { return entry.first < key; });
    // lower_bound gives the first entry not less than the key, e.g. "jpx" lands on "js", so
    // equality must be checked.
    return found != kTypes.end() && found->first == extension ? &found->second : nullptr;
}

}  // namespace

std::u16string_view ContentTypeOfFileName(std::string_view fileName)
{
    const std::u16string_view* type = FindType(fileName);
    return type ? *type : kUnknownFileType;
}

// "page.HTM" counts, "notes.bak" does not.
bool IsWebFileName(std::string_view fileName)
{
    return FindType(fileName) != nullptr;
}

}  // namespace corvane
