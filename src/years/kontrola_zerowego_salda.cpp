/*
 * Reads the user's balance-check rows from KOMUNIKAT, shows them in two lists and prints them as
 * one report. Setup runs the query once per side and fills m_dt and m_ct, which then feed both the
 * lists and the printout, so printing does not query these rows again. Printing goes through
 * Drukuj_raport with two callbacks: one fills the globals RAPORT_KZS and DANE_OPIS_PRN, the other
 * starts the report. After printing the window closes itself.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/drukuj_raport.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

#include <QDate>

#include <algorithm>

// The accounts that the chart of accounts wants at a zero balance and that
// show one, as the closing procedure left them for this user: debit balances
// in one list, credit balances in the other, printable side by side. Runs on
// its caller's thread, which waits for it.

namespace years {
namespace {

const QString kKontekst = QStringLiteral("KONTROLA SALDA");
constexpr int kDlugoscKonta = 70;

struct Saldo {
    QString konto;
    db::Decimal saldo;
};

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Kontrola zerowego salda"), 265, 250);
    d.icon = QStringLiteral("Butterf3.ico");
    // The returned reference points into d.controls and may dangle after the next add, so it is
    // used only within the same statement.
    auto add = [&](const char *id, rt::Ctl type, const QString &text = {}, const char *parent = "") -> rt::ControlDecl & {
        d.controls.push_back(rt::control(id, type, text, QString::fromLatin1(parent)));
        return d.controls.back();
    };
    add("?PANEL1", rt::Ctl::Panel);
    add("?STRING1", rt::Ctl::String, QStringLiteral("Uwaga !"), "?PANEL1");
    add("?STRING3", rt::Ctl::String, QStringLiteral("Lista kont z zaznaczoną kontrolą zerowego salda w planie kont,"), "?PANEL1");
    add("?STRING2", rt::Ctl::String, QStringLiteral("które wykazują niezerowe saldo na koniec bieżącego okresu obrotowego."),
        "?PANEL1");
    const QStringList columns{QStringLiteral("Konto"), QStringLiteral("Saldo")};
    add("?STRING4", rt::Ctl::String, QStringLiteral("Konta z saldem po stronie Dt"));
    // the balance stands right under its centred header; the selected row follows the focus
    rt::ControlLook look;
    look.columns = rt::columns({{140}, {0, rt::Align::Right}});
    rt::centreHeaders(look);
    look.lineHeight = 11;
    rt::focusBars(look);
    add("?LIST1", rt::Ctl::List).columns = columns;
    // back() is the list added on the line above; a control inserted between the two would receive
    // this look instead.
    d.controls.back().look = look;
    add("?STRING5", rt::Ctl::String, QStringLiteral("Konta z saldem po stronie Ct"));
    add("?LIST2", rt::Ctl::List).columns = columns;
    d.controls.back().look = look;
    add("?G_DRUKUJ", rt::Ctl::Group);
    add("?STR_F3", rt::Ctl::String, QStringLiteral("F3"), "?G_DRUKUJ").look.font.color = rt::kGreyText;
    add("?B_DRUKUJ", rt::Ctl::Button, QStringLiteral("Drukuj"), "?G_DRUKUJ").key = rt::Key::F3;
    add("?G_ZAMKNIJ", rt::Ctl::Group);
    add("?STR_ESC", rt::Ctl::String, QStringLiteral("Esc"), "?G_ZAMKNIJ").look.font.color = rt::kGreyText;
    add("?BUTTON1", rt::Ctl::Button, QStringLiteral("Zamknij"), "?G_ZAMKNIJ").key = rt::Key::Esc;
    return d;
}

/** The user's rows of one side: the account from `konto`, the balance from
 *  `saldo`; rows without an account on that side add nothing. The order is
 *  the server's (by debit account), ties by the order of writing. */
