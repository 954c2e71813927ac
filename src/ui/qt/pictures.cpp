/*
 * Draws the program's pictures from vector code, looked up by name in a fixed catalogue, unless a
 * file of that name exists. A name leads through entryOf to an Entry, which gives a sign, a colour
 * and a large form. pictureIcon wraps sign and colour in a SignEngine that draws on first use and
 * keeps the icon in a shared cache, while picturePixmap draws at once through paintLarge and may
 * add a band, panel or gradient. Both end in paintSign, which works on a 24 unit grid and leaves
 * the scaling to its callers.
 */
#include "pictures.h"

#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>

namespace ui {
namespace {

// Every sign is drawn on a 24 by 24 grid and scaled to the size asked for.
enum class Sign {
    Tick, Cross, BoxEmpty, BoxTicked, Marker, Clip, Folder, Building, User, Users, Key, Gear, Document,
    Sheet, Calendar, Clock, Calculator, Book, ArrowUp, ArrowDown, Plus, Minus, Refresh, Filter, Exit, Help, Search,
    Globe, Mail, Phone, Import, Export, Bank, Coins, Chart, Lock, Approve, Wrench, Wand, Cascade, Tile, Margins,
    Window, Link, Logo, Package, Network, Tax, Numbers, Desktop, Pen, Undo, Percent, Bullet,
};

// Panels and bands fill the place a window gives them.
enum class Large { None, Banner, Panel, Background, Logo, Bar, BarEnd };

// What a catalogue name stands for. Icons use the sign and colour alone; the large form matters to
// picturePixmap and pictureShape.
struct Entry {
    Sign sign;
    QColor color;
    Large large = Large::None;
};

// Outlines and fills are derived from these with darker() and lighter(), so changing one value
// shifts all shades of the signs that use it. Some signs use a constant directly, whatever colour
// their entry names.
const QColor kBlue(0x2f, 0x6f, 0xb0);
const QColor kGreen(0x2e, 0x8b, 0x3a);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xd8, 0x9b, 0x1d);
const QColor kViolet(0x7a, 0x4f, 0xa8);
const QColor kTeal(0x2f, 0x8f, 0x9a);
const QColor kGrey(0x5f, 0x67, 0x70);
const QColor kBrown(0x9a, 0x62, 0x2f);
const QColor kBarGround(0xdc, 0xe6, 0xf0);

// The width is in grid units and scales with the sign: 1.8 comes to 1.2 pixels in a 16 pixel icon
// and 3.6 in a 48 pixel one.
QPen pen(const QColor &c, qreal width = 1.8)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Draws the sheet that several signs write on. It leaves its own pen and brush set, so a caller
// has to choose a new pen before adding its marks.
void page(QPainter &p, const QColor &c)
{
    QPainterPath path;
    path.moveTo(5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(19.5, 7.5);
    path.lineTo(19.5, 21.5);
    path.lineTo(5, 21.5);
    path.closeSubpath();
    p.setPen(pen(c.darker(130), 1.3));
    p.setBrush(Qt::white);
    p.drawPath(path);
    // The folded corner goes over the sheet as a triangle in a pale shade, sharing the slanted
    // edge from (14.5, 2.5) to (19.5, 7.5).
    p.setBrush(c.lighter(170));
    p.drawPolygon(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

// `at` lies between head and shoulders. For (12, 13) at scale 1 the head is centred at y 7.5 and
// the body spans x 5 to 19 down to y 21.
void person(QPainter &p, const QColor &c, QPointF at, qreal scale)
{
    p.setPen(pen(c.darker(130), 1.2));
    p.setBrush(c);
    p.drawEllipse(QPointF(at.x(), at.y() - 5.5 * scale), 3.6 * scale, 3.6 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 7 * scale, at.y() + 8 * scale);
    // Both control points lie above the end points, which bends the line into shoulders. The curve
    // does not reach them: its top is 1.25 units below `at`, not 1 above.
    body.cubicTo(at.x() - 7 * scale, at.y() - 1 * scale, at.x() + 7 * scale, at.y() - 1 * scale, at.x() + 7 * scale,
                 at.y() + 8 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

void arrow(QPainter &p, const QColor &c, QPointF from, QPointF to)
{
    p.setPen(pen(c, 2.4));
    p.drawLine(from, to);
    // atan2 also copes with vertical arrows, where a plain slope would divide by zero.
    const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal h = 5.0;
    // The two barbs run back from the tip, 0.6 radians to either side of the shaft. An arrow down
    // to (12, 16) gets barbs ending near (9.2, 11.9) and (14.8, 11.9).
    p.drawLine(to, to - QPointF(h * std::cos(a - 0.6), h * std::sin(a - 0.6)));
    p.drawLine(to, to - QPointF(h * std::cos(a + 0.6), h * std::sin(a + 0.6)));
}

void tray(QPainter &p, const QColor &c)
{
    p.setPen(pen(c.darker(120), 2));
    p.setBrush(Qt::NoBrush);
    // The outline stays open at the top, so an arrow can be drawn passing in or out.
    p.drawPolyline(QPolygonF({QPointF(3.5, 14), QPointF(3.5, 20.5), QPointF(20.5, 20.5), QPointF(20.5, 14)}));
}

// Expects a painter already scaled to the 24 unit grid and leaves pen and brush changed. A caller
// that goes on drawing must save and restore the painter, as paintLarge does. Tick, Cross and the
// two boxes ignore `c` and keep fixed colours.
void paintSign(QPainter &p, Sign s, const QColor &c)
{
    // Clears a brush left from earlier drawing; the open path of Clip would otherwise be filled.
    p.setBrush(Qt::NoBrush);
    switch (s) {
    case Sign::Tick:
        p.setPen(pen(kGreen, 3.2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(10, 18), QPointF(19.5, 6)}));
        break;
    case Sign::Cross:
        p.setPen(pen(kRed, 3.2));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Sign::BoxEmpty:
    case Sign::BoxTicked:
        p.setPen(pen(kGrey, 1.6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
        // Both boxes share one outline, so a mark does not shift when a list switches between
        // them.
        if (s == Sign::BoxTicked) {
            p.setPen(pen(kGreen, 3));
            p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17.5, 7.5)}));
        }
        break;
    case Sign::Marker:
        p.setPen(pen(c.darker(140), 1.4));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 3, 3);
        p.setPen(pen(Qt::white, 2.4));
        p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 8.5)}));
        break;
    case Sign::Clip: {
        p.setPen(pen(c, 1.9));
        QPainterPath path;
        path.moveTo(15, 8);
        path.lineTo(15, 17);
        // Qt counts angles anticlockwise from three o'clock, so a sweep of -180 from 0 runs
        // clockwise: from the right end through the bottom to the left end.
        path.arcTo(QRectF(9, 14, 6, 6), 0, -180);
        path.lineTo(9, 6);
        // This sweep starts at 180, the left end, and goes over the top, joining the two upright
        // wires above.
        path.arcTo(QRectF(9, 2.5, 8.5, 7), 180, -180);
        path.lineTo(17.5, 18);
        path.arcTo(QRectF(6.5, 12.5, 11, 9), 0, -180);
        path.lineTo(6.5, 9);
        p.drawPath(path);
        break;
    }
    case Sign::Folder: {
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c.lighter(115));
        p.drawPolygon(QPolygonF({QPointF(2.5, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21.5, 8), QPointF(21.5, 19.5),
                                 QPointF(2.5, 19.5)}));
        // The front flap is painted after the back and leans out to x 23, which makes the folder
        // look open.
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(2.5, 19.5), QPointF(5, 10.5), QPointF(23, 10.5), QPointF(21.5, 19.5)}));
        break;
    }
    case Sign::Building:
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c.lighter(150));
        p.drawRect(QRectF(4.5, 3.5, 11, 18));
        p.setBrush(c.lighter(120));
        p.drawRect(QRectF(15.5, 9.5, 5, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Windows stand at x 6.5 and 11, in rows starting at y 5.5, 9.1, 12.7 and 16.3.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(6.5 + col * 4.5, 5.5 + row * 3.6, 2.4, 2.2));
        // The door comes last because it overlaps the lowest windows: they end at y 18.5 and it
        // starts at 18.
        p.setBrush(c.darker(150));
        p.drawRect(QRectF(8.6, 18, 2.8, 3.5));
        break;
    case Sign::User:
        person(p, c, QPointF(12, 13), 1.0);
        break;
    case Sign::Users:
        // The person behind is drawn first, smaller and paler, so that the one in front covers
        // part of it.
        person(p, c.lighter(130), QPointF(15.5, 12), 0.8);
        person(p, c, QPointF(9, 14), 0.9);
        break;
    case Sign::Key:
        p.setPen(pen(c.darker(130), 1.4));
        p.setBrush(c);
        p.drawEllipse(QPointF(7.5, 12), 4.5, 4.5);
        // This hole is painted white rather than cut out, so it stays white on a coloured ground,
        // unlike the hole of the gear.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6.5, 12), 1.4, 1.4);
        p.setPen(pen(c.darker(130), 2.6));
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
        p.drawLine(QPointF(21, 12), QPointF(21, 16));
        break;
    case Sign::Gear: {
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(c);
        QPainterPath path;
        // Eight teeth, one every 45 degrees. They are united into one path so that the outline
        // shows no seams where teeth and ring meet.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            QPainterPath tooth;
            // The tooth is built around the origin, from 5 to 10 units out. The ring's radius is
            // 6.8, so 1.8 units sink into the ring and 3.2 stick out.
            tooth.addRect(QRectF(-1.9, -10, 3.8, 5));
            QTransform t;
            // QTransform applies the last call to a point first: the tooth is turned about the
            // origin and then moved to the centre. Swapping the two calls would swing it around
            // the grid's corner.
            t.translate(12, 12);
            t.rotateRadians(a);
            path = path.united(t.map(tooth));
        }
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 12), 6.8, 6.8);
        path = path.united(ring);
        QPainterPath hole;
        hole.addEllipse(QPointF(12, 12), 2.6, 2.6);
        // Subtracting the hole leaves a real opening through which the background shows.
        p.drawPath(path.subtracted(hole));
        break;
    }
    case Sign::Document:
        page(p, c);
        p.setPen(pen(c, 1.3));
        // Lines at y 10.5, 13.3, 16.1 and 18.9; the last stops at x 13, like the end of a
        // paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(8, 10.5 + i * 2.8), QPointF(i == 3 ? 13 : 16.5, 10.5 + i * 2.8));
        break;
    case Sign::Sheet:
        page(p, c);
        p.setPen(pen(c, 1.0));
        // The rows run from y 10 to 19 in steps of 3, the same span as the two column lines below.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(7.5, 10 + i * 3), QPointF(17, 10 + i * 3));
        p.drawLine(QPointF(11, 10), QPointF(11, 19));
        p.drawLine(QPointF(14, 10), QPointF(14, 19));
        break;
    case Sign::Calendar:
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 1.5, 1.5);
        p.setBrush(c);
        p.drawRect(QRectF(3.5, 5, 17, 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(110));
        // Days start at x 5.5, 9.2, 12.9 and 16.6. The last ends at 18.8, inside the sheet's edge
        // at 20.5.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(5.5 + col * 3.7, 11 + row * 3, 2.2, 2));
        // The binding rings follow the coloured band because they cross its upper edge.
        p.setPen(pen(kGrey, 1.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    case Sign::Clock:
        p.setPen(pen(c.darker(120), 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.setPen(pen(c.darker(120), 1.9));
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case Sign::Calculator:
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c.lighter(160));
        p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 4.5, 10, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(120));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRoundedRect(QRectF(7 + col * 3.6, 10.5 + row * 3.5, 2.6, 2.4), 0.6, 0.6);
        break;
    case Sign::Book:
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 17.5, 11.5, 2.5));
        p.setPen(pen(Qt::white, 1.4));
        p.drawLine(QPointF(9, 7), QPointF(16, 7));
        p.drawLine(QPointF(9, 10), QPointF(14, 10));
        break;
    case Sign::ArrowUp:
    case Sign::ArrowDown: {
        const bool up = s == Sign::ArrowUp;
        p.setPen(pen(c.darker(120), 1.2));
        p.setBrush(c);
        // The two arrows mirror each other about y 12, so the base of the head stays at 12 while
        // tip and tail swap between 4 and 20.
        const qreal tip = up ? 4 : 20, base = up ? 12 : 12, end = up ? 20 : 4;
        p.drawPolygon(QPolygonF({QPointF(12, tip), QPointF(19.5, base), QPointF(15, base), QPointF(15, end), QPointF(9, end),
                                 QPointF(9, base), QPointF(4.5, base)}));
        break;
    }
    case Sign::Plus:
    case Sign::Minus:
        p.setPen(pen(kGrey, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 4.5, 15, 15));
        p.setPen(pen(c, 2.4));
        // Both signs share this stroke; Plus adds the upright one.
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        if (s == Sign::Plus)
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
        break;
    case Sign::Refresh: {
        p.setPen(pen(c, 2.6));
        // drawArc takes sixteenths of a degree, anticlockwise from three o'clock. The arc runs
        // from 30 to 310 degrees and leaves a gap of 80 at the right for the arrowhead.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 280 * 16);
        // The arc's starting point, near (18.5, 8.25). The sine is subtracted because y grows
        // downwards on the screen while the angle turns upwards.
        const QPointF tip(12 + 7.5 * std::cos(M_PI / 6), 12 - 7.5 * std::sin(M_PI / 6));
        p.setPen(pen(c, 1));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({tip + QPointF(-4, -3.5), tip + QPointF(3.2, -4.5), tip + QPointF(1.2, 2.6)}));
        break;
    }
    case Sign::Filter:
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(21, 4), QPointF(14, 12.5), QPointF(14, 20), QPointF(10, 17.5),
                                 QPointF(10, 12.5)}));
        break;
    case Sign::Exit:
        p.setPen(pen(kBrown.darker(120), 1.3));
        p.setBrush(kBrown.lighter(140));
        p.drawRect(QRectF(3.5, 3, 10, 18));
        p.setBrush(kBrown.darker(120));
        p.drawEllipse(QPointF(11.3, 12.5), 0.9, 0.9);
        // Drawn after the door so that the shaft crosses its edge at x 13.5 and points out of it.
        arrow(p, c, QPointF(10, 12), QPointF(21, 12));
        break;
    case Sign::Help: {
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(pen(Qt::white, 2.4));
        QPainterPath q;
        q.moveTo(8.8, 9.3);
        // Two joined curves form the hook and stem of the question mark. The brush still has the
        // disc's colour, so the area the open path encloses blends into the disc.
        q.cubicTo(8.8, 5.2, 15.2, 5.2, 15.2, 9.3);
        q.cubicTo(15.2, 12, 12, 11.8, 12, 14.5);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 17.8), 1.5, 1.5);
        break;
    }
    case Sign::Search:
        p.setPen(pen(c.darker(120), 2.4));
        p.setBrush(QColor(0xe8, 0xf1, 0xfb));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(pen(kGrey, 3.4));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case Sign::Globe:
        p.setPen(pen(c.darker(130), 1.3));
        p.setBrush(c.lighter(150));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    case Sign::Mail:
        p.setPen(pen(c.darker(130), 1.3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 5.5, 19, 13));
        p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(12, 13), QPointF(21.5, 5.5)}));
        break;
    case Sign::Phone:
        p.setPen(pen(c.darker(140), 1.3));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 5, 7, 11));
        p.drawEllipse(QPointF(12, 18.7), 1, 1);
        break;
    case Sign::Import:
        tray(p, kGrey);
        // Import and Export differ by the direction of this arrow: swapping its end points moves
        // the head from inside the tray to above it.
        arrow(p, c, QPointF(12, 2.5), QPointF(12, 16));
        break;
    case Sign::Export:
        tray(p, kGrey);
        arrow(p, c, QPointF(12, 16), QPointF(12, 2.5));
        break;
    case Sign::Bank:
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(2.5, 8.5), QPointF(12, 2.5), QPointF(21.5, 8.5)}));
        p.drawRect(QRectF(3, 19, 18, 2.5));
        p.setBrush(c.lighter(140));
        // Four columns from y 10 to 18.5, standing between the roof's edge at 8.5 and the base at
        // 19. The last one ends at x 20.1, within the base.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(4.5 + i * 4.4, 10, 2.4, 8.5));
        break;
    case Sign::Coins:
        p.setPen(pen(c.darker(150), 1.2));
        p.setBrush(c);
        // The stack grows from the bottom: each coin is 6 high but placed 4 above the one before,
        // so it covers that coin's upper 2 units.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(4, 14.5 - i * 4, 13, 6));
        p.setBrush(c.lighter(120));
        p.drawEllipse(QPointF(17, 15.5), 5, 5);
        break;
    case Sign::Chart:
        p.setPen(pen(kGrey, 1.4));
        p.drawPolyline(QPolygonF({QPointF(3, 3), QPointF(3, 21), QPointF(21, 21)}));
        p.setPen(pen(c.darker(130), 1));
        p.setBrush(c);
        // The bars have different tops but end alike on the axis: 13 + 8, 8 + 13 and 4.5 + 16.5
        // all give 21.
        p.drawRect(QRectF(5.5, 13, 3.5, 8));
        p.setBrush(c.lighter(130));
        p.drawRect(QRectF(10.5, 8, 3.5, 13));
        p.setBrush(c.darker(110));
        p.drawRect(QRectF(15.5, 4.5, 3.5, 16.5));
        break;
    case Sign::Lock:
        p.setPen(pen(kGrey, 2.4));
        // The upper half of an ellipse centred at y 9. It ends at x 7 and x 17, where the two
        // straight legs take over.
        p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
        p.drawLine(QPointF(7, 9), QPointF(7, 11));
        p.drawLine(QPointF(17, 9), QPointF(17, 11));
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c);
        // The body starts at y 10.5 and is drawn after the legs, which reach 11, so it hides their
        // ends.
        p.drawRoundedRect(QRectF(4.5, 10.5, 15, 11), 1.5, 1.5);
        p.setBrush(c.darker(160));
        p.drawEllipse(QPointF(12, 15.5), 1.5, 1.5);
        break;
    case Sign::Approve:
        page(p, c);
        p.setPen(pen(kGreen, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 14), QPointF(11, 17.5), QPointF(17, 9.5)}));
        break;
    case Sign::Wrench: {
        p.setPen(pen(c.darker(130), 1.2));
        p.setBrush(c);
        QPainterPath path;
        path.addEllipse(QPointF(16, 8), 5.5, 5.5);
        QPainterPath handle;
        // The handle hangs down from the origin. Turned by 45 degrees and moved to (15, 9), it
        // runs to the lower left, ending near (4.4, 19.6).
        handle.addRoundedRect(QRectF(-2, 0, 4, 15), 2, 2);
        QTransform t;
        t.translate(15, 9);
        t.rotate(45);
        path = path.united(t.map(handle));
        QPainterPath notch;
        notch.addRect(QRectF(14.5, 1, 5, 6));
        QTransform r;
        // Turns the notch about the head's centre (16, 8) instead of the grid's corner, which
        // brings its opening to the upper right, opposite the handle.
        r.translate(16, 8);
        r.rotate(45);
        r.translate(-16, -8);
        p.drawPath(path.subtracted(r.map(notch)));
        break;
    }
    case Sign::Wand:
        p.setPen(pen(kGrey.darker(130), 3));
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        p.setPen(pen(c, 1.8));
        // Each stroke passes through the centre (17.5, 6.5) in both directions, so four angles
        // from 0 to 135 degrees give eight rays.
        for (int i = 0; i < 4; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(17.5 - 3.8 * std::cos(a), 6.5 - 3.8 * std::sin(a)), QPointF(17.5 + 3.8 * std::cos(a), 6.5 + 3.8 * std::sin(a)));
        }
        break;
    case Sign::Cascade:
    case Sign::Tile:
    case Sign::Margins:
    case Sign::Window: {
        // One window with a title strip. It sets its own pen on each call, so the dashed pen of
        // Margins does not carry over into the window's outline.
        auto frame = [&](QRectF r) {
            p.setPen(pen(c.darker(140), 1.1));
            p.setBrush(Qt::white);
            p.drawRect(r);
            p.setBrush(c);
            p.drawRect(QRectF(r.x(), r.y(), r.width(), 2.6));
        };
        if (s == Sign::Cascade) {
            // Drawn from back to front, each window 3.5 units further right and down and covering
            // part of the one before.
            for (int i = 0; i < 3; ++i)
                frame(QRectF(2.5 + i * 3.5, 2.5 + i * 3.5, 12, 11));
        } else if (s == Sign::Tile) {
            frame(QRectF(2.5, 3.5, 9, 17));
            frame(QRectF(12.5, 3.5, 9, 17));
        } else if (s == Sign::Margins) {
            QPen dashed = pen(kGrey, 1.0);
            dashed.setStyle(Qt::DashLine);
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2, 2, 20, 20));
            frame(QRectF(5, 5, 14, 14));
        } else {
            frame(QRectF(3, 4, 18, 16));
        }
        break;
    }
    case Sign::Link:
        p.setPen(pen(c, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 7), 3.5, 3.5);
        // The two rings overlap from x 10.5 to 13.5; without a fill both outlines stay visible
        // there, like links of a chain.
        p.drawRoundedRect(QRectF(10.5, 8.5, 11, 7), 3.5, 3.5);
        break;
    case Sign::Logo: {
        // The gradient's end points are grid coordinates, so it scales together with the sign.
        QLinearGradient g(0, 0, 24, 24);
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c.darker(120));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 5, 5);
        p.setPen(pen(Qt::white, 2.8));
        p.drawPolyline(QPolygonF({QPointF(6.5, 7), QPointF(17.5, 7), QPointF(6.5, 17), QPointF(17.5, 17)}));
        break;
    }
    case Sign::Package:
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c.lighter(130));
        // The three faces meet at (12, 12). A light top, a plain left side and a darker right side
        // give the box its depth.
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21, 7.5), QPointF(12, 12), QPointF(3, 7.5)}));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(3, 7.5), QPointF(12, 12), QPointF(12, 21.5), QPointF(3, 17)}));
        p.setBrush(c.darker(115));
        p.drawPolygon(QPolygonF({QPointF(21, 7.5), QPointF(12, 12), QPointF(12, 21.5), QPointF(21, 17)}));
        break;
    case Sign::Network:
        p.setPen(pen(kGrey, 1.6));
        p.drawLine(QPointF(12, 7), QPointF(5.5, 17));
        p.drawLine(QPointF(12, 7), QPointF(18.5, 17));
        p.drawLine(QPointF(5.5, 17), QPointF(18.5, 17));
        p.setPen(pen(c.darker(140), 1.2));
        p.setBrush(c);
        // The nodes are painted over the finished lines and hide the places where the lines meet.
        for (QPointF at : {QPointF(12, 6), QPointF(5.5, 17.5), QPointF(18.5, 17.5)})
            p.drawRoundedRect(QRectF(at.x() - 3.5, at.y() - 3, 7, 6), 1.2, 1.2);
        break;
    case Sign::Tax:
    case Sign::Percent:
        // Both share the percent mark; Tax puts it on a sheet, and Percent draws it slightly
        // darker on the bare ground.
        if (s == Sign::Tax)
            page(p, c);
        p.setPen(pen(s == Sign::Tax ? c : c.darker(110), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(8, 19), QPointF(16.5, 9));
        p.drawEllipse(QPointF(9, 11), 1.8, 1.8);
        p.drawEllipse(QPointF(15.5, 17), 1.8, 1.8);
        break;
    case Sign::Numbers:
        page(p, c);
        p.setPen(pen(c, 1.6));
        p.drawLine(QPointF(10, 9.5), QPointF(9, 19));
        p.drawLine(QPointF(14, 9.5), QPointF(13, 19));
        p.drawLine(QPointF(7.5, 12.5), QPointF(16.5, 12.5));
        p.drawLine(QPointF(7, 16), QPointF(16, 16));
        break;
    case Sign::Bullet:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    case Sign::Desktop:
        p.setPen(pen(kGrey.darker(120), 1.3));
        p.setBrush(c.lighter(160));
        p.drawRect(QRectF(2.5, 3.5, 19, 13));
        p.setBrush(c);
        p.drawRect(QRectF(4, 5, 6, 10));
        p.setPen(pen(kGrey.darker(120), 2));
        p.drawLine(QPointF(12, 16.5), QPointF(12, 20));
        p.drawLine(QPointF(7.5, 20.5), QPointF(16.5, 20.5));
        break;
    case Sign::Pen:
        page(p, kGrey);
        p.setPen(pen(c.darker(130), 1));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(9, 20), QPointF(10, 16), QPointF(20, 6), QPointF(23, 9), QPointF(13, 19)}));
        break;
    case Sign::Undo: {
        page(p, kGrey);
        p.setPen(pen(c, 2.2));
        QPainterPath path;
        path.moveTo(9, 11);
        path.cubicTo(14, 8, 19, 12, 15, 18);
        p.drawPath(path);
        p.drawPolyline(QPolygonF({QPointF(8.5, 7), QPointF(9, 11.5), QPointF(13, 11)}));
        break;
    }
    }
}

