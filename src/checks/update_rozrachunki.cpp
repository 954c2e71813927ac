// Update_Rozrachunki: the one-off conversion of every company's settlements,
// called by the start-up road on the frame's thread. For each company with a
// fiscal year: page 1 names the year the settlements belong to, page 2
// compares the items with the year's document positions and has the server
// repair them (the user cannot go on before), page 3 removes the items of no
// position and inserts the missing mirror entries. After the last company the
// steps over the whole database run and page 4 lists the items whose balance
// still disagrees with their entries, by company, for printing.
//
// The answer, in GlobalResponse: 1 when there was nothing to convert or the
// final steps were done; 0 when the window closed before, or a final step
// failed (the conversion is then offered again at the next start).

#include "fk_rozrachunki.h"
#include "kreator_kontroli.h"
#include "raporty_rozrachunkow.h"
#include "rozrachunki_kontrole.h"
#include "rozrachunki_okna.h"

#include <libs/printlib1/prn_raport.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

namespace checks {
namespace {

using namespace rozrachunki;
using rt::Ctl;

// These ids tie the declarations in strony() to the handlers of the window. Ids such as
// "?LIST_POZ" are written out as literals in both places, so renaming one means changing each use.
const QString kRok = QStringLiteral("?LO:NAZWA");
const QString kNapraw = QStringLiteral("?B_NAPRAW");
const QString kDrukuj = QStringLiteral("?B_DRUKUJ");
const QString kPomoc = QStringLiteral("?B_POMOC");
const QString kNaglowekFirma = QStringLiteral("?STR_FIRMA");
const QString kNaglowekRok = QStringLiteral("?STR_ROK");
const QString kPomocPlik = QStringLiteral("Konw_rozrachunki.htm");

// Builds the declarations in page order. The third argument names the tab a control sits on; the
// header texts and the buttons at the end have none, so the handlers show and hide them page by
// page.
std::vector<rt::ControlDecl> strony()
{
    std::vector<rt::ControlDecl> k;
    k.push_back(tekst(kNaglowekFirma, QStringLiteral("Firma:")));
    k.push_back(tekst(kNaglowekRok, QStringLiteral("Rok obrotowy:")));

    const QString t1 = QStringLiteral("?TAB1");
    k.push_back(tekst(QStringLiteral("?STR_UWAGA1"), QStringLiteral("Uwaga! Przed wykonaniem aktualizacji proszę zapoznać się z dokumentacją dostępną "), t1));
    k.push_back(tekst(QStringLiteral("?STR_UWAGA2"), QStringLiteral("pod przyciskiem \"Pomoc\"."), t1));
    // k.back() is the control pushed last, so the styling has to follow its push_back directly.
    k.back().look.font.color = rt::kRedText;
    k.push_back(tekst(QStringLiteral("?STR_ROK1"), QStringLiteral("Proszę dla wskazanej firmy wybrać rok obrotowy, z którym związane są"), t1));
    k.push_back(tekst(QStringLiteral("?STR_ROK2"), QStringLiteral("aktualne rozrachunki."), t1));
    k.push_back(rt::control(QStringLiteral("?PROMPT_ROK"), Ctl::Prompt, QStringLiteral("Właściwy rok obrotowy"), t1));
    k.push_back(rt::control(kRok, Ctl::DropList, {}, t1));

    const QString t2 = QStringLiteral("?TAB2");
    k.push_back(tekst(QStringLiteral("?STR_POZ1"),
                      QStringLiteral("Poniższa lista przedstawia wykaz niezgodności. Wybranie polecenia \"Napraw\" spowoduje"), t2));
    k.push_back(tekst(QStringLiteral("?STR_POZ2"), QStringLiteral("zastąpienie obecnych kwot rozrachunków kwotami wynikającymi z dokumentów."), t2));
    k.push_back(tekst(QStringLiteral("?STR_POZ3"),
                      QStringLiteral("W wyniku operacji zostaną anulowane wszystkie rozliczenia odtwarzanych rozrachunków."), t2));
    // Seven headings: an empty one for the mark and six for the position's columns.
    // szerokosciPozycji(6) yields the same seven widths and pokazPozycje fills rows with the same
    // 6; the three change together.
    k.push_back(lista(QStringLiteral("?LIST_POZ"), t2,
                      {QString(), QStringLiteral("Nr ewidencyjny"), QStringLiteral("Nr poz."), QStringLiteral("Strona"),
                       QStringLiteral("Kwota pozycji"), QStringLiteral("Kwota rozrachunku"), QStringLiteral("Waluta")},
                      szerokosciPozycji(6)));
    k.back().look.lineHeight = 12;
    // Takes the place of the list and its texts when the check finds nothing; pokazWyniki shows
    // one or the other.
    k.push_back(tekst(QStringLiteral("?STR_POZ_ZGODNE"), QStringLiteral("Rozrachunki są zgodne z dokumentami w wybranym roku obrotowym."), t2));

    // The numbers in the tab names are not page numbers: the controls of page 3 sit on ?TAB4 and
    // those of page 4 on ?TAB6.
    const QString t3 = QStringLiteral("?TAB4");
    k.push_back(tekst(QStringLiteral("?STR_ZAP1"),
                      QStringLiteral("Poniższa lista przedstawia takie rozliczenia, dla których nie istnieje odpowiednia para zapisów."), t3));
    k.push_back(tekst(QStringLiteral("?STR_ZAP_LICZBA"), QStringLiteral("Liczba znalezionych rekordów:"), t3));
    // Ten headings, matching the ten widths of szerokosciZapisow and the default ten columns of
    // wierszeZapisow.
    k.push_back(lista(QStringLiteral("?LIST_ZAP"), t3,
                      {QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księg."), QStringLiteral("Nr dokumentu"), QStringLiteral("Data dok."),
                       QStringLiteral("Symbol"), QStringLiteral("Kwota"), QStringLiteral("Kwota /wal./"), QStringLiteral("Waluta"),
                       QStringLiteral("Id rozrachunku"), QStringLiteral("Id rozrachunku zw.")},
                      szerokosciZapisow()));
    k.push_back(tekst(QStringLiteral("?STR_ZAP_ZGODNE"), QStringLiteral("Wszystkie rozliczenia posiadają odpowiednie pary zapisów."), t3));

    const QString t4 = QStringLiteral("?TAB6");
    // Filled by pokazFirmeSalda with the company of the selected row, which the list has no column
    // for.
    k.push_back(tekst(QStringLiteral("?STR_SALDA_FIRMA"), QString(), t4));
    rt::bold(k.back());
    k.push_back(lista(QStringLiteral("?LIST_SALDA"), t4,
                      {QStringLiteral("Symbol"), QStringLiteral("Nr dokumentu"), QStringLiteral("Data dok."), QStringLiteral("Konto"),
                       QStringLiteral("Strona"), QStringLiteral("Kwota"), QStringLiteral("Pozostało"), QStringLiteral("Waluta"),
                       QStringLiteral("Kwota /wal./"), QStringLiteral("Pozostało /wal./")},
                      szerokosciSald()));
    k.push_back(tekst(QStringLiteral("?STR_SALDA1"),
                      QStringLiteral("Lista przedstawia takie rozrachunki, których saldo nie zgadza się z sumą rozliczenia."), t4));
    // The label is replaced by the text of liczbaRekordow once zakoncz knows the number of
    // findings.
    k.push_back(tekst(QStringLiteral("?STR_SALDA_LICZBA"), QStringLiteral("Liczba znalezionych rekordów:"), t4));
    k.push_back(tekst(QStringLiteral("?STR_SALDA_UWAGA"), QStringLiteral("Uwaga!"), t4));
    rt::bold(k.back());
    k.push_back(tekst(QStringLiteral("?STR_SALDA2"),
                      QStringLiteral("Salda rozrachunków nie są aktualizowane automatycznie. Poniższą listę"), t4));
    k.push_back(tekst(QStringLiteral("?STR_SALDA3"),
                      QStringLiteral("należy wydrukować i na jej podstawie skorygować rozliczenie rozrachunków."), t4));

    rt::ControlDecl pomoc = rt::control(kPomoc, Ctl::Button, QStringLiteral("Pomoc"));
    pomoc.key = rt::Key::letter('P', rt::Key::Ctrl);
    k.push_back(rt::control(QStringLiteral("?HINT_POMOC"), Ctl::String, QStringLiteral("Ctrl+P")));
    k.push_back(pomoc);
    rt::ControlDecl napraw = rt::control(kNapraw, Ctl::Button, QStringLiteral("Napraw"));
    napraw.key = rt::Key::F10;
    // Stays hidden on page 1, where there is nothing to repair; pokazWyniki shows it with the
    // first results.
    napraw.hidden = true;
    k.push_back(rt::control(QStringLiteral("?HINT_NAPRAW"), Ctl::String, QStringLiteral("F10")));
    k.push_back(napraw);
    rt::ControlDecl drukuj = rt::control(kDrukuj, Ctl::Button, QStringLiteral("Drukuj"));
    drukuj.key = rt::Key::F3;
    drukuj.hidden = true;
    k.push_back(rt::control(QStringLiteral("?HINT_DRUKUJ"), Ctl::String, QStringLiteral("F3")));
    k.push_back(drukuj);
    return k;
}

// Walks the companies one at a time: pages 1 to 3 repeat for each, with m_biezaca pointing at the
// current one, and page 4 comes once at the end. Each check fills the lists in `listy`, from which
// the page's rows are then built. BLEDNE_ZAPISY serves both page 3 and page 4, so its content
// depends on the step reached.
class ThisWindow : public KreatorKontroli {
public:
    // `firmy` must not be empty, since firma() indexes it without a check; Update_Rozrachunki
    // returns before this point when no company was found.
    explicit ThisWindow(std::vector<FirmaKonwersji> firmy)
        : KreatorKontroli(oknoKontroli(QStringLiteral("Update_Rozrachunki")), strony()), m_firmy(std::move(firmy))
    {
    }

