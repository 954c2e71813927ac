// Every picture the windows, menus, ribbon and toolbar name is one the
// program draws; a name without a picture would show nothing. A picture is
// drawn at the size it is shown, never stretched out of its proportions, and
// the header bars and banners stand across their windows.
#include "window_walk.h"

#include "ui/qt/pictures.h"

#include "shell/command_table.h"
#include "shell/ribbon_layout.h"

#include <QIcon>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

namespace {

// name -> where it was declared
using Names = std::map<QString, QString>;

void collect(Names &names, const QString &name, const QString &where)
{
    if (!name.trimmed().isEmpty())
        names.emplace(name.trimmed(), where);
}

void collectWindow(Names &names, const rt::WindowPtr &w)
{
    collect(names, w->decl().icon, w->procedure());
    for (int c : w->controls()) {
        const rt::ControlState st = w->state(c);
        collect(names, st.decl.icon, w->procedure() + QLatin1Char(' ') + st.decl.id);
        if (st.decl.type == rt::Ctl::Image)
            collect(names, st.text, w->procedure() + QLatin1Char(' ') + st.decl.id);
        for (const rt::Row &r : st.rows)
            collect(names, r.icon, w->procedure() + QLatin1Char(' ') + st.decl.id + QStringLiteral(" (row)"));
    }
}

} // namespace

TEST(Pictures, EveryDeclaredPictureNameHasAPicture)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);

    Names names;
    collectWindow(names, frame);
    for (const shell::CommandRow &r : shell::commandTable())
        collect(names, r.icon, QStringLiteral("menu ") + r.id);
    for (const shell::ribbon::Control *r : shell::ribbon::creationOrder())
        collect(names, QString::fromUtf8(r->icon), QStringLiteral("ribbon ") + r->nameText());
    QStringList stretched;
    walk::walkAll(workplace, view, [&](const walk::Opened &o) {
        if (!o.view)
            return;
        collectWindow(names, o.view->window());
        for (int c : o.view->window()->controls()) {
            auto *label = qobject_cast<QLabel *>(o.view->widgetOf(c));
            if (!label || o.view->window()->state(c).decl.type != rt::Ctl::Image || !label->isVisible() || label->pixmap().isNull())
                continue;
            const QSize drawn = label->pixmap().deviceIndependentSize().toSize();
            if ((label->hasScaledContents() && drawn != label->size()) || drawn.width() > label->width() || drawn.height() > label->height())
                stretched << QStringLiteral("%1 %2: drawn %3x%4, shown %5x%6")
                                 .arg(o.procedure, o.view->window()->idOf(c)).arg(drawn.width()).arg(drawn.height())
                                 .arg(label->width()).arg(label->height());
        }
    });
    ASSERT_GT(names.size(), 50u);
    EXPECT_TRUE(stretched.isEmpty()) << stretched.join('\n').toStdString();

    for (const auto &[name, where] : names) {
        EXPECT_TRUE(ui::hasPicture(name)) << name.toStdString() << " (" << where.toStdString() << ") has no picture";
        EXPECT_FALSE(ui::pictureIcon(name).isNull()) << name.toStdString();
        EXPECT_FALSE(ui::picturePixmap(name, QSize(40, 120)).isNull()) << name.toStdString();
    }
    EXPECT_FALSE(ui::hasPicture(QStringLiteral("~nieznany_obrazek.ico"))) << "an unknown name is found out";
    EXPECT_TRUE(ui::pictureIcon(QStringLiteral("~nieznany_obrazek.ico")).isNull());

    // every button of the icon toolbar shows a picture, none a drawn initial
    int buttons = 0;
    for (int c : frame->controls()) {
        const rt::ControlState st = frame->state(c);
        if (st.decl.type != rt::Ctl::Button || st.decl.parent.compare(QStringLiteral("?TOOLBAR_IKONY"), Qt::CaseInsensitive) != 0)
            continue;
        ++buttons;
        EXPECT_TRUE(ui::hasPicture(st.decl.icon)) << st.decl.id.toStdString() << " shows no picture";
    }
    EXPECT_GT(buttons, 10);

    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

