#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace zrk {

// Where the text of a PGN file comes from. "-" is standard input, read once as it comes. A file
// that starts as gzip, bzip2, xz, zstd or zip data is compressed and read decompressed; a zip
// gives the PGN files it holds (names ending in .pgn, any letter case) one after the other, each
// ending with a line end. Every other file is read as it stands.
enum class PgnCompression { None, Gzip, Bzip2, Xz, Zstd, Zip };

// The path that names standard input.
bool isStandardInput(const std::string& path);
// The compression the first bytes of a file show (six are enough).
PgnCompression compressionOf(std::string_view start);
// The compression a file's name promises by its last suffix (.gz, .bz2, .xz, .zst, .zip).
PgnCompression compressionNamedBy(const std::string& path);
// The name of a PGN file without its suffixes: "club" for club.pgn, club.pgn.gz and club.zip;
// "stdin" for standard input. The import names its folder so.
std::string pgnFileStem(const std::string& path);
// A name the PGN file window opens: .pgn, alone or followed by a compression suffix, or .zip.
bool isPgnFileName(const std::string& path);

// The decompressed text of a compressed file or of standard input, read in pieces: nothing but
// the piece at hand is held. A read that meets damaged data ends the stream and marks it so.
class DecompressingStream : public std::istream {
public:
    // Opens the file, or standard input for "-"; check good() before reading.
    explicit DecompressingStream(const std::string& path);
    ~DecompressingStream() override;

    // The data could not be decompressed (damaged, cut short, or no such data at all).
    bool damaged() const;
    // The first n bytes of the text (fewer when it is shorter), without taking them from the
    // stream.
    std::string_view peek(size_t n);

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
};

// A copy of a stream's text in a file of its own in the temporary directory, removed when the
// copy goes: a piped or compressed PGN file is read from it where the window needs to go back
// to a game. Nothing is kept in memory beyond a piece at a time.
class SpooledFile {
public:
    // Copies the rest of the stream; ok() is false when the copy could not be written.
    explicit SpooledFile(std::istream& in);
    ~SpooledFile();
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ok_ = false;
};

} // namespace zrk
