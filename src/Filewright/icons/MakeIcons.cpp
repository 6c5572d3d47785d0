// Paints Filewright's icons and writes them, with the resource list that
// rcc packs, into the folder given as the only argument.
//
// Every icon is drawn here from simple shapes, so the program carries no
// artwork from elsewhere. Icons are 32 x 32 pixels (the window icon 64 x 64);
// Qt scales them for menus, tabs and the browser tree.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Painter = std::function<void(QPainter&)>;

// main paints each icon on a transparent square of size by size pixels and uses the resource name
// twice: as the file's path below the output folder and as its alias in the resource list.
struct Icon {
    QString resource; // path below ":/"
    int size;
    // Draws in units of a 32 x 32 grid, so an icon of another size has to scale its painter first,
    // as the window icon does.
    Painter paint;
};

const QColor kOutline(70, 70, 70);

// A sheet of paper with a folded top-right corner.
void paintPage(QPainter& p, const QColor& paper = QColor(252, 252, 252))
{
    // A pen 1 wide centred on a half coordinate fills whole pixels: the line at y 2.5 covers row 2
    // to 3 exactly, where one at y 3 would be smeared over two rows by antialiasing.
    QPainterPath sheet;
    sheet.moveTo(6, 2.5);
    sheet.lineTo(20, 2.5);
    sheet.lineTo(26.5, 9);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6, 29.5);
    sheet.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    // The path is left open: filling closes it with a straight edge from (26.5, 9) back to (20,
    // 2.5), where the sheet's slanted side is already outlined.
    QPainterPath fold;
    fold.moveTo(20, 2.5);
    fold.lineTo(20, 9);
    fold.lineTo(26.5, 9);
    p.setBrush(QColor(215, 215, 215));
    p.drawPath(fold);
}

// A page with a coloured band carrying a short label.
Painter labelledPage(QColor band, QString label)
{
    // Captures by value, because main runs the painter long after this function's arguments are
    // gone.
    return [band, label](QPainter& p) {
        paintPage(p);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRect(QRectF(3, 15, 24, 11));
        QFont font("DejaVu Sans", 6);
        // Replaces the 6 given above, which is in points, so the text height does not depend on
        // the resolution. PAK has three characters and gets 8 pixels; from four on it is 7.
        font.setPixelSize(label.size() > 3 ? 7 : 8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 15, 24, 11), Qt::AlignCenter, label);
    };
}

// A page with grey text lines.
void paintTextPage(QPainter& p)
{
    paintPage(p);
    p.setPen(QPen(QColor(130, 130, 130), 1.5));
    // Draws four lines, at y 12, 16, 20 and 24, since the next step, 28, is past 26. Only the
    // first is short, ending at x 18.
    for (int y = 12; y <= 26; y += 4)
        p.drawLine(QPointF(9, y), QPointF(y == 12 ? 18 : 23, y));
}

// A folder in the given colour.
Painter folder(QColor colour)
{
    return [colour](QPainter& p) {
        QPainterPath back;
        back.moveTo(2.5, 7.5);
        back.lineTo(11, 7.5);
        back.lineTo(14, 10.5);
        back.lineTo(29.5, 10.5);
        back.lineTo(29.5, 26.5);
        back.lineTo(2.5, 26.5);
        back.closeSubpath();
        p.setPen(QPen(colour.darker(170), 1));
        p.setBrush(colour.darker(115));
        p.drawPath(back);
        p.setBrush(colour);
        p.drawRect(QRectF(2.5, 13.5, 27, 13));
    };
}

// A rounded badge with a short label (the game icons).
Painter badge(QColor colour, QString label)
{
    return [colour, label](QPainter& p) {
        p.setPen(QPen(colour.darker(160), 1));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1.5, 4.5, 29, 23), 5, 5);
        QFont font("DejaVu Sans");
        font.setPixelSize(label.size() > 2 ? 10 : 13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 4.5, 29, 23), Qt::AlignCenter, label);
    };
}

// Draws a shaft and two barbs of length 7, each turned 35 degrees from the shaft around the tip.
// The two points must differ, as the barbs take their direction from the line between them.
void arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 3)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // Starts at the tip, because setLength and setAngle keep a line's first point and move its
    // second. For an arrow from (16, 24) to (16, 4) the barbs end near (20, 9.7) and (12, 9.7).
    QLineF line(to, from);
    QLineF left = line, right = line;
    left.setLength(7);
    right.setLength(7);
    left.setAngle(line.angle() + 35);
    right.setAngle(line.angle() - 35);
    p.drawLine(left);
    p.drawLine(right);
}