// Kept in ascending order: SignEngine::actualSize takes the last entry as the largest size.
constexpr int kIconSizes[] = {16, 24, 32, 48};

// Draws the sign anew for each size instead of scaling one bitmap, which keeps the thin strokes
// sharp at 16 pixels.
QIcon iconOf(Sign s, const QColor &c)
{
    QIcon icon;
    for (int size : kIconSizes) {
        QPixmap pm(size, size);
        // A new pixmap's content is undefined, so it has to be cleared before anything is drawn.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 24.0, size / 24.0);
        paintSign(p, s, c);
        // Painting is finished before the icon takes its copy, since a pixmap should not be shared
        // while a painter is still active on it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

/** An icon of the catalogue drawn when it is first shown, not when a menu,
 *  toolbar or ribbon that may never be opened is built: a frame names some
 *  hundred pictures at start. Once asked for a picture it draws every size
 *  of the icon, as `iconOf` does, and hands the rest to that icon. */
class SignEngine : public QIconEngine {
public:
    SignEngine(Sign sign, const QColor &color) : m_sign(sign), m_color(color) {}

    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    // what a layout asks before anything is shown: the size of the drawn
    // picture that answers, worked out without drawing (a square, at most
    // the largest size drawn)
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // A request of 100 by 20 answers 20, and 200 by 200 answers 48. A zero or negative side
        // gives an invalid size.
        const int side = std::min({size.width(), size.height(), kIconSizes[std::size(kIconSizes) - 1]});
        return side > 0 ? QSize(side, side) : QSize();
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kIconSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }
    // The clone starts undrawn, as the mutex cannot be copied. Sign and colour fix the result, so
    // it draws the same pictures when asked.
    QIconEngine *clone() const override { return new SignEngine(m_sign, m_color); }
    QString key() const override { return QStringLiteral("zordi-sign"); }

private:
    // Builds the icon on the first call and returns that same one afterwards. The reference is
    // used after the lock has been released, which works because m_icon is never replaced or reset
    // once set; code that changed it later would break this.
    QIcon &drawn()
    {
        std::lock_guard lock(m_mutex);
        if (!m_icon)
            m_icon = iconOf(m_sign, m_color);
        return *m_icon;
    }

    Sign m_sign;
    QColor m_color;
    std::mutex m_mutex;
    // Empty until the first picture is requested.
    std::optional<QIcon> m_icon;
};

// Works in pixels from the top left corner on an unscaled painter; the grid's scale applies inside
// the `sign` helper alone.
void paintLarge(QPainter &p, const Entry &e, QSize size)
{
    const QRect all(QPoint(0, 0), size);
    const QColor dark = e.color.darker(160);
    const QColor light = e.color.lighter(150);
    auto sign = [&](qreal side, QPointF at) {
        p.save();
        // Moving comes before scaling, so that `at` counts in pixels and not in grid units. The
        // save and restore around it keep the scale away from the text and fills that follow.
        p.translate(at);
        p.scale(side / 24.0, side / 24.0);
        paintSign(p, e.sign, e.color);
        p.restore();
    };
    QFont f;
    f.setBold(true);
    // a place no bigger than an icon's takes only the sign; a bar is a bar at any size
    const bool bar = e.large == Large::Bar || e.large == Large::BarEnd;
    // A panel name asked for at 48 by 48 gives the bare sign, at 160 by 300 the full panel. One
    // side above 64 is enough for the large form.
    const Large large = !bar && size.width() <= 64 && size.height() <= 64 ? Large::None : e.large;
    switch (large) {
    case Large::Banner: {
        QLinearGradient g(0, 0, size.width(), 0);
        g.setColorAt(0, dark);
        g.setColorAt(1, light);
        p.fillRect(all, g);
        // A banner 60 high gets a sign of 52 placed 4 from the top, text 33 pixels high and a text
        // start at x 70. The lower limits keep sign and text visible in very flat banners.
        const qreal side = std::max(12, size.height() - 8);
        sign(side, QPointF(8, (size.height() - side) / 2));
        f.setPixelSize(std::max(10, size.height() * 5 / 9));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(all.adjusted(int(side) + 18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("KV-Zordi"));
        break;
    }
    case Large::Panel: {
        // a band down the window's edge: the window's sign on the program's colours
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, dark);
        g.setColorAt(1, light);
        p.fillRect(all, g);
        // The smaller limit wins: 160 by 300 gives min(112, 135) = 112. The plate is then 145.6
        // wide, 7.2 from the left and 36 from the top.
        const qreal side = std::min(size.width() * 0.7, size.height() * 0.45);
        QRectF plate((size.width() - side * 1.3) / 2, size.height() * 0.12, side * 1.3, side * 1.3);
        p.setPen(Qt::NoPen);
        // Nearly opaque white lifts the sign off a gradient made from the sign's own colour.
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(plate);
        sign(side, plate.center() - QPointF(side / 2, side / 2));
        f.setPixelSize(std::max(9, size.width() / 6));
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 230));
        // The text row is two letter heights tall and ends 6 pixels above the lower edge. In a
        // panel 160 by 300 the letters are 26, so the row runs from y 242 to 294.
        p.drawText(QRect(0, size.height() - f.pixelSize() * 2 - 6, size.width(), f.pixelSize() * 2), Qt::AlignCenter,
                   QStringLiteral("KV-Zordi"));
        break;
    }
    case Large::Bar:
    case Large::BarEnd: {
        // the ground of a window's header row, in the colour of the header's text
        // ground, so that a header drawn on it reads as one piece with it
        p.fillRect(all, kBarGround);
        // A lighter line along the top and a darker one along the bottom give the bar a slightly
        // raised edge.
        p.fillRect(QRect(0, 0, size.width(), 1), kBarGround.lighter(106));
        p.fillRect(QRect(0, size.height() - 1, size.width(), 1), kBarGround.darker(128));
        // BarEnd adds a blue strip at the left, 3 pixels wide or as wide as the bar if that is
        // less.
        if (large == Large::BarEnd)
            p.fillRect(QRect(0, 0, std::min(3, size.width()), size.height()), kBlue);
        break;
    }
    case Large::Background: {
        // The diagonal gradient has fixed colours; the entry's sign and colour play no part in a
        // background.
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor(0xe9, 0xef, 0xf6));
        g.setColorAt(1, QColor(0xc9, 0xd7, 0xe8));
        p.fillRect(all, g);
        break;
    }
    case Large::Logo: {
        // The sign fills the shorter side and is centred along the longer one: 100 by 40 gives a
        // sign of 40 starting at x 30.
        const qreal side = std::min(size.width(), size.height());
        sign(side, QPointF((size.width() - side) / 2, (size.height() - side) / 2));
        break;
    }
    case Large::None: {
        const qreal side = std::min(size.width(), size.height());
        sign(side, QPointF((size.width() - side) / 2, (size.height() - side) / 2));
        break;
    }
    }
}

