/*
 * Recognises compressed PGN files by first bytes or by name, and reads a file or standard input
 * through libarchive as one continuous decompressed text. DecompressingStream is an ordinary
 * istream over a private buffer, whose more() serves both normal reading and peek, so looking
 * ahead consumes nothing. Damage met on the way ends the text early and is remembered in a flag of
 * its own. SpooledFile copies a stream into a temporary file that lives as long as the object.
 */
#include "interchange/pgn_source.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zrk {

namespace {

constexpr size_t kPiece = 1 << 16;

// Changes ASCII letters only, byte for byte, so the result has the same length as the text and
// sizes measured on one fit the other.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return result;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

bool isStandardInput(const std::string& path) {
    return path == "-";
}

// Goes by content alone. A start shorter than a signature does not match it, so an empty or very
// short text gives None.
PgnCompression compressionOf(std::string_view start) {
    auto startsWith = [&](std::string_view magic) {
        return start.size() >= magic.size() && start.substr(0, magic.size()) == magic;
    };
    using namespace std::string_view_literals;
    if (startsWith("\x1F\x8B"sv)) return PgnCompression::Gzip;
    if (startsWith("BZh"sv)) return PgnCompression::Bzip2;
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // the 7. The sv suffix keeps the closing NUL, making six bytes to compare.
    if (startsWith("\xFD"
                   "7zXZ\0"sv))
        return PgnCompression::Xz;
    if (startsWith("\x28\xB5\x2F\xFD"sv)) return PgnCompression::Zstd;
    // A zip starts with its first entry, or with the end record when it is empty.
    if (startsWith("PK\x03\x04"sv) || startsWith("PK\x05\x06"sv)) return PgnCompression::Zip;
    return PgnCompression::None;
}

PgnCompression compressionNamedBy(const std::string& path) {
    const std::string name = lowered(path);
    if (endsWith(name, ".gz")) return PgnCompression::Gzip;
    if (endsWith(name, ".bz2")) return PgnCompression::Bzip2;
    if (endsWith(name, ".xz")) return PgnCompression::Xz;
    if (endsWith(name, ".zst")) return PgnCompression::Zstd;
    if (endsWith(name, ".zip")) return PgnCompression::Zip;
    return PgnCompression::None;
}

// The suffixes are tried once each in this order, with .pgn last so that it is uncovered by then:
// "Games.pgn.gz" becomes "Games.pgn", then "Games". A name that is nothing but a suffix, such as
// ".pgn", is kept, so the stem does not become empty.
std::string pgnFileStem(const std::string& path) {
    if (isStandardInput(path)) return "stdin";
    std::string name = std::filesystem::path(path).filename().string();
    for (std::string_view suffix : {".gz", ".bz2", ".xz", ".zst", ".zip", ".pgn"})
        if (endsWith(lowered(name), suffix) && name.size() > suffix.size())
            name.resize(name.size() - suffix.size());
    return name;
}

// A .zip counts by itself, since its name says nothing of its entries; the other compressions need
// .pgn beneath, so "a.pgn.xz" passes and "a.xz" does not.
bool isPgnFileName(const std::string& path) {
    const std::string name = lowered(path);
    if (endsWith(name, ".pgn") || endsWith(name, ".zip")) return true;
    for (std::string_view suffix : {".gz", ".bz2", ".xz", ".zst"})
        if (endsWith(name, suffix))
            return endsWith(name.substr(0, name.size() - suffix.size()), ".pgn");
    return false;
}

// The stream's buffer: libarchive reads the file (any compression filter) as one raw entry or as
// a zip, whose PGN entries are given one after the other.
class DecompressingStream::Buffer : public std::streambuf {
public:
    explicit Buffer(const std::string& path) : piece_(kPiece) {
        archive_ = archive_read_new();
        if (!archive_) return;
        archive_read_support_filter_all(archive_);
        archive_read_support_format_zip(archive_);
        // The raw format takes data that is no archive, such as plain text or the content of a
        // .gz; libarchive lets zip win when both fit.
        archive_read_support_format_raw(archive_);
        const int opened = isStandardInput(path)
                               ? archive_read_open_fd(archive_, STDIN_FILENO, kPiece)
                               : archive_read_open_filename(archive_, path.c_str(), kPiece);
        // An input that gives no byte at all is an empty text, not a damaged one.
        if (opened != ARCHIVE_OK && !nothingRead()) {
            damaged_ = true;
            return;
        }
        open_ = true;
        // The empty input counts as open but already ended, so more() never asks libarchive for a
        // header after the failed open.
        ended_ = opened != ARCHIVE_OK;
        // An empty get area makes the first read call underflow.
        setg(piece_.data(), piece_.data(), piece_.data());
    }
    ~Buffer() override {
        if (archive_) archive_read_free(archive_);
    }

    bool open() const { return open_; }
    bool damaged() const { return damaged_; }

