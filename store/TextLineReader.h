// Reads a text file line by line without holding the whole file, for files of any size.
// Encoding as in TextFileReading.h (the UTF-16LE byte-order mark, else UTF-8 with Windows-1252 for
// invalid bytes). A line ends at a line feed; a carriage return right before it is dropped, so CR LF
// reads as LF. Text after the last line feed is not a line. One reader belongs to one thread.
#pragma once

#include <filesystem>
#include <string>

namespace corvane {

class TextLineReader {
public:
    TextLineReader() = default;
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // False when the file cannot be opened.
    bool Open(const std::filesystem::path& path);
    // The next line without its line end; false at the end of the file or when reading fails.
    bool NextLine(std::u16string& line);
    // True when NextLine stopped because reading failed rather than at the end of the file.
    bool ReadFailed() const { return readFailed_; }

private:
    bool ReadMore();

    int fd_ = -1;
    bool utf16_ = false;
    bool endOfFile_ = false;
    bool readFailed_ = false;
    std::string buffer_;
    std::size_t begin_ = 0;    // first byte of the current line
    std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line feed
};

}  // namespace corvane