// The names the windows, menus, ribbon and toolbar use, by their keys.
const QHash<QString, Entry> &catalogue()
{
    // Built on the first call and unchanged afterwards, so entryOf can hand out pointers into it.
    // C++ makes concurrent first calls wait for the one that fills it. Keys have to be written in
    // lower case, because names are lowered before the lookup.
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> t;
        auto add = [&t](std::initializer_list<const char *> keys, Sign s, QColor c, Large l = Large::None) {
            // insert replaces an existing entry, so a key listed twice takes the later sign.
            for (const char *k : keys)
                t.insert(QString::fromLatin1(k), Entry{s, c, l});
        };
        // marks of lists and trees
        add({"zaznacz"}, Sign::BoxTicked, kGreen);
        add({"odznacz"}, Sign::BoxEmpty, kGrey);
        add({"boxon_red"}, Sign::Marker, kRed);
        add({"dostep_ok"}, Sign::Tick, kGreen);
        add({"dostep_no"}, Sign::Cross, kRed);
        add({"zalaczniki"}, Sign::Clip, kGrey);
        add({"firma"}, Sign::Building, kBlue);
        add({"drzewo"}, Sign::Folder, kAmber);
        add({"drzewo_plus", "drzewo_rozwin"}, Sign::Plus, kBlue);
        add({"drzewo_minus", "drzewo_zwin"}, Sign::Minus, kBlue);
        add({"up"}, Sign::ArrowUp, kBlue);
        add({"down"}, Sign::ArrowDown, kBlue);
        add({"refresh"}, Sign::Refresh, kGreen);
        add({"filtr"}, Sign::Filter, kAmber);
        add({"filtr_on"}, Sign::Filter, kGreen);
        add({"_konfkol"}, Sign::Tile, kGrey);
        add({"book", "m_book"}, Sign::Book, kBlue);
        add({"rtfdatetime"}, Sign::Calendar, kBlue);
        // windows and the program
        add({"zordi", "butterf3", "kesa_small"}, Sign::Logo, kBlue);
        // "zordi.bmp" keeps its extension here: entryOf tries the full name first and finds the
        // logo form, while "zordi" with another extension falls back to the plain icon.
        add({"zordi_logo", "zordi.bmp"}, Sign::Logo, kBlue, Large::Logo);
        add({"belvo-baner-553", "belvobaner600"}, Sign::Logo, kBlue, Large::Banner);
        add({"1024_bg_belvo", "1280_bg_belvo", "1600_bg_belvo"}, Sign::Logo, kBlue, Large::Background);
        // The large form applies to pixmaps; pictureIcon draws just the wand for the same name.
        add({"kreator"}, Sign::Wand, kAmber, Large::Panel);
        add({"funkcje_naprawcze"}, Sign::Wrench, kBlue, Large::Panel);
        add({"zamkniecie_okresu"}, Sign::Lock, kAmber, Large::Panel);
        add({"zatwierdzenie_bo"}, Sign::Approve, kTeal, Large::Panel);
        add({"zatwierdzenie_roku"}, Sign::Approve, kGreen, Large::Panel);
        // paintLarge draws bars without a sign, so the Window sign and its blue appear only when
        // the name is asked for as an icon.
        add({"toolbar1"}, Sign::Window, kBlue, Large::BarEnd);
        add({"toolbar2"}, Sign::Window, kBlue, Large::Bar);
        // pictureSide tests for this key by its text, so renaming it here means changing it there
        // too.
        add({"punktor"}, Sign::Bullet, kBlue);
        // the commands of the menus, the ribbon and the icon toolbar
        add({"firmy"}, Sign::Building, kBlue);
        add({"pracownicy", "grupy_kont"}, Sign::Users, kTeal);
        add({"przeloguj"}, Sign::User, kBlue);
        add({"konfiguracjauzytkow", "slowniki_uzytkownika"}, Sign::User, kViolet);
        add({"uprawnienia", "user_uprawnienia"}, Sign::Key, kAmber);
        add({"aktywnosc_uzytkownikow"}, Sign::Clock, kBlue);
        add({"konfprogramu", "parametry", "konfiguracja_dekretowania"}, Sign::Gear, kGrey);
        add({"anal_exit"}, Sign::Exit, kRed);
        add({"pomoc"}, Sign::Help, kBlue);
        add({"pomoc_szukaj"}, Sign::Search, kBlue);
        add({"idz_do_www", "prgdlabiur", "panstwa"}, Sign::Globe, kTeal);
        add({"e-mail", "mail2", "korespondencja"}, Sign::Mail, kBlue);
        add({"sms_duza"}, Sign::Phone, kGrey);
        add({"import", "import_online", "import_txt", "import_zrodla", "import_dokumentow", "rachbank_import"}, Sign::Import, kGreen);
        add({"eksport", "eksport_txt"}, Sign::Export, kBlue);
        add({"velmoonlinekonektor", "kvpallo"}, Sign::Network, kTeal);
        add({"task_panel2"}, Sign::Desktop, kBlue);
        add({"rib_kaskada"}, Sign::Cascade, kBlue);
        add({"rib_wszystkie_widoczne", "rib_wyrownane"}, Sign::Tile, kBlue);
        add({"rib_marginesy"}, Sign::Margins, kBlue);
        add({"rib_okno_domyslne"}, Sign::Window, kBlue);
        add({"rib_kontrola_naprawa"}, Sign::Wrench, kBlue);
        add({"rib_kojarzenie_zapisow"}, Sign::Link, kTeal);
        add({"rib_lata_obrotowe", "bo", "bo_small"}, Sign::Calendar, kBlue);
        add({"zamknij_okres", "zamknij_rok"}, Sign::Lock, kAmber);
        add({"zatwierdz_bo", "zatwierdz_rejestry"}, Sign::Approve, kTeal);
        add({"rib_kasa", "raporty_kasowe"}, Sign::Coins, kAmber);
        add({"rib_waluty", "kurswalut", "kurs_walut_copy", "magazyn_walut"}, Sign::Coins, kGreen);
        add({"rib_tabele_odsetek", "progi_rab", "marza", "wycena_akty_pasy"}, Sign::Calculator, kGrey);
        add({"kontrahenci", "rib_pow_kontrahent"}, Sign::Users, kBlue);
        add({"rachbank", "przelew", "przelewy_big"}, Sign::Bank, kGrey);
        // Blanks inside a key count, as in "rozrachunki copy"; a name is trimmed at its ends only.
        add({"rozrachunki", "rozrachunki copy", "rib_rozliczanie_kup"}, Sign::Folder, kAmber);
        add({"raport_analizy", "raport_uzytkownika", "raport_z_konta", "raporty_zestawienia", "zestawieniaksiegi",
             "zestawieniavat", "ksiegiwgkont", "ksiegiwgkresow", "plan_kont", "planykont", "plan_przegladanie_doch",
             "plan_przegladanie_wyd"},
            Sign::Sheet, kGreen);
        add({"plan_wprowadzanie_doch", "plan_wprowadzanie_wyd", "rib_schematy_ksiegowania", "automatyczne_dekretowanie"},
            Sign::Pen, kAmber);
        add({"analiza_wskaznikowa", "pozostale_wskazniki", "crystal"}, Sign::Chart, kViolet);
        add({"klasyfikacja", "mpk"}, Sign::Folder, kTeal);
        add({"rib_grupy_vat", "rib_rozliczanie_vat", "vat_7", "przegladanierejvat", "przegladanie rej sprzedaz copy",
             "rib_pit_cit", "epit", "rib_us", "stawki_wspolne"},
            Sign::Tax, kRed);
        add({"rib_numeracja_dokumentow", "opis_nrserii"}, Sign::Numbers, kBlue);
        add({"rib_typy_dokumentow", "dokumenty_ksiegowe_zordi", "dok_finansowe2", "dok_handlowe2", "kf_finansowych"},
            Sign::Document, kBlue);
        add({"kartka_yellow"}, Sign::Document, kAmber);
        add({"rib_slowniki_predef"}, Sign::Book, kTeal);
        add({"korekta2"}, Sign::Undo, kRed);
        add({"srodki_trwale", "kf_artykulu"}, Sign::Package, kBrown);
        return t;
    }();
    return table;
}

