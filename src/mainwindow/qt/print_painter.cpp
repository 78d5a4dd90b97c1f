/*
 * Paints a laid-out game on a paged device, one sheet to a page. The layout's places are pixels of
 * that device, so it must be made from the height and width of the device it is painted on, after
 * resolution and page are set. printGameToPdf does this for a file and passes the layout and the
 * board image to paintPrintLayout, which starts the pages and leaves the content of each to
 * paintSheet.
 */
#include "mainwindow/qt/print_painter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "mainwindow/board_view.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_path.h"
#include "record/session.h"

namespace zrk {

namespace {

// The core's text, UTF-8; a stray Windows-1252 byte of the program's own shows as its character.
QString toUnicode(const std::string& text) {
    return QString::fromStdString(asUtf8(text));
}

// The layout counts in 64 bits and Qt's coordinates are int, so the values must stay within the
// range of int.
int pixels(std::int64_t value) {
    return static_cast<int>(value);
}

} // namespace

QImage printBoardImage(const BitmapSet& bitmaps, const Session& session) {
    const BoardPicture picture =
        boardPicture(session.position().board, session.orientation(),
                     session.position().whiteToMove(), session.settings.reversedKnights);
    QImage image(8 * kBitmapSize, 8 * kBitmapSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const SquareDrawing& square : picture.squares) {
        // A value of zero or more picks a mirrored knight; a negative one means the square's
        // ordinary bitmap.
        const QImage& bitmap = square.mirrored >= 0 ? bitmaps.mirroredKnight(square.mirrored)
                                                    : bitmaps.bitmap(square.bitmap);
        painter.drawImage(QRect(square.left, square.top, kBitmapSize, kBitmapSize), bitmap);
    }
    return image;
}

QFont defaultPrintFont() {
    QFont font("System", 12);
    font.setBold(true);
    return font;
}

QFont fittedFont(const QFont& font, const QString& text, int width, QPaintDevice* device) {
    // A width of zero or less means that the text has no limit.
    if (width <= 0) return font;
    const qreal wide = QFontMetricsF(font, device).horizontalAdvance(text);
    if (wide <= width) return font;
    // Scaled to the room, then a step smaller at a time where hinting made it a little wider.
    QFont smaller = font;
    // For example, a text 500 wide in a room of 400 gives 0.8, so 12 points become 9.6; if that is
    // still too wide, the next try is 0.76, or 9.12 points. After 20 tries the last size is used
    // even if it does not fit.
    qreal scale = width / wide;
    for (int step = 0; step < 20; ++step) {
        // Qt gives a point size of -1 for a font set in pixels, so the size is scaled in the unit
        // the font uses, and never below 1.
        if (font.pointSizeF() > 0)
            smaller.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        else
            smaller.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
        if (QFontMetricsF(smaller, device).horizontalAdvance(text) <= width) break;
        scale *= 0.95;
    }
    return smaller;
}

void paintSheet(QPainter& painter, const PrintLayout& layout, size_t sheet, const QImage& board) {
    if (sheet == 0 && layout.diagram) {
        painter.drawRect(QRect(QPoint(pixels(layout.frameLeft), pixels(layout.frameTop)),
                               QPoint(pixels(layout.frameRight), pixels(layout.frameBottom))));
        painter.drawImage(QRect(pixels(layout.diagramLeft), pixels(layout.diagramTop),
                                pixels(layout.diagramSize), pixels(layout.diagramSize)),
                          board);
    }
    // A text's place is the top left corner of its first character in the chosen font; a text
    // printed smaller stands on the same base line as the rest of its row.
    const QFont font = painter.font();
    // Measured for the painter's device, as the screen's metrics would belong to another
    // resolution. drawText takes the base line, hence the ascent added to each y.
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (const PrintText& text : layout.sheets[sheet].texts) {
        const QString shown = toUnicode(text.text);
        painter.setFont(fittedFont(font, shown, pixels(text.width), painter.device()));
        painter.drawText(QPoint(pixels(text.x), pixels(text.y) + ascent), shown);
    }
    // The next sheet reads its full-size font from the painter, so a font shrunk for the last text
    // must not stay set.
    painter.setFont(font);
}

bool paintPrintLayout(QPagedPaintDevice& device, const PrintLayout& layout, const QImage& board,
                      const QFont& font) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    for (size_t sheet = 0; sheet < layout.sheets.size(); ++sheet) {
        // begin has already opened the first page; three sheets need two calls of newPage.
        if (sheet > 0 && !device.newPage()) return false;
        paintSheet(painter, layout, sheet, board);
    }
    return painter.end();
}

PdfPrintResult printGameToPdf(const Session& session, const BitmapSet& bitmaps,
                              const std::string& path) {
    QFile file(pathToQString(path)); // a path: the system's bytes, not text
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {0, "cannot write " + path + ": " + file.errorString().toStdString()};
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    const PrintLayout layout = printLayout(session, writer.height(), writer.width());
    writer.setTitle(toUnicode(layout.jobTitle));
    writer.setCreator("ZRK Chess");
    if (!paintPrintLayout(writer, layout, printBoardImage(bitmaps, session), defaultPrintFont()))
        return {0, "cannot print into " + path};
    // Closing writes out what is still buffered, so a full disk may show only now; the error is
    // therefore read after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {0, "cannot write " + path + ": " + file.errorString().toStdString()};
    return {static_cast<int>(layout.sheets.size()), {}};
}

} // namespace zrk
