// FK_Rozrachunki: the settlement check window. Page 1 chooses the operation;
// the checks show their findings on pages 2 to 8, from which the forward
// button runs the page's repair and Drukuj prints the page's report. The
// hidden checks 13 and 14 (and check 16) come and go with Ctrl+Shift+P and
// Ctrl+Shift+U. The window has its own pair of finding lists; a repair runs
// only once its check has run in this window.

#include "fk_rozrachunki.h"
#include "kreator_kontroli.h"
#include "raporty_rozrachunkow.h"
#include "rozrachunki_kontrole.h"
#include "rozrachunki_okna.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/voucherslib/voucherslib.h>

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/toolkit.h"

#include <set>

namespace checks {
namespace {

using namespace rozrachunki;
using rt::Ctl;

// Runs a chosen check and then its repair from one forward button, with the controls built from
// tables. strony() declares them out of kRadia and kStrony, and Presets sets the first choice.
// Dalej acts on the page in front: on page 1 wykonaj() runs the chosen check, which fills the
// lists in listy, notes its code in m_sprawdzone and opens the result page; on pages 2 to 7 it
// starts a repair if sprawdzone() agrees. Repairs ask through pytanie(), can be turned down by
// odmowa() and work inside krok(). Wstecz() restores the buttons for the next choice.
const QString kOperacja = QStringLiteral("?RODZAJ_OPERACJI");
const QString kLista1 = QStringLiteral("?LIST1");
const QString kZaznacz = QStringLiteral("?B_ZAZNACZ");
const QString kOdznacz = QStringLiteral("?B_ODZNACZ");
// Named because wykonaj() replaces this text after the kRk check; strony() gives just its first
// wording.
const QString kTab4Tekst = QStringLiteral("?STR_TAB4_TEXT");

// Set as the keys of the two mark buttons in strony(); Klawisz has no branch for them, the work is
// done under the buttons' ids in Akceptacja.
constexpr int kCtrlPlus = rt::Key::Ctrl | 0x6B;
constexpr int kCtrlMinus = rt::Key::Ctrl | 0x6D;
constexpr int kPokazUkryte = rt::Key::letter('P', rt::Key::Ctrl | rt::Key::Shift);
constexpr int kUkryjUkryte = rt::Key::letter('U', rt::Key::Ctrl | rt::Key::Shift);

/** The radio buttons of the operation choice, in declaration order. */
struct Radio {
    // The code handed to the check functions and kept in m_sprawdzone. It is not the value of the
    // radio group, which is the position in kRadia.
    int operacja;
    const char *id;
    const char *tekst;
    // The state at opening only. The key shortcuts later hide and show radios by id, and they
    // include ?OPERACJA_16, which starts visible.
    bool ukryty;
};
// The order matters: operacja() and wybierz() take the value of the option group as the row's
// index plus one. kSalda is the fourth row, so value 4 means kRadia[3]. A new operation also needs
// its page in stronaOperacji().
const Radio kRadia[] = {
    {kPozycje, "?OPERACJA_0", "Sprawdzenie zgodności rozrachunków z zapisami w dokumentach", false},
    {kBilansOtwarcia, "?OPERACJA_30", "Sprawdzenie zgodności rozrachunków z zapisami w BO", false},
    {kSumy, "?OPERACJA_16", "Sprawdzenie zgodności sumy rozliczeń z kwotą rozrachunku", false},
    {kSalda, "?OPERACJA_15", "Sprawdzenie sald rozrachunków", false},
    {kAktualizacja, "?OPERACJA_1", "Aktualizacja sald rozrachunków", false},
    {kRk, "?OPERACJA_13", "Spr rozliczeń z RK i pierwotnych", true},
    {kNiepowiazane, "?OPERACJA_14", "Spr rozliczeń nie związanych ", true},
};

/** A result page: its list, count text, print button and report. */
struct Strona {
    // Also the number in the tab's id: page 5 belongs to "?TAB5", which strony() puts together
    // from this field.
    int strona;
    const char *lista;
    const char *liczba;        // the count text, empty when the page has none
    // Stands on the page until wykonaj() writes the count of its findings over it.
    const char *liczbaNaStart;
    const char *drukuj;
};
// The first row doubles as the fallback of stronaWynikow(), so page 2 should stay at the head.
const Strona kStrony[] = {
    {2, "?LIST1", "", "", "?B_DRUKUJ"},
    {3, "?LIST3", "?STR_LICZBA_3", "Liczba znalezionych rekordów", "?B_DRUKUJ_2"},
    {4, "?LIST4", "?STR_LICZBA_4", "Liczba znalezionych rekordów.", "?BUTTON9"},
    {5, "?LIST5", "?STR_LICZBA_5", "Liczba znalezionych rekordów.", "?BUTTON10"},
    {6, "?LIST6", "?STR_LICZBA_6", "Liczb znalezionych rekordów", "?BUTTON11"},
    {7, "?LIST7", "?STR_LICZBA_7", "String 29", "?BUTTON12"},
    {8, "?LIST8", "", "", "?BUTTON13"},
};

// A page number that is not in the table yields the entry of page 2 instead of an error. wykonaj()
// does not depend on that: kAktualizacja, which has no result page, leaves before the lookup.
const Strona &stronaWynikow(int strona)
{
    for (const Strona &s : kStrony)
        if (s.strona == strona)
            return s;
    return kStrony[0];
}

// The pages do not follow the order of the radios: kSumy is the third choice but opens page 7.
// Codes without a result page, such as kAktualizacja, give 1, the page of the choice itself.
int stronaOperacji(int operacja)
{
    switch (operacja) {
    case kPozycje: return 2;
    case kBilansOtwarcia: return 8;
    case kRk: return 4;
    case kNiepowiazane: return 5;
    case kSalda: return 6;
    case kSumy: return 7;
    default: return 1;
    }
}

// Returns one flat list in which each control names its parent: a tab, or the option group in the
// case of the radios. The texts and lists are written out page by page; the count texts and the
// print buttons from page 3 on come from kStrony in the last loop.
std::vector<rt::ControlDecl> strony()
{
    std::vector<rt::ControlDecl> k;
    const QString t1 = QStringLiteral("?TAB1");
    k.push_back(tekst(QStringLiteral("?STR_TAB1_1"),
                      QStringLiteral("Funkcja umożliwia sprawdzenie zgodności rozrachunków z zapisami w dokumentach"), t1));
    k.push_back(tekst(QStringLiteral("?STR_TAB1_2"), QStringLiteral("oraz aktualizację sald rozrachunków na podstawie rozliczenia."), t1));
    k.push_back(rt::control(kOperacja, Ctl::Option, {}, t1));
    // The radios are added in table order, which is what lets operacja() turn the group's value
    // back into a row of kRadia.
    for (const Radio &r : kRadia) {
        rt::ControlDecl d = rt::control(QString::fromLatin1(r.id), Ctl::Radio, QString::fromUtf8(r.tekst), kOperacja);
        d.hidden = r.ukryty;
        k.push_back(d);
    }

    const QString t2 = QStringLiteral("?TAB2");
    k.push_back(tekst(QStringLiteral("?STR_TAB2_1"),
                      QStringLiteral("Poniższa lista przedstawia wykaz niezgodności. Wybranie polecenia \"Napraw\" spowoduje"), t2));
    k.push_back(tekst(QStringLiteral("?STR_TAB2_2"),
                      QStringLiteral("zastąpienie obecnych kwot/kont rozrachunków kwotami/kontami wynikającymi z dokumentów."), t2));
    k.push_back(tekst(QStringLiteral("?STR_TAB2_3"), QStringLiteral("Uwaga! Funkcja naprawiająca dotyczy tylko zaznaczonych pozycji."), t2));
    k.push_back(tekst(QStringLiteral("?STR_TAB2_4"),
                      QStringLiteral("W wyniku operacji zostaną anulowane wszystkie rozliczenia odtwarzanych rozrachunków."), t2));
    // The two buttons differ in these four values alone. The tip spells out the key, so a changed
    // key needs a changed tip as well.
    for (auto [id, ikona, tip, klawisz] : {std::tuple{kZaznacz, "zaznacz.ico", "Zaznacz wszystko /Ctrl+Plus/", kCtrlPlus},
                                          std::tuple{kOdznacz, "odznacz.ico", "Odznacz wszystko /Ctrl+Minus/", kCtrlMinus}}) {
        rt::ControlDecl b = rt::control(id, Ctl::Button, {}, t2);
        b.icon = QString::fromLatin1(ikona);
        b.tip = QString::fromUtf8(tip);
        b.key = klawisz;
        k.push_back(b);
    }
    constexpr auto R = rt::Align::Right;
    // The first heading is blank because that column holds the mark. The 8 is also what odswiez()
    // and odswiezZnaczniki() pass to wierszePozycji() for this list, one less than the nine
    // headings; change them together or the rows no longer fit the columns.
    k.push_back(lista(QStringLiteral("?LIST1"), t2,
                      {QString(), QStringLiteral("Nr ewidencyjny"), QStringLiteral("Nr poz."), QStringLiteral("Strona"),
                       QStringLiteral("Kwota pozycji"), QStringLiteral("Kwota rozrachunku"), QStringLiteral("Waluta"),
                       QStringLiteral("Konto pozycji"), QStringLiteral("Konto rozrachunku")},
                      szerokosciPozycji(8)));
    // This and the next line act on k.back(), so they have to follow the list at once, before
    // dodajDrukuj() adds the print button.
    k.back().look.lineHeight = 12;
    k.back().markColumn = 1;   // a click on the mark turns it over, as Space does
    dodajDrukuj(k, QStringLiteral("?B_DRUKUJ"), t2);

    const QString t3 = QStringLiteral("?TAB3");
    k.push_back(tekst(QStringLiteral("?STR_TAB3_1"),
                      QStringLiteral("Poniższa lista przedstawia takie rozrachunki, dla których brakuje jednego zapisu w rozliczeniu"), t3));
    // The six headings that lists 3 and 4 share. Each list adds four of its own, which makes the
    // ten columns odswiez() asks wierszeZapisow() for.
    const QStringList kolumny34 = {QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księg."), QStringLiteral("Nr dokumentu"),
                                   QStringLiteral("Data dok."), QStringLiteral("Symbol"), QStringLiteral("Kwota")};
    k.push_back(lista(QStringLiteral("?LIST3"), t3,
                      kolumny34 + QStringList{QStringLiteral("Pozostalo"), QStringLiteral("Waluta"), QStringLiteral("Kwota w"),
                                              QStringLiteral("Pozostalo w")},
                      {{60}, {40, R}, {60}, {40, R}, {60}, {50, R}, {50, R}, {27}, {50, R}, {50, R}}));

    const QString t4 = QStringLiteral("?TAB4");
    k.push_back(tekst(kTab4Tekst,
                      QStringLiteral("Poniższa lista przedstawia takie rozliczenia, dla których nie istnieje odpowiednia para zapisów."), t4));
    k.push_back(lista(QStringLiteral("?LIST4"), t4,
                      kolumny34 + QStringList{QStringLiteral("Kwota /wal./"), QStringLiteral("Waluta"), QStringLiteral("Id rozrachunku"),
                                              QStringLiteral("Id rozrachunku zw.")},
                      szerokosciZapisow()));

    const QString t5 = QStringLiteral("?TAB5");
    k.push_back(tekst(QStringLiteral("?STR_TAB5_1"),
                      QStringLiteral("Rozliczenia dla których nie istnieją rozrachunki powiązane bezpośrednio lub przez związek."), t5));
    // Seven columns, unlike the ten of the other lists filled from BLEDNE_ZAPISY; odswiez() has a
    // special case for page 5 for this reason.
    k.push_back(lista(QStringLiteral("?LIST5"), t5,
                      {QStringLiteral("Nr dokumentu"), QStringLiteral("Data dok."), QStringLiteral("Kwota"), QStringLiteral("Kwota /wal./"),
                       QStringLiteral("ID rozliczenia"), QStringLiteral("ID rozrachunku"), QStringLiteral("ID rozrachunku zwiazek")},
                      {{70}, {60, R}, {60, R}, {60, R}, {70}, {70}, {70}}));

    const QStringList kolumny67 = {QStringLiteral("Symbol"), QStringLiteral("Nr dokumentu"), QStringLiteral("Data dok."),
                                   QStringLiteral("Konto"), QStringLiteral("Strona"), QStringLiteral("Kwota"), QStringLiteral("Saldo"),
                                   QStringLiteral("Waluta"), QStringLiteral("Kwota /wal./"), QStringLiteral("Saldo /wal./")};
    const QString t6 = QStringLiteral("?TAB6");
    k.push_back(tekst(QStringLiteral("?STR_TAB6_1"),
                      QStringLiteral("Poniższa lista przedstawia takie rozrachunki, których saldo nie zgadza się z sumą rozliczenia."), t6));
    const std::vector<rt::Column> szerokosci67 = szerokosciSald();
    k.push_back(lista(QStringLiteral("?LIST6"), t6, kolumny67, szerokosci67));
    const QString t7 = QStringLiteral("?TAB7");
    k.push_back(tekst(QStringLiteral("?STR_TAB7_1"),
                      QStringLiteral("Lista rozrachunków, których suma rozliczeń jest większa od kwoty rozrachunku."), t7));
    // A copy, so that the changed alignment of the last column stays on page 7 and list 6 keeps
    // the widths as they came.
    std::vector<rt::Column> szerokosci7 = szerokosci67;
    szerokosci7.back().align = rt::Align::Left;
    k.push_back(lista(QStringLiteral("?LIST7"), t7, kolumny67, std::move(szerokosci7)));

    const QString t8 = QStringLiteral("?TAB8");
    k.push_back(tekst(QStringLiteral("?STR_TAB8_1"), QStringLiteral("Poniższa lista przedstawia wykaz niezgodności w BO."), t8));
    // Two columns are hidden but still take their place in the rows, so there are seven headings,
    // not five. As on page 2, the number passed to wierszePozycji() is one less than the headings:
    // 6 here.
    k.push_back(lista(QStringLiteral("?LIST8"), t8,
                      {QString(), QStringLiteral("Nr konta"), QString(), QStringLiteral("Strona"), QStringLiteral("Kwota pozycji BO"),
                       QStringLiteral("Kwota rozrachunków"), QStringLiteral("Waluta")},
                      {rt::hiddenColumn(), {107}, rt::hiddenColumn(), {28}, {62, R}, {73, R}, {12}}));

    // Pages 2 and 8 have an empty liczba and so get no count text. The print button of page 2 was
    // already added next to its list, hence the test for pages above 2; without it that button
    // would be declared twice.
    for (const Strona &s : kStrony) {
        const QString tab = QStringLiteral("?TAB%1").arg(s.strona);
        if (*s.liczba)
            k.push_back(tekst(QString::fromLatin1(s.liczba), QString::fromUtf8(s.liczbaNaStart), tab));
        if (s.strona > 2)
            dodajDrukuj(k, QString::fromLatin1(s.drukuj), tab);
    }
    return k;
}

class ThisWindow : public KreatorKontroli {
public:
    ThisWindow() : KreatorKontroli(oknoKontroli(QStringLiteral("FK_Rozrachunki")), strony()) {}

protected:
    rt::Level Presets() override
    {
        // kPozycje is chosen first, so the opening balance radio, which the next lines may
        // disable, is not the one selected at opening.
        wybierz(kPozycje);
        if (!bilansOtwarciaDostepny())
            wylacz(QStringLiteral("?OPERACJA_30"), true);
        // The two shortcuts are registered for the whole window, Space for the list of page 2
        // alone, where Klawisz turns the mark of the selected row over.
        window->alertWindow(kPokazUkryte);
        window->alertWindow(kUkryjUkryte);
        window->alert(c(kLista1), 1, rt::Key::Space);
        ustawDalej(QStringLiteral("Wykonaj"));
        wlaczWstecz(false);
        return rt::Level::Benign;
    }