namespace {

/** Whether any pixel of the picture is drawn. */
bool drawn(const QPixmap &pm)
{
    const QImage image = pm.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(Pictures, AnIconShowsItsSignAtEverySizeAndModeAskedFor)
{
    // icons are drawn when first shown: what a layout asks before that and
    // what is shown then are the sign at the size asked
    struct Case {
        int asked;
        int actual;
    };
    const Case cases[] = {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}, {64, 48}};
    for (const QString &key : ui::pictureKeys()) {
        SCOPED_TRACE(key.toStdString());
        const QIcon icon = ui::pictureIcon(key);
        ASSERT_FALSE(icon.isNull());
        for (const Case &c : cases)
            EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), QSize(c.actual, c.actual)) << c.asked;
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap pm = icon.pixmap(QSize(24, 24), mode);
            EXPECT_EQ(pm.size(), QSize(24, 24));
            EXPECT_TRUE(drawn(pm)) << "mode " << int(mode);
        }
    }
}

namespace {

/** The place of a control's widget in its window's view. */
QRect placeOf(ui::WindowView *v, const char *id)
{
    QWidget *w = v->widgetOf(v->window()->ctl(QString::fromLatin1(id)));
    return w && w->isVisible() ? QRect(w->mapTo(v, QPoint(0, 0)), w->size()) : QRect();
}

} // namespace

TEST(Pictures, HeaderBarsAndBannersStandAcrossTheirWindowsAtTheirOwnSize)
{
    struct Case {
        const char *procedure, *parameter;
        std::vector<const char *> pictures;   // the bar's pieces, left to right
        const char *onIt;                     // a control of the row that stands on the bar; null for a banner
        const char *below;                    // what stands under it
    };
    const Case cases[] = {
        {"Firma", "", {"?IMAGE1"}, "?FILTROWANIE", "?LIST"},
        {"Uprawnienia", "", {"?IMAGE1", "?IMAGE2"}, "?LIST", "?SHEET1"},
        {"Uzytkownik_log", "", {"?IMAGE_BANER"}, "?S:NAZWA", "?LIST1"},
        {"ParamNoSys", "0", {"?IMAGE1", "?IMAGE2", "?IMAGE3"}, "?STR_PPF", "?LIST2"},
        {"InfoWersja", "0", {"?IMAGE1"}, nullptr, "?WERSJA"},
    };
    walk::OnScreen screen;
    GGG::PARAMETR_UZ_GRAFIKA = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        ui::WindowView *v = screen.open(QString::fromLatin1(c.procedure), QString::fromLatin1(c.parameter));
        ASSERT_NE(v, nullptr);
        walk::pump([] { return false; }, 100);
        auto bar = [&] {
            QRect r;
            for (const char *id : c.pictures)
                r |= placeOf(v, id);
            return r;
        };
        for (int widened : {0, 160}) {
            SCOPED_TRACE(widened);
            if (widened) {
                v->host()->resize(v->host()->size() + QSize(widened, 0));
                walk::pump([] { return false; }, 100);
            }
            const QRect r = bar();
            ASSERT_FALSE(r.isEmpty()) << "the bar is shown";
            // edge to edge, or from margin to margin where the window places its pictures itself
            EXPECT_GE(r.right(), v->width() - 16) << "it reaches the window's right edge";
            EXPECT_LE(r.left(), 16) << "from its left edge";
            for (const char *id : c.pictures) {
                auto *label = qobject_cast<QLabel *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->pixmap().deviceIndependentSize().toSize(), label->size()) << id << " drawn at the size it is shown";
            }
            if (c.onIt) {
                const QRect row = placeOf(v, c.onIt);
                EXPECT_LE(r.top(), row.top()) << "the row stands on the bar";
                EXPECT_GE(r.bottom(), row.bottom());
            }
            EXPECT_LE(r.bottom(), placeOf(v, c.below).top()) << "nothing under the bar but its row";
        }
        walk::closeEverything();
    }
}
