// Every picture the windows, menus, ribbon and toolbar name is one the
// program draws; a name without a picture would show nothing.
#include "window_walk.h"

#include "ui/qt/pictures.h"

#include "shell/command_table.h"
#include "shell/ribbon_layout.h"

#include <QIcon>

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
    walk::walkAll(workplace, view, [&](const walk::Opened &o) {
        if (o.view)
            collectWindow(names, o.view->window());
    });
    ASSERT_GT(names.size(), 50u);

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
