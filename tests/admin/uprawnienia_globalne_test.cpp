#include "workplace_fixture.h"
#include "support/waitsteps.h"

#include "runtime/input.h"

#include <atomic>

namespace {

// The window runs on its caller's thread: here a thread the test starts,
// whose result the test reads once the window has closed.
class UprawnieniaGlobalneTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        numer = user(QStringLiteral("OLA"));
        sql(QStringLiteral("insert into GLO_UPRAWNIENIA_UZYTKOWNIK (id_glo_uprawnienia, id_uzytkownika) values (102, ?), (99, ?)"),
            {qlonglong(numer), qlonglong(numer)});
    }
    rt::WindowPtr otworz()
    {
        wynik = -1;
        watek = rt::start(
            [this](const QString &, const QString &, const QString &) {
                wynik = admin::Uprawnienia_globalne(numer, QStringLiteral("OLA (Ola Nowak) i bardzo długi opis, który nie mieści się"));
            },
            25000);
        return d.waitWindow(QStringLiteral("Uprawnienia_globalne"));
    }
    int zamkniete()
    {
        EXPECT_TRUE(d.waitThreadEnded(watek));
        return wynik;
    }
    /** Sets the value of a row in place, as the user does: double click, then the drop list. */
    void ustaw(const rt::WindowPtr &w, int row, const QString &wartosc)
    {
        d.choose(w, "?LIST1", row);
        d.press(w, "?LIST1");
        EXPECT_FALSE(d.hidden(w, "?WARTOSC_LOGICZNA"));
        d.choose(w, "?WARTOSC_LOGICZNA", wartosc);
        EXPECT_TRUE(d.hidden(w, "?WARTOSC_LOGICZNA"));
    }
    QStringList zapisane()
    {
        QStringList out;
        const db::Result r = sql(QStringLiteral("select id_glo_uprawnienia from GLO_UPRAWNIENIA_UZYTKOWNIK where id_uzytkownika = ? "
                                                "order by id_glo_uprawnienia"),
                                 {qlonglong(numer)});
        for (const auto &row : r.rows)
            out << row.value(0).toString();
        return out;
    }

    long numer = 0;
    std::atomic<int> wynik{-1};
    int watek = 0;
};

} // namespace

TEST_F(UprawnieniaGlobalneTest, TheUsersRightsAreShownChangedAndSavedWhole)
{
    auto w = otworz();
    EXPECT_EQ(d.text(w, "?ACTION_MESSAGE").size(), 50);
    EXPECT_TRUE(d.text(w, "?ACTION_MESSAGE").startsWith("Użytkownik: OLA (Ola Nowak)"));
    // by name; the grant of a right no longer defined is not shown
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"Edycja dokumentów innych użytkowników", "Usuwanie dokumentów zatwierdzonych",
                                                  "Zmiana tabel kursów walut"}));
    EXPECT_EQ(d.column(w, "?LIST1", 1), (QStringList{"Nie", "Tak", "Nie"}));
    EXPECT_TRUE(d.disabled(w, "?B_ZAPISZ"));

    ustaw(w, 1, "Nie");   // no change
    EXPECT_TRUE(d.disabled(w, "?B_ZAPISZ"));
    ustaw(w, 3, "Tak");
    ustaw(w, 2, "Nie");
    EXPECT_EQ(d.column(w, "?LIST1", 1), (QStringList{"Nie", "Nie", "Tak"}));
    d.press(w, "?B_ZAPISZ");
    EXPECT_TRUE(d.disabled(w, "?B_ZAPISZ"));
    EXPECT_EQ(zapisane(), (QStringList{"103"}));
    // saved, then "Zamknij": no question, nothing saved by it
    d.press(w, "?B_ANULUJ");
    d.waitClosed(w);
    EXPECT_EQ(zamkniete(), 0);
}

// Loading and saving the user's rights show the wait pointer and give the arrow back.
TEST_F(UprawnieniaGlobalneTest, LoadingAndSavingShowTheWaitCursor)
{
    rt::WindowPtr w;
    const testsupport::WaitSteps steps = {
        {"loading", [&] { w = otworz(); }},
        {"saving", [&] {
             ustaw(w, 3, "Tak");
             d.press(w, "?B_ZAPISZ");
         }},
    };
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [&] { return w->thread(); }, steps, [&] { d.settle(w); }), QStringList{});
    EXPECT_EQ(zapisane(), (QStringList{"102", "103"}));
    d.press(w, "?B_ANULUJ");
    d.waitClosed(w);
}

TEST_F(UprawnieniaGlobalneTest, ClosingWithChangesAsksAndAFailedSaveKeepsTheWindow)
{
    auto w = otworz();
    ustaw(w, 1, "Tak");
    sql(QStringLiteral("create trigger odmowa before insert on GLO_UPRAWNIENIA_UZYTKOWNIK begin select raise(abort, 'prawa zablokowane'); end"));
    d.press(w, "?B_ANULUJ");
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Czy chcesz zapisać zmiany?");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    d.answer(box, "&Tak");
    d.expectMessage("prawa zablokowane");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    // nothing of the save stayed: the earlier set is whole
    EXPECT_EQ(zapisane(), (QStringList{"99", "102"}));
    EXPECT_FALSE(d.disabled(w, "?B_ZAPISZ"));

    sql(QStringLiteral("drop trigger odmowa"));
    rt::input::post(w, rt::input::close(w));   // the close box
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.waitClosed(w);
    EXPECT_EQ(zamkniete(), 1);
    EXPECT_EQ(zapisane(), (QStringList{"101", "102"}));
}

TEST_F(UprawnieniaGlobalneTest, AnsweringNoStoresNothing)
{
    auto w = otworz();
    ustaw(w, 1, "Tak");
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitClosed(w);
    EXPECT_EQ(zamkniete(), 0);
    EXPECT_EQ(zapisane(), (QStringList{"99", "102"}));
}