    rt::Level Kill() override
    {
        // The findings are dropped before the base class does its own closing work, whose level is
        // the one returned.
        listy.BLEDNE_ZAPISY.clear();
        listy.BLEDNE_DOKUMENTY.clear();
        return KreatorKontroli::Kill();
    }

    void Klawisz(int key) override
    {
        if (key == kPokazUkryte) {
            // Showing the radios leaves the current choice as it is; hiding them, below, does not.
            for (const char *id : {"?OPERACJA_13", "?OPERACJA_14", "?OPERACJA_16"})
                ukryj(QString::fromLatin1(id), false);
        } else if (key == kUkryjUkryte) {
            for (const char *id : {"?OPERACJA_13", "?OPERACJA_14", "?OPERACJA_16"})
                ukryj(QString::fromLatin1(id), true);
            // The chosen radio may be one of those just hidden, and operacja() would still return
            // it. The choice therefore moves to kAktualizacja, even when a radio that stays
            // visible was selected.
            wybierz(kAktualizacja);
        } else if (key == rt::Key::Space && field() == c(kLista1)) {
            przelacz();
        }
    }

    void Akceptacja(const QString &id) override
    {
        if (id == kZaznacz || id == kOdznacz) {
            // Pages 2 and 8 show the same list, BLEDNE_DOKUMENTY. Without this test the mark
            // buttons could set marks on opening balance findings while page 8 is in front.
            if (widoczna() == 2)
                zaznaczWszystkie(id == kZaznacz);
            return;
        }
        // The table ties each print button to its page, so a new result page needs no branch here,
        // only one in drukujStrone().
        for (const Strona &s : kStrony)
            if (id == QLatin1String(s.drukuj))
                drukujStrone(s.strona);
    }

