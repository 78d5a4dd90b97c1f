#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "correspondence/my_move.h"
#include "platform/atomic_file.h"
#include "platform/typed_text.h"
#include "record/collection_walk.h"
#include "record/game_file.h"

namespace zrk::cli {

namespace {

struct SystemClock : Clock {
    Date today() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
};

// The file's first line, and the rest of the file only when the game is in progress: a finished
// game is known by its header line alone. False when the file cannot be read.
bool readGameInProgress(const std::string& path, std::string& bytes, bool& inProgress) {
    // The walk took only regular files; the open does not wait should a FIFO stand there now.
    const int fd = openForReading(path);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!file) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    bytes.clear();
    char buffer[1 << 14];
    size_t n = std::fread(buffer, 1, sizeof buffer, file);
    bytes.append(buffer, n);
    inProgress = true;
    const size_t lineEnd = bytes.find('\n');
    GameHeader header;
    if (lineEnd != std::string::npos &&
        readGameHeader(std::string_view(bytes).substr(0, lineEnd), header))
        inProgress = header.result == GameResult::Unknown;
    while (inProgress && n == sizeof buffer) {
        n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A field of the output: UTF-8, and no tab or line end of the file's text can split the line.
std::string field(const std::string& text) {
    return blankControlCharacters(text);
}

const char* turnName(MyMoveRow::Turn turn) {
    switch (turn) {
    case MyMoveRow::Turn::Mine:
        return "mine";
    case MyMoveRow::Turn::Theirs:
        return "theirs";
    case MyMoveRow::Turn::Neither:
        break;
    }
    return "-";
}

} // namespace

// zrk mymove [DIR]: the games in progress below DIR, one line each: file, opponent, the side I
// play, whose move it is, the last move, the day their move came in (my move) or mine went out
// (theirs), and the days White and Black have used. My moves first, the longest waiting first.
// A file that cannot be read is named on standard error and the status is 1; the others are
// listed all the same.
static int listMyMoves(const std::string& directory, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        err << "zrk: no directory '" << directory << "'\n";
        return 1;
    }
    const std::string prefix = (std::filesystem::path(directory) / "").string();
    const Date today = SystemClock().today();
    GameLineEndReader reader;
    std::vector<MyMoveRow> rows;
    std::string bytes;
    bool failed = false;
    forEachGameFile(directory, [&](const std::string& path) {
        const std::string name = path.starts_with(prefix) ? path.substr(prefix.size()) : path;
        bool inProgress = false;
        const bool read = readGameInProgress(path, bytes, inProgress);
        if (read && !inProgress) return WalkStep::Continue;
        const std::optional<GameLineEnd> game = read ? reader.read(bytes) : std::nullopt;
        if (!game) {
            err << "zrk: cannot read the game file '" << path << "'\n";
            failed = true;
        } else {
            rows.push_back(myMoveRow(name, *game, today));
        }
        return WalkStep::Continue;
    });
    orderMyMoves(rows);
    for (const MyMoveRow& row : rows) {
        static constexpr const char* kSides[] = {"White", "Black", "Neither"};
        out << row.file << '\t' << field(row.opponent) << '\t' << kSides[static_cast<int>(row.side)]
            << '\t' << turnName(row.turn) << '\t' << field(row.lastMove) << '\t' << field(row.date)
            << '\t' << row.days.white << '\t' << row.days.black << '\n';
    }
    return failed ? 1 : 0;
}

VerbWork mymoveCommand(CLI::App& app) {
    auto directory = std::make_shared<std::string>(".");
    app.add_option("DIR", *directory, "The directory below which the games are looked for.")
        ->default_str("the current directory");
    return [directory](std::ostream& out, std::ostream& err) {
        return listMyMoves(*directory, out, err);
    };
}

} // namespace zrk::cli
