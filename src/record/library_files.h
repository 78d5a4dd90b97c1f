#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/position_key.h"

namespace zrk {

// The two library files in the start directory, records of fixed size, integers little-endian.
// LibFile1.dat holds one 128-byte record per game: a length byte (0 to 123), the entry text in
// 123 bytes and the game file's time stamp in 4. LibFile2.dat holds one 16-byte record per
// position: the 1-based file number and the node id, signed 32-bit each, and the key's four
// words, word 0 first.
constexpr const char* kLibFile1Name = "LibFile1.dat";
constexpr const char* kLibFile2Name = "LibFile2.dat";
constexpr size_t kLibFile1Record = 128;
constexpr size_t kLibFile2Record = 16;

struct LibFile1Entry {
    std::string text;
    std::uint32_t fileTime = 0;
};

struct LibFile2Entry {
    std::int32_t fileNumber = 0;
    std::int32_t nodeId = 0;
    PositionKey key = 0;
};

void appendLibFile1Record(std::string& out, const std::string& text, std::uint32_t fileTime);
void appendLibFile2Record(std::string& out, std::int32_t fileNumber, std::int32_t nodeId,
                          PositionKey key);

// The records of a LibFile1.dat; a piece shorter than a record at the end is not one. Null when a
// length byte passes 123: the file is not one the program wrote.
std::optional<std::vector<LibFile1Entry>> readLibFile1(std::string_view bytes);

// Record i of a LibFile2.dat's bytes; there are bytes.size() / 16 of them.
LibFile2Entry libFile2Entry(std::string_view bytes, size_t i);

// The whole content of a library file, read in one piece; false when it cannot be read.
bool readLibraryFile(const std::string& path, std::string& bytes);

// The same piece by piece: each piece of pieceSize bytes (the last one may be shorter) is handed
// to piece, which returns false to stop the reading there. For a reader that needs a few records
// of a large file. False when the file cannot be read.
bool readLibraryFileInPieces(const std::string& path, size_t pieceSize,
                             const std::function<bool(std::string_view piece)>& piece);

// The game file's modification time as the library stores it, for equality only; null when the
// file is not there.
std::optional<std::uint32_t> fileTimeStamp(const std::string& path);

// The same stamps for many game files, most of them in a few directories (a collection, in the
// order of its walk): each file is looked up by its name in its directory, kept open from one
// file to the next, rather than by its whole path.
class FileStamps {
public:
    FileStamps() = default;
    FileStamps(const FileStamps&) = delete;
    FileStamps& operator=(const FileStamps&) = delete;
    ~FileStamps();

    std::optional<std::uint32_t> operator()(const std::string& path);

    // Reads the game file whole, found the same way, with the stamp of the file read. False
    // when it is not a regular file or cannot be read.
    bool read(const std::string& path, std::string& bytes, std::uint32_t& stamp);

private:
    // The open directory of the path and the name in it; -1 when the path is to be used whole.
    int directoryOf(const std::string& path, const char*& name);

    std::string directory_;
    int directoryFd_ = -1;
};

// The library file of this name in the directory, found in any letter case; the name as given
// when there is none yet.
std::string libraryFilePath(const std::string& directory, const char* name);

} // namespace zrk
