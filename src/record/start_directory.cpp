/*
 * Chooses the directory the program works in from what is known at its start, and keeps the path
 * of the last collection in a small text file. The choice itself writes nothing: it tests folders
 * through the isDirectory callback and hands back a decision whose remember flag says whether the
 * directory is to be stored. The file functions stand apart from it, and rememberCollection writes
 * the one-line form that readRememberedCollection takes back.
 */
#include "record/start_directory.h"

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"

namespace zrk {

namespace {

namespace fs = std::filesystem;

// The same directory however it is written ("/home/ann/", "/home/ann/.").
bool sameDirectory(const std::string& a, const std::string& b) {
    auto normal = [](const std::string& path) {
        // Normalising keeps a trailing slash: "/home/ann/." becomes "/home/ann/", which the loop
        // cuts to "/home/ann". The size test leaves the root "/" whole.
        std::string text = fs::path(path).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    };
    // An empty path equals nothing, so an unknown home directory never matches the current one.
    return !a.empty() && !b.empty() && normal(a) == normal(b);
}

} // namespace

StartDecision decideStartDirectory(const StartPlace& place,
                                   const std::function<bool(const std::string&)>& isDirectory) {
    StartDecision decision;
    // Desktops start programs in the home directory, some in the root directory; nobody keeps
    // a collection in the root directory.
    const bool fromDesktop =
        sameDirectory(place.currentDir, place.homeDir) || sameDirectory(place.currentDir, "/");
    if (!fromDesktop) {
        decision.directory = place.currentDir;
        decision.remember = true;
        return decision;
    }
    if (place.gameFile && !place.gameFile->empty()) {
        const fs::path file = fs::path(*place.gameFile).is_absolute()
                                  ? fs::path(*place.gameFile)
                                  : fs::path(place.currentDir) / *place.gameFile;
        const std::string folder = file.parent_path().lexically_normal().string();
        // If the folder fails this test, the decision is still untouched and the remembered
        // collection is tried next.
        if (isDirectory(folder)) {
            decision.kind = StartDecision::Kind::GameFolder;
            decision.directory = folder;
            return decision;
        }
    }
    // A remembered path is only taken while it is still a directory.
    if (place.remembered && fs::path(*place.remembered).is_absolute() &&
        isDirectory(*place.remembered)) {
        decision.kind = StartDecision::Kind::Remembered;
        decision.directory = *place.remembered;
        return decision;
    }
    decision.kind = StartDecision::Kind::Ask;
    decision.directory = (fs::path(place.homeDir) / "Chess").string();
    decision.remember = true;
    return decision;
}

std::string rememberedCollectionFile(const std::string& configDir) {
    return (fs::path(configDir) / "zrkchess" / "collection").string();
}

std::optional<std::string> readRememberedCollection(const std::string& file) {
    std::string bytes;
    if (!isReadableKind(file) || !readWholeFile(file, bytes)) return std::nullopt;
    // Without a line break end is npos, and substr takes the whole text.
    const size_t end = bytes.find_first_of("\r\n");
    std::string line = bytes.substr(0, end);
    if (line.empty()) return std::nullopt;
    return line;
}

bool rememberCollection(const std::string& file, const std::string& directory) {
    std::error_code error;
    // The error is not looked at; the write below alone decides the result.
    fs::create_directories(fs::path(file).parent_path(), error);
    std::string reason;
    return writeFileAtomically(file, directory + "\n", reason);
}

} // namespace zrk
