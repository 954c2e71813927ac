#include "parametry_fixture.h"

namespace {

constexpr long kZbior = 320;   // "Konta rozrachunkowe", an account set

class KontaParametryTest : public ParametryTest {
protected:
    /** The account-set window of the option, from the editor's drop button. */
    rt::WindowPtr otworzZbior(const rt::WindowPtr &w)
    {
        edytuj(w, kZbior);
        EXPECT_FALSE(d.hidden(w, "?C:NAZWA"));
        d.press(w, "?B_C");
        return d.waitWindow("Konta_parametry");
    }
    /** "Dodaj" with a number typed into the form "Konta". */
    void dodaj(const rt::WindowPtr &k, const QString &number)
    {
        d.press(k, "?B_DODAJ");
        auto form = d.waitWindow("Up_konta_parametry");
        EXPECT_EQ(form->title(), "Konta\\ Dodaj");
        d.type(form, "?NR_K", number);
        d.press(form, "?B_ZAPISZ");
        d.waitClosed(form);
        d.settle(k);
    }
    void zaznacz(const QString &number)
    {
        sql("insert into ZAZNACZENIE (id_uzytkownika, id_browsera, opis_elementu) values (?, 11, ?)", {qlonglong(adam), number});
    }
    QStringList zapisane()
    {
        QStringList out;
        for (const auto &r : sql("select element from OPCJE_ZBIOR where id_firmy = ? and id_lata_obrot = ? and id_opcje = ? order by element",
                                 {qlonglong(alfa), qlonglong(rok2026), qlonglong(kZbior)})
                                 .rows)
            out << r.value(0).toString();
        return out;
    }
};

} // namespace

// One by one, many at once from the chart, removed again: the list, the
// option's display text and what the save stores are the same set.
TEST_F(KontaParametryTest, AddAddManyAndDeleteThenTheSavedRowsAreTheShownSet)
{
    auto w = otworz();
    auto k = otworzZbior(w);
    EXPECT_TRUE(d.disabled(k, "?B_USUN")) << "an empty set has nothing to remove";

    dodaj(k, "201");
    dodaj(k, "201");   // already listed: shown, not added
    EXPECT_EQ(d.column(k, "?LIST1", 0), QStringList{"201"});
    EXPECT_EQ(d.column(k, "?LIST1", 1), QStringList{"Rozrachunki z odbiorcami"});

    zaznacz("240");
    zaznacz("202");
    zaznacz("201");
    d.press(k, "?B_DODAJ_MULTI");
    auto plan = d.waitWindow("PLANKONT");
    d.press(plan, "?ZAMKNIJ");
    d.waitClosed(plan);
    d.settle(k);
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"201", "202", "240"}));

    d.choose(k, "?S:NAZWA", "Nazwa");
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"240", "202", "201"}));
    d.press(k, "?B_ROS_MAL");
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"201", "202", "240"}));

    d.choose(k, "?LIST1", 3);
    d.press(k, "?B_USUN");
    d.expectMessage("Czy chcesz usunąć wybraną pozycję?", 1);
    d.settle(k);
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"201", "202"}));
    EXPECT_EQ(k->selected(k->ctl("?LIST1")), 1) << "after the last row the first is current";

    d.press(k, "?B_ZAMKNIJ");
    d.waitClosed(k);
    d.settle(w);
    EXPECT_EQ(pokazana(w, kZbior), "201, 202");
    d.press(w, "?B_ZASTOSUJ");
    EXPECT_EQ(zapisane(), (QStringList{"201", "202"}));
    EXPECT_EQ(stored(kZbior), "201, 202");
    zamknijBezPytania(w);
}

// The sets loaded at the window's first opening and the marked accounts
// added at once come under the wait pointer.
TEST_F(KontaParametryTest, LoadingTheSetsAndAddingTheMarkedShowTheWaitCursor)
{
    auto w = otworz();
    size_t mark = d.cursorMark();
    auto k = otworzZbior(w);
    d.settle(k);
    EXPECT_TRUE(d.waited(k->thread(), mark)) << "the sets loaded";
    zaznacz("240");
    zaznacz("202");
    mark = d.cursorMark();
    d.press(k, "?B_DODAJ_MULTI");
    auto plan = d.waitWindow("PLANKONT");
    d.press(plan, "?ZAMKNIJ");
    d.waitClosed(plan);
    d.settle(k);
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"202", "240"}));
    EXPECT_TRUE(d.waited(k->thread(), mark)) << "the marked added";
    d.press(k, "?B_ZAMKNIJ");
    d.waitClosed(k);
    d.settle(w);
    d.press(w, "?B_ZASTOSUJ");
    zamknijBezPytania(w);
}

