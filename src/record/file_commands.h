#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "record/game_file.h"
#include "record/session.h"

namespace zrk {

// The user's side of game storage: New, the ways of opening a game file, Save, Quick save and
// Save As, the backup option and the question that protects unsaved work. It works on the
// session's tree, header and settings, asks through the session's Ui and the file dialogs, and
// becomes the session's saveCurrent, so every "Save current game?" question saves through it.
class FileCommands {
public:
    FileCommands(Session& session, FileDialog& dialogs, const Clock& clock);
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;
    ~FileCommands();

    // Shows the Game details dialog modally (newGame).
    std::function<void()> showGameDetails;
    // Forgets a from-square already picked on the board (openWithDialog).
    std::function<void()> forgetSelectedSquare;
    // The Game details dialog keeps the players and the event for a return game.
    bool offerReversal = false;
    // The game came from the clipboard import (the import command sets it): its saves get no
    // recent-file entry. A new game and an open that goes ahead clear it.
    void setImported(bool on) { imported_ = on; }
    bool imported() const { return imported_; }
    // The file name was made up by the program (from a PGN game's tags), not chosen by the
    // user: a save under it asks before it replaces a file of that name. Choosing a name, saving
    // and opening clear it.
    void setNameProposed(bool on) { nameProposed_ = on; }
    bool nameProposed() const { return nameProposed_; }
    // The header as a new game starts it: the players, event and dates kept only when a return
    // game is on offer, today's start date, no result, out of the library.
    GameHeader newGameHeader() const;

    // Asks "Game in progress - Save current game?" when the game is modified. Every command that
    // would discard the game asks here, once, before it touches the file name or the header, and
    // goes ahead only when this returns true (nothing to save, No, or saved). After No the game
    // stays modified until another game has replaced it, so a command that then stops (a
    // cancelled dialog) loses nothing.
    bool offerSave() { return session_.offerSave(); }

    // Returns false, changing nothing, when unsaved work could not be saved.
    bool newGame();
    // The open commands return true when the file loaded, and false, without touching the game,
    // when unsaved work could not be saved.
    // fileName := path, then the file is read with progress shown (recent files, command line).
    bool openNamed(const std::string& path);
    bool openWithDialog();
    // Opens recent-file entry 1 and shows the board from the other side.
    bool openLatestReversed();
    // Opens the file whose number (the first run of digits after the last path separator) is
    // one more (nextNumberName). "Can't find digits in current filename" otherwise.
    bool openNextNumber();
    // Saves under fileName, or through saveAs when the game has none. True when saved. The
    // game's own file is written over (and kept as its .bak with backups on); any other file the
    // save would replace is asked about first, "... already exists - Replace it?", and so is an
    // older backup it would replace: a made-up name (setNameProposed), the .zrk file a game opened
    // under another extension is written to with backups on. No there asks for a name.
    bool saveCurrent();
    // F3: saves when a game is open and auto play is not running. True when it saved; the window
    // then shows the "Saving" label and sets its timer to a second.
    bool quickSave(bool autoPlaying);
    // Asks for a name (offering to give it the zrk extension) and saves. True when saved. The
    // file finally written, and the older backup its bytes would replace, are asked about when
    // they are there; No shows the dialog again.
    bool saveAs();
    void toggleBackups() { session_.settings.makeBakBackups = !session_.settings.makeBakBackups; }

private:
    bool restore();
    // Asks before a save replaces target (and, with backups on, the backup its bytes would go to,
    // unless that is ownFile). Nothing when the save must not go ahead; answered_ then holds the
    // answer that stopped it.
    std::optional<OlderBackup> mayReplace(const std::string& target, const std::string& ownFile);
    Answer ask(const std::string& path);
    Answer answered_ = Answer::Cancel;
    bool imported_ = false;
    bool nameProposed_ = false;
    Session& session_;
    FileDialog& dialogs_;
    const Clock& clock_;
};

// What Save As says, changing nothing, when the name it would write is one of the program's own
// files in the start directory (the settings file, the library files, the shortcut and signature
// files).
std::string programFileRefusal(const std::string& path);

// The file name after the number in it is raised by one, or nothing when no digit follows the
// last path separator. The run of digits keeps its width, so the files a multiple import writes
// follow one another (0009.ZRK, 0010.ZRK), and grows only when it must: GAME09.ZRK becomes
// GAME10.ZRK, G1-7.ZRK G2-7.ZRK, 99.ZRK 100.ZRK.
std::optional<std::string> nextNumberName(const std::string& path);

// The game named on the command line: its path, made absolute against the start directory when
// it is relative and otherwise used exactly as given (letter case included), and the Open
// dialog's directory, the path up to and including its last separator.
struct CommandLineGame {
    std::string path;
    std::string lastGamesDir;
};
CommandLineGame commandLineGame(const std::string& argument, const std::string& startDir);

} // namespace zrk
