// "Funkcje kontrolne/Integracja rozrachunków": whether the database holds the
// warehouse program's settlement structures in a version that can be merged
// with ours, per company how many of its items agree with ours, and the merge
// itself, once, for every company of the database.

#include "fk_scalenie_rozrach.h"

#include "kreator_kontroli.h"
#include "rozrachunki_okna.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/placeholders/placeholders.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"


namespace checks {
namespace {

using rozrachunki::lista;
using rozrachunki::tekst;

// Compares the database structures of two programs, lists the companies with their settlement
// counts and runs the merge. Presets calls sprawdzStruktury(), whose answer switches the forward
// button on or off. Dalej leads from page 1 to pokazFirmy(), which runs a stored procedure and has
// wczytajFirmy() count per company, and from page 2 to integruj(), which merges after two
// confirmations. The company rows are kept in listy.BLEDNE_ZAPISY, and pokazRozrachunki() finds
// the selected company there by its row number.
const QString kProcedura = QStringLiteral("FK_Scalenie_Rozrach");
const QString kLacze = QStringLiteral("?CZYTAJ_TO");
const QString kInfo = QStringLiteral("?TXT_INFO1");
const QString kLista = QStringLiteral("?LIST1");
const QString kZgodne = QStringLiteral("?B_ZGODNE");
const QString kNiezgodne = QStringLiteral("?B_NIEZGODNE");
const QString kOpis = QStringLiteral("czytaj_to.htm");

constexpr long kCzerwony = 0x0000FF;   // colours as the runtime keeps them: 0xBBGGRR
constexpr long kNiebieski = 0xFF0000;

const QString kBrakStruktur = QStringLiteral("Baza danych nie zawiera struktur programu KV-Kesa.");
const QString kZaStaraWersja = QStringLiteral("Program KV-Kesa powinien posiadać wersję nie niższą niż 7.00.0.");
const QString kBladStrukturZordi = QStringLiteral("Wystąpił błąd podzczas odczytu struktur programu KV-Zordi.");
const QString kZintegrowane = QStringLiteral(
    "Programy KV-Zordi i KV-Kesa pracują na wspólnych strukturach rozrachunków. Rozrachunki są zintegrowane.");
const QString kOddzielne = QStringLiteral(
    "Programy KV-Zordi i KV-Kesa pracują na oddzielnych strukturach rozrachunków. Można dokonać procesu połączenia rozrachunków.");

// The lowest database version of the warehouse program that can be merged:
// 70.9 stands for its version 7.00.0.
const db::Decimal kWersjaMinimalna = db::Decimal::fromUnits(7090);

std::vector<rt::ControlDecl> strony()
{
    // The tab ids do not match the page numbers here: ?TAB2 carries page 1 and ?TAB1 page 2. Use
    // the page numbers with strona() and pokazStrone(), and the tab ids as parents of the
    // controls.
    std::vector<rt::ControlDecl> k;
    // page 1: the warning and what the structure check found
    k.push_back(tekst("?STR_UWAGA", QStringLiteral("UWAGA!"), "?TAB2"));
    k.push_back(tekst("?STRING1", QStringLiteral("Scalanie rozrachunków dotyczy wszystkich firm istniejących w bieżącej bazie danych."), "?TAB2"));
    k.push_back(tekst("?STRING2", QStringLiteral("i jest operacją nieodwracalną. "), "?TAB2"));
    k.push_back(tekst("?STRING3", QStringLiteral("Przed jej wykonaniem należy bezwzględnie wykonać kopię bezpieczeństwa "), "?TAB2"));
    k.push_back(tekst("?STRING4", QStringLiteral("bazy danych oraz zapoznać się z opisem działania funkcji w opcji"), "?TAB2"));
    // a link: its words between quotation marks at the end of the sentence
    // it finishes, the hand over it and red while the pointer is there
    rt::ControlDecl lacze = rt::control(kLacze, rt::Ctl::String, QStringLiteral("\"czytaj to\""), "?TAB2");
    lacze.belongsTo = QStringLiteral("?STRING4");
    lacze.pointer = rt::Pointer::Hand;
    lacze.hover = true;
    k.push_back(lacze);
    rt::ControlDecl info = rt::control(kInfo, rt::Ctl::Text, {}, "?TAB2");
    // Display only; Presets writes the result of the structure check into it.
    info.readOnly = true;
    k.push_back(info);
    // page 2: the companies
    k.push_back(tekst("?STRING5", QStringLiteral("Lista przedstawia stan rozrachunków dla poszczególnych firm w bazie danych."), "?TAB1"));
    k.push_back(lista(kLista, "?TAB1", {QStringLiteral("Firma"), QStringLiteral("Ilość rozrachunków zgodnych"),
                                         QStringLiteral("Ilość rozrachunków niezgodnych")},
                      {{0}, {0, rt::Align::Right}, {0, rt::Align::Right}}));
    rt::ControlDecl zgodne = rt::control(kZgodne, rt::Ctl::Button, QStringLiteral("Rozrachunki zgodne"), "?TAB1");
    // Both buttons need a company to work on, so they start disabled until pokazFirmy() has found
    // at least one.
    zgodne.disabled = true;
    k.push_back(zgodne);
    rt::ControlDecl niezgodne = rt::control(kNiezgodne, rt::Ctl::Button, QStringLiteral("Rozrachunki niezgodne"), "?TAB1");
    niezgodne.disabled = true;
    k.push_back(niezgodne);
    return k;
}

/** The first base table of a view as the catalogue names it, CSTRING(51). */
QString tabelaWidoku(const QString &view)
{
    // A blank result is how sprawdzStruktury() recognises a view that yields no base table. The
    // name is cut to the length the two member fields are meant for.
    return cstring(FUNCVAY(QStringLiteral("select table_name from information_schema.view_table_usage where view_name=?"), {view}),
                   51);
}

class ThisWindow : public KreatorKontroli {
public:
    ThisWindow() : KreatorKontroli(oknoKontroli(kProcedura), strony()) {}

protected:
    rt::Level Presets() override;
    void Dalej() override;
    void Wstecz() override;
    void Akceptacja(const QString &id) override;
    rt::Level TakeFieldEvent() override;

private:
    /** Sets TXT_INFO1; true when the two programs keep separate structures
     *  and the integration can go on. */
    bool sprawdzStruktury();
    void pokazFirmy();
    void wczytajFirmy();
    void pokazRozrachunki(const QString &mode);
    void integruj();
    void otworzOpis();

