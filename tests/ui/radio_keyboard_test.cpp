// Radios on the screen: the radio with the keyboard is the one chosen, what
// the window chooses takes the keyboard with it, and an arrow chooses the
// next one. The copy of user settings shows its keys and, after refusing to
// copy to nobody, has a control with the keyboard.
#include "window_walk.h"

#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QRadioButton *focusedRadio() { return qobject_cast<QRadioButton *>(QApplication::focusWidget()); }

std::string where(const rt::WindowPtr &w)
{
    QWidget *f = QApplication::focusWidget();
    return std::string("the model's focus on ") + w->idOf(w->focus()).toStdString() + ", Qt's on "
        + (f ? f->metaObject()->className() : "nothing") + (focusedRadio() ? " " + focusedRadio()->text().toStdString() : "");
}

/** The radio the option's value chooses, as the model says it. */
int chosen(const rt::WindowPtr &w, const char *option)
{
    return w->chosenRadioControl(w->ctl(QString::fromLatin1(option)));
}

/** The keyboard is on the radio chosen, on the screen and in the model. */
bool onTheChosen(ui::WindowView *v, const char *option)
{
    const rt::WindowPtr w = v->window();
    const int c = chosen(w, option);
    return c && w->focus() == c && focusedRadio() && focusedRadio() == v->widgetOf(c) && focusedRadio()->isChecked();
}

QWidget *keys() { return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(); }

} // namespace

TEST(RadioKeyboard, TheSettlementChecksChoiceTakesTheKeyboardAndAnArrowChoosesTheNext)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("FK_Rozrachunki"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    ASSERT_TRUE(walk::pump([&] { return v->isAncestorOf(QApplication::focusWidget()); }, 3000));
    // the hidden checks shown, the keyboard on one of them
    QTest::keyClick(keys(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *rk = v->widgetOf(w->ctl(QStringLiteral("?OPERACJA_13")));
    ASSERT_TRUE(walk::pump([&] { return rk->isVisible(); }, 2000));
    QTest::mouseClick(rk, Qt::LeftButton, {}, QPoint(8, rk->height() / 2));
    ASSERT_TRUE(walk::pump([&] { return onTheChosen(v, "?RODZAJ_OPERACJI"); }, 2000)) << where(w);
    // hidden again, the window chooses the balance update: the keyboard goes with it
    QTest::keyClick(keys(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(walk::pump([&] { return w->idOf(chosen(w, "?RODZAJ_OPERACJI")) == QLatin1String("?OPERACJA_1"); }, 2000));
    EXPECT_TRUE(walk::pump([&] { return onTheChosen(v, "?RODZAJ_OPERACJI"); }, 2000)) << where(w);
    // an arrow moves the keyboard and the choice together
    for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down}) {
        const int was = chosen(w, "?RODZAJ_OPERACJI");
        QTest::keyClick(keys(), arrow);
        EXPECT_TRUE(walk::pump([&] { return chosen(w, "?RODZAJ_OPERACJI") != was && onTheChosen(v, "?RODZAJ_OPERACJI"); }, 2000))
            << (arrow == Qt::Key_Up ? "Up" : "Down") << ": " << where(w);
    }
}

TEST(RadioKeyboard, TheCopyOfUserSettingsShowsItsKeysAndKeepsAFocusedControlAfterItsRefusal)
{
    walk::OnScreen screen;
    db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko, imie) values ('BOLEK', 'Nowak', 'Jan')"));
    ui::WindowView *v = screen.open(QStringLiteral("Param_kopiuj"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    EXPECT_EQ(v->hintOf(w->ctl(QStringLiteral("?B_ZAPISZ"))), QStringLiteral("F10"));
    EXPECT_EQ(v->hintOf(w->ctl(QStringLiteral("?B_ANULUJ"))), QStringLiteral("Esc"));
    ASSERT_TRUE(walk::pump([&] { return v->isAncestorOf(QApplication::focusWidget()); }, 3000));

    // F10 with nobody chosen is refused; the keyboard is then on the list of users
    QTest::keyClick(keys(), Qt::Key_F10);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(walk::pump([&] { return (box = walk::shownBox()) != nullptr; }, 3000));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Proszę wybrać użytkownika"))) << box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    QWidget *list = v->widgetOf(w->ctl(QStringLiteral("?LIST1")));
    EXPECT_TRUE(walk::pump([&] { return !walk::shownBox() && list->hasFocus(); }, 3000)) << where(w);

    // Tab comes into the choice on the chosen radio; an arrow chooses the other
    for (int i = 0; i < 8 && !focusedRadio(); ++i) {
        QTest::keyClick(keys(), Qt::Key_Tab);
        walk::pump([&] { return v->widgetOf(w->focus()) == QApplication::focusWidget(); }, 1000);
    }
    ASSERT_NE(focusedRadio(), nullptr) << where(w);
    EXPECT_TRUE(walk::pump([&] { return onTheChosen(v, "?KOPIUJ_DLA"); }, 2000)) << where(w);
    QTest::keyClick(keys(), Qt::Key_Down);
    EXPECT_TRUE(walk::pump([&] { return w->value(w->ctl(QStringLiteral("?KOPIUJ_DLA"))).toInt() == 2 && onTheChosen(v, "?KOPIUJ_DLA"); }, 2000))
        << where(w);
    EXPECT_TRUE(walk::pump([&] { return w->disabled(w->ctl(QStringLiteral("?LIST1"))); }, 2000));
}