// Gives null for an unknown name. The pointer leads into the catalogue and stays valid as long as
// that table lives, so callers do not own it.
const Entry *entryOf(const QString &name)
{
    const QHash<QString, Entry> &t = catalogue();
    // a bitmap of its own ("Zordi.bmp") is told from the icon of the same name
    QString base = name.trimmed().toLower();
    // One leading "~" is dropped, the same as in pictureKey: "~Zordi.bmp" is looked up as
    // "zordi.bmp".
    if (base.startsWith(QLatin1Char('~')))
        base.remove(0, 1);
    auto it = t.find(base);
    // The second try drops the extension, so "Book.ico" misses as "book.ico" and is found as
    // "book".
    if (it == t.end())
        it = t.find(pictureKey(name));
    return it == t.end() ? nullptr : &*it;
}

} // namespace

QString pictureKey(const QString &name)
{
    QString key = name.trimmed().toLower();
    if (key.startsWith(QLatin1Char('~')))
        key.remove(0, 1);
    const int dot = int(key.lastIndexOf(QLatin1Char('.')));
    // Only the last extension goes: "a.b.c" becomes "a.b". A dot in first place is kept, so ".ico"
    // does not turn into an empty key.
    if (dot > 0)
        key.truncate(dot);
    return key;
}

bool hasPicture(const QString &name)
{
    // The catalogue is asked first, which spares the disk for known names. A file counts by its
    // existence; its content is not read here.
    return entryOf(name) != nullptr || (!name.isEmpty() && QFileInfo::exists(name));
}

