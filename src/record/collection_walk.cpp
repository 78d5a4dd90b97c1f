/*
 * Walks a directory tree depth first and runs an action on each game file. A Walk object carries
 * the count, the stop flag and the directories already seen through the recursion. The Session
 * overload wraps the caller's action so that the tree's fileName follows the walk, then hands over
 * to the plain one.
 */
#include "record/collection_walk.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "record/session.h"

namespace zrk {

namespace fs = std::filesystem;

namespace {

bool isGameFileName(const std::string& name) {
    // Four characters suffice, so a file named just ".zrk" counts as a game file.
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".zrk";
}

struct Walk {
    const std::function<WalkStep(const std::string&)>& action;
    const std::function<void()>& processEvents;
    // Device and inode together identify a directory, whatever path leads to it.
    std::set<std::pair<dev_t, ino_t>> seen;
    long count = 0;
    bool stopped = false;

    void visit(const fs::path& directory) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a starting directory that is a link gives a
        // count of 0, as does a missing one.
        const fs::file_status status = fs::symlink_status(directory, ec);
        if (ec || !fs::is_directory(status)) return;
        struct stat info {};
        if (::stat(directory.c_str(), &info) != 0) return;
        if (!seen.insert({info.st_dev, info.st_ino}).second) return;

        // The listing is completed before the first action runs, so files an action creates or
        // replaces here cannot disturb the iteration.
        std::vector<fs::path> files, subdirectories;
        for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const fs::file_status entry = it->symlink_status(ec);
            if (ec) break;
            if (fs::is_regular_file(entry) && isGameFileName(name))
                files.push_back(it->path());
            else if (fs::is_directory(entry) && !name.empty() && name[0] != '.')
                subdirectories.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        std::sort(subdirectories.begin(), subdirectories.end());
        for (const fs::path& file : files) {
            if (stopped) return;
            // Counted before the action, so the file that stops the walk is included: Stop on the
            // second of five files returns 2. Events still run once after it.
            ++count;
            if (action(file.string()) == WalkStep::Stop) stopped = true;
            if (processEvents) processEvents();
        }
        for (const fs::path& subdirectory : subdirectories) {
            if (stopped) return;
            visit(subdirectory);
        }
    }
};

} // namespace

long forEachGameFile(const std::string& directory,
                     const std::function<WalkStep(const std::string& path)>& action,
                     const std::function<void()>& processEvents) {
    Walk walk{action, processEvents, {}, 0, false};
    walk.visit(fs::path(directory));
    return walk.count;
}

long forEachGameFile(Session& session, const std::string& directory,
                     const std::function<WalkStep(const std::string& path)>& action) {
    // A copy, because the walk overwrites fileName; Restore refers to it and is destroyed first.
    const std::string ownFile = session.tree.fileName;
    struct Restore {
        Session& session;
        const std::string& name;
        ~Restore() { session.tree.fileName = name; }
    } restore{session, ownFile};
    return forEachGameFile(
        directory,
        [&](const std::string& path) {
            session.tree.fileName = path;
            return action(path);
        },
        [&] { session.ui().processEvents(); });
}

} // namespace zrk
