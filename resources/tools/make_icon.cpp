// Draws the program's icon, a knight on a corner of a board, and writes it twice from the same
// shapes: as SVG for the desktop's scalable icons and as a 256 x 256 PNG for those that want a
// picture.
//
//   make_icon [output directory]     (writes zrkchess.svg and zrkchess.png)
//
// The build does not run it; its output is kept with the sources in resources/icons.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 256;
const QColor kLight(240, 217, 181);
const QColor kDark(181, 136, 99);
const QColor kPiece(32, 32, 32);
const QColor kRim(250, 248, 240);

// One step of an outline: move, line or quadratic curve (control point, then end point), or close.
struct Step {
    char op; // 'M', 'L', 'Q', 'Z'
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The knight, facing left: chest, jaw, muzzle, forehead, ear, mane, back; then its base.
const std::vector<Step> kKnight = {
    {'M', 84, 204},
    {'Q', 84, 164, 116, 138},
    {'L', 100, 132},
    {'Q', 84, 128, 66, 130},
    {'Q', 50, 130, 50, 114},
    {'Q', 52, 100, 70, 90},
    {'L', 104, 64},
    {'L', 108, 38},
    {'L', 126, 56},
    {'Q', 176, 60, 188, 116},
    {'Q', 196, 164, 182, 204},
    {'Z'},
    {'M', 66, 204},
    {'L', 198, 204},
    {'L', 204, 226},
    {'L', 60, 226},
    {'Z'},
};
constexpr double kEyeX = 100, kEyeY = 90, kEyeR = 7;
constexpr double kRimWidth = 8;

QPainterPath knightPath() {
    QPainterPath path;
    for (const Step& s : kKnight) {
        switch (s.op) {
        case 'M':
            path.moveTo(s.x1, s.y1);
            break;
        case 'L':
            path.lineTo(s.x1, s.y1);
            break;
        case 'Q':
            path.quadTo(s.x1, s.y1, s.x2, s.y2);
            break;
        default:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QString svgPathData() {
    QString d;
    QTextStream out(&d);
    for (const Step& s : kKnight) {
        if (!d.isEmpty()) out << ' ';
        out << s.op;
        if (s.op == 'M' || s.op == 'L') out << ' ' << s.x1 << ' ' << s.y1;
        if (s.op == 'Q') out << ' ' << s.x1 << ' ' << s.y1 << ' ' << s.x2 << ' ' << s.y2;
    }
    return d;
}

// A 2 x 2 corner of a board with rounded outer corners: light at top left and bottom right.
void drawPicture(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath board;
    board.addRoundedRect(0, 0, kSize, kSize, 28, 28);
    p.setClipPath(board);
    const int half = kSize / 2;
    p.fillRect(0, 0, half, half, kLight);
    p.fillRect(half, half, half, half, kLight);
    p.fillRect(half, 0, half, half, kDark);
    p.fillRect(0, half, half, half, kDark);
    p.setClipping(false);
    p.setPen(QPen(kRim, kRimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kPiece);
    p.drawPath(knightPath());
    p.setPen(Qt::NoPen);
    p.setBrush(kRim);
    p.drawEllipse(QPointF(kEyeX, kEyeY), kEyeR, kEyeR);
}

QString svgText() {
    const int half = kSize / 2;
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSize << "\" height=\"" << kSize
        << "\" viewBox=\"0 0 " << kSize << ' ' << kSize << "\">\n"
        << "  <title>ZRK Chess</title>\n"
        << "  <defs><clipPath id=\"board\"><rect width=\"" << kSize << "\" height=\"" << kSize
        << "\" rx=\"28\"/></clipPath></defs>\n"
        << "  <g clip-path=\"url(#board)\">\n"
        << "    <rect width=\"" << kSize << "\" height=\"" << kSize << "\" fill=\"" << kDark.name()
        << "\"/>\n"
        << "    <rect width=\"" << half << "\" height=\"" << half << "\" fill=\"" << kLight.name()
        << "\"/>\n"
        << "    <rect x=\"" << half << "\" y=\"" << half << "\" width=\"" << half << "\" height=\""
        << half << "\" fill=\"" << kLight.name() << "\"/>\n"
        << "  </g>\n"
        << "  <path d=\"" << svgPathData() << "\" fill=\"" << kPiece.name() << "\" stroke=\""
        << kRim.name() << "\" stroke-width=\"" << kRimWidth
        << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
        << "  <circle cx=\"" << kEyeX << "\" cy=\"" << kEyeY << "\" r=\"" << kEyeR << "\" fill=\""
        << kRim.name() << "\"/>\n"
        << "</svg>\n";
    return svg;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? argv[1] : ".");

    QFile svg(dir.filePath("zrkchess.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    svg.write(svgText().toUtf8());
    svg.close();

    QImage picture(kSize, kSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        drawPicture(p);
    }
    if (!picture.save(dir.filePath("zrkchess.png"))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dir.filePath("zrkchess.png")));
        return 1;
    }
    return 0;
}
