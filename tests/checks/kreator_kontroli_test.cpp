/*
 * Runs a check wizard derived from KreatorKontroli as a real window, then tests the lists of
 * findings that belong to such windows. SetUp registers the window as a procedure; a test starts
 * it on a thread of its own, works its controls from the test thread and waits for that thread to
 * end. The ListyBledowTest cases call the list code directly, with neither window nor database.
 * The last two groups go through the KOMUNIKAT table, one sending marks to it and the other
 * reading rows from it in blocks.
 */
#include "admin/workplace_fixture.h"

#include <checks/kreator_kontroli.h>
#include <checks/listy_bledow.h>

#include "przerwij.h"

#include "runtime/message.h"
#include "runtime/progress.h"
#include "runtime/toolkit.h"

#include <db/transaction.h>

#include <atomic>

// The shape of the check windows on a small window of its own: the row of
// the cost-centre window under another name, one check box that is kept,
// one result list and a step that reports its progress.
namespace {

const QString kName = QStringLiteral("Test_Kreator");

// Written by the step and read by the test thread, hence atomic. They outlive a test, so SetUp
// resets them.
std::atomic<int> g_reports{0};
std::atomic<bool> g_stoppedAt{false};

// Dalej and Wstecz undo each other: page, width and both buttons change together, so a switch
// added to one needs its opposite in the other.
class TestKreator : public checks::KreatorKontroli {
public:
    TestKreator() : KreatorKontroli(row(), strony()) {}

    // Takes over the FK_MPK row and replaces the procedure name and the progress flag, which is
    // why the walk test still finds the MPK title.
    static checks::OknoKontroli row()
    {
        checks::OknoKontroli o = checks::oknoKontroli(QStringLiteral("FK_MPK"));
        o.procedure = kName;
        o.progress = true;
        return o;
    }
    static std::vector<rt::ControlDecl> strony()
    {
        std::vector<rt::ControlDecl> k;
        k.push_back(rt::control("?SPR_BRAK_ZAPISU", rt::Ctl::Check, "Brak zapisu", "?TAB2"));
        // The counterpart of the kept box: its tick is expected to be gone when the window opens
        // again.
        k.push_back(rt::control("?INNY", rt::Ctl::Check, "Inny", "?TAB2"));
        rt::ControlDecl l = rt::control("?LIST1", rt::Ctl::List, {}, "?TAB3");
        l.columns = QStringList{"Lp", "Tekst"};
        k.push_back(l);
        checks::dodajDrukuj(k, "?B_DRUKUJ", "?TAB3");
        return k;
    }

protected:
    void Dalej() override
    {
        if (rt::Message("Czy wykonać?", checks::kPytanie, rt::Icon::Question, "&Tak|&Nie", 2) != 1)
            return;
        const bool done = krok(
            [] {
                for (int i = 1; i <= 3; ++i) {
                    ++g_reports;
                    // The counter goes up before the report, so a cancel noticed at report(30)
                    // leaves it at 1. A false result doesn't end the loop by itself; the step has
                    // to return, and krok then gives false to Dalej, which stays on the first
                    // page.
                    if (!rt::progress::report(i * 30)) {
                        g_stoppedAt = true;
                        return;
                    }
                }
            },
            Przerwanie::Tak, 10);
        if (!done)
            return;
        pokazStrone(2);
        szerokoscWynikow(true);
        wlaczDalej(false);
        wlaczWstecz(true);
        pokazListe("?LIST1", {rt::row({"1", "a"}), rt::row({"2", "b"})});
    }
    void Wstecz() override
    {
        pokazStrone(1);
        szerokoscWynikow(false);
        wlaczDalej(true);
        wlaczWstecz(false);
    }
};

class KreatorKontroliTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        // The window lives on the stack of the started thread and goes when Run returns, so the
        // end of the thread shows that it has closed.
        rt::procedures::add(kName, [](const QString &, const QString &, const QString &) {
            TestKreator w;
            w.Run();
        });
        user("ADAM");
        alfa = company("Alfa");
        rok = year(alfa, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok;
        g_reports = 0;
        g_stoppedAt = false;
    }
    // Keeps the thread number for close, so a window opened here has to be closed before the next
    // call overwrites it.
    rt::WindowPtr open()
    {
        thread = d.start(kName);
        return d.waitWindow(kName);
    }
    void close(const rt::WindowPtr &w)
    {
        d.press(w, "?BUTTON2");
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
    long alfa = 0, rok = 0;
    int thread = 0;
};

TEST_F(KreatorKontroliTest, NoWindowWithoutCompanyOrYear)
{
    // The first pass has company 0 with a valid year, the second a valid company with year 0.
    // Either zero alone must keep the window away, without a message.
    for (int which = 0; which < 2; ++which) {
        DANE_ID_FIRMY = which == 0 ? 0 : alfa;
        DANE_LATA_OBROTOWE = which == 0 ? rok : 0;
        const int t = d.start(kName);
        EXPECT_TRUE(d.waitThreadEnded(t));
        EXPECT_EQ(d.findWindow(kName), nullptr);
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(rt::DANE_WATKI().count(), 0);
    }
}

TEST_F(KreatorKontroliTest, WalksToTheResultPageAndBack)
{
    auto w = open();
    EXPECT_EQ(w->title(), "Funkcje kontrolne\\MPK");
    EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
    EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Dalej");
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    EXPECT_TRUE(d.hidden(w, "?TAB3"));
    EXPECT_TRUE(d.hidden(w, "?PROSZE_CZEKAC"));
    EXPECT_EQ(rt::DANE_WATKI().count(), 1);

    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Czy wykonać?", 1);
    d.settle(w);
    EXPECT_EQ(g_reports.load(), 3);
    EXPECT_TRUE(d.hidden(w, "?TAB2"));
    EXPECT_FALSE(d.hidden(w, "?TAB3"));
    EXPECT_EQ(w->geometry().width(), 450);
    EXPECT_TRUE(d.disabled(w, "?B_WYKONAJ"));
    EXPECT_FALSE(d.disabled(w, "?B_WSTECZ"));
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 1);
    EXPECT_TRUE(d.hidden(w, "?PROSZE_CZEKAC"));
    EXPECT_TRUE(d.hidden(w, "?B_PRZERWIJ"));

