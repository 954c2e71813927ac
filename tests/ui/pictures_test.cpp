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
