// A number in a list is never drawn cut: its column is as wide as the
// numbers it holds, however the declared width turns into pixels, and a
// number padded to its field's length shows no blanks that push it into the
// cut.
#include "window_walk.h"

#include "checks/listy_bledow.h"

#include "runtime/toolkit.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A window with the check results' list: the record number, the date, the
// line number in a narrow right-aligned column, an amount and the fault.
class Results : public rt::WindowManager {
public:
    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d;
        d.title = QStringLiteral("Wyniki");
        d.width = 300;
        d.height = 120;
        d.resizable = true;
        rt::ControlDecl lista = rt::control("?LIST1", rt::Ctl::List);
        lista.columns = QStringList{QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księg"), QStringLiteral("Nr"),
                                    QStringLiteral("Kwota pozycji"), QStringLiteral("Opis błędu")};
        constexpr auto R = rt::Align::Right;
        lista.look.columns = rt::columns({{65}, rt::dateColumn(40), {20, R}, {30, R}, {200}});
        d.controls = {lista};
        Open(d, d.title);
        std::vector<rt::Row> rows;
        for (long nr : {3L, 47L, 1234L, 123456L})
            rows.push_back(rt::row({QStringLiteral("PK/%1").arg(nr), QStringLiteral("2026-03-02"), checks::numerN14(nr),
                                    checks::numerN14(nr * 1000), QStringLiteral("Niezgodność kwoty")}));
        window->setRows(window->ctl(QStringLiteral("?LIST1")), std::move(rows));
        return level;
    }
};

} // namespace

TEST(NumberColumn, ANumberIsNeverCut)
{
    walk::OnScreen screen;
    rt::start([](const QString &, const QString &, const QString &) {
        Results r;
        r.Run();
    }, 30000);
    ui::WindowView *v = nullptr;
    QTreeWidget *list = nullptr;
    ASSERT_TRUE(walk::pump([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *view = qobject_cast<ui::WindowView *>(w); view && view->window()->title() == QStringLiteral("Wyniki"))
                v = view;
        list = v ? qobject_cast<QTreeWidget *>(v->widgetOf(v->window()->ctl(QStringLiteral("?LIST1")))) : nullptr;
        return list && list->isVisible() && list->topLevelItemCount() == 4;
    }, 5000));
    walk::pump([] { return false; }, 100);
    // the room the style leaves a cell's text: its width less the margins on both sides
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int column : {2, 3})
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString text = list->topLevelItem(r)->text(column);
            EXPECT_EQ(text, text.trimmed()) << "row " << r + 1 << ": the number is shown without its padding";
            const int room = list->header()->sectionSize(column) - margins;
            EXPECT_EQ(list->fontMetrics().elidedText(text, Qt::ElideRight, room), text)
                << "column " << column + 1 << ", row " << r + 1 << ": \"" << qPrintable(text) << "\" in " << room << " px";
        }
}
