#pragma once

// Compressed PGN files made by libarchive for the tests: the same text as .pgn.gz, .pgn.bz2,
// .pgn.xz, .pgn.zst, or as the PGN files of a zip.
#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zrk::testing {

enum class Packing { Plain, Gzip, Bzip2, Xz, Zstd, Zip };

struct PackingCase {
    Packing packing;
    const char* suffix;
};

inline const std::vector<PackingCase>& everyPacking() {
    static const std::vector<PackingCase> cases = {
        {Packing::Plain, ".pgn"}, {Packing::Gzip, ".pgn.gz"},  {Packing::Bzip2, ".pgn.bz2"},
        {Packing::Xz, ".pgn.xz"}, {Packing::Zstd, ".pgn.zst"}, {Packing::Zip, ".zip"},
    };
    return cases;
}

// The bytes of the files packed as asked; each (name, text) pair is one file of a zip, and the
// texts joined are the one file of the other packings.
inline std::string packed(Packing packing,
                          const std::vector<std::pair<std::string, std::string>>& files) {
    std::string joined;
    for (const auto& file : files) joined += file.second;
    if (packing == Packing::Plain) return joined;
    archive* out = archive_write_new();
    switch (packing) {
    case Packing::Gzip:
        archive_write_add_filter_gzip(out);
        break;
    case Packing::Bzip2:
        archive_write_add_filter_bzip2(out);
        break;
    case Packing::Xz:
        archive_write_add_filter_xz(out);
        break;
    case Packing::Zstd:
        archive_write_add_filter_zstd(out);
        break;
    default:
        break;
    }
    if (packing == Packing::Zip)
        archive_write_set_format_zip(out);
    else
        archive_write_set_format_raw(out);
    archive_write_set_bytes_in_last_block(out, 1);
    std::vector<char> buffer(joined.size() + 4096 + 512 * files.size());
    size_t used = 0;
    if (archive_write_open_memory(out, buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(out));
    auto add = [&](const std::string& name, const std::string& text) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
        if (archive_write_header(out, entry) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(out));
        archive_write_data(out, text.data(), text.size());
        archive_entry_free(entry);
    };
    if (packing == Packing::Zip) {
        // A file that is no PGN file is passed over, whatever it holds.
        add("readme.txt", "[Event \"Not a game\"]\n\n1. a3 *\n");
        for (const auto& file : files) add(file.first, file.second);
    } else
        add("data", joined);
    if (archive_write_close(out) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(out));
    archive_write_free(out);
    return std::string(buffer.data(), used);
}

} // namespace zrk::testing