    void Dalej() override
    {
        // The page in front decides, not the radio, because the user can pick a tab directly. That
        // is also why each repair asks sprawdzone() first: a tab may be opened whose check has not
        // run. Page 8 has no repair and falls to the default.
        switch (widoczna()) {
        case 1: wykonaj(); break;
        case 2: if (sprawdzone(kPozycje)) naprawZaznaczonePozycje(); break;
        case 3:
        case 4: if (sprawdzone(kRk)) naprawa(QStringLiteral("Czy chcesz dokonać automatycznej naprawy rozliczenia ?"), wstawLustrzane,
                                            QStringLiteral("Operacja została wykonana. ")); break;
        case 5: if (sprawdzone(kNiepowiazane)) naprawa(QStringLiteral("Czy chcesz usunąć błędne rozliczenia ?"), usunOsieroconeRozliczenia,
                                                      QStringLiteral("Operacja została wykonana.|Uwaga! Jezeli w bazie znajduje się wiele firm, "
                                                                     "to należy wykonać aktualizację sald rozrachunków dla każdej z nich.")); break;
        // The repair of wrong balances is the balance update itself. Wstecz() comes first so that
        // its question appears over page 1, with the buttons already restored.
        case 6: if (sprawdzone(kSalda)) { Wstecz(); aktualizacjaSald(); } break;
        case 7: if (sprawdzone(kSumy)) naprawa(QStringLiteral("Czy chcesz usunąć niepowiązane rozrachunki?"), usunNiepowiazaneRozrachunki, {}); break;
        default: break;
        }
    }

