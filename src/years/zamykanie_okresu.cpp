/*
 * Shows the window that closes the working period and, once the user agrees, hands the period's
 * code to Wykonaj_zamkniecie. Setup names the month from DANE_DATA_OKRESU and TakeAccepted passes
 * that same setting to the server's sequence, so the month displayed and the month closed come
 * from one source. OknoZamkniecia supplies the layout, the waiting text and the progress
 * callbacks; the class here adds the entry check, the question and the call.
 */
#include "years.h"
#include "zamkniecie.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/message.h"
#include "runtime/toolkit.h"

#include <QDate>

// The closing of the working period: irreversible, so it runs only while no
// other window of the program is open and after the user confirmed it. The
// server checks, checks the zero balances and closes; the window closes with
// the sequence, however it ended.

namespace years {
namespace {

rt::WindowDecl declaration()
{
    std::vector<rt::ControlDecl> extra;
    // The label spans 64 to 134 and the name starts at 136, so a wider label would run into it.
    extra.push_back(rt::control("?STRING9", rt::Ctl::String, QStringLiteral("Okres obrotowy"), QRect(kLewaKrawedzTekstu, 86, 70, 10)));
    extra.back().look.font.color = rt::kGreyText;
    extra.push_back(rt::control("?N_OKRESU", rt::Ctl::String, {}, QRect(kLewaKrawedzTekstu + 72, 84, 160, 12)));
    // The waiting text and bar start at 112, below the period line, which ends at 96.
    for (rt::ControlDecl &c : czekanieZamkniecia(330, 112))
        extra.push_back(std::move(c));
    return oknoZamkniecia(QStringLiteral("Zamknięcie okresu obrotowego"), 330, 202, QStringLiteral("Zamkniecie_okresu.jpg"),
                          "?STRING6", QStringLiteral("Zamknięcie okresu obrotowego"),
                          {{"?STRING3", QStringLiteral("Zamkniecie okresu obrotowego jest operacją nieodwracalną.")},
                           {"?STRING5", QStringLiteral("Wprowadzanie oraz poprawianie dokumentów")},
                           {"?STRING8", QStringLiteral("w zamkniętych okresach nie będzie możliwe.")}},
                          extra);
}

class ThisWindow : public OknoZamkniecia {
public:
    ThisWindow()
        : OknoZamkniecia(rt::frameOptions(QStringLiteral("Zamykanie_okresu"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered),
                         declaration(), QStringLiteral("08_07_Zamkniecie_okresu_obrachunkowego.htm"))
    {
    }

    rt::Level Setup() override
    {
        // Without a company or a fiscal year there is no period to close, so the window closes
        // itself before filling in anything.
        if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0) {
            Close();
            return rt::Level::Benign;
        }
        const QDate okres = coredata::fromDayNumber(DANE_DATA_OKRESU.get());
        // An unreadable day number leaves the period's name blank.
        window->setText(ctl(QStringLiteral("?N_OKRESU")),
                        okres.isValid() ? NAZWA_MIESIACA(okres.month(), okres.year()).left(40) : QString());
        rt::setFont(*window, ctl(QStringLiteral("?STRING6")), 16, 600);
        rt::setFont(*window, ctl(QStringLiteral("?N_OKRESU")), 11, 600);
        return OknoZamkniecia::Setup();
    }

    rt::Level TakeAccepted() override
    {
        if (field() != ctl(QStringLiteral("?B_OK")))
            return OknoZamkniecia::TakeAccepted();
        // Checked on each press, before the question, so the user can close the other windows and
        // press again; this one stays open.
        if (inneOkna()) {
            MSG_INF(QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji."));
            return rt::Level::Benign;
        }
        // "&Nie" is the default button, so a stray Enter does not start the closing; only answer
        // 1, "&Tak", does.
        if (rt::Message(QStringLiteral("Uwaga!|Bieżący okres obrotowy zostanie zamknięty.|Potwierdzasz operację?"),
                        QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2)
            == 1)
            Wykonaj_zamkniecie(Zamkniecie::Okres, DANE_DATA_OKRESU.get(), przebieg());
        // Reached after either answer; the sequence's result is not looked at, since its messages
        // were already shown on the way.
        Close();
        return rt::Level::Benign;
    }
};

} // namespace

void Zamykanie_okresu()
{
    ThisWindow w;
    w.Run();
}

} // namespace years
