#include "record/game_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/path_text.h"
#include "platform/unicode_text.h"
#include "record/game_extensions.h"
#include "record/library.h"
#include "record/node_annotations.h"

namespace zrk {

namespace fs = std::filesystem;

namespace {

// --- writing ---

// The writer reserves the whole text at once and writes each line through a plain pointer into
// room made for the line's longest form, cutting it to what was written; no byte is appended
// one at a time.

// Room for up to size more bytes at the end of text; finishWrite cuts text back to end.
char* beginWrite(std::string& text, size_t size) {
    const size_t used = text.size();
    text.resize(used + size);
    return text.data() + used;
}

void finishWrite(std::string& text, const char* end) {
    text.resize(static_cast<size_t>(end - text.data()));
}

// Stored text: no separators or line ends inside, trailing blanks removed, and a field of blanks
// only keeps one blank. Writes at most text.size() bytes.
char* writeField(char* out, std::string_view text) {
    const char* const from = text.data();
    const size_t size = text.size();
    if (size == 0) return out; // most dates and comments
    // Copied as it is while looking for control characters, which stored texts hardly ever
    // hold; the rare field that does is mended in place.
    unsigned char lowest = 0xFF;
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        out[i] = static_cast<char>(c);
        lowest = c < lowest ? c : lowest;
    }
    if (lowest < ' ')
        for (size_t i = 0; i < size; ++i)
            if (out[i] == kFieldSeparator || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    char* end = out + size;
    while (end > out && end[-1] == ' ') --end;
    // A field of blanks only keeps one blank.
    return end == out && size != 0 ? out + 1 : end;
}

bool isAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The two digits of every number below 100.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* writeTwoDigits(char* out, unsigned value) {
    std::memcpy(out, &kDigitPairs[2 * value], 2);
    return out + 2;
}

// The longest text of a signed 16-bit value ("-32768"), and of any long.
constexpr size_t kMaxShortNumberText = 6;
constexpr size_t kMaxNumberText = 20;

// A decimal number with a leading "-" when negative. Nearly every number in a game file is an id,
// a link or a day count of a few digits, which are written without a division loop.
char* writeNumber(char* out, long value) {
    unsigned long rest = static_cast<unsigned long>(value);
    if (value < 0) {
        *out++ = '-';
        rest = 0UL - rest;
    }
    if (rest < 100000) {
        auto v = static_cast<unsigned>(rest);
        if (v < 10) {
            *out++ = static_cast<char>('0' + v);
            return out;
        }
        if (v < 100) return writeTwoDigits(out, v);
        if (v < 1000) {
            *out++ = static_cast<char>('0' + v / 100);
            return writeTwoDigits(out, v % 100);
        }
        if (v >= 10000) {
            *out++ = static_cast<char>('0' + v / 10000);
            v %= 10000;
        }
        out = writeTwoDigits(out, v / 100);
        return writeTwoDigits(out, v % 100);
    }
    char digits[kMaxNumberText];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const auto length = static_cast<size_t>(digits + sizeof digits - first);
    std::memcpy(out, first, length);
    return out + length;
}

// Ids and links are stored as signed 16-bit values.
char* writeId(char* out, const GameNode* node) {
    return writeNumber(out, node ? static_cast<std::int16_t>(node->id) : 0);
}

char* writeLineEnd(char* out) {
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

std::string gameFileText(Session& session) {
    GameTree& tree = session.tree;
    const GameHeader& h = session.header;
    // A comment longer than the header line's field goes whole into an extension line.
    const std::string commentField = cutToCharacters(h.comment, kMaxGameCommentField);
    const std::string* const headerFields[] = {
        &h.white,       &h.black,     &h.tournament, &h.startDate, &h.adjudicationDate,
        &h.myReference, &commentField};
    // The longest forms of the lines besides their text fields.
    constexpr size_t kHeaderLineFixed = 7 + 2 + 2;
    // The count, the option letters (the extension letter among them), the first move number and
    // the half-move clock of a set-up start, the line end.
    constexpr size_t kOptionsLineFixed =
        kMaxNumberText + 12 + kMaxNumberText + 1 + kMaxNumberText + 2;
    constexpr size_t kSetUpLines = 64 + 2 + 1 + kMaxNumberText + 2;
    constexpr size_t kNodeLineFixed = 5 * kMaxShortNumberText + 10 + 1 + 2;

    // The nodes in file order, and the length of the longest text they can give, to reserve.
    std::vector<GameNode*> nodes;
    nodes.reserve(static_cast<size_t>(std::max(tree.nodesInUse, 1)));
    size_t headerLength = kHeaderLineFixed;
    for (const std::string* field : headerFields) headerLength += field->size();
    size_t longest = headerLength + kOptionsLineFixed + kSetUpLines;
    // Whether any text holds a character beyond ASCII, which most games never do.
    bool beyondAscii = false;
    for (const std::string* field : headerFields) beyondAscii = beyondAscii || !isAscii(*field);
    // The tags and the whole game comment of the extension lines are text of the file too.
    beyondAscii = beyondAscii || !isAscii(h.comment);
    for (const PgnTag& tag : h.tags)
        beyondAscii = beyondAscii || !isAscii(tag.name) || !isAscii(tag.value);
    GameTree::walkChildrenFirst(tree.startNode, [&](GameNode* node, int) {
        node->docRow = -1;
        nodes.push_back(node);
        longest += kNodeLineFixed + node->received.size() + node->sent.size() +
                   node->comment.size() + node->longMove.size() + node->shortMove.size();
        beyondAscii = beyondAscii || !isAscii(node->received) || !isAscii(node->sent) ||
                      !isAscii(node->comment) || !isAscii(node->longMove) ||
                      !isAscii(node->shortMove);
    });
    // A game whose text fits Windows-1252 is written in it, as every file always was; any other
    // is written in UTF-8 and says so with the "U" letter.
    bool utf8 = false;
    if (beyondAscii) {
        for (const std::string* field : headerFields) utf8 = utf8 || !fitsCp1252(*field);
        utf8 = utf8 || !fitsCp1252(h.comment);
        for (const PgnTag& tag : h.tags)
            utf8 = utf8 || !fitsCp1252(tag.name) || !fitsCp1252(tag.value);
        for (const GameNode* node : nodes)
            utf8 = utf8 || !fitsCp1252(node->received) || !fitsCp1252(node->sent) ||
                   !fitsCp1252(node->comment) || !fitsCp1252(node->longMove) ||
                   !fitsCp1252(node->shortMove);
    }
    const bool convert = beyondAscii && !utf8;
    auto writeText = [convert](char* out, const std::string& field) {
        return convert && !isAscii(field) ? writeField(out, utf8ToCp1252(field))
                                          : writeField(out, field);
    };
    std::string text;
    text.reserve(longest);

    char* out = beginWrite(text, headerLength + kOptionsLineFixed + kSetUpLines);
    for (const std::string* field : headerFields) {
        out = writeText(out, *field);
        *out++ = kFieldSeparator;
    }
    *out++ = resultLetter(h.result);
    *out++ = sideLetter(h.iPlayed);
    out = writeLineEnd(out);

    out = writeNumber(out, static_cast<long>(nodes.size()));
    *out++ = ' ';
    *out++ = 'L';
    *out++ = languageLetter(session.style().language);
    if (session.style().international) *out++ = 'I';
    if (h.excludedFromLibrary) *out++ = 'X';
    *out++ = orientationLetter(session.orientation());
    if (tree.shortFormsValid) *out++ = '*';
    if (utf8) *out++ = kUtf8Letter;
    if (tree.setUpStart) {
        *out++ = '#';
        // Digits among the letters are passed over by readers that know no move number, which
        // then count from 1 as they always did. The half-move clock follows as "H" and digits;
        // the move number is then written also when it is 1, so that such a reader does not
        // take the clock for it.
        const int clock = std::clamp(tree.startHalfmoveClock, 0, 32767);
        if (tree.firstMoveNumber > 1 || clock > 0)
            out = writeNumber(out, std::max(tree.firstMoveNumber, 1));
        if (clock > 0) {
            *out++ = 'H';
            out = writeNumber(out, clock);
        }
    }
    // One letter announces every extension line: the move annotations and the tags and long
    // game comment alike.
    const bool annotated = anyNodeAnnotated(nodes);
    const bool extensions = hasExtensionLines(h, tree);
    if (annotated || extensions) *out++ = kExtensionLetter;
    out = writeLineEnd(out);

    if (tree.setUpStart) {
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                *out++ = static_cast<char>(
                    '0' + tree.startBoard[static_cast<size_t>(cellIndex(file, rank))]);
        out = writeLineEnd(out);
        *out++ = tree.whiteStarts ? 'T' : 'F';
        out = writeNumber(out, tree.startNode->startFlags);
        out = writeLineEnd(out);
    }
    finishWrite(text, out);

    for (const GameNode* node : nodes) {
        const std::string* const fields[] = {&node->received, &node->sent, &node->comment,
                                             &node->longMove, &node->shortMove};
        size_t lineLength = kNodeLineFixed;
        for (const std::string* field : fields) lineLength += field->size();
        out = beginWrite(text, lineLength);
        out = writeNumber(out, static_cast<std::int16_t>(node->id));
        *out++ = kFieldSeparator;
        out = writeId(out, node->parent);
        *out++ = kFieldSeparator;
        out = writeId(out, node->firstChild);
        *out++ = kFieldSeparator;
        out = writeId(out, node->nextSibling);
        *out++ = kFieldSeparator;
        *out++ = node->isGame ? 'T' : 'F';
        for (const std::string* field : fields) {
            *out++ = kFieldSeparator;
            out = writeText(out, *field);
        }
        *out++ = kFieldSeparator;
        out = writeNumber(out, node->daysTaken);
        out = writeLineEnd(out);
        finishWrite(text, out);
    }
    if (extensions) writeExtensionLines(text, h, tree, convert);
    if (annotated) appendNagLines(text, nodes);
    return text;
}

std::string saveTarget(const Session& session, const std::string& path) {
    // A name that already ends in zrk, in any letter case, is kept as it is.
    std::string extension = path.substr(withExtension(path, "").size());
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return session.settings.makeBakBackups && extension != ".zrk" ? withExtension(path, ".zrk")
                                                                  : path;
}

std::string backupName(const std::string& path) {
    return withExtension(path, ".bak");
}

std::string proposedGameFile(const std::string& name) {
    std::string extension = name.substr(withExtension(name, "").size());
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".zrk" ? name : name + ".zrk";
}

bool nameIsTaken(const std::string& path) {
    // A dangling symbolic link or a directory is there all the same.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

SaveOutcome saveGame(Session& session, const std::string& path, bool importedGame,
                     OlderBackup olderBackup) {
    GameTree& tree = session.tree;
    const bool backups = session.settings.makeBakBackups;
    const std::string target = saveTarget(session, path);
    // The library's positions of this game no longer match the file once it is written.
    if (session.library()) {
        session.library()->disableGameEntries(path);
        if (target != path) session.library()->disableGameEntries(target);
    }
    const std::string text = gameFileText(session);
    std::string error;
    // "Cannot create" is an error at the start of writing, which the caller reports; any later
    // one is reported here.
    auto failed = [&](const std::string& reason) {
        if (reason.rfind("Cannot create", 0) == 0) return SaveOutcome::NotCreated;
        session.ui().message("Cannot open " + target);
        return SaveOutcome::NotWritten;
    };

    // With backups on, the bytes the save replaces become the .bak file: those of the file
    // written over, or, when the game's own file has another extension and the .zrk name is
    // free, those of that file, which then gives way to the .zrk file. A backup that is there
    // already is replaced only when the caller says so; a file of another name is never removed
    // unless its bytes are in its backup.
    const std::string backup = backupName(target);
    std::string previous; // what goes into the backup
    bool makeBackup = false;
    bool removePrevious = false;
    // A file of a folder a batch is still making has nothing before it to keep.
    if (backups && backup != target && !session.writesHiddenFolder()) {
        if (fileExists(target)) {
            makeBackup = olderBackup == OlderBackup::Replace || !nameIsTaken(backup);
            if (makeBackup && !readWholeFile(target, previous)) return SaveOutcome::NotCreated;
        } else if (path != target && fileExists(path) && path != backup && !nameIsTaken(backup)) {
            if (!readWholeFile(path, previous)) return SaveOutcome::NotCreated;
            makeBackup = removePrevious = true;
        }
    }
    if (makeBackup) {
        // The new text is written out and synced first, so a full disk is found before the
        // backup is touched; then the previous bytes go to the backup, and only then does the
        // new file take its name. A failure at any step leaves the files as they were.
        PendingFile next(target, text);
        if (!next.written()) return failed(next.error());
        std::string olderBytes;
        const bool hadBackup = fileExists(backup) && readWholeFile(backup, olderBytes);
        if (!writeFileAtomically(backup, previous, error)) return SaveOutcome::NotCreated;
        if (!next.commit()) {
            std::string ignored;
            if (hadBackup)
                writeFileAtomically(backup, olderBytes, ignored);
            else
                removeFile(backup);
            return failed(next.error());
        }
        if (removePrevious) removeFile(path);
    } else if (session.writesHiddenFolder()
                   ? !writeNewFile(target, text, error)
                   : !writeFileAtomically(target, text, error, session.defersSync())) {
        return failed(error);
    }
    tree.fileName = target;
    tree.modified = false;
    // A batch writing a hidden folder names the file where it will be, once the folder is in
    // place.
    if (!session.writesHiddenFolder())
        updateRecentFiles(session.settings, tree.fileName, session.quiet(), importedGame);
    return SaveOutcome::Saved;
}

} // namespace zrk