    d.key(w, rt::Key::Left | rt::Key::Ctrl);
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    EXPECT_EQ(w->geometry().width(), 330);
    EXPECT_FALSE(d.disabled(w, "?B_WYKONAJ"));
    EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
    close(w);
    EXPECT_EQ(rt::DANE_WATKI().count(), 0);
}

TEST_F(KreatorKontroliTest, CancelStopsTheStepAtItsNextReport)
{
    auto w = open();
    d.press(w, "?B_WYKONAJ");
    // The order matters: the step can't begin while this box is open. Answering it before
    // przerwijKrok could let further reports through and make the count below depend on timing.
    auto box = d.waitMessage();
    // the press of Cancel is waiting when the step begins
    przerwijKrok(w);
    d.answer(box, 1);
    d.settle(w);
    EXPECT_TRUE(g_stoppedAt.load());
    EXPECT_EQ(g_reports.load(), 1);
    EXPECT_FALSE(d.hidden(w, "?TAB2")) << "a cancelled step shows no result";
    EXPECT_TRUE(d.hidden(w, "?PROSZE_CZEKAC"));
    close(w);
}

TEST_F(KreatorKontroliTest, KeptBoxesComeBackAndOneInstanceAtATime)
{
    auto w = open();
    d.check(w, "?SPR_BRAK_ZAPISU", true);
    d.check(w, "?INNY", true);
    // a second start brings the open window forward
    w->setIconized(true);
    // This thread ends without a close because it gives way to the open window. Its number is kept
    // apart from `thread`, which close still needs for the first window.
    const int second = d.start(kName);
    EXPECT_TRUE(d.waitThreadEnded(second));
    d.settle(w);
    EXPECT_FALSE(w->isIconized());
    EXPECT_EQ(view.openWindows().size(), 1u);
    close(w);

    w = open();
    EXPECT_EQ(d.value(w, "?SPR_BRAK_ZAPISU"), "1");
    EXPECT_NE(d.value(w, "?INNY"), "1");
    close(w);
    // The remembered tick goes with the working context: after the reset the lookup gives 0.
    coredata::resetWorkingContext();
    EXPECT_EQ(checks::zapamietanyZnacznik(kName, "?SPR_BRAK_ZAPISU"), 0);
}

