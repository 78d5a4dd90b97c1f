/*
 * Words a PGN read failure as one line on the error stream, and encodes core text for output,
 * counting the characters Windows-1252 cannot hold.
 */
#include "cli/pgn_paths.h"

#include "platform/cp1252.h"

namespace zrk::cli {

bool reportPgnFailure(PgnFile::Failure failure, const std::string& path, std::ostream& err) {
    const std::string& shown = path; // as given, in the terminal's own encoding
    switch (failure) {
    case PgnFile::Failure::None:
        return false;
    case PgnFile::Failure::Missing:
        err << "zrk: no such file: " << shown << '\n';
        return true;
    case PgnFile::Failure::Directory:
        err << "zrk: " << shown << " is a directory, not a PGN file\n";
        return true;
    case PgnFile::Failure::Unreadable:
        err << "zrk: cannot read " << shown << '\n';
        return true;
    case PgnFile::Failure::Damaged:
        err << "zrk: cannot read " << shown << ": the compressed data is damaged\n";
        return true;
    }
    // Reached only by a value outside the cases above, which counts as nothing to report.
    return false;
}

std::string outputText(const std::string& text, bool cp1252, std::ostream& err) {
    if (!cp1252) return text;
    size_t replaced = 0;
    std::string bytes = utf8ToCp1252(text, replaced);
    // The notice goes to err and never into the returned bytes; one loss reads "1 character", two
    // read "2 characters".
    if (replaced > 0)
        err << "zrk: " << replaced << (replaced == 1 ? " character" : " characters")
            << " not in Windows-1252 written as \"?\"\n";
    return bytes;
}

} // namespace zrk::cli