// A curved arrow turning left (undo) or right (redo).
Painter curvedArrow(bool toRight)
{
    return [toRight](QPainter& p) {
        if (toRight) {
            // Mirrors the drawing: x becomes 32 - x, so the head's edge at 3 lands at 29. The
            // translation has to come before the scale; the other way round everything would fall
            // left of the image.
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        QColor colour(40, 110, 200);
        QPainterPath path;
        path.moveTo(8, 14);
        path.cubicTo(14, 6, 28, 8, 26, 20);
        path.cubicTo(25, 25, 20, 27, 16, 27);
        p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        QPolygonF head({ QPointF(3, 7), QPointF(13, 17), QPointF(3, 19) });
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(head);
    };
}

void paintFloppy(QPainter& p)
{
    p.setPen(QPen(QColor(30, 50, 90), 1));
    p.setBrush(QColor(60, 100, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 2, 2);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(8.5, 3.5, 15, 9));
    p.setBrush(QColor(60, 100, 170));
    p.drawRect(QRectF(18.5, 5, 3, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 17.5, 17, 11));
}

// save and restore keep the scale and pens from leaking to the caller: the find-and-replace icon
// draws its arrow afterwards in unscaled units. At 0.8 the handle's end moves from 28 to 22.4,
// which leaves room for that arrow at y 28.
void paintMagnifier(QPainter& p, double scale = 1.0)
{
    p.save();
    p.scale(scale, scale);
    p.setPen(QPen(QColor(90, 60, 30), 5, Qt::SolidLine, Qt::RoundCap));
    // Goes first so that the lens covers its inner end: the circle's rim crosses the diagonal at
    // about 19.4, just past (19, 19).
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(QColor(60, 60, 60), 2.5));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.restore();
}