    void Wstecz() override
    {
        // Undoes what wykonaj() did to the buttons, and does nothing on page 1. The findings and
        // m_sprawdzone are kept, so a result page can be opened again by its tab.
        const int s = widoczna();
        if (s == 1)
            return;
        // Page 8 is where wykonaj() hides the forward button; it has to reappear or no further
        // operation could be started.
        if (s == 8)
            pokazDalej(true);
        // The kRk and kSumy checks switch the forward button off, so it is switched on here for
        // the next choice.
        wlaczDalej(true);
        ustawDalej(QStringLiteral("Wykonaj"));
        wlaczWstecz(false);
        pokazStrone(1);
    }

private:
    int operacja() const
    {
        // The group's value counts from 1: 5 gives kRadia[4], kAktualizacja. A value outside the
        // table, such as 0 with nothing selected, is read as kPozycje.
        const int radio = znacznik(kOperacja);
        return radio >= 1 && radio <= int(std::size(kRadia)) ? kRadia[radio - 1].operacja : kPozycje;
    }
    void wybierz(int op)
    {
        // The reverse of operacja(): kAktualizacja is found at index 4 and sets the value 5. A
        // code missing from kRadia leaves the choice unchanged.
        for (std::size_t i = 0; i < std::size(kRadia); ++i)
            if (kRadia[i].operacja == op)
                ustaw(kOperacja, int(i + 1));
    }
    /** The page in front: the one the buttons led to, or the tab the user chose. */
    int widoczna() const
    {
        // The sheet's own value is preferred because strona() does not follow a tab the user
        // clicked; it serves only when the value is not a page from 1 to 8.
        const int v = window->value(c(QStringLiteral("?SHEET1"))).toInt();
        return v >= 1 && v <= 8 ? v : strona();
    }
    // Tells that the check has run, not that it found something. Codes are added by wykonaj() and
    // never taken out, so the answer stays true until the window closes.
    bool sprawdzone(int op) const { return m_sprawdzone.count(op) > 0; }

