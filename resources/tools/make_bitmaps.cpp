// Draws the program's own board bitmaps: the 26 pictures of 48 x 48 pixels that are used when the
// start directory holds no bitmap set. The pieces are the chess symbols of the DejaVu Sans font,
// white pieces filled white with a black outline, black pieces filled black with a light rim so
// they stay visible on the dark squares.
//
//   make_bitmaps [font file] [output directory]
//
// The build does not run it; its output is kept with the sources in resources/bitmaps.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kSize = 48;
const QColor kLight(240, 217, 181);
const QColor kDark(181, 136, 99);

// Outline symbols from U+2654 (king) on; the filled ones from U+265A. Index by piece letter.
struct PieceGlyph {
    char letter;
    char16_t outline;
    char16_t filled;
};
constexpr PieceGlyph kGlyphs[] = {
    {'p', 0x2659, 0x265F}, {'r', 0x2656, 0x265C}, {'n', 0x2658, 0x265E},
    {'b', 0x2657, 0x265D}, {'q', 0x2655, 0x265B}, {'k', 0x2654, 0x265A},
};

QPainterPath glyphPath(const QFont& font, char16_t code) {
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(code)));
    return path;
}

// Fits every glyph of a piece into the same box: the filled glyph's bounds decide, so the white
// and the black piece of a kind have the same size and place.
QTransform fitting(const QPainterPath& silhouette) {
    const QRectF bounds = silhouette.boundingRect();
    const double box = 40.0;
    const double scale = box / std::max(bounds.width(), bounds.height());
    QTransform t;
    t.translate(kSize / 2.0, kSize - 4.0);
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.bottom());
    return t;
}

QImage square(const QColor& colour) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage piece(const QFont& font, const PieceGlyph& glyph, bool white, const QColor& background) {
    QImage image = square(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath filledRaw = glyphPath(font, glyph.filled);
    const QTransform t = fitting(filledRaw);
    const QPainterPath filled = t.map(filledRaw);
    const QPainterPath outline = t.map(glyphPath(font, glyph.outline));
    // The silhouette without holes: the union of every contour of the glyph, each filled as a
    // whole, so the inner contours do not cut holes.
    QPainterPath solid;
    for (const QPolygonF& contour : outline.toSubpathPolygons()) {
        QPainterPath part;
        part.addPolygon(contour);
        part.closeSubpath();
        solid = solid.united(part);
    }
    if (white) {
        painter.fillPath(solid, Qt::white);
        painter.fillPath(outline, Qt::black);
    } else {
        // White behind the black glyph turns its holes into light detail lines; the rim keeps
        // the piece apart from the dark square.
        painter.strokePath(solid, QPen(QColor(255, 255, 255, 140), 1.5));
        painter.fillPath(solid, Qt::white);
        painter.fillPath(filled, Qt::black);
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString fontFile =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const QString outDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) {
        std::fprintf(stderr, "cannot read the font %s\n", qPrintable(fontFile));
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(200); // drawn large and scaled down, so the outlines stay smooth
    QDir().mkpath(outDir);

    int written = 0;
    auto save = [&](const QImage& image, const QString& name) {
        const QString file = QDir(outDir).filePath(name + ".bmp");
        if (!image.convertToFormat(QImage::Format_RGB888).save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return;
        }
        ++written;
    };
    for (const PieceGlyph& glyph : kGlyphs) {
        for (bool dark : {false, true}) {
            const QColor background = dark ? kDark : kLight;
            const QString suffix = dark ? "d" : "l";
            save(piece(font, glyph, true, background), QString("w") + glyph.letter + suffix);
            save(piece(font, glyph, false, background), QString("b") + glyph.letter + suffix);
        }
    }
    save(square(kLight), "light");
    save(square(kDark), "dark");
    std::printf("%d bitmaps written to %s\n", written, qPrintable(outDir));
    return written == 26 ? 0 : 1;
}