QIcon pictureIcon(const QString &name)
{
    if (name.isEmpty())
        return {};
    static std::mutex mutex;
    static QHash<QString, QIcon> made;
    // Held until the return, so two threads asking for the same name get one shared icon and the
    // hash is not changed under a reader.
    std::lock_guard lock(mutex);
    const QString key = name.trimmed().toLower();
    if (auto it = made.find(key); it != made.end())
        return *it;
    // Stays null for an unknown name. A file goes before the catalogue, and QIcon takes ownership
    // of the engine it is given.
    QIcon icon;
    if (QFileInfo::exists(name))
        icon = QIcon(name);
    else if (const Entry *e = entryOf(name))
        icon = QIcon(new SignEngine(e->sign, e->color));
    // Null icons are remembered too, so an unknown name costs the file check once. A file that
    // appears later under a name already asked for is not noticed.
    made.insert(key, icon);
    return icon;
}

QPixmap picturePixmap(const QString &name, QSize size)
{
    // QSize::isEmpty is true when either side is zero or negative, so no painter is ever started
    // on a null pixmap.
    if (name.isEmpty() || size.isEmpty())
        return {};
    // A file comes back at its own dimensions, whatever `size` says; `size` governs the drawn
    // pictures.
    if (QFileInfo::exists(name)) {
        QPixmap file(name);
        // A file that cannot be read as a picture falls through to the catalogue.
        if (!file.isNull())
            return file;
    }
    const Entry *e = entryOf(name);
    if (!e)
        return {};
    QPixmap pm(size);
    // Signs and logos leave part of the area bare, and the pixmap's undefined content would show
    // there.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintLarge(p, *e, size);
    p.end();
    return pm;
}

// The keys come from a hash, so their order is not fixed; sort them where order matters.
QStringList pictureKeys() { return catalogue().keys(); }

int pictureSide(const QString &name)
{
    // the marks that stand before a line of text are as small as its letters
    return pictureKey(name) == QLatin1String("punktor") ? 8 : 0;
}

bool isBarPicture(const QString &name) { return pictureShape(name) == PictureShape::Band; }

PictureShape pictureShape(const QString &name)
{
    // A file of that name overrides the catalogue, as in picturePixmap, and counts as an Icon
    // whatever form the entry has. Empty and unknown names end the same way.
    const Entry *e = name.isEmpty() || QFileInfo::exists(name) ? nullptr : entryOf(name);
    switch (e ? e->large : Large::None) {
    case Large::Bar:
    case Large::BarEnd:
        return PictureShape::Band;
    case Large::Banner:
        return PictureShape::Banner;
    case Large::Panel:
    case Large::Background:
        return PictureShape::Panel;
    case Large::None:
    // A logo is a square sign centred in its place, not a filled area, so it is treated as an
    // icon.
    case Large::Logo:
        break;
    }
    return PictureShape::Icon;
}

} // namespace ui
