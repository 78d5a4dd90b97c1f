/*
 * Opening and saving share one routine, run, which sets up a fresh Qt dialog from the options,
 * shows it modally and turns the choice back into a path in the system's own bytes. The filter
 * text is translated on the way by qtNameFilters, which rewrites each pattern through
 * caseFreePattern.
 */
#include "platform/qt/qt_file_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

QString caseFreePattern(const QString& pattern) {
    // Taken literally, "*.*" would demand a dot and hide names without an extension.
    if (pattern == "*.*") return "*";
    QString result;
    for (const QChar c : pattern) {
        // Letters with no case pair, digits and wildcards pass through unchanged; a pair such as z
        // and Z becomes "[zZ]".
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QString("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            result += c;
    }
    return result;
}

} // namespace

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = toQString(filter).split('|');
    QStringList filters;
    // Parts are taken two at a time, so a last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // One entry may hold several patterns: "*.a;*.b" becomes "*.[aA] *.[bB]", since Qt
        // separates them by spaces.
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << caseFreePattern(pattern.trimmed());
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

std::optional<std::string> QtFileDialog::run(const FileDialogOptions& options, bool save) {
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The case-free patterns stay behind the scenes: the user reads "Games (*.zrk)".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.resize(720, 460);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !options.confirmReplace) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!options.title.empty()) dialog.setWindowTitle(toQString(options.title));
    dialog.setNameFilters(qtNameFilters(options.filter));
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(toQString(options.defaultExtension));
    const QString start = pathToQString(options.initialDirectory);
    // An empty or vanished directory is passed over, and the dialog keeps its own starting place.
    if (!start.isEmpty() && QDir(start).exists()) dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::optional<std::string> QtFileDialog::openFile(const FileDialogOptions& options) {
    return run(options, false);
}

std::optional<std::string> QtFileDialog::saveFile(const FileDialogOptions& options) {
    return run(options, true);
}

} // namespace zrk