    // -- page 1 ----------------------------------------------------------------------
    void wykonaj()
    {
        const int op = operacja();
        // The update has no findings page and asks its own question, so it leaves before any check
        // is run or noted.
        if (op == kAktualizacja) {
            aktualizacjaSald();
            return;
        }
        long n = 0;
        // kPozycje and kBilansOtwarcia share one check function, the other operations go through
        // the second. The lines below read n, so they rely on the step being over when krok()
        // returns.
        krok([&] { n = op == kPozycje || op == kBilansOtwarcia ? sprawdzPozycje(listy, op) : sprawdzZapytaniem(listy, op); });
        // Noted before the count is looked at: a check without findings counts as run too.
        m_sprawdzone.insert(op);
        if (n == 0) {
            // the page's list shows what the check left: nothing
            odswiez(stronaOperacji(op));
            rt::Message(brakWynikow(op), kInformacja, rt::Icon::Information, rt::Buttons::Ok);
            // Page 1 stays in front and its buttons are untouched, so another operation can be
            // chosen at once.
            return;
        }
        const int s = stronaOperacji(op);
        const Strona &w = stronaWynikow(s);
        if (*w.liczba)
            window->setText(c(QString::fromLatin1(w.liczba)), liczbaRekordow(n));
        pokazStrone(s);
        odswiez(s);
        wlaczWstecz(true);
        // The label of the forward button names the repair that Dalej starts from the page. Where
        // the button is hidden or switched off, the page is left by the back button, which
        // restores it.
        switch (op) {
        case kPozycje: ustawDalej(QStringLiteral("Napraw")); break;
        case kBilansOtwarcia: pokazDalej(false); break;
        case kRk:
            window->setText(c(kTab4Tekst), QStringLiteral("Rozrachunki, dla których liczba rozliczeń z RK jest różna od liczby rozliczeń pierwotnych."));
            ustawDalej(QStringLiteral("Napraw"));
            wlaczDalej(false);
            break;
        case kNiepowiazane: ustawDalej(QStringLiteral("Usuń")); break;
        case kSalda: ustawDalej(QStringLiteral("Napraw")); break;
        case kSumy: wlaczDalej(false); break;
        default: break;
        }
    }

