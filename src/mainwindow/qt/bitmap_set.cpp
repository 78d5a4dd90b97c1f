/*
 * Reads a set of board images, brings them all to one size and pixel format, and derives the
 * mirrored knights from them. load and loadReplacing both go through loadSource and differ in what
 * they accept and return: load takes the built-in set and returns a bare file name, while
 * loadReplacing refuses that set and returns a full message. An empty result means success in
 * both. The accessors do not check their index, and the images are null until a load has
 * succeeded.
 */
#include "mainwindow/qt/bitmap_set.h"

#include <QFile>

#include "platform/qt/qt_path.h"
#include "resources.h"

namespace zrk {

std::optional<std::string> BitmapSet::load(const std::string& directory) {
    const BitmapSource source = findBitmapFiles(directory);
    if (source.missing) return source.missing;
    return loadSource(source);
}

std::optional<std::string> BitmapSet::loadReplacing(const std::string& directory) {
    const BitmapSource source = findBitmapFiles(directory);
    if (source.builtIn) return bitmapErrorText(source.files[0]);
    if (source.missing) return bitmapErrorText(*source.missing);
    if (const auto failed = loadSource(source)) return bitmapErrorText(*failed);
    return std::nullopt;
}

std::optional<std::string> BitmapSet::loadSource(const BitmapSource& source) {
    std::array<QImage, kBitmapCount> loaded;
    // Has to come before the first ":/bitmaps/" path is opened.
    if (source.builtIn) initResources();
    for (int i = 0; i < kBitmapCount; ++i) {
        const QString file =
            source.builtIn ? QStringLiteral(":/bitmaps/%1.bmp")
                                 .arg(QLatin1String(kBitmapNames[i].data(), kBitmapNames[i].size()))
                           : pathToQString(source.files[i]);
        // A file cut short is refused before the reader fills its missing rows with whatever
        // it finds.
        QFile input(file);
        // A file that cannot be opened gives empty bytes, which fail the check below like a
        // damaged file, so both are reported by name in one place.
        const QByteArray bytes = input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
        QImage image;
        if (!wholeBitmapFile(
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) ||
            !image.loadFromData(bytes, "BMP") || image.isNull())
            return source.builtIn ? file.toStdString() : source.files[i];
        // Sets drawn for another square size are fitted to the 48-pixel squares.
        if (image.width() != kBitmapSize || image.height() != kBitmapSize)
            image = image.scaled(kBitmapSize, kBitmapSize, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        loaded[i] = image.convertToFormat(QImage::Format_RGB32);
    }
    // Reached only when every image was read. An earlier return drops the local array and leaves
    // the bitmaps, the knights and the built-in flag as they were.
    bitmaps_ = std::move(loaded);
    // Flipped left to right, and taken from the new bitmaps, so this must follow the move above.
    for (size_t k = 0; k < mirrored_.size(); ++k)
        mirrored_[k] = bitmaps_[kMirroredKnightSources[k]].mirrored(true, false);
    builtIn_ = source.builtIn;
    return std::nullopt;
}

} // namespace zrk
