#pragma once

#include <QFont>
#include <QImage>
#include <string>

#include "mainwindow/print_layout.h"
#include "mainwindow/qt/bitmap_set.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace zrk {

class Session;

// The board of the session as the diagram shows it: 384 x 384 pixels of the bitmaps in use, in
// the game's orientation, without coordinate labels.
QImage printBoardImage(const BitmapSet& bitmaps, const Session& session);

// The printout's font unless the user picks another: System, 12 points, bold.
QFont defaultPrintFont();

// The font made smaller, where needed, for the text to take no more than width pixels on the
// device; the font itself for a text that fits or a width of 0.
QFont fittedFont(const QFont& font, const QString& text, int width, QPaintDevice* device);

// Paints one sheet of the layout with the painter's pen and font: on the first sheet the diagram
// when the layout has one, then the texts, each made smaller where it is wider than its room.
void paintSheet(QPainter& painter, const PrintLayout& layout, size_t sheet, const QImage& board);

// Paints the layout on the device, one page for each sheet; the board picture is stretched to
// the diagram's square. A text's position is the top left corner of its first character. Returns
// false when the device could not be painted on (a printer that would not start the job, a PDF
// file that could not be created).
bool paintPrintLayout(QPagedPaintDevice& device, const PrintLayout& layout, const QImage& board,
                      const QFont& font);

// Prints the session's game into a PDF file of A4 pages, laid out as for a printer: the one
// layout the print command of the window uses, for scripts and machines without a printer.
struct PdfPrintResult {
    int sheets = 0;    // pages written
    std::string error; // why the file could not be written; empty when it was
};
PdfPrintResult printGameToPdf(const Session& session, const BitmapSet& bitmaps,
                              const std::string& path);

} // namespace zrk
