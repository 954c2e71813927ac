/*
 * Asks for confirmation and runs the server's sequence that approves the opening balance of the
 * working year. TakeAccepted derives the period code from the year's first day,
 * DANE_POCZATEK_ROKU, and passes it with the frame's callbacks to Wykonaj_zamkniecie, which does
 * the work and shows its outcome. Layout, waiting text and focus handling come from
 * OknoZamkniecia.
 */
#include "years.h"
#include "zamkniecie.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/message.h"
#include "runtime/toolkit.h"

// The approval of the working year's opening balance, whatever the working
// period: like the period closing it runs alone and after a question, and it
// closes with the sequence.

namespace years {
namespace {

rt::WindowDecl declaration()
{
    // The waiting controls are the only extras: no period is shown, because the approval does not
    // depend on the working one.
    return oknoZamkniecia(QStringLiteral("Zatwierdzenie bilansu otwarcia"), 330, 202, QStringLiteral("Zatwierdzenie_BO.jpg"),
                          "?STRING6", QStringLiteral("Zatwierdzenie bilansu otwarcia"),
                          {{"?STRING3", QStringLiteral("Zatwierdzenie bilansu otwarcia jest operacją nieodwracalną.")},
                           {"?STRING5", QStringLiteral("Jakiekolwiek zmiany w bilansie otwarcia nie będą możliwe.")}},
                          czekanieZamkniecia(330, 112));
}

class ThisWindow : public OknoZamkniecia {
public:
    ThisWindow()
        : OknoZamkniecia(rt::frameOptions(QStringLiteral("Zatwierdzenie_BO"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered),
                         declaration())
    {
    }

    rt::Level Setup() override
    {
        // Without a company and a year there is no opening balance to approve; the window closes
        // before the frame's own Setup runs.
        if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0) {
            Close();
            return rt::Level::Benign;
        }
        rt::setFont(*window, ctl(QStringLiteral("?STRING6")), 16, 600);
        return OknoZamkniecia::Setup();
    }

    rt::Level TakeAccepted() override
    {
        if (field() != ctl(QStringLiteral("?B_OK")))
            return OknoZamkniecia::TakeAccepted();
        // Refuses without closing, so the user can shut the other windows and try again from here.
        if (inneOkna()) {
            rt::Message(QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji."),
                        kCaptionInformacja, rt::Icon::Exclamation, QStringLiteral("OK"));
            return rt::Level::Benign;
        }
        // "&Nie" is the default. On "&Tak" the code is day 1 of the year's first month: a year
        // starting in January 2024 gives 2024-01-01.
        if (rt::Message(QStringLiteral("Uwaga!|Bilans otwarcia zostanie zatwierdzony.|Potwierdzasz operację?"),
                        QStringLiteral("KV-Zordi:Ostrzeżenie"), rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2)
            == 1)
            Wykonaj_zamkniecie(Zamkniecie::BilansOtwarcia, kodBilansuOtwarcia(DANE_POCZATEK_ROKU.get()), przebieg());
        // Both answers end here, whatever the sequence returned.
        Close();
        return rt::Level::Benign;
    }
};

} // namespace

void Zatwierdzenie_BO()
{
    ThisWindow w;
    w.Run();
}

} // namespace years
