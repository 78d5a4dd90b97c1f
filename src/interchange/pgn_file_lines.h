#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace zrk {

// One line of a PGN text as it stands in the file, without its line end and without the
// byte-order marks at its start (files joined with cat carry one in the middle).
struct PgnLine {
    std::string_view text;        // valid until the next line is read
    int number = 0;               // from 1
    std::uint64_t offset = 0;     // where the line starts in the source, in bytes
    std::uint64_t textOffset = 0; // where text starts in the source, after the marks
};

// A game's text (or a tag value) as the importer wants it. Text that reads as UTF-8 throughout
// is UTF-8; any other is Windows-1252 (or Latin-1). The choice is made for each game on its own,
// so one Latin-1 game in a UTF-8 file spoils no other. Comments in braces (and after ";" when
// lineComments is set) and tag values become UTF-8 with every character. The movetext, which the
// move reader reads a byte at a time, is Windows-1252: figurine pieces become their English
// letters and the ellipsis three full stops, so moves written with them are read as moves, and
// any other character Windows-1252 lacks becomes "?". Byte-order marks go. windows1252 takes the
// text as Windows-1252 without looking (a file's scan found the game is no UTF-8).
std::string decodePgnText(std::string_view bytes, bool lineComments = false,
                          bool windows1252 = false);
// Plain text of a PGN file (tag values as the game list shows them) in UTF-8: text that reads as
// UTF-8 throughout is kept, any other is taken as Windows-1252; byte-order marks go.
std::string pgnTextAsUtf8(std::string_view bytes);
// True when decodePgnText may change the text: it starts with a byte-order mark or holds a
// byte above 127.
bool needsDecoding(std::string_view bytes);
// True when the text holds a byte above 127 and reads as UTF-8 throughout.
bool isUtf8Text(std::string_view bytes);
bool hasHighByte(std::string_view bytes);

// UTF-16 text (little- or big-endian, told by its byte-order mark, which is dropped) as UTF-8.
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// How the text of a PGN file starts: with a UTF-16 byte-order mark, or not.
enum class PgnEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };
PgnEncoding pgnEncodingOf(std::string_view start);

// Reads a PGN text line by line, from a stream in pieces or from text in memory. CR LF, LF, a
// lone CR and LF CR each end one line, mixed as they come; no line keeps a CR. A NUL byte stays
// in the line, for the importer to report.
class PgnLineReader {
public:
    // From a stream, starting at the given line number and byte offset of the source.
    explicit PgnLineReader(std::istream& in, int firstNumber = 1, std::uint64_t offset = 0);
    // From text in memory, which must outlive the reader; reading starts at offset.
    explicit PgnLineReader(std::string_view text, int firstNumber = 1, std::uint64_t offset = 0);

    // The next line, or false at the end.
    bool next(PgnLine& line);
    // True when the stream failed while it was read (not at its normal end).
    bool failed() const { return failed_; }

private:
    bool fill();

    std::istream* in_ = nullptr;
    std::string buffer_; // stream mode: the unread bytes
    std::string_view text_;
    size_t pos_ = 0;
    std::uint64_t base_ = 0; // source offset of text_[0]
    int number_ = 1;
    bool eof_ = false;
    bool failed_ = false;
};

} // namespace zrk