// Nothing marked and nothing chosen in the chart: the message, no change.
TEST_F(KontaParametryTest, AddManyWithNothingMarkedTellsTheUser)
{
    auto w = otworz();
    auto k = otworzZbior(w);
    d.press(k, "?B_DODAJ_MULTI");
    auto plan = d.waitWindow("PLANKONT");
    d.press(plan, "?ZAMKNIJ");
    d.expectMessage("Proszę zaznaczyć co najmniej jedno konto.");
    d.settle(k);
    EXPECT_TRUE(d.column(k, "?LIST1", 0).isEmpty());
    d.press(k, "?B_ZAMKNIJ");
    d.waitClosed(k);
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitClosed(w);
}

// A number the set does not accept opens the chart of accounts on it; an
// empty number neither closes the form nor returns.
TEST_F(KontaParametryTest, TheFormChecksTheNumberAndRefusesAnEmptyOne)
{
    auto w = otworz();
    auto k = otworzZbior(w);
    d.press(k, "?B_DODAJ");
    auto form = d.waitWindow("Up_konta_parametry");
    d.press(form, "?B_ZAPISZ");
    d.settle(form);
    EXPECT_TRUE(form->isOpen());

    d.type(form, "?NR_K", "202");   // a branch of the chart: accepted as typed
    EXPECT_EQ(d.value(form, "?NR_K"), "202");
    d.type(form, "?NR_K", "999");
    auto plan = d.waitWindow("PLANKONT");
    d.choose(plan, "?LISTA", 2);   // 202-1: the chart offers sub-accounts only
    d.press(plan, "?WYBIERZ");
    d.waitClosed(plan);
    d.settle(form);
    EXPECT_EQ(d.value(form, "?NR_K"), "202-1");
    d.press(form, "?B_ZAPISZ");
    d.waitClosed(form);
    d.settle(k);
    EXPECT_EQ(d.column(k, "?LIST1", 1), QStringList{"Dostawcy krajowi"});
    d.press(k, "?B_ZAMKNIJ");
    d.waitClosed(k);
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitClosed(w);
    EXPECT_TRUE(zapisane().isEmpty());
}

// The display text of a set keeps to 45 characters and ends with "...".
TEST_F(KontaParametryTest, ALongSetIsShownCutWithThreeDots)
{
    std::vector<years::ZbiorOpcjiRow> rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back({QStringLiteral("201-01-%1").arg(i), QString(), kZbior});
    rows.push_back({QStringLiteral("202"), QString(), 999});
    years::ZBIOR_OPCJI.set(rows);
    EXPECT_EQ(years::tekstZbioruOpcji(kZbior), "201-01-1, 201-01-2, 201-01-3, 201-01-4...");
    EXPECT_EQ(years::tekstZbioruOpcji(999), "202");
    EXPECT_EQ(years::tekstZbioruOpcji(1), "");
}

// "Dodaj *" opens the chart in its marking mode: the marks left from before
// show, the user marks and unmarks rows, and every account marked when the
// chart closes is added (not one at most).
TEST_F(KontaParametryTest, TheChartMarksManyAccountsAndAddManyAddsEveryMarkedOne)
{
    auto w = otworz();
    auto k = otworzZbior(w);
    zaznacz("240");
    d.press(k, "?B_DODAJ_MULTI");
    auto plan = d.waitWindow("PLANKONT");
    const int list = plan->ctl("?LISTA");
    ASSERT_TRUE(plan->state(list).decl.marking);
    const QStringList konta = d.column(plan, "?LISTA", 0);
    auto wiersz = [&](const char *konto) { return int(konta.indexOf(QString::fromLatin1(konto))) + 1; };
    ASSERT_GT(wiersz("201"), 0);
    ASSERT_GT(wiersz("202"), 0);
    EXPECT_EQ(plan->marked(list), std::vector<int>{wiersz("240")}) << "the mark left from before shows";
    struct Mark {
        const char *konto;
        bool on;
    };
    for (const Mark &m : {Mark{"201", true}, Mark{"202", true}, Mark{"240", false}})
        d.mark(plan, "?LISTA", wiersz(m.konto), m.on);
    EXPECT_EQ(plan->marked(list), (std::vector<int>{wiersz("201"), wiersz("202")}));
    d.press(plan, "?ZAMKNIJ");
    d.waitClosed(plan);
    d.settle(k);
    EXPECT_EQ(d.column(k, "?LIST1", 0), (QStringList{"201", "202"}));
    d.press(k, "?B_ZAMKNIJ");
    d.waitClosed(k);
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitClosed(w);
}