std::vector<Saldo> czytajStrone(const char *konto, const char *saldo)
{
    // Column names cannot be bound with ?, so they are put into the statement text; the callers
    // pass literals. The two constants 1 fill the first and third result columns, which is why the
    // account is read from KOL2 and the balance from KOL4.
    EXECSQL(QStringLiteral("select 1, %1, 1, %2 from KOMUNIKAT where id_uzytkownika = ? and kontekst = ? "
                           "order by id_uzytkownika, kontekst, tekst1, id_komunikatu")
                .arg(QLatin1String(konto), QLatin1String(saldo)),
            {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), kKontekst});
    std::vector<Saldo> out;
    // A failed query gives an empty side, which looks the same in the window as a side without
    // accounts.
    if (ERRORCODE() != 0)
        return out;
    while (NEXT(ZAPYTANIESQL)) {
        const QString account = rt::withoutTrailingBlanks(ZAPYTANIESQL.KOL2).left(kDlugoscKonta);
        // A row may carry an account on one side only, so the pass for the other side meets a
        // blank here and skips it.
        if (account.isEmpty())
            continue;
        out.push_back({account, ZAPYTANIESQL.KOL4});
    }
    return out;
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(std::uint8_t mode)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Kontrola_zerowego_salda"), QStringLiteral("?BUTTON1")), declaration()),
          m_mode(mode)
    {
    }

    rt::Level Setup() override
    {
        window->setFontStyle(ctl(QStringLiteral("?STRING1")), 700);
        {
            rt::WaitCursor czekaj;
            m_dt = czytajStrone("tekst1", "tekst2");
            m_ct = czytajStrone("tekst3", "tekst4");
            pokaz(ctl(QStringLiteral("?LIST1")), m_dt);
            pokaz(ctl(QStringLiteral("?LIST2")), m_ct);
        }
        // One side with rows is enough for printing; the button is off only when both are empty.
        window->setDisabled(ctl(QStringLiteral("?B_DRUKUJ")), m_dt.empty() && m_ct.empty());
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        // The disabled state is tested here too, so that an acceptance reaching the window with
        // both lists empty does not print an empty report.
        if (field() == ctl(QStringLiteral("?B_DRUKUJ")) && !window->disabled(field())) {
            drukuj();
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }

private:
    void pokaz(int list, const std::vector<Saldo> &rows)
    {
        std::vector<rt::Row> out;
        for (const Saldo &s : rows)
            out.push_back(rt::row({s.konto, printlib1::saldoText(s.saldo.toString())}));
        window->setRows(list, std::move(out));
        // Selection is 1-based; 0 stands for none in an empty list.
        window->setSelected(list, rows.empty() ? 0 : 1);
    }

    void Przygotuj_wydruk_salda()
    {
        // The report table is global, so rows of an earlier printout have to go before new ones
        // are added.
        RAPORT_KZS.clear();
        // The sides are paired by position only; accounts on one line have nothing else in common.
        // With three debit and one credit account there are three lines, and the second and third
        // leave TEKST3 and TEKST4 unset.
        const size_t n = std::max(m_dt.size(), m_ct.size());
        for (size_t i = 0; i < n; ++i) {
            RaportKzsRow r;
            if (i < m_dt.size()) {
                r.TEKST1 = m_dt[i].konto;
                r.TEKST2 = m_dt[i].saldo.toString();
            }
            if (i < m_ct.size()) {
                r.TEKST3 = m_ct[i].konto;
                r.TEKST4 = m_ct[i].saldo.toString();
            }
            RAPORT_KZS.push_back(r);
        }
    }

    void drukuj()
    {
        printlib1::Drukuj_raport(
            QStringLiteral("Konta wykazujące niezerowe saldo"),
            [this] {
                Przygotuj_wydruk_salda();
                DANE_OPIS_PRN.clear();
                if (m_mode == 1) {
                    DANE_OPIS_PRN << QStringLiteral("Bilans otwarcia");
                } else {
                    // An invalid period date leaves just the label, without a month name.
                    const QDate okres = coredata::fromDayNumber(DANE_DATA_OKRESU.get());
                    DANE_OPIS_PRN << QStringLiteral("Okres obrotowy: ")
                                         + (okres.isValid() ? NAZWA_MIESIACA(okres.month(), okres.year()) : QString());
                }
                DANE_OPIS_PRN << QStringLiteral("Konta z zaznaczoną kontrolą zerowego salda w planie kont");
            },
            [](const QString &title) {
                // The report hook is tested before the call because it can be unset; then nothing
                // is started.
                if (raportZerowegoSalda)
                    raportZerowegoSalda(title);
            });
    }

    // Affects only the printed description: 1 gives the opening-balance heading, any other value
    // the period. The query and the lists do not depend on it.
    std::uint8_t m_mode;
    std::vector<Saldo> m_dt, m_ct;
};

} // namespace

std::uint8_t Kontrola_zerowego_salda(std::uint8_t mode)
{
    ThisWindow w(mode);
    w.Run();
    // The result is 0 whatever happened in the window, so it tells the caller nothing about
    // balances found or printed.
    return 0;
}

} // namespace years
