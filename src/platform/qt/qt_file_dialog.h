#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/file_dialog.h"

namespace zrk {

// The open and save dialogs on Qt's own file dialog (the same on every desktop, so the program
// looks the same under any window manager). File name patterns match without regard to letter
// case, as game files are named both ways: "*.zrk" also lists GAME1.ZRK.
class QtFileDialog : public FileDialog {
public:
    explicit QtFileDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> openFile(const FileDialogOptions& options) override;
    std::optional<std::string> saveFile(const FileDialogOptions& options) override;

private:
    std::optional<std::string> run(const FileDialogOptions& options, bool save);
    QPointer<QWidget> parent_;
};

// "Games (*.zrk)|*.zrk|All (*.*)|*.*" as Qt's name filters, each pattern made to match either
// letter case: "Games (*.zrk) (*.[zZ][rR][kK])", "All (*.*) (*)".
QStringList qtNameFilters(const std::string& filter);

} // namespace zrk
