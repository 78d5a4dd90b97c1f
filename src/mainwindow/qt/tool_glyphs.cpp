/*
 * Draws the tool-bar pictures from lines, polygons and arcs instead of loading image files.
 * toolGlyph wraps a button name in an icon engine; when Qt asks for the icon at some size, the
 * engine scales the painter to the 20-unit grid and drawGlyph picks the shape by that name. No
 * picture is stored, so each size is drawn afresh.
 */
#include "mainwindow/qt/tool_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

namespace zrk {

namespace {

// Each glyph is drawn on a 20 x 20 grid; the icon engine scales it to the size asked for, so
// the tool bar stays sharp on a high-density screen.
void drawGlyph(QPainter& p, const char* name) {
    const QColor ink(20, 20, 90);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pen and the filled brush set here are the default for the glyphs; a branch that wants
    // something else sets it after this.
    p.setBrush(ink);
    // x is the tip of the triangle and its base lies 6 units to the right, so BackTrack's two, at
    // 3 and 10, cover 3 to 9 and 10 to 16 without touching.
    auto triangleLeft = [&](double x) {
        p.drawPolygon(QPolygonF({QPointF(x, 10), QPointF(x + 6, 5), QPointF(x + 6, 15)}));
    };
    // Here x is the base and the tip lies at x + 6: EndGame's triangle ends at 12, just short of
    // its bar at 13.5.
    auto triangleRight = [&](double x) {
        p.drawPolygon(QPolygonF({QPointF(x + 6, 10), QPointF(x, 5), QPointF(x, 15)}));
    };
    const auto is = [&](const char* other) { return std::strcmp(name, other) == 0; };
    if (is("Back1")) {
        triangleLeft(7);
    } else if (is("BackTrack")) {
        triangleLeft(3);
        triangleLeft(10);
    } else if (is("EndGame")) {
        triangleRight(6);
        p.drawRect(QRectF(13.5, 5, 1.5, 10));
    } else if (is("BackTree")) {
        // Back along a branch to where it leaves the main stem.
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 17), QPointF(6, 3));
        p.drawLine(QPointF(6, 10), QPointF(14, 4));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(14, 10), QPointF(18, 15), QPointF(10, 15)}));
    } else if (is("Swap")) {
        p.drawLine(QPointF(7, 4), QPointF(7, 16));
        p.drawLine(QPointF(13, 4), QPointF(13, 16));
        p.drawPolygon(QPolygonF({QPointF(7, 2), QPointF(4, 6), QPointF(10, 6)}));
        p.drawPolygon(QPolygonF({QPointF(13, 18), QPointF(10, 14), QPointF(16, 14)}));
    } else if (is("LastFewButton")) {
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(4, 4 + row * 4), QPointF(16, 4 + row * 4));
    } else if (is("Differ")) {
        // Scales: the material of both sides weighed.
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(10, 3), QPointF(10, 17));
        p.drawLine(QPointF(3, 6), QPointF(17, 6));
        p.drawLine(QPointF(6, 17), QPointF(14, 17));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so
        // starting at 180 and spanning 180 draws the lower half, a hanging pan.
        p.drawArc(QRectF(2, 6, 6, 6), 180 * 16, 180 * 16);
        p.drawArc(QRectF(12, 6, 6, 6), 180 * 16, 180 * 16);
    } else if (is("MakeGame")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 15), QPointF(16, 4)}));
    } else if (is("Killvars")) {
        p.setPen(QPen(QColor(150, 20, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
    } else if (is("Vartext")) {
        // Lines of text, the later ones indented: the moves with their variations.
        p.drawLine(QPointF(3, 4), QPointF(17, 4));
        p.drawLine(QPointF(7, 8), QPointF(17, 8));
        p.drawLine(QPointF(11, 12), QPointF(17, 12));
        p.drawLine(QPointF(3, 16), QPointF(17, 16));
    } else if (is("GameToVar")) {
        QFont font;
        // The pixel size is in grid units and grows with the painter's scale, like the lines.
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, "?");
    }
}

class GlyphEngine : public QIconEngine {
public:
    // The pointer is kept and the text is not copied, so the name must outlive the icon and its
    // clones, as a string literal does.
    explicit GlyphEngine(const char* name) : name_(name) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The painter belongs to the caller, and drawGlyph changes its pen, brush and font;
        // restore undoes this along with the scale and the opacity.
        painter->save();
        painter->translate(rect.topLeft());
        // A 30 x 30 rectangle gives a scale of 1.5, so the 1.6 pen comes out 2.4 pixels wide.
        painter->scale(rect.width() / 20.0, rect.height() / 20.0);
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        drawGlyph(*painter, name_);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new GlyphEngine(name_); }

private:
    const char* name_;
};

} // namespace

// QIcon takes ownership of the engine. A name that drawGlyph does not know gives a blank icon.
QIcon toolGlyph(const char* buttonName) {
    return QIcon(new GlyphEngine(buttonName));
}

} // namespace zrk