    // Stays 0 until zakoncz has done the final steps, so it is to be read after Run() returns.
    std::uint8_t wynik() const { return m_wynik; }

protected:
    rt::Level Presets() override
    {
        pierwszaStrona();
        return rt::Level::Benign;
    }

    rt::Level Kill() override
    {
        listy.BLEDNE_ZAPISY.clear();
        listy.BLEDNE_DOKUMENTY.clear();
        return KreatorKontroli::Kill();
    }

    rt::Level TakeNewSelection() override
    {
        // A year picked by the user is stored at once in the company's record, so the checks
        // behind "Dalej" need not ask the control again.
        if (field() == c(kRok))
            wybierzRok(window->selected(c(kRok)));
        if (field() == c(QStringLiteral("?LIST_SALDA")))
            pokazFirmeSalda();
        return KreatorKontroli::TakeNewSelection();
    }

    rt::Level TakeWindowEvent() override
    {
        // Set at each gain of focus, which replaces a topic set while another window was in front.
        if (event() == rt::Event::GainFocus)
            Help.SetTopic(kPomocPlik);
        return KreatorKontroli::TakeWindowEvent();
    }

    // "Napraw" is one button for two repairs, told apart by the page. Everything but page 2 counts
    // as page 3 here, which holds because pierwszaStrona and zakoncz hide the button on pages 1
    // and 4.
    void Akceptacja(const QString &id) override
    {
        if (id == kPomoc)
            otworzOpisProgramu(kPomocPlik);
        else if (id == kNapraw)
            strona() == 2 ? naprawPozycje() : naprawLustrzane();
        else if (id == kDrukuj)
            drukujStrone();
    }

