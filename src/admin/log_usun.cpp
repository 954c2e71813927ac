/*
 * Asks for a date and a time, has the user confirm, and hands both to the database procedure that
 * purges the activity log. Log_usun runs the window and returns its wynik, which stays 0 unless
 * the question is answered with Tak. Setup proposes the current day and time; after that pokaz
 * carries DATA_DEL and CZAS_DEL to the controls and odczytaj carries them back, so odczytaj has to
 * run before either member is used.
 */
#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <years/years.h>

#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QTime>

// "Usuwanie logu": the moment before which the activity log is purged, a
// question, and the server's TG_DEL_LOG. The window checks neither the date
// nor the time: what the server accepts is the server's.

namespace admin {
namespace {


rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("KV-Zordi: Pytanie"), 280, 83);
    d.icon = QStringLiteral("Butterf3.ico");
    d.resizable = true;
    auto &k = d.controls;
    k.push_back(rt::control("?NAGLOWEK", rt::Ctl::String, QStringLiteral("Usuwanie logu")));
    k.push_back(rt::control("?STRING4", rt::Ctl::String, QStringLiteral("Czy chcesz usunąć zapisy z logu starsze od:")));
    k.push_back(rt::control("?DATA_DEL", rt::Ctl::Spin, {}, "", "@d6-"));
    k.push_back(rt::control("?B_DATA_DEL", rt::Ctl::Button));
    k.back().icon = QStringLiteral("RtfDateTime.ico");
    k.push_back(rt::control("?CZAS_DEL", rt::Ctl::Spin, {}, "", "@t4"));
    k.push_back(rt::control("?HINT_WYBIERZ", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_WYBIERZ", rt::Ctl::Button, QStringLiteral("Usuń")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

rt::FrameOptions frameOptions()
{
    return rt::frameOptions(QStringLiteral("Log_usun"), QStringLiteral("?CLOSE"), rt::Frame::Guarded | rt::Frame::Resizable);
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override
    {
        STRSTYLNAGLOWEK(ctl(QStringLiteral("?NAGLOWEK")), 12);
        DATA_DEL = coredata::today();
        CZAS_DEL = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        pokaz();
        return rt::Level::Benign;
    }

    // Handles the calendar button, the date field and the Usuń button; whatever else is accepted
    // goes on to the standard window, and so does a date that passes its check.
    rt::Level TakeAccepted() override
    {
        const QString id = window->idOf(field());
        if (id == QLatin1String("?B_DATA_DEL")) {
            // pokaz rewrites both fields below, so a time already typed has to be taken into
            // CZAS_DEL first or it would be lost.
            odczytaj();
            const QRect win = window->geometry();
            const QRect b = window->state(field()).rect;
            // The calendar opens at the lower left corner of the button: with the window at 100,50
            // and a button 12 high at 200,20 inside it, that is 300,82.
            DATA_DEL = KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), DATA_DEL);
            pokaz();
            return rt::Level::Benign;
        }
        if (id == QLatin1String("?DATA_DEL") && !dataWPolu(*this, field()))
            return rt::Level::Benign;
        if (id == QLatin1String("?B_WYBIERZ")) {
            // a moment without its date is refused here, before the question
            const int data = ctl(QStringLiteral("?DATA_DEL"));
            if (!dataWPolu(*this, data))
                return rt::Level::Benign;
            // A blank date gets a message of its own and the user is sent back to the field, with
            // the window still open.
            if (window->valueText(data).trimmed().isEmpty()) {
                MSG_OST(QStringLiteral("Podaj datę, do której log ma zostać usunięty."));
                select(data);
                return rt::Level::Benign;
            }
            // The members may still hold what Setup or the calendar put there, so the typed values
            // are read before the moment is built.
            odczytaj();
            if (rt::Message(QStringLiteral("Czy potwierdzasz usunięcie logu?"), QStringLiteral("KV-Zordi: Pytanie"),
                            rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2)
                == 1) {
                // The time follows the date after one blank, in the form the field holds it:
                // 14:05:30 makes a moment that ends in 14:05:30.
                const QString moment = coredata::dayText(DATA_DEL) + QLatin1Char(' ') + CZAS_DEL;
                EXECVAX(QStringLiteral("CALL TG_DEL_LOG(?, ?)"), {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), moment});
                if (ERRORCODE() != 0)
                    MSG_OST(FILEERROR());
                wynik = 1;
            }
            // Reached for Tak and Nie alike; only the refusals above keep the window open.
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }

    std::uint8_t wynik = 0;

private:
    void pokaz()
    {
        window->setValue(ctl(QStringLiteral("?DATA_DEL")), coredata::dayText(DATA_DEL));
        window->setValue(ctl(QStringLiteral("?CZAS_DEL")), CZAS_DEL);
    }
    void odczytaj()
    {
        DATA_DEL = coredata::dayFromText(window->valueText(ctl(QStringLiteral("?DATA_DEL"))));
        CZAS_DEL = window->valueText(ctl(QStringLiteral("?CZAS_DEL"))).trimmed();
    }

    long DATA_DEL = 0;
    QString CZAS_DEL;         // the long time as the user sees it
};

} // namespace

std::uint8_t Log_usun()
{
    ThisWindow w;
    w.Run();
    return w.wynik;
}

} // namespace admin