TEST_F(KreatorKontroliTest, PicturesFollowTheUserSetting)
{
    GGG::PARAMETR_UZ_GRAFIKA = 0;
    auto w = open();
    EXPECT_TRUE(d.hidden(w, "?IMAGE1"));
    close(w);
    GGG::PARAMETR_UZ_GRAFIKA = 1;
    w = open();
    EXPECT_FALSE(d.hidden(w, "?IMAGE1"));
    close(w);
}

// --- the lists of findings ---------------------------------------------------------

TEST(ListyBledowTest, SplitterTrimsAndCutsEachValue)
{
    // The two numbers limit the length of each part: EURO with limit 3 becomes EUR. Text without a
    // ! goes into the first part and leaves the second empty.
    EXPECT_EQ(checks::rozdziel("  PLN !WN  ", 3, 2), std::make_pair(QString("PLN"), QString("WN")));
    EXPECT_EQ(checks::rozdziel("FV/12/2015!3", 30, 10), std::make_pair(QString("FV/12/2015"), QString("3")));
    EXPECT_EQ(checks::rozdziel("EURO!MA!X", 3, 2), std::make_pair(QString("EUR"), QString("MA")));
    EXPECT_EQ(checks::rozdziel("bez", 10, 10), std::make_pair(QString("bez"), QString()));
}

TEST(ListyBledowTest, FieldTexts)
{
    // The units are grosze, so -100050 reads -1 000,50, padded on the left to 14 characters.
    EXPECT_EQ(checks::kwotaN14(db::Decimal::fromUnits(-100050)), "     -1 000,50");
    EXPECT_EQ(checks::kwotaN14(db::Decimal()), "          0,00");
    EXPECT_EQ(checks::numerN14(1234567), "     1 234 567");
    EXPECT_EQ(checks::okresMR(coredata::toDayNumber(QDate(2015, 3, 2))), "3-2015");
    EXPECT_EQ(checks::dataD6(coredata::toDayNumber(QDate(2015, 3, 5))), "05-03-2015");
    EXPECT_EQ(checks::dzienZTekstu("42064.00"), 42064);
    checks::BledneZapisy z;
    z.POLE1 = QString(80, 'x');
    z.POLE6 = QString(120, 'y');
    z.przytnij();
    EXPECT_EQ(z.POLE1.size(), 50);
    EXPECT_EQ(z.POLE6.size(), 100);
}

TEST(ListyBledowTest, MarksGoToEveryRowOfTheSameFinding)
{
    checks::ListyBledow l;
    for (long id : {7L, 7L, 8L, 7L}) {
        checks::BledneDokumenty r;
        r.ID = id;
        l.BLEDNE_DOKUMENTY.push_back(r);
    }
    // Rows count from 1 here and from 0 in the vector. Row 2 has ID 7, so indexes 0, 1 and 3 lose
    // the mark they started with, while ID 8 keeps its own. Row 4 has ID 7 too, so toggling it
    // later restores all three.
    l.przelaczZnacznik(2);
    for (int i : {0, 1, 3})
        EXPECT_EQ(l.BLEDNE_DOKUMENTY[size_t(i)].IKON1, checks::kNieZaznaczony);
    EXPECT_EQ(l.BLEDNE_DOKUMENTY[2].IKON1, checks::kZaznaczony);
    l.przelaczZnacznik(4);
    EXPECT_EQ(l.BLEDNE_DOKUMENTY[0].IKON1, checks::kZaznaczony);
    l.zaznaczWszystkie(false);
    for (const auto &r : l.BLEDNE_DOKUMENTY)
        EXPECT_EQ(r.IKON1, checks::kNieZaznaczony);
}

class ListyBledowDbTest : public WorkplaceTest {};

