/*
 * Lets the user type or pick one account number and returns it, or an empty text if the dialog was
 * not saved. Leaving the entry asks two server procedures about the number; if both refuse, the
 * chart of accounts opens with it as the starting point. The chart is called without arguments, so
 * the number travels both ways in DANE_NUMER_KONTA. The save button checks only that the entry is
 * not empty.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>

#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

// "Konta": one account number of an option's set. A number the server does
// not accept for the set opens the chart of accounts on it, and what the user
// chooses there takes its place.

namespace years {
namespace {

rt::WindowDecl declaration(std::uint8_t mode)
{
    rt::WindowDecl d = rt::dialogDecl(mode == 2 ? QStringLiteral("Konta\\ Popraw") : QStringLiteral("Konta\\ Dodaj"), 200, 60);
    auto &k = d.controls;
    k.push_back(rt::control("?PROMPT_NR_K", rt::Ctl::Prompt, QStringLiteral("Nr konta")));
    k.push_back(rt::control("?NR_K", rt::Ctl::Entry, {}, {}, "@s60"));
    k.push_back(rt::control("?B_PLAN", rt::Ctl::Button));
    k.back().icon = QStringLiteral("~m_book.ico");
    k.back().tip = QStringLiteral("Plan kont");
    k.back().belongsTo = QStringLiteral("?NR_K");
    k.push_back(rt::control("?HINT_B_ZAPISZ", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_ZAPISZ", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_B_ANULUJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow(std::uint8_t mode, const QString &number)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Up_konta_parametry"), QStringLiteral("?B_ANULUJ")), declaration(mode)),
          m_numer(rt::withoutTrailingBlanks(number))
    {
    }

    // The number is stripped of trailing blanks in the constructor but reaches the entry only
    // here, through the window's control numbers.
    rt::Level Setup() override
    {
        window->setValue(c("?NR_K"), m_numer);
        window->setFocus(c("?NR_K"));
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        const QString id = window->idOf(field());
        if (id == QLatin1String("?NR_K")) {
            sprawdz();
        } else if (id == QLatin1String("?B_PLAN")) {
            planKont(numer());
        } else if (id == QLatin1String("?B_ZAPISZ")) {
            if (numer().isEmpty()) {
                window->setFocus(c("?NR_K"));
            } else {
                // m_wynik is set only here, so closing the window any other way leaves it empty.
                m_wynik = numer();
                Close();
            }
        } else {
            return rt::StandardWindow::TakeAccepted();
        }
        return rt::Level::Benign;
    }

    QString wynik() const { return m_wynik; }

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    QString numer() const { return window->valueText(c("?NR_K")).trimmed(); }

    // Accepted means that a row came back and its first column is zero. An answer without a row
    // counts as a refusal, so the chart opens rather than an unconfirmed number passing quietly.
    static bool przyjety(const QString &procedure, const QString &number, int mode)
    {
        EXECSQL(QStringLiteral("CALL %1(?, ?, ?, ?)").arg(procedure),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), number, mode});
        return NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1.isZero();
    }

    void sprawdz()
    {
        const QString n = numer();
        // The calls run left to right and stop at the first acceptance, so SZUKAJ_KONTA is asked
        // only after SZUKAJ_KONTA_OPCJA has refused. An empty entry asks neither.
        if (n.isEmpty() || przyjety(QStringLiteral("SZUKAJ_KONTA_OPCJA"), n, 2) || przyjety(QStringLiteral("SZUKAJ_KONTA"), n, 1))
            return;
        planKont(n);
    }

    // The globals must be set before PLANKONT, which gets its starting number through them.
    // Afterwards the entry shows whatever DANE_NUMER_KONTA then holds.
    void planKont(const QString &start)
    {
        DANE_NUMER_KONTA = start;
        FLAGA_POKAZ_B_WYBIERZ = 1;
        DANE_STATUS_WYBORU = 2;
        pickers::PLANKONT();
        window->setValue(c("?NR_K"), DANE_NUMER_KONTA.get());
    }

    QString m_numer;
    QString m_wynik;
};

} // namespace

// Returns at most 100 characters. An empty result means that nothing was saved, since an empty
// number cannot be.
QString Up_konta_parametry(std::uint8_t mode, const QString &number)
{
    ThisWindow w(mode, number);
    w.Run();
    return w.wynik().left(100);
}

} // namespace years
