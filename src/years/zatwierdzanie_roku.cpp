#include "years.h"
#include "zamkniecie.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/message.h"
#include "runtime/toolkit.h"

// The approval of the working fiscal year. It stays out of the open-window
// register and runs beside any other window. The year's end comes from its
// row in the database, not from the working context, so an end changed since
// the working settings were applied is the one approved. The window closes
// after a refusal or the approval, and stays open for another try after the
// user's "&Nie", the zero-balance report, or an answer it cannot read.

namespace years {
namespace {

rt::WindowDecl declaration()
{
    return oknoZamkniecia(QStringLiteral("Zatwierdzenie roku obrotowego"), 330, 200, QStringLiteral("Zatwierdzenie_roku.jpg"),
                          "?STRING5", QStringLiteral("Zatwierdzenie roku obrotowego"),
                          {{"?STRING3", QStringLiteral("Zatwierdzenie roku jest operacją nieodwracalną.")},
                           {"?STRING6", QStringLiteral("Jakiekolwiek zmiany w zatwierdzonym roku obrotowym")},
                           {"?STRING7", QStringLiteral("nie będą możliwe.")}},
                          {});
}

/** The working year's last day as its row holds it; 0 when it cannot be read. */
long koniecRokuZBazy()
{
    EXECSQL(QStringLiteral("select koniec_roku from LATA_OBROTOWE where id_lata_obrot = ?"), {qlonglong(DANE_LATA_OBROTOWE.get())});
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL))
        return 0;
    return long(ZAPYTANIESQL.KOL1.toLongLong());
}

class ThisWindow : public OknoZamkniecia {
public:
    ThisWindow()
        : OknoZamkniecia(rt::frameOptions(QStringLiteral("Zatwierdzanie_roku"), QStringLiteral("?CLOSE"), rt::Frame::Guarded),
                         declaration(), QStringLiteral("8_10_Zatwierdzenie_roku_obrotowego.htm"))
    {
    }

    rt::Level Setup() override
    {
        rt::setFont(*window, ctl(QStringLiteral("?STRING5")), 16, 600);
        return OknoZamkniecia::Setup();
    }

    rt::Level TakeAccepted() override
    {
        if (field() != ctl(QStringLiteral("?B_OK")))
            return OknoZamkniecia::TakeAccepted();
        if (rt::Message(QStringLiteral("Bieżący rok obrotowy zostanie zatwierdzony.|Potwierdzasz operację?"), kCaptionInformacja,
                        rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 1)
            != 1) {
            Close();
            return rt::Level::Benign;
        }
        const long koniec = koniecRokuZBazy();
        if (koniec <= 0)
            return rt::Level::Benign;
        const Wynik wynik = Wykonaj_zamkniecie(Zamkniecie::Rok, kodBilansuZamkniecia(koniec));
        if (wynik == Wynik::Odmowa || wynik == Wynik::Wykonane)
            Close();
        return rt::Level::Benign;
    }
};

} // namespace

void Zatwierdzanie_roku()
{
    ThisWindow w;
    w.Run();
}

} // namespace years