    // The switch is on the page being left: each case runs the work that leads to the next page. A
    // step that fails shows its message and returns before changing the page, so the same press
    // can be repeated. Page 4 has no case, as zakoncz takes the button away.
    void Dalej() override
    {
        switch (strona()) {
        case 1: sprawdzPozycjeFirmy(); break;
        case 2: sprawdzLustrzaneFirmy(); break;
        case 3: nastepnaFirma(); break;
        default: break;
        }
    }

private:
    // A reference, not a copy: wybierzRok writes the chosen idRok through it, and krokiKoncowe
    // later receives the whole of m_firmy with those years.
    FirmaKonwersji &firma() { return m_firmy[m_biezaca]; }
    // With three companies this is true at m_biezaca 2, as 2 + 1 == 3.
    bool ostatnia() const { return m_biezaca + 1 == m_firmy.size(); }

    // -- page 1: the year --------------------------------------------------------------
    void pierwszaStrona()
    {
        // Rebuilt for each company, because row n of the drop list is read back as m_lata[n - 1].
        m_lata.clear();
        // The year that begins last comes first, so row 1, preselected below, is the newest.
        EXECVAX(QStringLiteral("select rok_obrotowy, id_lata_obrot from LATA_OBROTOWE where id_firmy = ? order by poczatek_roku desc"),
                {qlonglong(firma().id)});
        QStringList nazwy;
        while (NEXT(VAX_FK)) {
            m_lata.push_back({cstring(VAX_FK.col(1), 51), long(VAX_FK.num(2).toLongLong())});
            nazwy << m_lata.back().first;
        }
        window->setFrom(c(kRok), nazwy);
        // Row 0 stands for a company without years; wybierzRok ignores it and leaves idRok as it
        // was.
        wybierzRok(m_lata.empty() ? 0 : 1);
        window->setText(c(kNaglowekFirma), QStringLiteral("Firma: ") + firma().nazwa);
        // The previous company's results left both buttons visible.
        ukryj(kNapraw, true);
        ukryj(kDrukuj, true);
        ustawDalej(QStringLiteral("Dalej"));
        wlaczDalej(true);
        pokazStrone(1);
        window->setFocus(c(kRok));
    }

