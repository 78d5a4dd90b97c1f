#include "record/file_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/path_text.h"

namespace zrk {

namespace {

const char* const kOpenFilter = "Games (*.zrk)|*.zrk|Backups (*.bak)|*.bak|All (*.*)|*.*";
const char* const kSaveFilter = "Games (*.zrk)|*.zrk";
constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// A decimal number written as text, plus one, in as many digits as it had: leading zeros stay
// while the number fits (0009 gives 0010), and a digit is added only when it does not (99, 100).
std::string incremented(std::string digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// One of the files the program keeps for itself in its start directory, whatever the letter
// case: a game saved there would be written over by the program's own next write of it (the
// settings at the exit), which nobody was asked about.
bool isProgramFile(const std::string& path, const std::string& startDir) {
    namespace fs = std::filesystem;
    std::string name = fs::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kOwn[] = {"zaveroru.ini", "libfile1.dat", "libfile2.dat",
                                       "shortcut.txt", "sig.txt"};
    if (std::find(std::begin(kOwn), std::end(kOwn), name) == std::end(kOwn)) return false;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    const fs::path here = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    const fs::path start = fs::weakly_canonical(fs::path(startDir.empty() ? "." : startDir), ec);
    return here == start;
}

} // namespace

std::string programFileRefusal(const std::string& path) {
    return path + " is kept by ZRK Chess itself: save the game under another name";
}

std::optional<std::string> nextNumberName(const std::string& path) {
    const size_t start = path.find_first_of("0123456789", fileNameStart(path));
    if (start == std::string::npos) return std::nullopt;
    size_t end = path.find_first_not_of("0123456789", start);
    if (end == std::string::npos) end = path.size();
    return path.substr(0, start) + incremented(path.substr(start, end - start)) + path.substr(end);
}

CommandLineGame commandLineGame(const std::string& argument, const std::string& startDir) {
    CommandLineGame game;
    if (std::filesystem::path(argument).is_absolute() || startDir.empty()) {
        game.path = argument;
    } else {
        game.path = joinPath(startDir, argument, kPathSeparator);
    }
    game.lastGamesDir = directoryOf(game.path);
    return game;
}

FileCommands::FileCommands(Session& session, FileDialog& dialogs, const Clock& clock)
    : session_(session), dialogs_(dialogs), clock_(clock) {
    session_.setSaveCurrent([this] { return saveCurrent(); });
}

FileCommands::~FileCommands() {
    session_.setSaveCurrent(nullptr);
}

bool FileCommands::restore() {
    // The game now comes from a file, whatever it was before.
    imported_ = false;
    nameProposed_ = false;
    return restoreGame(session_, true);
}

GameHeader FileCommands::newGameHeader() const {
    GameHeader h = session_.header;
    if (!offerReversal) {
        h.white.clear();
        h.black.clear();
        h.tournament.clear();
        h.startDate.clear();
        h.adjudicationDate.clear();
        h.iPlayed = SidePlayed::Neither;
    }
    h.comment.clear();
    h.myReference.clear();
    h.result = GameResult::Unknown;
    h.startDate = shortDateText(clock_.today());
    h.excludedFromLibrary = true;
    h.tags.clear();
    return h;
}

bool FileCommands::newGame() {
    if (!offerSave()) return false;
    GameTree& tree = session_.tree;
    tree.setUpStart = false;
    imported_ = false;
    nameProposed_ = false;
    if (session_.display()) session_.display()->enableGameControls();
    session_.startNewTree(true);
    tree.gameOpen = true;

    tree.fileName.clear();
    tree.shortFormsValid = true;
    refreshCaption(session_);
    session_.setOrientation(ViewOrientation::White);
    session_.header = newGameHeader();

    if (showGameDetails) showGameDetails();
    if (session_.display()) session_.display()->redisplayAll();
    return true;
}

bool FileCommands::openNamed(const std::string& path) {
    if (!offerSave()) return false;
    session_.tree.fileName = path;
    return restore();
}

bool FileCommands::openWithDialog() {
    if (!offerSave()) return false;
    const std::optional<std::string> chosen =
        dialogs_.openFile({"Source of game", kOpenFilter, session_.settings.lastGamesDir, "zrk"});
    if (!chosen) return false;
    session_.tree.fileName = *chosen;
    session_.settings.lastGamesDir = directoryOf(*chosen);
    if (forgetSelectedSquare) forgetSelectedSquare();
    return restore();
}

bool FileCommands::openLatestReversed() {
    if (!offerSave()) return false;
    session_.tree.fileName = session_.settings.recentPath(1);
    const bool loaded = restore();
    session_.setOrientation(swapped(session_.orientation()));
    if (session_.display()) session_.display()->redisplayAll();
    return loaded;
}

bool FileCommands::openNextNumber() {
    if (!offerSave()) return false;
    const std::optional<std::string> next = nextNumberName(session_.tree.fileName);
    if (!next) {
        session_.ui().message("Can't find digits in current filename");
        return false;
    }
    session_.tree.fileName = *next;
    return restore();
}

std::optional<OlderBackup> FileCommands::mayReplace(const std::string& target,
                                                    const std::string& ownFile) {
    if (!nameIsTaken(target)) return OlderBackup::Replace;
    if (ask(target) != Answer::Yes) return std::nullopt;
    // The bytes replaced go to the backup, which itself is asked about unless it is the game's
    // own file (a game opened from its .bak).
    const std::string backup = backupName(target);
    if (!session_.settings.makeBakBackups || backup == ownFile || !nameIsTaken(backup))
        return OlderBackup::Replace;
    switch (ask(backup)) {
    case Answer::Yes:
        return OlderBackup::Replace;
    case Answer::No:
        return OlderBackup::Keep;
    default:
        return std::nullopt;
    }
}

Answer FileCommands::ask(const std::string& path) {
    answered_ = session_.ui().question(path + " already exists - Replace it?", Buttons::YesNoCancel,
                                       QuestionKind::Warning);
    return answered_;
}

bool FileCommands::saveCurrent() {
    if (session_.tree.fileName.empty()) return saveAs();
    const std::string name = session_.tree.fileName;
    // The game's own file (opened or saved) is written over as Save means; any other file is
    // asked about: a name made up from a game's tags, or the .zrk file a game opened under
    // another extension goes to with backups on.
    const std::string target = nameProposed_ ? proposedGameFile(name) : saveTarget(session_, name);
    OlderBackup older = OlderBackup::Replace;
    if (nameProposed_ || target != name) {
        const std::optional<OlderBackup> allowed = mayReplace(target, nameProposed_ ? "" : name);
        if (!allowed) return answered_ == Answer::No ? saveAs() : false;
        older = *allowed;
    }
    // A made-up name that is not a game file's never reaches the writer: it writes the .zrk.
    const SaveOutcome outcome = saveGame(session_, nameProposed_ ? target : name, imported_, older);
    if (outcome == SaveOutcome::Saved) nameProposed_ = false;
    // A backup save may have changed the name (a game opened from its .bak file).
    refreshCaption(session_);
    if (outcome == SaveOutcome::NotCreated) session_.ui().message("Save was unsuccessful");
    return outcome == SaveOutcome::Saved;
}

bool FileCommands::quickSave(bool autoPlaying) {
    if (!session_.tree.gameOpen || autoPlaying) return false;
    return saveCurrent();
}

bool FileCommands::saveAs() {
    FileDialogOptions options{"", kSaveFilter, std::string(".") + kPathSeparator + "games", ""};
    // The name finally written is asked about below, after the rename question.
    options.confirmReplace = false;
    const std::optional<std::string> chosen = dialogs_.saveFile(options);
    if (!chosen) return false;
    std::string name = *chosen;
    const std::string extension = extensionOf(name).substr(0, 4);
    if (extension != ".zrk" && extension != ".ZRK") {
        const Answer answer =
            session_.ui().question("Shall I rename " + name + " to have a zrk extension?",
                                   Buttons::YesNoCancel, QuestionKind::Warning);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) name = withExtension(name, ".zrk");
    }
    const std::string target = saveTarget(session_, name);
    if (isProgramFile(target, session_.settings.startDir)) {
        session_.ui().message(programFileRefusal(target));
        return false;
    }
    const std::optional<OlderBackup> older = mayReplace(target, "");
    if (!older) return answered_ == Answer::No ? saveAs() : false; // No: another name
    session_.tree.fileName = name;
    nameProposed_ = false;
    const SaveOutcome outcome = saveGame(session_, target, imported_, *older);
    refreshCaption(session_);
    if (outcome == SaveOutcome::NotCreated) session_.ui().message("Save was unsuccessful");
    return outcome == SaveOutcome::Saved;
}

} // namespace zrk
