#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// Copies the logged-in user's stored settings to one chosen user or to every
// other user, in every company that works with the program. What is copied
// is what the database holds, never what a calling window shows unsaved.
// Each target user's copy is one transaction: a user gets all of it or none,
// and a failure for one user leaves the others' copies standing.

namespace years {
namespace {

constexpr int kWybranego = 1, kWszystkich = 2;

rt::WindowDecl declaration()
{
    const QString title = QStringLiteral("Kopiowanie parametrów użytkownika");
    rt::WindowDecl d = rt::dialogDecl(title, 260, 110);
    auto &k = d.controls;
    k.push_back(rt::control("?STR_TYTUL", rt::Ctl::String, title));
    k.push_back(rt::control("?KOPIUJ_DLA", rt::Ctl::Option, QStringLiteral("Kopiuj  ustawienia parametrów dla...")));
    k.push_back(rt::control("?RADIO_WYBRANEGO", rt::Ctl::Radio, QStringLiteral("Wybranego użytkownika"), "?KOPIUJ_DLA"));
    k.push_back(rt::control("?RADIO_WSZYSTKICH", rt::Ctl::Radio, QStringLiteral("Wszystkich użytkowników"), "?KOPIUJ_DLA"));
    k.push_back(rt::control("?LIST1", rt::Ctl::DropList));
    k.back().columns = QStringList{QStringLiteral("Login"), QStringLiteral("Nazwisko i imię")};
    k.back().tip = QStringLiteral("Użytkownik");
    // each button's key in grey above it, as every dialog of the program shows it
    k.push_back(rt::control("?HINT_ZAPISZ", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_ZAPISZ", rt::Ctl::Button, QStringLiteral("Wykonaj")));
    k.back().key = rt::Key::F10;
    k.back().tip = QStringLiteral("F10");
    k.push_back(rt::control("?HINT_ANULUJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    k.back().tip = QStringLiteral("Esc");
    return d;
}

struct Uzytkownik {
    QString login;   // KU:LOGIN
    QString nazwa;   // KU:NAZWA
};

/** The target's rows in one company: every source row when the target has
 *  none there, then the source's values over the options both have. Outside
 *  the working company the target keeps his own year, period, currency,
 *  posting date and cash desk. False with the server's text on a refusal. */
bool kopiujWFirmie(long firma, const QString &cel, QString &blad)
{
    const QString zrodlo = DANE_ID_UZYT.get();
    EXECVAX(QStringLiteral("insert into OPCJE_UZYTKOWNIKA (id_opcje, id_firmy, id_uzyt, nazwa_wartosci) "
                           "select z.id_opcje, z.id_firmy, ?, z.nazwa_wartosci from OPCJE_UZYTKOWNIKA z "
                           "where z.id_firmy = ? and z.id_uzyt = ? and not exists "
                           "(select 1 from OPCJE_UZYTKOWNIKA c where c.id_firmy = ? and c.id_uzyt = ?)"),
            {cel, qlonglong(firma), zrodlo, qlonglong(firma), cel});
    if (ERRORCODE()) {
        blad = FILEERROR();
        return false;
    }
    // the source's values over the target's rows of the same options, one
    // option at a time: portable, and only options both of them have change
    const bool biezaca = firma == DANE_ID_FIRMY.get();
    EXECVAX(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ?"),
            {qlonglong(firma), zrodlo});
    if (ERRORCODE()) {
        blad = FILEERROR();
        return false;
    }
    std::vector<std::pair<long, QString>> wartosci;
    while (NEXT(VAX_FK))
        wartosci.emplace_back(long(VAX_FK.num(1).toLongLong()), VAX_FK.col(2));
    for (const auto &[opcja, wartosc] : wartosci) {
        if (!biezaca && (opcja == 7 || opcja == 8 || opcja == 9 || opcja == 10 || opcja == 58))
            continue;
        EXECVAX(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_firmy = ? and id_uzyt = ? and id_opcje = ?"),
                {coredata::sqlText(wartosc), qlonglong(firma), cel, qlonglong(opcja)});
        if (ERRORCODE()) {
            blad = FILEERROR();
            return false;
        }
    }
    return true;
}

/** One target user in every company, as one transaction. */
bool kopiujUzytkownikowi(const std::vector<long> &firmy, const QString &cel, QString &blad)
{
    return db::inTransaction(blad, [&](QString &why) {
        for (long firma : firmy)
            if (!kopiujWFirmie(firma, cel, why))
                return false;
        return true;
    });
}

/** KU: the empty first row, then every other user by surname, first name
 *  and identifier. */
std::vector<Uzytkownik> uzytkownicy()
{
    rt::WaitCursor czekaj;
    std::vector<Uzytkownik> ku{Uzytkownik{}};
    EXECVAX(QStringLiteral("select identyfikator, imie, nazwisko from UZYTKOWNIK_FK where identyfikator <> ? "
                           "order by nazwisko, imie, identyfikator"),
            {DANE_ID_UZYT.get()});
    while (NEXT(VAX_FK))
        ku.push_back({VAX_FK.col(1).trimmed().left(19),
                      (VAX_FK.col(3).trimmed() + QLatin1Char(' ') + VAX_FK.col(2).trimmed()).left(100)});
    return ku;
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(std::vector<Uzytkownik> ku)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Param_kopiuj"), QStringLiteral("?B_ANULUJ")), declaration()),
          m_uzytkownicy(std::move(ku))
    {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

    std::uint8_t wynik = 0;

private:
    int tryb() const { return window->value(ctl(QStringLiteral("?KOPIUJ_DLA"))).toInt(); }
    void kopiuj();

    std::vector<Uzytkownik> m_uzytkownicy;   // KU, the empty first row included
};

rt::Level ThisWindow::Setup()
{
    AddItem(ctl(QStringLiteral("?B_ANULUJ")), rt::Response::Cancelled);
    STRSTYLTOOLBAR(ctl(QStringLiteral("?STR_TYTUL")));
    window->setValue(ctl(QStringLiteral("?KOPIUJ_DLA")), kWybranego);
    std::vector<rt::Row> rows;
    for (const auto &u : m_uzytkownicy)
        rows.push_back(rt::row({u.login, u.nazwa}));
    const int lista = ctl(QStringLiteral("?LIST1"));
    window->setRows(lista, std::move(rows));
    window->setSelected(lista, 1);
    window->setValue(lista, QString());
    FIRSTFIELD = lista;
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?KOPIUJ_DLA"))
        window->setDisabled(ctl(QStringLiteral("?LIST1")), tryb() == kWszystkich);
    else if (id == QLatin1String("?B_ZAPISZ"))
        kopiuj();
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::kopiuj()
{
    std::vector<Uzytkownik> cele;
    if (tryb() == kWszystkich) {
        cele.assign(m_uzytkownicy.begin() + 1, m_uzytkownicy.end());
    } else {
        const int row = window->selected(ctl(QStringLiteral("?LIST1")));
        if (row < 2 || row > int(m_uzytkownicy.size())) {
            MSG_INF(QStringLiteral("Proszę wybrać użytkownika do którego zostaną skopiowane ustawienia parametrów."));
            // the user is chosen in the list: the keyboard goes there
            window->setFocus(ctl(QStringLiteral("?LIST1")));
            return;
        }
        cele.push_back(m_uzytkownicy[size_t(row - 1)]);
    }

    std::vector<long> firmy;   // KF
    {
        rt::WaitCursor czekaj;
        EXECVAX(QStringLiteral("select id_firmy from FIRMA where id_firmy<>0 AND zordi = 1"));
        while (NEXT(VAX_FK))
            firmy.push_back(long(VAX_FK.num(1).toLongLong()));
    }

    int skopiowano = 0;
    for (const auto &cel : cele) {
        QString blad;
        if (kopiujUzytkownikowi(firmy, cel.login, blad))
            ++skopiowano;
        else
            MSG_OST(QStringLiteral("Kopiowanie ustawień parametrów do użytkownika ") + cel.login
                    + QStringLiteral(" nie zostało wykonane.|") + blad);
    }

    const int wszyscy = int(cele.size());
    if (skopiowano == wszyscy && tryb() == kWybranego)
        MSG_INF(QStringLiteral("Kopiowanie ustawień parametrów do użytkownika ") + cele.front().login
                + QStringLiteral(" zostało wykonane."));
    else if (skopiowano == wszyscy)
        MSG_INF(QStringLiteral("Kopiowanie ustawień parametrów do wszystkich pozostałych użytkowników zostało wykonane.|"
                               "Ustawienia otrzymało użytkowników: ")
                + QString::number(skopiowano) + QLatin1Char('.'));
    else
        MSG_INF(QStringLiteral("Ustawienia parametrów otrzymało użytkowników: ") + QString::number(skopiowano)
                + QStringLiteral(" z ") + QString::number(wszyscy) + QLatin1Char('.'));
    wynik = 1;
    Response = rt::Response::Completed;
    Close();
}

} // namespace

std::uint8_t Param_kopiuj()
{
    std::vector<Uzytkownik> ku = uzytkownicy();
    if (ku.size() == 1) {
        // nobody to copy to: the window does not open
        MSG_INF(QStringLiteral("W programie KV-Zordi nie istnieją inni użytkownicy."));
        return 0;
    }
    ThisWindow w(std::move(ku));
    w.Run();
    return w.wynik;
}

} // namespace years
