#include "rozrachunki_fixture.h"

#include "ui/headless/driver.h"

#include "runtime/input.h"

// Where the keyboard is in the settlement check when the window itself
// chooses an operation or refuses a repair: the choice with the keyboard is
// the choice made, and a refused repair gives the list back its keys.

namespace {

constexpr int kCtrlRight = rt::Key::Right | rt::Key::Ctrl;
constexpr int kCtrlLeft = rt::Key::Left | rt::Key::Ctrl;
constexpr int kCtrlShiftP = rt::Key::letter('P', rt::Key::Ctrl | rt::Key::Shift);
constexpr int kCtrlShiftU = rt::Key::letter('U', rt::Key::Ctrl | rt::Key::Shift);

class FkRozrachunkiKlawiatura : public SettlementWindowTest {
protected:
    rt::WindowPtr open()
    {
        thread = d.start(QStringLiteral("FK_Rozrachunki"));
        return d.waitWindow(QStringLiteral("FK_Rozrachunki"));
    }
    /** The radio the option's value chooses. */
    static QString chosen(const rt::WindowPtr &w)
    {
        const int option = w->ctl(QStringLiteral("?RODZAJ_OPERACJI"));
        return w->idOf(w->chosenRadioControl(option));
    }
    void reply(const QString &question, const char *button)
    {
        const auto box = d.waitMessage();
        EXPECT_TRUE(box.request.text.contains(question)) << box.request.text.toStdString();
        d.answer(box, QString::fromLatin1(button));
    }
};

TEST_F(FkRozrachunkiKlawiatura, TheOperationTheWindowChoosesHasTheKeyboard)
{
    // the balances check finds the settlement whose balance is off
    sql(QStringLiteral("update ROZRACHUNEK set pozostalo = 100 where id_rozrachunku = 1"));
    auto w = open();

    // back from the results with Ctrl+Left: on the operation that ran
    d.choose(w, "?RODZAJ_OPERACJI", 4);   // ?OPERACJA_15
    d.key(w, kCtrlRight);
    d.settle(w);
    ASSERT_EQ(page(w), 6);
    d.key(w, kCtrlLeft);
    d.settle(w);
    ASSERT_EQ(page(w), 1);
    EXPECT_EQ(chosen(w).toStdString(), "?OPERACJA_15");
    EXPECT_EQ(w->idOf(w->focus()).toStdString(), "?OPERACJA_15");

    // the hidden checks taken away while one of them had the keyboard: the
    // window chooses the balance update, and the keyboard goes with it
    d.key(w, kCtrlShiftP);
    d.choose(w, "?RODZAJ_OPERACJI", 6);   // ?OPERACJA_13
    ASSERT_EQ(w->idOf(w->focus()).toStdString(), "?OPERACJA_13");
    d.key(w, kCtrlShiftU);
    d.settle(w);
    EXPECT_EQ(chosen(w).toStdString(), "?OPERACJA_1");
    EXPECT_EQ(w->idOf(w->focus()).toStdString(), "?OPERACJA_1");

    // Tab round the window comes into the operations on the chosen one
    d.focus(w, "?BUTTON2");
    for (int i = 0; i < 100 && w->typeOf(w->focus()) != rt::Ctl::Radio; ++i) {
        d.key(w, rt::Key::Tab);
        d.settle(w);
    }
    EXPECT_EQ(w->idOf(w->focus()).toStdString(), "?OPERACJA_1");
}

TEST_F(FkRozrachunkiKlawiatura, ARepairRefusedForNoMarkGivesTheListTheKeyboard)
{
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1000 where id_rozrachunku = 1"));
    auto w = open();
    d.key(w, kCtrlRight);
    d.settle(w);
    ASSERT_EQ(page(w), 2);
    d.press(w, "?B_ODZNACZ");
    d.key(w, kCtrlRight);
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?"), "&Tak");
    d.expectMessage(QStringLiteral("Proszę zaznaczyć przynajmniej jedną pozycję."));
    d.settle(w);
    EXPECT_EQ(w->idOf(w->focus()).toStdString(), "?LIST1");
    // the next Space marks the row instead of asking for the repair again
    d.key(w, rt::Key::Space);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(d.rows(w, "?LIST1").front().icon, QStringLiteral("~zaznacz.ico"));
}

} // namespace