// Builds the table that main works through from front to back, so the resource list has the order
// used here. Each name must be unique, since a repeated one would overwrite the earlier image.
std::vector<Icon> icons()
{
    std::vector<Icon> list;
    auto add = [&list](const QString& name, Painter paint, int size = 32) {
        list.push_back({ name, size, std::move(paint) });
    };

    // Browser folders and categories.
    add("img/folder.png", folder(QColor(240, 200, 90)));
    add("img/rfldr.png", folder(QColor(220, 90, 80)));
    add("img/gfldr.png", folder(QColor(100, 185, 90)));
    add("img/bfldr.png", folder(QColor(90, 140, 225)));
    add("img/ofldr.png", folder(QColor(240, 150, 60)));
    add("img/wfldr.png", folder(QColor(235, 235, 235)));

    // File kinds.
    add("img/age.png", [](QPainter& p) {
        p.setPen(QPen(QColor(30, 90, 60), 1.5));
        p.setBrush(QColor(90, 170, 120));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 6, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
    });
    add("img/db.png", [](QPainter& p) {
        QColor body(150, 110, 200);
        p.setPen(QPen(body.darker(170), 1));
        p.setBrush(body);
        p.drawRect(QRectF(5.5, 8, 21, 17));
        p.setPen(Qt::NoPen);
        // Filled without a pen, to hide the straight bottom edge of the body at y 25 under the
        // curve.
        p.drawEllipse(QRectF(5.5, 20, 21, 9));
        p.setPen(QPen(body.darker(170), 1));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: starting at
        // 180 and sweeping 180 more draws just the lower half.
        p.drawArc(QRectF(5.5, 20, 21, 9), 180 * 16, 180 * 16);
        p.drawLine(QPointF(5.5, 8), QPointF(5.5, 24.5));
        p.drawLine(QPointF(26.5, 8), QPointF(26.5, 24.5));
        p.setBrush(body.lighter(130));
        p.drawEllipse(QRectF(5.5, 3.5, 21, 9));
    });
    add("img/page.png", [](QPainter& p) {
        paintPage(p, QColor(255, 248, 225));
        p.setPen(QPen(QColor(200, 120, 40), 1));
        // Squares of 4 every 5.5 units leave gaps of 1.5. The last column ends at 9 + 11 + 4 = 24
        // and the last row at 27, inside the sheet.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p.drawRect(QRectF(9 + 5.5 * i, 12 + 5.5 * j, 4, 4));
    });
    add("img/font.png", [](QPainter& p) {
        paintPage(p);
        QFont font("DejaVu Serif");
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(40, 40, 140));
        p.drawText(QRectF(6, 8, 20, 21), Qt::AlignCenter, "A");
    });
    add("img/img.png", [](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(150, 200, 240));
        p.drawRect(QRectF(2.5, 5.5, 27, 21));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(22, 11), 3, 3);
        p.setBrush(QColor(70, 140, 70));
        p.drawPolygon(QPolygonF({ QPointF(3, 26), QPointF(12, 14), QPointF(20, 26) }));
        p.setBrush(QColor(50, 110, 50));
        p.drawPolygon(QPolygonF({ QPointF(14, 26), QPointF(21, 17), QPointF(29, 26) }));
    });
    add("img/ini.png", labelledPage(QColor(120, 120, 120), "INI"));
    // Passed directly because it takes just the painter. paintPage needs a lambda for the blank
    // icon: its default argument is not part of its type.
    add("img/text.png", paintTextPage);
    add("img/py.png", labelledPage(QColor(50, 110, 180), "PY"));
    add("img/pak.png", labelledPage(QColor(150, 90, 40), "PAK"));
    add("img/pfp.png", labelledPage(QColor(40, 40, 140), "PFP"));
    add("img/cursor_dat.png", [](QPainter& p) {
        QPolygonF pointer({ QPointF(8, 3), QPointF(8, 26), QPointF(13.5, 20.5), QPointF(18, 29),
            QPointF(22, 27), QPointF(17.5, 18.5), QPointF(25, 18.5) });
        p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(pointer);
    });
    add("img/elf.png", labelledPage(QColor(170, 60, 60), "ELF"));
    add("img/sdl.png", labelledPage(QColor(60, 140, 120), "SDL"));
    add("img/sum.png", labelledPage(QColor(110, 60, 150), "SUM"));
    add("img/hex.png", labelledPage(QColor(190, 150, 30), "HEX"));
    add("img/blank.png", [](QPainter& p) { paintPage(p); });

    // Game kinds.
    add("img/gm_URU.png", badge(QColor(150, 110, 60), "URU"));
    add("img/gm_EOA.png", badge(QColor(60, 110, 160), "V"));
    add("img/gm_CT.png", badge(QColor(80, 150, 70), "CT"));
    add("img/gm_HI.png", badge(QColor(200, 120, 40), "HI"));
    add("img/gm_MQO.png", badge(QColor(130, 70, 160), "MQO"));

    // Window actions.
    add("res/win/document-new.png", [](QPainter& p) {
        paintPage(p);
        p.setPen(QPen(QColor(230, 170, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 14), QPointF(16, 24));
        p.drawLine(QPointF(11, 19), QPointF(21, 19));
    });
    add("res/win/document-open.png", [](QPainter& p) {
        folder(QColor(240, 200, 90))(p);
        arrow(p, QPointF(16, 24), QPointF(16, 4), QColor(40, 130, 40));
    });
    add("res/win/document-save.png", paintFloppy);
    add("res/win/document-save-as.png", [](QPainter& p) {
        paintFloppy(p);
        p.setPen(QPen(QColor(200, 140, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 28), QPointF(28, 14));
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 30), QPointF(14, 28));
    });
    add("res/win/application-exit.png", [](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(160, 110, 70));
        p.drawRect(QRectF(4.5, 3.5, 15, 25));
        arrow(p, QPointF(14, 16), QPointF(29, 16), QColor(200, 50, 40));
    });
    add("res/win/document-revert.png", [](QPainter& p) {
        QColor colour(40, 130, 60);
        p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Starts at 60 degrees and sweeps 280 counter-clockwise to 340, which leaves a gap of 80
        // on the right. The arrowhead covers the arc's start, near (21.5, 6.5).
        p.drawArc(QRectF(5, 5, 22, 22), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({ QPointF(17, 1), QPointF(27, 6), QPointF(18, 12) }));
    });
    add("res/win/edit-undo.png", curvedArrow(false));
    add("res/win/edit-redo.png", curvedArrow(true));
    add("res/win/edit-cut.png", [](QPainter& p) {
        p.setPen(QPen(QColor(120, 120, 130), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(20, 21));
        p.drawLine(QPointF(22, 3), QPointF(12, 21));
        p.setPen(QPen(QColor(200, 40, 40), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9, 25), 4.5, 4.5);
        p.drawEllipse(QPointF(23, 25), 4.5, 4.5);
    });
    add("res/win/edit-copy.png", [](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(3.5, 3.5, 16, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12.5, 8.5, 16, 20));
        p.setPen(QPen(QColor(130, 130, 130), 1.5));
        for (int y = 14; y <= 24; y += 4)
            p.drawLine(QPointF(15, y), QPointF(26, y));
    });
    add("res/win/edit-paste.png", [](QPainter& p) {
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(4.5, 4.5, 23, 25), 2, 2);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(10.5, 2.5, 11, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 10.5, 15, 16));
    });
    add("res/win/edit-delete.png", [](QPainter& p) {
        p.setPen(QPen(QColor(210, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    });
    add("res/win/edit-select-all.png", [](QPainter& p) {
        p.setPen(QPen(QColor(40, 90, 180), 1.5, Qt::DashLine));
        p.setBrush(QColor(200, 220, 250));
        p.drawRect(QRectF(4, 4, 24, 24));
    });
    add("res/win/help-about.png", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(QPointF(16, 16), 14, 14);
        QFont font("DejaVu Serif");
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, "i");
    });
    add("res/win/edit-find.png", [](QPainter& p) { paintMagnifier(p); });
    add("res/win/edit-find-replace.png", [](QPainter& p) {
        paintMagnifier(p, 0.8);
        arrow(p, QPointF(14, 28), QPointF(30, 28), QColor(40, 130, 40), 2.5);
    });

    // The sum-file document's tool bar.
    add("res/win/view-refresh.png", [](QPainter& p) {
        QColor colour(40, 130, 60);
        p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Runs from 100 to 390 degrees, that is 30, so the gap of 70 is at the upper right; the
        // head sits on the start near (14, 5).
        p.drawArc(QRectF(5, 5, 22, 22), 100 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({ QPointF(11, 1), QPointF(20, 6), QPointF(11, 12) }));
    });
    add("res/win/list-add.png", [](QPainter& p) {
        p.setPen(QPen(QColor(40, 130, 40), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
    });
    add("res/win/list-remove.png", [](QPainter& p) {
        p.setPen(QPen(QColor(190, 50, 40), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
    });

    // The window icon: a page being written on.
    add(
        "res/Filewright.png",
        [](QPainter& p) {
            // Doubles the 32-unit drawing to fill the 64 pixels passed below. Pen widths grow with
            // it: the 4 wide stroke comes out 8 pixels wide. The two numbers have to change
            // together.
            p.scale(2, 2);
            paintTextPage(p);
            p.setPen(QPen(QColor(40, 90, 180), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17, 27), QPointF(29, 11));
            p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(15.5, 29.5), QPointF(17, 27));
        },
        64);
    return list;
}

} // namespace

// Writes one PNG per icon and, after the last, the list naming them. The first image that fails
// ends the run with 1: those already written stay, but the list is not written.
int main(int argc, char* argv[])
{
    // Must exist before a painter draws text, as Qt needs it for its fonts. It also takes Qt's own
    // options, such as -platform, out of argv and lowers argc, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fw-makeicons <output folder>\n");
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QString qrc;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const Icon& icon : icons()) {
        QImage image(icon.size, icon.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before anything is painted.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved. A fresh one for each icon
            // means that pens, scales and mirroring do not carry over to the next.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            icon.paint(painter);
        }
        QString file = out.filePath(icon.resource);
        // The name holds subfolders such as res/win, which must exist before save; mkpath also
        // succeeds when they are there already.
        if (!out.mkpath(QFileInfo(file).path()) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "fw-makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
        // With the prefix "/" the alias img/age.png is found as :/img/age.png, whatever folder the
        // file came from.
        list << "  <file alias=\"" << icon.resource << "\">" << file << "</file>\n";
    }
    list << "</qresource>\n</RCC>\n";
    list.flush();

    QFile qrcFile(out.filePath("filewright_icons.qrc"));
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "fw-makeicons: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