    // Serves both the preselection and the user's choice. Rows count from 1: row 1 takes
    // m_lata[0], and with two years row 3 is refused.
    void wybierzRok(int row)
    {
        if (row < 1 || row > int(m_lata.size()))
            return;
        window->setSelected(c(kRok), row);
        ustaw(kRok, m_lata[std::size_t(row - 1)].first);
        // The id is what the checks and repairs work with; the name goes to the control and the
        // header.
        firma().idRok = m_lata[std::size_t(row - 1)].second;
        window->setText(c(kNaglowekRok), QStringLiteral("Rok obrotowy: ") + m_lata[std::size_t(row - 1)].first);
    }

    /** A page with its list, or its text that says there is nothing; "Dalej"
     *  only when there is nothing left to repair. */
    void pokazWyniki(int page, const QString &list, std::vector<rt::Row> rows, const QStringList &texts, const QString &clean)
    {
        // Taken before the rows are moved into pokazListe below; afterwards they could no longer
        // answer this.
        const bool any = !rows.empty();
        pokazStrone(page);
        for (const QString &t : texts)
            ukryj(t, !any);
        ukryj(list, !any);
        ukryj(clean, any);
        pokazListe(list, std::move(rows));
        // Both buttons appear on either outcome and differ in being enabled: with three findings
        // "Napraw" and "Drukuj" work and "Dalej" does not, with none it is the reverse.
        ukryj(kNapraw, false);
        ukryj(kDrukuj, false);
        wylacz(kNapraw, !any);
        wylacz(kDrukuj, !any);
        wlaczDalej(!any);
    }

    void pokazPozycje()
    {
        pokazWyniki(2, QStringLiteral("?LIST_POZ"), wierszePozycji(listy.BLEDNE_DOKUMENTY, 6),
                    {QStringLiteral("?STR_POZ1"), QStringLiteral("?STR_POZ2"), QStringLiteral("?STR_POZ3")},
                    QStringLiteral("?STR_POZ_ZGODNE"));
    }

    void sprawdzPozycjeFirmy()
    {
        // The lambda captures by reference and its results are read on the next line, so this
        // counts on krok returning after the work is done. The other uses of krok below do too.
        krok([&] { sprawdzPozycjeKonwersji(listy, firma().id, firma().idRok); });
        pokazPozycje();
    }