    // Set by sprawdzStruktury() as a side result, then copied to the control by Presets.
    QString TXT_INFO1;       // CSTRING(201)
    // The base tables under the two views; equal names mean the structures are already shared.
    // Either stays empty when an earlier test ended the check.
    QString m_tabelaKesa;    // CSTRING(51)
    QString m_tabelaZordi;   // CSTRING(51)
};

rt::Level ThisWindow::Presets()
{
    const int uwaga = c(QStringLiteral("?STR_UWAGA"));
    window->setFontColor(uwaga, kCzerwony);
    // a warning set larger than the sentences it heads
    rt::setFont(*window, uwaga, 11, 700);
    window->setFontColor(c(kLacze), kNiebieski);
    wlaczWstecz(false);
    // The answer is taken once, when the window opens. This line must come before the next one,
    // since the call also sets the text shown there.
    wlaczDalej(sprawdzStruktury());
    ustaw(kInfo, TXT_INFO1);
    return rt::Level::Benign;
}

bool ThisWindow::sprawdzStruktury()
{
    // The tests form a chain: each query is sent only when the tests before it have passed, and
    // the first that fails chooses the message. dalej stays false in all branches but the last.
    bool dalej = false;
    m_tabelaKesa.clear();
    m_tabelaZordi.clear();
    // A missing row comes back as text that converts to 0, which is how an absent program is told
    // from a registered one.
    if (FUNCVAY(QStringLiteral("select 1 from BELVODBSTATE where prgkod=?"), {3}).trimmed().toLong() == 0) {
        TXT_INFO1 = kBrakStruktur;
    } else if (db::Decimal::fromString(FUNCVAY(QStringLiteral("select dbwer from BELVODBSTATE where prgkod=?"), {3}).trimmed())
               < kWersjaMinimalna) {
        // The comparison is strict, so a database at exactly 70.9 is accepted and one at 70.8
        // stops here.
        TXT_INFO1 = kZaStaraWersja;
    } else if ((m_tabelaKesa = tabelaWidoku(QStringLiteral("ROZRACHUNEK_KESA_V"))).trimmed().isEmpty()) {
        TXT_INFO1 = kBrakStruktur;
    } else if ((m_tabelaZordi = tabelaWidoku(QStringLiteral("ROZRACHUNEK_ZORDI_V"))).trimmed().isEmpty()) {
        TXT_INFO1 = kBladStrukturZordi;
    } else if (rt::withoutTrailingBlanks(m_tabelaKesa) == rt::withoutTrailingBlanks(m_tabelaZordi)) {
        // The conditions above also assign, so both names are filled by the time they are
        // compared. Trailing blanks are ignored, or padding alone would make one table look like
        // two.
        TXT_INFO1 = kZintegrowane;
    } else {
        // Two different tables: the one case with something left to merge, and so the one that
        // lets the user go on.
        TXT_INFO1 = kOddzielne;
        dalej = true;
    }
    TXT_INFO1 = cstring(TXT_INFO1, 201);
    return dalej;
}

rt::Level ThisWindow::TakeFieldEvent()
{
    // The link's colour is changed here and the event ends there; every other event goes on to the
    // base class.
    if (field() == c(kLacze) && (event() == rt::Event::MouseIn || event() == rt::Event::MouseOut)) {
        window->setFontColor(field(), event() == rt::Event::MouseIn ? kCzerwony : kNiebieski);
        return rt::Level::Benign;
    }
    return KreatorKontroli::TakeFieldEvent();
}

void ThisWindow::Akceptacja(const QString &id)
{
    // The two list buttons open the same settlement window and differ in the mode string they
    // pass.
    if (id == kLacze)
        otworzOpis();
    else if (id == kZgodne)
        pokazRozrachunki(QStringLiteral("1122"));
    else if (id == kNiezgodne)
        pokazRozrachunki(QStringLiteral("1124"));
}

void ThisWindow::Dalej()
{
    if (strona() == 1)
        pokazFirmy();
    else
        integruj();
}

void ThisWindow::Wstecz()
{
    if (strona() != 2)
        return;
    // Takes back the label and the back button that pokazFirmy() set for page 2; the company rows
    // are read again at the next visit.
    ustawDalej(QStringLiteral("Dalej"));
    wlaczWstecz(false);
    pokazStrone(1);
}

void ThisWindow::pokazFirmy()
{
    // The error text is carried out of the step and shown afterwards, when the wait cursor is
    // gone. An error is reported but does not keep page 2 from opening.
    QString blad;
    krok([&] {
        rt::WaitCursor wait;
        // Has to stay ahead of wczytajFirmy(), which counts the agreeing settlements from
        // SERWIS_QX2.
        EXECVAX(QStringLiteral("CALL TG_SERWIS_QX2"));
        if (ERRORCODE())
            blad = FILEERROR();
    });
    if (!blad.isEmpty())
        MSG_OST(blad);
    ustawDalej(QStringLiteral("Wykonaj"));
    wlaczWstecz(true);
    wczytajFirmy();
    pokazStrone(2);
    pokazListe(kLista, rozrachunki::wierszeZapisow(listy.BLEDNE_ZAPISY, 3));
    const bool sa = !listy.BLEDNE_ZAPISY.empty();
    // An empty list, whether no company exists or the query failed, leaves both buttons disabled.
    wylacz(kZgodne, !sa);
    wylacz(kNiezgodne, !sa);
}

void ThisWindow::wczytajFirmy()
{
    auto &firmy = listy.BLEDNE_ZAPISY;
    // The old rows go and the buttons are disabled before the query, so the early return on an
    // error leaves an empty list and nothing to press.
    firmy.clear();
    wylacz(kZgodne, true);
    wylacz(kNiezgodne, true);
    // Id 0 is left out here, which lets pokazRozrachunki() use 0 for no company selected.
    EXECVAX(QStringLiteral("select f.id_firmy, f.nazwa from FIRMA f where f.id_firmy <>0"));
    if (ERRORCODE()) {
        MSG_OST(FILEERROR());
        return;
    }
    std::vector<std::pair<QString, QString>> wiersze;   // id, name: the counts use the runners too
    while (NEXT(VAX_FK))
        wiersze.emplace_back(VAX_FK.col(1).trimmed(), VAX_FK.col(2));
    for (const auto &[id, nazwa] : wiersze) {
        const Params firma{qlonglong(id.toLongLong())};
        const QString zgodne = FUNCVAY(QStringLiteral("select count(*) from SERWIS_QX2 where t_id_firmy = ?"), firma).trimmed();
        const long wszystkie = FUNCVAY(QStringLiteral("select count(*) from ROZRACHUNEK_KESA_V where id_firmy = ?"), firma).trimmed().toLong();
        BledneZapisy z;
        z.POLE1 = nazwa;
        z.POLE2 = zgodne;
        // The disagreeing ones are not counted but derived: with 120 settlements in the view and
        // 115 agreeing, the column shows 5. A blank answer to either query counts as 0.
        z.POLE3 = QString::number(wszystkie - zgodne.toLong());
        // Kept outside the three columns on display, for pokazRozrachunki() to read when a button
        // is pressed.
        z.POLE11 = id;
        z.przytnij();
        firmy.push_back(z);
    }
}

void ThisWindow::pokazRozrachunki(const QString &mode)
{
    const int row = window->selected(c(kLista));
    const auto &firmy = listy.BLEDNE_ZAPISY;
    // Rows count from 1, so row 1 is firmy[0]. A row outside the list gives 0 and ends in the
    // request to choose a company.
    const long id = row >= 1 && row <= int(firmy.size()) ? firmy[size_t(row - 1)].POLE11.trimmed().toLong() : 0;
    if (id == 0) {
        MSG_INF(QStringLiteral("Proszę wskazać firmę."));
        return;
    }
    // SettlementsLib's window, on this thread: this one waits until it closes
    placeholders::run(QStringLiteral("ROZRACHUNEK"), QString::number(id), mode);
}

void ThisWindow::integruj()
{
    // Tested before the questions, so the user is not asked to confirm a merge that could not
    // start.
    if (inneOknaOtwarte()) {
        rt::Message(kZamknijInneOkna, kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    }
    // The merge cannot be undone, so it takes two answers of 1, the first button; any other answer
    // to either question ends here with nothing changed.
    if (rt::Message(QStringLiteral("Czy chcesz dokonać integracji rozrachunków systemów KV-Zordi i KV-Kesa ?"), kPytanie,
                    rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    if (rt::Message(QStringLiteral("Integracja rozrachunków systemów KV-Zordi i KV-Kesa jest operacją nieodwracalną. "
                                   "Czy chcesz kontynuować ?"),
                    kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    QString blad;
    Update();
    krok([&] {
        rt::WaitCursor wait;
        EXECVAX(QStringLiteral("CALL TG_SERWIS_QX3"));
        if (ERRORCODE())
            blad = FILEERROR();
    });
    if (!blad.isEmpty()) {
        // After a failure the window stays on page 2 and the flag below is not set, so the merge
        // can be tried again.
        MSG_OST(blad);
        return;
    }
    MSG_OST(QStringLiteral("Integracja rozrachunków została wykonana."));
    // Set only once the procedure has finished without an error.
    GGG::ISKVKESA = 1;
    // Closing is asked for by an event, so this method returns first and the window ends in its
    // usual way.
    Post(rt::Event::CloseWindow);
}

void ThisWindow::otworzOpis()
{
    otworzOpisProgramu(kOpis);
}

} // namespace

void FK_Scalenie_Rozrach()
{
    ThisWindow w;
    w.Run();
}

} // namespace checks