    // Gives fewer than n bytes only when the text ends first. The view points into piece_, so it
    // holds only until the next read or peek that calls more().
    std::string_view peek(size_t n) {
        while (static_cast<size_t>(egptr() - gptr()) < n && more()) {
        }
        return std::string_view(gptr(), std::min(n, static_cast<size_t>(egptr() - gptr())));
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!more()) return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

private:
    // Appends the next piece of text to what is still unread; false at the end.
    bool more() {
        if (!open_ || ended_) return false;
        const size_t unread = static_cast<size_t>(egptr() - gptr());
        // Unread bytes move to the front and the new piece lands behind them: with 10 unread,
        // reading starts at offset 10 and piece_ grows to 65546 bytes. Growing may move the
        // storage, so each way out of the loop sets the pointers anew.
        std::memmove(piece_.data(), gptr(), unread);
        if (piece_.size() < unread + kPiece) piece_.resize(unread + kPiece);
        for (;;) {
            if (!inEntry_ && !nextEntry()) {
                ended_ = true;
                break;
            }
            const la_ssize_t read = archive_read_data(archive_, piece_.data() + unread, kPiece);
            if (read < 0) {
                damaged_ = true;
                ended_ = true;
                break;
            }
            if (read > 0) {
                lastByte_ = piece_[unread + static_cast<size_t>(read) - 1];
                setg(piece_.data(), piece_.data(), piece_.data() + unread + read);
                return true;
            }
            // A read of 0 bytes is the end of this entry, not of the text; the loop goes on to the
            // next one.
            inEntry_ = false;
            // A zip's files are joined; one that does not end its last line gets a line end,
            // so the next one's first tag starts a line.
            if (zip_ && lastByte_ != '\n' && lastByte_ != '\r' && lastByte_ != '\0') {
                piece_[unread] = '\n';
                lastByte_ = '\n';
                setg(piece_.data(), piece_.data(), piece_.data() + unread + 1);
                return true;
            }
        }
        // The unread bytes now lie at the front, so the pointers must follow even though nothing
        // was added. A further call returns false at once because ended_ is set, which stops the
        // loop in peek.
        setg(piece_.data(), piece_.data(), piece_.data() + unread);
        return unread > 0;
    }

    // Moves to the next entry to read: the one entry of a compressed file, or a zip's next PGN
    // file.
    bool nextEntry() {
        for (;;) {
            archive_entry* entry = nullptr;
            const int status = archive_read_next_header(archive_, &entry);
            if (status == ARCHIVE_EOF) return false;
            // Warnings still give a usable entry; only results below ARCHIVE_WARN, failed or
            // fatal, end the text.
            if (status < ARCHIVE_WARN) {
                damaged_ = !nothingRead();
                return false;
            }
            // The format is known only once a header has been read, so it is asked for here and
            // not on opening.
            zip_ = archive_format(archive_) != ARCHIVE_FORMAT_RAW;
            if (!zip_) {
                inEntry_ = true;
                lastByte_ = '\0';
                return true;
            }
            const char* name = archive_entry_pathname(entry);
            const std::string path = name ? name : "";
            // Zips made on macOS keep metadata under __MACOSX/, in files that can also end in .pgn
            // but hold no games.
            const bool pgn = archive_entry_filetype(entry) == AE_IFREG &&
                             endsWith(lowered(path), ".pgn") && !path.starts_with("__MACOSX/");
            if (pgn) {
                inEntry_ = true;
                // The NUL means no byte read yet, so an empty entry gets no line end added.
                lastByte_ = '\0';
                return true;
            }
            if (archive_read_data_skip(archive_) < ARCHIVE_WARN) {
                damaged_ = true;
                return false;
            }
        }
    }

    // Nothing came out of the decompression (nor went in).
    bool nothingRead() { return archive_filter_bytes(archive_, 0) == 0; }

    archive* archive_ = nullptr;
    std::vector<char> piece_;
    bool open_ = false;
    bool ended_ = false;
    bool damaged_ = false;
    bool inEntry_ = false;
    bool zip_ = false;
    char lastByte_ = '\0';
};

DecompressingStream::DecompressingStream(const std::string& path)
    : std::istream(nullptr), buffer_(std::make_unique<Buffer>(path)) {
    // The istream base is built before buffer_ exists, so it starts with a null buffer and badbit
    // set; rdbuf clears that state, and failbit must therefore be set after it.
    rdbuf(buffer_.get());
    if (!buffer_->open()) setstate(std::ios::failbit);
}

DecompressingStream::~DecompressingStream() = default;

// Reading shows damage only as an ordinary end of text, so ask this after the last read to tell
// the two apart.
bool DecompressingStream::damaged() const {
    return buffer_->damaged();
}

std::string_view DecompressingStream::peek(size_t n) {
    return buffer_->peek(n);
}

SpooledFile::SpooledFile(std::istream& in) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zrk-pgn-XXXXXX").string();
    // mkstemp creates and opens the file, writing the chosen name over the X's in pattern.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    // Kept before any copying, so the destructor removes the file even when a write fails.
    path_ = pattern;
    std::vector<char> piece(kPiece);
    ok_ = true;
    while (ok_ && in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // The last read usually comes up short and sets failbit, yet its bytes count and are
        // written before the loop condition ends the copy.
        size_t left = static_cast<size_t>(in.gcount());
        const char* from = piece.data();
        // write may take only part of the piece, so the rest is offered again.
        while (left > 0) {
            const ssize_t written = ::write(fd, from, left);
            if (written <= 0) {
                ok_ = false;
                break;
            }
            from += written;
            left -= static_cast<size_t>(written);
        }
    }
    // Only badbit is an error here, as failbit is also set by reaching the end.
    if (in.bad()) ok_ = false;
    if (::close(fd) != 0) ok_ = false;
}

SpooledFile::~SpooledFile() {
    if (!path_.empty()) std::remove(path_.c_str());
}

} // namespace zrk
