// The results of a check on the screen: the result list has the keyboard as
// soon as they appear, and Left and Right scroll a list wider than its window
// instead of leaving it.
#include "window_walk.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

std::string where(const rt::WindowPtr &w)
{
    QWidget *f = QApplication::focusWidget();
    return std::string("the model's focus on ") + w->idOf(w->focus()).toStdString() + ", Qt's on "
        + (f ? f->metaObject()->className() : "nothing");
}

} // namespace

TEST(CheckResultsKeyboard, TheResultListHasTheKeyboardAndScrollsSideways)
{
    walk::OnScreen screen;
    screen.workplace.restore();
    // documents without positions: as many as fill more than the list's height
    for (int nr = 1; nr <= 40; ++nr)
        db::execute(QStringLiteral("insert into NAG_DOK (id_firmy, id_lata_obrot, nr_ewid_dok, data_biezaca, data_okresu, nr_dok_org, "
                                   "data_dok_org, status, id_typ_dok, id_paczka) values (?, ?, ?, ?, ?, ?, ?, 2, 1, 1)"),
                    {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), nr, qlonglong(DANE_DATA_OKRESU.get()),
                     qlonglong(DANE_DATA_OKRESU.get()), QStringLiteral("FV/%1").arg(nr), qlonglong(DANE_DATA_OKRESU.get())});
    ui::WindowView *v = screen.open(QStringLiteral("FK_Dokumenty"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto keys = [] { return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(); };
    ASSERT_TRUE(walk::pump([&] { return v->isAncestorOf(QApplication::focusWidget()); }, 3000));
    QTest::keyClick(keys(), Qt::Key_Right, Qt::ControlModifier);
    const int box = w->ctl(QStringLiteral("?SPR_BRAK_POZYCJI"));
    ASSERT_TRUE(walk::pump([&] { return w->reachable(box); }, 3000)) << "Ctrl+Right does not lead to the criteria";
    if (w->value(box).toInt() == 0) {
        // the model shows the page first; its widgets follow on the view's turn
        QWidget *check = nullptr;
        ASSERT_TRUE(walk::pump([&] { return (check = v->widgetOf(box)) && check->isVisible(); }, 3000)) << "the criteria do not show";
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        ASSERT_TRUE(walk::pump([&] { return w->value(box).toInt() == 1; }, 2000));
    }
    QTest::keyClick(keys(), Qt::Key_Right, Qt::ControlModifier);
    const int lista = w->ctl(QStringLiteral("?LIST1"));
    QMessageBox *message = nullptr;
    ASSERT_TRUE(walk::pump([&] { return (message = walk::shownBox()) || w->rows(lista).size() == 40u; }, 10000));
    ASSERT_EQ(message, nullptr) << message->text().toStdString();
    QTreeWidget *list = nullptr;
    ASSERT_TRUE(walk::pump([&] { return (list = qobject_cast<QTreeWidget *>(v->widgetOf(lista))) && list->isVisible(); }, 3000))
        << "the result list does not show";
    EXPECT_TRUE(walk::pump([&] { return list->hasFocus(); }, 3000)) << "the results appeared; " << where(w);

    // End and Down move in the list
    QTest::keyClick(keys(), Qt::Key_End);
    EXPECT_TRUE(walk::pump([&] { return w->selected(lista) == 40; }, 2000)) << "End leaves row " << w->selected(lista);

    // the list is wider than its window: Right shows more of it and keeps the keyboard
    QScrollBar *side = list->horizontalScrollBar();
    ASSERT_TRUE(walk::pump([&] { return side->maximum() > 0; }, 2000)) << "the list fits its window";
    const int before = side->value();
    QTest::keyClick(keys(), Qt::Key_Right);
    walk::pump([&] { return side->value() != before; }, 1000);
    EXPECT_GT(side->value(), before);
    EXPECT_TRUE(list->hasFocus()) << where(w);
    EXPECT_EQ(w->focus(), lista) << where(w);
    QTest::keyClick(keys(), Qt::Key_Left);
    walk::pump([&] { return side->value() == before; }, 1000);
    EXPECT_EQ(side->value(), before);
    EXPECT_TRUE(list->hasFocus()) << where(w);
}
