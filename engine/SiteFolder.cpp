/*
 * Maps crawl addresses under a website's address onto files in a local folder and answers them as
 * a static file server would. Of builds the folder from settings: a canonical root, the site
 * address, and the HPNAMES entries with index.* first. Locate turns a URI into a file, a redirect
 * to the slash-ended folder address, not found, or outside the site, resolving dot segments and
 * symbolic links against root_. Read and ServedFile both build on Locate. Orphans walks the root
 * for web files that no served path reached.
 */
#include "engine/SiteFolder.h"

#include "engine/FileTypes.h"
#include "engine/UriCanonical.h"
#include "text/PercentDecoding.h"
#include "text/Utf16Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_set>

namespace corvane {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kFileScheme = u"file:";

// The part of `uri` before its query and fragment.
std::u16string_view PathPart(std::u16string_view uri)
{
    // find_first_of gives npos when neither character is present; min clamps it to the size so the
    // whole uri is kept.
    return uri.substr(0, std::min(uri.find_first_of(u"?#"), uri.size()));
}

std::u16string SystemReason(int error)
{
    return FromUtf8(std::error_code(error, std::system_category()).message());
}

FolderAnswer Answer(std::int32_t statusCode, std::u16string_view statusText)
{
    FolderAnswer answer;
    answer.statusCode = statusCode;
    answer.statusText = statusText;
    return answer;
}

// Unlike Answer, this sets no status code; the reason follows kUnreadableFilePrefix in the status
// text.
FolderAnswer Unreadable(std::u16string_view reason)
{
    FolderAnswer answer;
    answer.statusText = kUnreadableFilePrefix;
    answer.statusText += reason;
    return answer;
}

// Only these types have their bytes read; any other file is answered with its type and size alone.
bool IsReadPage(std::u16string_view contentType)
{
    return contentType == u"text/html" || contentType == u"text/css";
}

// Closes the descriptor when it leaves scope, so every early return in Read closes the file;
// copying is deleted so it is closed only once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `limit` bytes; false with errno set when a read fails. The buffer starts at the size the
// file had a moment ago (plus the byte that shows it grew), not at the limit: zero-filling 16 MiB for
// every page cost more than reading it.
bool ReadUpTo(int fd, std::size_t expected, std::size_t limit, std::string& bytes)
{
    // Example: a 10,000-byte file starts with a buffer of 10,001 bytes, while a 100-byte file
    // still starts at 4,096; neither start exceeds limit.
    bytes.resize(std::min(limit, std::max<std::size_t>(expected + 1, 4096)));
    std::size_t done = 0;
    while (done < limit) {
        // The buffer doubles when full but never past limit, so a file that grew since fstat is
        // still read up to the limit.
        if (done == bytes.size())
            bytes.resize(std::min(limit, bytes.size() * 2));
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried rather than reported as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

}  // namespace

std::u16string SiteUrlSetting(std::u16string_view url)
{
    std::u16string canonical = Canonicalize(url);
    // Only http and https addresses qualify; anything else yields an empty setting.
    if (!(canonical.starts_with(u"http://") || canonical.starts_with(u"https://")))
        return {};
    // A deployed folder has no query or fragment of its own.
    canonical.resize(PathPart(canonical).size());
    if (!canonical.ends_with(u'/'))
        canonical += u'/';
    return canonical;
}

fs::path PathOfFileUri(std::u16string_view uri)
{
    // Skips the length of "file:" without checking that it is present; a shorter uri leaves rest
    // empty.
    std::u16string_view rest = uri.substr(std::min(kFileScheme.size(), uri.size()));
    // "file:///path" and "file://localhost/path" name a local path; the path begins at its first "/"
    // after the authority.
    if (rest.starts_with(u"//"))
        rest = rest.substr(std::min(rest.find(u'/', 2), rest.size()));
    // The query and fragment are cut before percent-decoding, so an encoded "%3F" stays part of
    // the file name.
    return fs::path(PercentDecodedBytes(PathPart(rest)));
}

std::optional<SiteFolder> SiteFolder::Of(const WebsiteSettings& settings)
{
    if (!IsFolderWebsite(settings))
        return std::nullopt;
    fs::path root = PathOfFileUri(settings.URI);
    std::error_code error;
    // When canonical fails, such as on a missing folder, the root is only lexically normalised and
    // any symbolic links in it stay unresolved.
    if (fs::path canonical = fs::canonical(root, error); !error)
        root = std::move(canonical);
    else
        root = root.lexically_normal();
    std::vector<std::string> names;
    for (const std::u16string& name : settings.HPNAMES) {
        // Dropping names that contain "/" keeps a home page name to a file directly inside the
        // requested folder.
        if (!name.empty() && name.find(u'/') == std::u16string::npos)
            names.push_back(ToUtf8(name));
    }
    // The list is held sorted, which would put default.* and home.* first; static hosts look for index.* first.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return name.starts_with("index."); });
    return SiteFolder(std::move(root), SiteAddress(settings), std::move(names));
}

struct SiteFolder::Location {
    enum class Kind { File, Redirect, NotFound, Outside } kind = Kind::NotFound;
    fs::path file;          // File: the file without symbolic links
    std::u16string target;  // Redirect: the address with the final "/"

    static Location Is(Kind kind) { return Location{kind, {}, {}}; }
    // The file, when it lies inside the folder; else outside the site.
    static Location FileOrOutside(std::optional<fs::path> file)
    {
        return file ? Location{Kind::File, std::move(*file), {}} : Is(Kind::Outside);
    }
};

// Resolves every link and dot segment, then rejects a path that cannot be related to root_ or that
// climbs above it with "..". A link pointing out of the folder therefore counts as outside, and a
// missing path fails canonical.
std::optional<fs::path> SiteFolder::Inside(const fs::path& path) const
{
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    const fs::path relative = real.lexically_relative(root_);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return real;
}

SiteFolder::Location SiteFolder::Locate(std::u16string_view uri) const
{
    using Kind = Location::Kind;
    if (!Serves(uri))
        return Location::Is(Kind::Outside);
    // The first address_.size() characters are taken as the site address and skipped; only the raw
    // path part remains.
    const std::u16string_view path = PathPart(uri.substr(address_.size()));
    const std::string decoded = PercentDecodedBytes(path);
    // A NUL byte, for example from %00, cannot be part of a file system path, so the request
    // counts as not found.
    if (decoded.find('\0') != std::string::npos)
        return Location::Is(Kind::NotFound);
    // Dot segments that escapes hid are taken as a server takes them; one that climbs above the root
    // leaves the site.
    std::vector<std::string_view> segments;
    // The condition begin <= size also visits the empty segment after a final "/". Example: for
    // "a/../../b", the first ".." pops "a" and the second finds nothing to pop, which leaves the
    // site.
    for (std::size_t begin = 0; begin <= decoded.size();) {
        const std::size_t end = std::min(decoded.find('/', begin), decoded.size());
        const std::string_view segment = std::string_view(decoded).substr(begin, end - begin);
        if (segment == "..") {
            if (segments.empty())
                return Location::Is(Kind::Outside);
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        begin = end + 1;
    }
    fs::path candidate = root_;
    for (const std::string_view segment : segments)
        candidate /= segment;
    // An empty path, or one ending in "/", asks for a folder; below, that choice decides between a
    // home page, a redirect and not found.
    const bool folderAddress = decoded.empty() || decoded.ends_with('/');

    std::error_code error;
    const fs::file_status status = fs::status(candidate, error);
    // A status error, such as a missing entry, counts as not existing and falls through to the
    // ".html" attempt.
    if (fs::exists(status)) {
        std::optional<fs::path> inside = Inside(candidate);
        if (!inside)
            return Location::Is(Kind::Outside);
        if (!fs::is_directory(status))
            return folderAddress ? Location::Is(Kind::NotFound) : Location::FileOrOutside(std::move(inside));
        if (!folderAddress) {
            // The redirect keeps the query but drops the fragment, and inserts "/" right after the
            // raw path: site/docs?x=1 becomes site/docs/?x=1.
            std::u16string target(uri.substr(0, std::min(uri.find(u'#'), uri.size())));
            target.insert(address_.size() + path.size(), 1, u'/');
            return Location{Kind::Redirect, {}, std::move(target)};
        }
        // Names are tried in their held order, index.* first, and the first regular file wins.
        // Inside checks it again, so a home page that links out of the folder is outside.
        for (const std::string& name : homePageNames_) {
            if (fs::is_regular_file(*inside / name, error)) {
                return Location::FileOrOutside(Inside(*inside / name));
            }
        }
        return Location::Is(Kind::NotFound);
    }
    if (!folderAddress) {
        // An address without a final slash falls back to a sibling ".html" file, so site/about
        // reads about.html.
        fs::path pretty = candidate;
        pretty += ".html";
        if (fs::is_regular_file(pretty, error)) {
            return Location::FileOrOutside(Inside(pretty));
        }
    }
    return Location::Is(Kind::NotFound);
}

FolderAnswer SiteFolder::Read(std::u16string_view uri, std::size_t maxBytes, BodyBudget* budget,
                              const std::atomic<bool>& abort) const
{
    Location location = Locate(uri);
    switch (location.kind) {
    case Location::Kind::NotFound: return Answer(404, kNotFoundOnDiskText);
    case Location::Kind::Outside: return Answer(404, kOutsideSiteText);
    case Location::Kind::Redirect: {
        FolderAnswer answer = Answer(301, u"Moved Permanently");
        answer.location = std::move(location.target);
        return answer;
    }
    case Location::Kind::File: break;
    }
    // The path has no symbolic link left; one put in its way since is not followed, and a FIFO does not
    // hold the crawl.
    const FileDescriptor file(::open(location.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0)
        return Unreadable(SystemReason(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return Unreadable(SystemReason(errno));
    // fstat examines the opened descriptor itself, so an entry swapped for a device or folder
    // after Locate is refused.
    if (!S_ISREG(info.st_mode))
        return Unreadable(u"not a regular file");
    FolderAnswer answer = Answer(200, u"OK");
    answer.contentType = ContentTypeOfFileName(location.file.filename().native());
    answer.size = static_cast<std::int64_t>(info.st_size);
    if (!IsReadPage(answer.contentType))
        return answer;
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // Only a body expected above kFreeBytes takes a budget ticket. When Acquire, which is handed
    // abort, gives none, the answer has status 0 and empty text.
    if (budget && std::min(expected, maxBytes) > BodyBudget::kFreeBytes) {
        answer.bodyTicket = budget->Acquire(abort);
        if (!answer.bodyTicket)
            return Answer(0, u"");
    }
    // One byte beyond the limit tells a file cut at it from one that ends there.
    if (!ReadUpTo(file.get(), expected, maxBytes + 1, answer.bytes))
        return Unreadable(SystemReason(errno));
    // Example: with maxBytes 100, up to 101 bytes are read; if 101 arrive, the answer is marked
    // truncated and cut back to 100.
    answer.truncated = answer.bytes.size() > maxBytes;
    if (answer.truncated)
        answer.bytes.resize(maxBytes);
    return answer;
}

std::string SiteFolder::ServedFile(std::u16string_view uri) const
{
    const Location location = Locate(uri);
    if (location.kind != Location::Kind::File)
        return {};
    // Gives the file's path relative to root_ with "/" separators, or empty for anything that is
    // not a file.
    return location.file.lexically_relative(root_).generic_string();
}

std::vector<std::string> SiteFolder::Orphans(const std::vector<std::string>& served) const
{
    // The string_views point into served, which outlives the set for this whole call.
    const std::unordered_set<std::string_view> reached(served.begin(), served.end());
    std::vector<std::string> orphans;
    std::error_code error;
    // Folders that deny permission are skipped; any other iteration error ends the walk and
    // returns what was found so far.
    for (fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Symbolic links are left out because is_regular_file follows them, while served paths
        // come from canonical, link-free locations.
        if (!it->is_regular_file(error) || it->is_symlink(error) || !IsWebFileName(it->path().filename().native()))
            continue;
        std::string relative = it->path().lexically_relative(root_).generic_string();
        if (!reached.contains(relative))
            orphans.push_back(std::move(relative));
    }
    // Sorting makes the list come out the same whatever order the directory walk takes.
    std::sort(orphans.begin(), orphans.end());
    return orphans;
}

}  // namespace corvane
