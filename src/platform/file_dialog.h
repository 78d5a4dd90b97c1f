#pragma once

#include <optional>
#include <string>

namespace zrk {

// What a file dialog is prepared with. The filter is a list of "description|pattern" pairs
// joined by "|", for example "Games (*.zrk)|*.zrk|All (*.*)|*.*". An empty title leaves the
// platform's own.
struct FileDialogOptions {
    std::string title;
    std::string filter;
    std::string initialDirectory;
    std::string defaultExtension;
    // The save dialog asks before the user picks a file that is there already. A caller that
    // asks itself about the name it finally writes turns this off.
    bool confirmReplace = true;
};

// The platform's open and save dialogs, shown modally. Each returns the chosen path, or nothing
// when the user cancels. The window layer implements it on Qt; tests use a scripted fake.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<std::string> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogOptions& options) = 0;
};

} // namespace zrk
