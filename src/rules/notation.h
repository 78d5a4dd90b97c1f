#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rules/movegen.h"

namespace zrk {

enum class Language { English = 0, Spanish = 1, French = 2, German = 3 };

// How moves are shown. Moves are always stored in English; the letters are translated only for
// display. language and international travel with each game file.
struct NotationStyle {
    bool shortAlgebraic = true;
    Language language = Language::English;
    bool international = false;
};

// The short form of a text whose move starts after a prefix of the given length (2 for list
// entries, 0 for plain long texts), the prefix kept. The list must describe the position before
// the move: it settles which pieces need a disambiguator.
std::string shortForm(std::string_view text, int prefix, const LegalMoveList& list);

// The short form (prefix length 0) of a generated move among the generated legal moves of the
// board, the same as shortForm against the list those moves make. longText is the move's long
// text, with its check sign when it has one. The writer puts it into buf, which has room for
// kMaxShortFormText characters, and returns its length.
constexpr size_t kMaxShortFormText = 32;
size_t writeShortFormAmong(const GeneratedMove& move, std::string_view longText,
                           std::span<const GeneratedMove> moves, const Board& board, char* buf);
std::string shortFormAmong(const GeneratedMove& move, std::string_view longText,
                           std::span<const GeneratedMove> moves, const Board& board);

// Both lists of the position at once: the same as buildLegalMoveList followed by
// buildShortMoveList, written straight from the generated moves.
void buildMoveLists(const Position& position, std::span<const ChildMove> children,
                    LegalMoveList& list, ShortMoveList& shortList);

// The short forms of every entry of the list, at the same indices, one shortForm at a time; the
// program itself writes both lists at once with buildMoveLists.
void buildShortMoveList(const LegalMoveList& list, ShortMoveList& shortList);

// True when for every position of the pattern the pattern holds "~" or the text the same
// character; a position past the end of the text matches only "~".
bool matchesPattern(std::string_view pattern, std::string_view text);

// matchesPattern of the pattern against the move's long text (writeLongMoveText on the board),
// without writing the text out for the common patterns: those of at most six characters, for a
// move that is no castling.
bool moveMatchesPattern(std::string_view pattern, const GeneratedMove& move, const Board& board);

// The number of entries whose characters 3 to 8 match the six-character pattern.
int countMatches(std::string_view pattern, const LegalMoveList& list);

// An English move text with the piece letters of the language.
std::string translateMove(std::string_view text, Language language);

// The English piece letter of a letter of the language; a blank and a full stop stay. Throws
// FatalError "Invalid notation \"c\"" for any other character.
char pieceLetterFrom(char letter);

// The short form (prefix length 0) when short algebraic display is on, the text otherwise;
// translated when asked. A long text displayed so can be found again in the list box.
std::string displayForm(std::string_view longText, bool translate, const NotationStyle& style,
                        const LegalMoveList& list);

// The short text of the move with this long text in the current position. Throws FatalError
// "No short form of " + text when the list holds no such move.
std::string shortFormOf(std::string_view longText, const LegalMoveList& list,
                        const ShortMoveList& shortList);

// A displayed list line turned back into the text that finds its LegalMoveList entry: a pattern
// for matchesPattern when short display is on, the English line itself otherwise.
std::string listTextToPattern(std::string_view line, int prefix, const NotationStyle& style);

// " (" + digits + ")" of the numeric international notation, or empty when it is off.
std::string internationalCode(std::string_view longText, bool blackMoved,
                              const NotationStyle& style);

} // namespace zrk