    /** The lists show the window's lists as a check left them: pages 2 and 8
     *  the markable one, pages 3 to 7 the other, each page in its columns.
     *  The page the check leads to gets the focus on its first row. */
    void odswiez(int s)
    {
        // A check replaces the contents of a shared list, so every page drawn from that list is
        // filled again; otherwise its siblings would still show the rows of an earlier check. For
        // s = 4, pages 3 to 7 are refilled, page 5 with 7 columns and the rest with 10, while 2
        // and 8 are skipped.
        const bool dokumenty = s == 2 || s == 8;
        for (const Strona &w : kStrony) {
            if ((w.strona == 2 || w.strona == 8) != dokumenty)
                continue;
            const QString id = QString::fromLatin1(w.lista);
            std::vector<rt::Row> rows = dokumenty ? wierszePozycji(listy.BLEDNE_DOKUMENTY, w.strona == 8 ? 6 : 8)
                                                  : wierszeZapisow(listy.BLEDNE_ZAPISY, w.strona == 5 ? 7 : 10);
            if (w.strona == s) {
                pokazListe(id, std::move(rows));
            } else {
                // The other pages of the group get the new rows with no row selected, and the
                // focus is not drawn to them.
                window->setRows(c(id), std::move(rows));
                window->setSelected(c(id), 0);
            }
        }
    }