TEST_F(ListyBledowDbTest, OnlyMarkedRowsAreSentBackEachTime)
{
    const long adam = user("ADAM");
    // A mark left from an earlier sending, in the context the new ones use; it must be gone
    // afterwards. The 98 below is under another user id and must stay.
    sql("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, 'FK ROZRACHUNKI NPR', '99')", {qlonglong(adam)});
    sql("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, 'FK ROZRACHUNKI NPR', '98')", {qlonglong(adam + 1)});
    checks::ListyBledow l;
    for (long id : {5L, 5L, 6L, 5L, 9L}) {
        checks::BledneDokumenty r;
        r.ID = id;
        l.BLEDNE_DOKUMENTY.push_back(r);
    }
    l.przelaczZnacznik(3);   // 6 unmarked
    EXPECT_TRUE(l.wyslijZnaczniki(checks::kOstrzezenie));
    QStringList sent;
    for (const auto &row : sql("select tekst1 from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'FK ROZRACHUNKI NPR' "
                               "order by id_komunikatu", {qlonglong(adam)}).rows)
        sent << row.value(0).toString();
    EXPECT_EQ(sent, (QStringList{"5", "5", "5", "9"}));
    EXPECT_EQ(count("KOMUNIKAT", "id_uzytkownika = ?", {qlonglong(adam + 1)}), 1) << "another user's marks stay";

    l.zaznaczWszystkie(false);
    // With nothing marked the result is false, yet the marks sent before are still deleted.
    EXPECT_FALSE(l.wyslijZnaczniki(checks::kOstrzezenie));
    EXPECT_EQ(count("KOMUNIKAT", "id_uzytkownika = ?", {qlonglong(adam)}), 0);
}

// A loader over 1000 server rows with the question every 500.
struct BlockCase {
    std::vector<int> answers;   // 1 = &Tak, 2 = &Nie
    int rows;                   // server rows
    int kept;                   // rows in the list afterwards
    QStringList shown;          // the numbers the questions showed
};

class BlockQuestionTest : public ListyBledowDbTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockQuestionTest, AsksAfterEveryBlock)
{
    const BlockCase c = GetParam();
    const long adam = user("ADAM");
    std::vector<db::Params> rows;
    for (int i = 0; i < c.rows; ++i)
        rows.push_back({qlonglong(adam), QString::number(i)});
    ASSERT_TRUE(db::inTransaction([&] {
                    return db::executeMany("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, 'FK_DOK', ?)", rows);
                }).ok);

    // -1 tells a loader that never got to its end from one that kept no rows. The loader holds
    // local variables by reference, so the test has to wait for its thread before leaving.
    std::atomic<int> kept{-1};
    const int t = rt::start([&](const QString &, const QString &, const QString &) {
        checks::ListyBledow l;
        checks::PytanieOBlok pytanie(500);
        QString blad;
        checks::czytajKomunikaty(adam, "FK_DOK", [&](const checks::Komunikat &k) {
            checks::BledneZapisy z;
            z.POLE1 = k.TEKST[0];
            // The row goes into the list before the question is asked, so &Nie at row 500 keeps
            // 500 rows and not 499. The result of poWierszu tells the reader whether to go on.
            l.BLEDNE_ZAPISY.push_back(z);
            return pytanie.poWierszu();
        }, blad);
        kept = int(l.BLEDNE_ZAPISY.size());
    }, 25000);
    QStringList shown;
    for (int a : c.answers) {
        auto box = d.waitMessage();
        EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
        EXPECT_EQ(box.request.buttons, (QStringList{"&Tak", "&Nie"}));
        shown << box.request.lines().value(0).section(' ', -1);
        d.answer(box, a);
    }
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(kept.load(), c.kept);
    EXPECT_EQ(shown, c.shown);
}

// The edges: exactly 500 rows still bring a question though no row follows, and 499 bring none.
// With 1200 rows, &Tak at 500 and &Nie at 1000 leave 1000.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockQuestionTest,
                         ::testing::Values(BlockCase{{1}, 500, 500, {"500."}},
                                           BlockCase{{1, 2}, 1200, 1000, {"500.", "1000."}},
                                           BlockCase{{2}, 1200, 500, {"500."}},
                                           BlockCase{{}, 499, 499, {}}));

} // namespace
