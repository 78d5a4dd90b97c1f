/*
 * Settles which directory the process works in and moves it there. enterStartDirectory gathers the
 * candidate places, lets decideStartDirectory pick one, calls the supplied ask function when the
 * decision is Ask, then changes directory and records the choice. askCollectionFolderInDialog fits
 * that ask function's signature and puts the question in a Qt dialog.
 */
#include "app/start_place.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <filesystem>

#include "interchange/pgn_source.h"
#include "platform/qt/qt_path.h"
#include "record/start_directory.h"

namespace zrk {

std::optional<std::string> askCollectionFolderInDialog(const std::string& proposed) {
    namespace fs = std::filesystem;
    std::error_code error;
    // True only when this call created the folder, so the removal below spares one that was
    // already there.
    const bool made = fs::create_directories(proposed, error);
    const QString chosen = QFileDialog::getExistingDirectory(
        nullptr, "Choose the folder of your game collection", pathToQString(proposed));
    const std::string folder = pathFromQString(chosen);
    // Comes before the test for a cancelled dialog, so that cancelling removes the new folder too.
    if (made && folder != proposed) fs::remove(proposed, error); // only while it is empty
    if (chosen.isEmpty()) return std::nullopt;
    return folder;
}

std::optional<int> enterStartDirectory(std::vector<std::string>& arguments, Ui& ui,
                                       const AskCollectionFolder& ask) {
    StartPlace place;
    place.currentDir = pathFromQString(QDir::currentPath());
    place.homeDir = pathFromQString(QDir::homePath());
    // Without a configuration directory nothing is remembered.
    const QString configDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const std::string config =
        configDir.isEmpty() ? std::string() : rememberedCollectionFile(pathFromQString(configDir));
    if (!config.empty()) place.remembered = readRememberedCollection(config);
    if (!arguments.empty() && !isPgnFileName(arguments.front())) place.gameFile = arguments.front();
    // With an error_code the test answers false for a path that cannot be examined, instead of
    // throwing.
    const StartDecision decision = decideStartDirectory(place, [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    });
    std::string directory = decision.directory;
    if (decision.kind == StartDecision::Kind::Ask) {
        const std::optional<std::string> chosen = ask(directory);
        if (!chosen) return 0;
        directory = *chosen;
        std::error_code error;
        std::filesystem::create_directories(directory, error); // the proposed folder is new
    }
    if (directory != place.currentDir) {
        // Done before setCurrent, because a relative name means something else afterwards: started
        // in /home/a, "games/x.zrk" becomes "/home/a/games/x.zrk".
        if (!arguments.empty() && !arguments.front().empty() &&
            std::filesystem::path(arguments.front()).is_relative())
            arguments.front() =
                (std::filesystem::path(place.currentDir) / arguments.front()).string();
        if (!QDir::setCurrent(pathToQString(directory))) {
            ui.message("Cannot work in " + directory);
            return 1;
        }
    }
    // Reached only once the directory is the current one, so a cancelled or unusable choice is not
    // remembered.
    if (decision.remember && !config.empty()) rememberCollection(config, directory);
    return std::nullopt;
}

} // namespace zrk