    // -- marks on page 2 -----------------------------------------------------------------
    void przelacz()
    {
        // Rows count from 1. The test below turns away 0, when nothing is selected, and a row
        // beyond the findings.
        const int row = window->selected(c(kLista1));
        if (row < 1 || row > int(listy.BLEDNE_DOKUMENTY.size()))
            return;
        listy.przelaczZnacznik(row);
        odswiezZnaczniki(row);
    }
    void zaznaczWszystkie(bool on)
    {
        // Read before the marks change, because the redraw replaces all rows and has to be told
        // which one to select again.
        const int row = window->selected(c(kLista1));
        listy.zaznaczWszystkie(on);
        odswiezZnaczniki(row);
    }
    void odswiezZnaczniki(int row)
    {
        // The mark is part of the row's contents, so the rows are built anew from the list.
        // Selecting the row must come after that; it keeps the next Space on the same item.
        window->setRows(c(kLista1), wierszePozycji(listy.BLEDNE_DOKUMENTY, 8));
        window->setSelected(c(kLista1), row);
    }

    // -- repairs ---------------------------------------------------------------------------
    static bool pytanie(const QString &text)
    {
        // Only 1, the first button &Tak, counts as consent; any other answer is a refusal.
        return rt::Message(text, kPytanie, rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 1) == 1;
    }
    static bool odmowa()
    {
        // Returns true when the work must not start, after telling the user why. Callers put it
        // after pytanie() with ||, so the flag is read, and the message shown, only once the user
        // has said yes.
        if (DANE_FLAGA_OKNO_Z_BLOKADA_ROZRACHUNKOW.get() != 1)
            return false;
        rt::Message(QStringLiteral("W celu wykonania tej operacji konieczne jest zamkniecie okien |związanych z dodawaniem lub "
                                   "poprawianiem dokumentów i rozrachunków."),
                    kInformacja, rt::Icon::Information, rt::Buttons::Ok);
        return true;
    }