    // -- page 2: the repair of positions --------------------------------------------------
    void naprawPozycje()
    {
        // Two separate answers: `w` says whether the step was carried out, `naprawione` whether
        // all the marked positions were repaired. Just when both are good does the page open the
        // way forward.
        bool naprawione = false;
        Wynik w;
        krok([&] { w = naprawPozycjeKonwersji(listy, firma().id, firma().idRok, naprawione); });
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, w.stan == Wynik::ZnacznikiNieUsuniete ? QStringLiteral("KV-Zordi:Ostrzeżenie") : kOstrzezenie,
                        rt::Icon::Exclamation, rt::Buttons::Ok);
            // Returning here leaves "Dalej" as pokazWyniki set it, disabled, so the company cannot
            // be passed over with its positions unrepaired.
            return;
        }
        if (!naprawione) {
            rt::Message(QStringLiteral("Nie wszystkie zaznaczone pozycje zostały naprawione.|Prawdopodobnie niektóre rozrachunki są "
                                       "zablokowane przez innego użytkownika."),
                        kInformacja, rt::Icon::Information, rt::Buttons::Ok);
            return;
        }
        // The window's rows were built from this list by wierszePozycji, so both are emptied
        // together.
        listy.BLEDNE_DOKUMENTY.clear();
        window->setRows(c(QStringLiteral("?LIST_POZ")), {});
        rt::Message(QStringLiteral("Operacja została wykonana."), kInformacja, rt::Icon::Information, rt::Buttons::Ok);
        wylacz(kNapraw, true);
        wlaczDalej(true);
    }

