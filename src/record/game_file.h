#pragma once

#include <string>
#include <string_view>

#include "record/session.h"

namespace zrk {

// The game file: line 1 the header with seven field separators (code 28) and the result and
// side letters, line 2 the node count and the option letters, the set-up block when the game
// starts from a set-up position, then one line per node, every node after its descendants, so
// the start node is the last line. Lines end in CR LF. The text of a file is Windows-1252,
// one byte a character, unless line 2's option letters hold "U": then the whole file is UTF-8.
// The writer uses UTF-8 only for a game with a character Windows-1252 lacks, so every other
// game is written byte for byte as it always was.

constexpr char kFieldSeparator = '\x1C';
constexpr char kUtf8Letter = 'U';

// True when line 2 of a game file marks its text as UTF-8.
bool textIsUtf8(std::string_view line2);

// A text field of a game file as the program keeps it: UTF-8, cut to maximum characters. utf8
// tells the file's encoding (textIsUtf8).
std::string storedText(std::string_view field, size_t maximum, bool utf8);

// The bytes saveGame writes for the session's game. Sets docRow of every node to -1.
std::string gameFileText(Session& session);

enum class SaveOutcome {
    Saved,
    // Nothing could be created: the caller reports it ("Save was unsuccessful").
    NotCreated,
    // Writing failed after the file was begun; "Cannot open " + name has been shown.
    NotWritten,
};

// What a save does with a backup that is there already when the file it replaces is to be kept
// in it (makeBakBackups): replace it, or keep it and the replaced file without a copy.
enum class OlderBackup { Replace, Keep };

// Writes the game to the file, keeping the previous content as the .bak file when makeBakBackups
// is set, and makes it the game's fileName. The previous content is that of the file written
// over; when there is none and the path has another extension than zrk (a game opened from such
// a file), that file's bytes go to the backup and it gives way to the .zrk file, but only while
// the backup name is free. No other file is removed, and an existing backup is replaced only with
// OlderBackup::Replace: the caller asks first where it is not the game's own. Every file is
// replaced whole or not at all, so a failed save leaves the previous file (and its backup) as
// they were; fileName and modified then stay unchanged. A saved file becomes recent-file entry 1
// unless the session is quiet or the game came from the clipboard import (importedGame).
SaveOutcome saveGame(Session& session, const std::string& path, bool importedGame = false,
                     OlderBackup olderBackup = OlderBackup::Replace);
// The file saveGame writes for a path: with backups on, a name whose extension is not zrk gets
// that extension.
std::string saveTarget(const Session& session, const std::string& path);
// The backup of a game file: its name with the extension .bak.
std::string backupName(const std::string& path);
// The game file of a name the program made up from outside text (a PGN game's details): the
// name with .zrk added unless it ends in zrk, so it never names a file of another kind.
std::string proposedGameFile(const std::string& name);
// Something of that name is there: a file, a directory, a link (even one that leads nowhere).
bool nameIsTaken(const std::string& path);

// Reads the file named by fileName into the tree and the header. Every move is replayed against
// the legal moves of its position, so a damaged file is refused here rather than failing later.
// A failure shows its messages and "Cannot restore from this file - absent or corrupt?", clears
// fileName and returns false; the tree is then the start node alone, or, when the failure came
// before the moves were reached, the previous game. interactive shows progress.
bool restoreGame(Session& session, bool interactive);

// The same for a reader that needs only the positions of the first plies (the library): the
// whole file is read and its tree checked, but only the moves of the first plies half-moves
// below the start node are tried against the rules, and a file without short forms is not
// converted. No progress is shown. A file damaged only below those plies is read.
bool restoreGameToPly(Session& session, int plies);
// The same with the file's bytes already in hand (fileName still names the file).
bool restoreGameFromBytesToPly(Session& session, const std::string& bytes, int plies);

// Opens the file at path as the game only when it can be read: it is read as a game of its own
// first, so a file that cannot be read (reported as restoreGame reports it) leaves the game on
// display, its fileName and its caption as they were. No progress is shown (the Hit List).
bool restoreGameIfReadable(Session& session, const std::string& path);

// The same, with the file's bytes already in hand (fileName still names the file).
bool restoreGameFromBytes(Session& session, const std::string& bytes, bool interactive);

// Line 1 of a game file into the header, as restoreGame reads it, its text in UTF-8 (utf8: the
// file's line 2 says its text is UTF-8, textIsUtf8). False for a line with fewer than six field
// separators; the fields before the missing one are kept.
bool readGameHeader(std::string_view line, GameHeader& header, bool utf8 = false);

// The caption of the main window: "ZRK Chess : " + fileName, or "Analysing : " + fileName while
// the session is quiet. Stored as the session's caption.
void refreshCaption(Session& session);

// The letters line 2 of a game file gives the notation language (E, S, F, G) and the board's
// orientation (W, B, M for the side to move, N for the other side).
char languageLetter(Language language);
char orientationLetter(ViewOrientation orientation);
// Applies one such letter (or "I" for the international form) to the session; false for a
// letter that is neither.
bool applyDisplayLetter(char letter, Session& session);

} // namespace zrk
