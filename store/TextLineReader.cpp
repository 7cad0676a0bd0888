#include "store/TextLineReader.h"

#include "store/TextFileReading.h"
#include "text/LenientUtf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

}  // namespace

TextLineReader::~TextLineReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TextLineReader::Open(const std::filesystem::path& path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // Enough bytes to see a byte-order mark of up to three bytes.
    while (buffer_.size() < 3 && !endOfFile_) {
        if (!ReadMore())
            return false;
    }
    utf16_ = StartsWithUtf16LeBom(buffer_);
    begin_ = utf16_ ? 2 : (StartsWithUtf8Bom(buffer_) ? 3 : 0);
    return true;
}

bool TextLineReader::ReadMore()
{
    // Drop the lines already handed out before the buffer grows.
    if (begin_ > 0) {
        buffer_.erase(0, begin_);
        begin_ = 0;
    }
    const std::size_t size = buffer_.size();
    buffer_.resize(size + kChunkBytes);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + size, kChunkBytes);
    } while (got < 0 && errno == EINTR);
    buffer_.resize(size + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got <= 0)
        endOfFile_ = true;
    readFailed_ = got < 0;
    return !readFailed_;
}

bool TextLineReader::NextLine(std::u16string& line)
{
    if (fd_ < 0)
        return false;
    for (;;) {
        const std::size_t unit = utf16_ ? 2 : 1;
        std::size_t lineFeed = std::string::npos;
        for (std::size_t at = begin_ + scanned_; at + unit <= buffer_.size();) {
            const void* hit = std::memchr(buffer_.data() + at, '\n', buffer_.size() - at);
            if (!hit)
                break;
            const std::size_t found = static_cast<const char*>(hit) - buffer_.data();
            // In UTF-16LE only a 0A 00 pair on a code-unit boundary is a line feed.
            if (!utf16_ || ((found - begin_) % 2 == 0 && found + 1 < buffer_.size() && buffer_[found + 1] == 0)) {
                lineFeed = found;
                break;
            }
            at = found + 1;
        }
        if (lineFeed == std::string::npos) {
            scanned_ = buffer_.size() - begin_;
            // A UTF-16 line feed may be split across reads: look at its first byte again next time.
            if (utf16_ && scanned_ > 0)
                --scanned_;
            if (endOfFile_ || !ReadMore())
                return false;
            continue;
        }
        std::string_view bytes(buffer_.data() + begin_, lineFeed - begin_);
        line.clear();
        if (utf16_) {
            AppendUtf16Le(bytes, line);
        } else {
            AppendUtf8OrWindows1252(bytes, line);
        }
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        begin_ = lineFeed + unit;
        scanned_ = 0;
        return true;
    }
}

}  // namespace corvane