    // -- page 3: items without positions, entries without mirrors ---------------------------
    void sprawdzLustrzaneFirmy()
    {
        Wynik w;
        // The removal comes first and the search runs after its success, so that entries of items
        // about to go are not listed as findings.
        krok([&] {
            w = usunNiepowiazaneRozrachunki(firma().id);
            if (w.stan == Wynik::Wykonana)
                sprawdzLustrzane(listy, firma().id, firma().idRok);
        });
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            // The window stays on page 2 with "Dalej" still enabled, and the next press tries the
            // removal again.
            return;
        }
        // On the last company the button leads to zakoncz instead of another page 1.
        if (ostatnia())
            ustawDalej(QStringLiteral("Zakończ"));
        window->setText(c(QStringLiteral("?STR_ZAP_LICZBA")), liczbaRekordow(long(listy.BLEDNE_ZAPISY.size())));
        pokazWyniki(3, QStringLiteral("?LIST_ZAP"), wierszeZapisow(listy.BLEDNE_ZAPISY),
                    {QStringLiteral("?STR_ZAP1"), QStringLiteral("?STR_ZAP_LICZBA")}, QStringLiteral("?STR_ZAP_ZGODNE"));
    }

    void naprawLustrzane()
    {
        Wynik w;
        // Unlike the repair of positions, this gets no list: it works from the company and year
        // alone, whatever rows the page shows.
        krok([&] { w = wstawLustrzane(firma().id, firma().idRok); });
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            return;
        }
        listy.BLEDNE_ZAPISY.clear();
        window->setRows(c(QStringLiteral("?LIST_ZAP")), {});
        rt::Message(QStringLiteral("Operacja została wykonana. "), kInformacja, rt::Icon::Information, rt::Buttons::Ok);
        wylacz(kNapraw, true);
        wlaczDalej(true);
    }

    void nastepnaFirma()
    {
        Wynik w;
        // Takes no company, and runs after each one, the last included, before moving on.
        krok([&] { w = usunOsieroconeRozliczenia(); });
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            return;
        }
        // With two companies, the first pass has 0 + 1 != 2 and returns to page 1 for the second;
        // the next has 1 + 1 == 2 and goes on to zakoncz.
        if (!ostatnia()) {
            ++m_biezaca;
            pierwszaStrona();
            return;
        }
        zakoncz();
    }

    // -- after the last company ----------------------------------------------------------------
    void zakoncz()
    {
        Wynik w;
        // The balances are compared after the final steps and not at all if these failed. Both
        // calls get every company with the year chosen for it.
        krok([&] {
            w = krokiKoncowe(m_firmy);
            if (w.stan == Wynik::Wykonana)
                sprawdzSaldaKonwersji(listy, m_firmy);
        });
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            return;
        }
        // Set before the findings are looked at: balances that still disagree are for the user to
        // correct by hand and do not make the conversion count as undone, however page 4 is
        // closed.
        m_wynik = 1;
        if (listy.BLEDNE_ZAPISY.empty()) {
            Post(rt::Event::CloseWindow);
            return;
        }
        // Page 4 spans all the companies, so the header naming one company and year goes;
        // ?STR_SALDA_FIRMA follows the selected row instead.
        ukryj(kNaglowekFirma, true);
        ukryj(kNaglowekRok, true);
        ukryj(kNapraw, true);
        pokazDalej(false);
        ukryj(kDrukuj, false);
        // An empty page 3, or one where nothing was found, left the button disabled.
        wylacz(kDrukuj, false);
        window->setText(c(QStringLiteral("?STR_SALDA_LICZBA")), liczbaRekordow(long(listy.BLEDNE_ZAPISY.size())));
        pokazStrone(4);
        pokazListe(QStringLiteral("?LIST_SALDA"), wierszeZapisow(listy.BLEDNE_ZAPISY));
        pokazFirmeSalda();
    }

    // POLE11 holds the company's name and lies beyond the ten columns that wierszeZapisow shows.
    // Without a valid selection the text stays unchanged.
    void pokazFirmeSalda()
    {
        const int row = window->selected(c(QStringLiteral("?LIST_SALDA")));
        if (row >= 1 && row <= int(listy.BLEDNE_ZAPISY.size()))
            window->setText(c(QStringLiteral("?STR_SALDA_FIRMA")), listy.BLEDNE_ZAPISY[std::size_t(row - 1)].POLE11);
    }

    // -- printing: the company block shows the company under conversion -----------------------
    void drukujStrone()
    {
        // A print date already set is kept; today's is a default for when there is none.
        if (DANE_DATA_WYDRUKU.get() == 0)
            DANE_DATA_WYDRUKU = coredata::today();
        const QString nazwa = firma().nazwa;
        // Wraps a report so that the company's name is set just around its run and cleared
        // afterwards. The inner lambda holds its own copies of the name and the function pointer,
        // so it does not depend on this method's locals.
        auto zNazwa = [nazwa](void (*raport)(const QString &)) {
            return [nazwa, raport](const QString &title) {
                DANE_NAZWA_FIRMY = nazwa;
                raport(title);
                DANE_NAZWA_FIRMY = QString();
            };
        };
        switch (strona()) {
        case 2: drukuj(QStringLiteral("Pozycje dokumentu z błędnymi kwotami rozrachunków"), {}, zNazwa(Prn_Raport_Bledne_Rozrach_1)); break;
        case 3: drukuj(QStringLiteral("Rozliczenia dla których nie istnieje odpowiednia para zapisów"), {}, zNazwa(Prn_Raport_Bledne_Rozrach_3)); break;
        case 4: drukuj(QStringLiteral("Rozrachunki, dla których saldo nie zgadza się z rozliczeniem"), {}, zNazwa(Prn_Raport_Bledne_Rozrach_66)); break;
        default: break;
        }
    }

    // Loaded before the window opens; during the run the chosen years are written into it.
    std::vector<FirmaKonwersji> m_firmy;
    // Advanced in nastepnaFirma alone, and not past the last company, so firma() stays in range on
    // page 4 as well.
    std::size_t m_biezaca = 0;
    std::vector<std::pair<QString, long>> m_lata;   // LO: the years of the current company
    std::uint8_t m_wynik = 0;
};

} // namespace

void Update_Rozrachunki()
{
    std::vector<FirmaKonwersji> firmy;
    // Companies without a fiscal year are left out, as page 1 would have no year to offer for
    // them.
    EXECVAX(QStringLiteral("select f.nazwa, f.id_firmy from FIRMA f where f.id_firmy<>0 AND exists(select 1 from LATA_OBROTOWE l "
                           "where l.id_firmy=f.id_firmy) order by nazwa"));
    // The rows are read to the end before the window runs, because pierwszaStrona issues its own
    // query on the same VAX_FK.
    while (NEXT(VAX_FK))
        firmy.push_back({cstring(VAX_FK.col(1), 61), long(VAX_FK.num(2).toLongLong()), 0});
    if (firmy.empty()) {
        rt::GlobalResponse = 1;   // nothing to convert
        return;
    }
    // The window takes over the list, so `firmy` is not to be used after this line.
    ThisWindow w(std::move(firmy));
    w.Run();
    rt::GlobalResponse = w.wynik();
}

} // namespace checks
