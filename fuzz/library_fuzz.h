// The sound library both library fuzz targets pair the fuzzed file with, and the checks that
// any load must pass: every position kept names a game of the list that was not left out (or is
// marked as saved since), and the index finds what a scan of the list finds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "record/library_build.h"
#include "record/library_files.h"

namespace zrk::fuzz {

inline void check(const zrk::PositionLibrary& library) {
    for (const zrk::LibraryPosition& position : library.positions()) {
        if (position.fileNumber == -1) continue; // its game was saved since
        if (position.fileNumber < 1 ||
            static_cast<size_t>(position.fileNumber) > library.libraryFiles().size() ||
            library.libraryFiles()[static_cast<size_t>(position.fileNumber) - 1] == "!")
            std::abort();
        const zrk::HitList indexed = library.lookupHits(position.key, "");
        const zrk::HitList scanned = library.lookupHitsByScan(position.key, "");
        if (indexed.rows.size() != scanned.rows.size()) std::abort();
        for (size_t i = 0; i < indexed.rows.size(); ++i)
            if (indexed.rows[i].nodeId != scanned.rows[i].nodeId ||
                indexed.rows[i].name() != scanned.rows[i].name())
                std::abort();
    }
}

// Games a.zrk and b.zrk are unchanged; every other path has changed or is gone.
inline std::optional<std::uint32_t> stampOf(const std::string& path) {
    if (path == "/c/a.zrk" || path == "/c/b.zrk") return 7u;
    return std::nullopt;
}

inline std::string soundLibFile1() {
    std::string file1;
    zrk::appendLibFile1Record(file1, "/c/a.zrk Ww", 7);
    zrk::appendLibFile1Record(file1, "/c/gone.zrk Db", 7);
    zrk::appendLibFile1Record(file1, "/c/b.zrk B-", 7);
    return file1;
}

inline std::string soundLibFile2() {
    std::string file2;
    for (std::int32_t i = 0; i < 12; ++i)
        zrk::appendLibFile2Record(file2, i % 3 + 1, i, static_cast<zrk::PositionKey>(i % 4));
    return file2;
}

inline void load(std::string_view file1, std::string_view file2) {
    zrk::PositionLibrary library;
    const zrk::LoadResult result = zrk::loadLibraryFromBytes(library, file1, file2, stampOf);
    if (result.loaded != library.libraryLoaded) std::abort();
    if (!result.loaded && (!library.libraryFiles().empty() || library.positionCount() != 0))
        std::abort();
    check(library);
    library.disableGameEntries("/c/a.zrk");
    check(library);
}

} // namespace zrk::fuzz