    void naprawZaznaczonePozycje()
    {
        if (!pytanie(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?")) || odmowa())
            return;
        Wynik w;
        krok([&] { w = rozrachunki::naprawZaznaczone(listy); });
        // The first two outcomes return and keep page 2 with its marks in front. A failed and a
        // finished repair both go on to the lines below the switch.
        switch (w.stan) {
        case Wynik::NicNieZaznaczono:
            MSG_INF(QStringLiteral("Proszę zaznaczyć przynajmniej jedną pozycję."));
            // the marks are made in the list: the next Space is for it, not a repair again
            window->setFocus(c(kLista1));
            return;
        case Wynik::ZnacznikiNieUsuniete:
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            return;
        case Wynik::Nieudana:
            MSG_OST(w.blad);
            break;
        case Wynik::Wykonana:
            MSG_INF(QStringLiteral("Operacja została wykonana."));
            break;
        }
        // Reached after Nieudana as well as Wykonana. Unlike naprawa(), this repair does not offer
        // the balance update afterwards.
        DOKUMENTY_RK_DEL(QStringLiteral("U"));
        Wstecz();
    }

    /** A repair of the consistency checks: question, refusal, the statements,
     *  the message, and back to page 1 with the balance update. A failed
     *  repair changed nothing: it says why and stays on its page. */
    void naprawa(const QString &question, Wynik (*work)(), const QString &done)
    {
        if (!pytanie(question) || odmowa())
            return;
        Wynik w;
        krok([&] { w = work(); });
        // Every outcome but Wykonana ends here, so neither the closing message nor the balance
        // update can follow a repair that did not finish.
        if (w.stan != Wynik::Wykonana) {
            rt::Message(w.blad, kOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
            return;
        }
        // An empty text means no message of its own: the repair of page 7 goes straight on to the
        // update question.
        if (!done.isEmpty())
            rt::Message(done, kInformacja, rt::Icon::Information, rt::Buttons::Ok);
        Wstecz();
        aktualizacjaSald();
    }

    void aktualizacjaSald()
    {
        // Chosen before the question is asked. If the user says no, the update stays selected on
        // page 1 and the forward button can still start it.
        wybierz(kAktualizacja);
        if (!pytanie(QStringLiteral("Czy chcesz dokonać aktualizacji sald rozrachunków na podstawie rozliczenia ?")) || odmowa())
            return;
        Wynik w;
        krok([&] { w = aktualizujSalda(); });
        if (w.stan == Wynik::Wykonana)
            MSG_INF(QStringLiteral("Operacja została wykonana."));
        else
            MSG_OST(w.blad);
    }

    // -- printing ---------------------------------------------------------------------------
    void drukujStrone(int s)
    {
        // Printing goes by the page alone and does not ask sprawdzone(), unlike the repairs.
        switch (s) {
        case 2:
            drukuj(QStringLiteral("Pozycje dokumentu z błędnymi kwotami/kontami rozrachunków"),
                   {QStringLiteral("Dokumenty z bieżącego roku obrotowego")}, Prn_Raport_Bledne_Rozrach_1);
            break;
        case 3:
            drukuj(QStringLiteral("Rozrachunki dla których brakuje jednego zapisu w rozliczeniu"), {}, Prn_Raport_Bledne_Rozrach_2);
            break;
        case 4:
            // The title follows the radio as it stands at printing, while the report routine is
            // the same in both cases.
            drukuj(operacja() == kRk ? QStringLiteral("Rozrachunki z niezgodną liczbą rozliczeń pierwotnych z RK")
                                     : QStringLiteral("Rozliczenia dla których nie istnieje odpowiednia para zapisów"),
                   {}, Prn_Raport_Bledne_Rozrach_3);
            break;
        case 5:
            drukuj(QStringLiteral("Rozliczenia nie mające powiązań z rozrachunkami"), {}, Prn_Raport_Bledne_Rozrach_4);
            break;
        case 6:
            drukuj(QStringLiteral("Rozrachunki, dla których saldo nie zgadza się z rozliczeniem"), {}, Prn_Raport_Bledne_Rozrach_6);
            break;
        case 7:
            // Lists 6 and 7 have the same headings, so both pages use one report routine and
            // differ in the title.
            drukuj(QStringLiteral("Rozrachunki, których suma rozliczeń jest większa od kwoty rozrachunku"), {}, Prn_Raport_Bledne_Rozrach_6);
            break;
        case 8:
            drukuj(QStringLiteral("Niezgodności bilansu otwarcia z zapisami w rozrachunkach"), {}, Prn_Raport_Bledne_Rozrach_1_BO);
            break;
        default:
            break;
        }
    }

    std::set<int> m_sprawdzone;   // the checks run in this window
};

} // namespace

void FK_Rozrachunki()
{
    // A local object: each call starts with no check noted as run.
    ThisWindow w;
    w.Run();
}

} // namespace checks
