/*
 * Lists the twelve months of a chosen year with a mark on each closed one, then closes or reopens
 * the marked months in ZAMKNIETE_OKRESY_VAT. The vector m_ow is the working state: wypelnij
 * rebuilds it from the stored closings, przelacz changes a mark in it, pokaz redraws the list from
 * it and wykonaj reads the marks back. Changing the mode or the year goes through wypelnij again,
 * so marks not yet carried out are dropped. The same marks serve both modes; m_tryb alone decides
 * whether wykonaj inserts or deletes.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <algorithm>

// Closing of the company's VAT months, calendar month by calendar month and
// independent of fiscal years; Ctrl+Shift+S turns the window into the hidden
// opening. All the months marked for one run change together or not at all,
// and the activity log hears of them only once they have changed.

namespace years {
namespace {

constexpr int kZamkniecie = 1, kOtwarcie = 2;
constexpr int kZaznaczony = 1, kNiezaznaczony = 2;       // OW:IKO
// Stands for "no colour of its own"; pokaz passes it for both backgrounds, and for the text of
// months that are open.
constexpr long kOwnColour = -1;
constexpr long kClosedText = 0x808000;                    // teal, in the runtime's 0xBBGGRR
// Read as 0xBBGGRR this is blue F3, green FE, red D6: a pale tint that stays legible on the
// selection bar.
constexpr long kClosedSelectedText = 0xF3FED6;
// Limits only the month names quoted in the messages, not the number of months processed.
constexpr int kMaksTekstu = 200;
// The same constant registers the key in Setup and recognises it in TakeWindowEvent, so the two
// cannot drift apart.
const int kTrybKlawisz = rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift);
// The years whose every month has a day number to store and show: day 1 is
// in the last days of the year before the first.
int pierwszyRok() { return coredata::fromDayNumber(1).year() + 1; }
constexpr int kOstatniRok = 9999;

const QString kInnaOkna = QStringLiteral("W celu wykonania tej operacji konieczne jest zamknięcie wszystkich innych okien aplikacji.");
const QString kNicZaznaczone = QStringLiteral("Proszę zaznaczyć miesiąc, w którym rejestry VAT zostaną zamknięte.");
const QString kBladDziennika =
    QStringLiteral("Nie udało się zapisać wpisu w logu operacji użytkowników, dlatego zmiana nie została zapisana.");

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Zamknięcie rejestrów VAT"), 230, 200);
    auto &k = d.controls;
    k.push_back(rt::control("?IMAGE1", rt::Ctl::Image));
    k.back().icon = QStringLiteral("Zamkniecie_okresu.jpg");
    k.push_back(rt::control("?STR_TYTUL", rt::Ctl::String, QStringLiteral("Zamknięcie rejestrów VAT")));
    k.push_back(rt::control("?PROMPT_ROK", rt::Ctl::Prompt, QStringLiteral("Rok")));
    k.push_back(rt::control("?ROK_VAT", rt::Ctl::Spin, {}, {}, QStringLiteral("@n4")));
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().columns = QStringList{QString(), QStringLiteral("Miesiąc")};
    k.back().markColumn = 1;   // a click on the mark turns it over, as Space does
    k.back().look.columns = rt::columns({{13}, {200}});
    k.back().look.lineHeight = 11;
    k.push_back(rt::control("?HINT_B_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_OK", rt::Ctl::Button, QStringLiteral("Wykonaj")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Zamykanie_okresu_VAT"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered);
    o.navigatorExcluded = {QStringLiteral("?LIST1")};
    return o;
}

// The mark and the colours are separate: wypelnij sets both from the stored state, but toggling
// changes only iko, so a closed month keeps its teal text even when unmarked.
struct Miesiac {          // one row of OW
    int iko = kNiezaznaczony;
    QString nazwa;
    long fg = kOwnColour, sfg = kOwnColour;
    // Day number of the 2nd of the month, the key under which the closing is stored.
    long dataO = 0;
};

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeWindowEvent() override;

private:
    int lista() const { return ctl(QStringLiteral("?LIST1")); }
    void ustawTryb();
    void wypelnij();
    void pokaz(int selected);
    void przelacz();
    void wykonaj();

    int m_tryb = kZamkniecie;
    int m_rok = 0;
    // True until the first fill of the list; see wypelnij.
    bool m_pierwsze = true;
    std::vector<Miesiac> m_ow;
};

rt::Level ThisWindow::Setup()
{
    if (GGG::PARAMETR_UZ_GRAFIKA.get() == 0)
        window->setHidden(ctl(QStringLiteral("?IMAGE1")), true);
    m_tryb = kZamkniecie;
    // The clamp keeps the start year inside the spin box's range; an invalid current date has year
    // 0 in Qt and so ends up at the first year.
    m_rok = std::clamp(coredata::fromDayNumber(DANE_DATA_BIEZACA).year(), pierwszyRok(), kOstatniRok);
    window->setRange(ctl(QStringLiteral("?ROK_VAT")), pierwszyRok(), kOstatniRok);
    // Space is alerted on the list and arrives in TakeFieldEvent; the mode key is alerted on the
    // whole window and arrives in TakeWindowEvent, so it works from whichever control has the
    // focus.
    window->alert(lista(), 1, rt::Key::Space);
    window->alertWindow(kTrybKlawisz);
    m_pierwsze = true;
    ustawTryb();
    FIRSTFIELD = lista();
    return rt::Level::Benign;
}

// Brings the titles, the year box and the list in line with m_tryb and m_rok. Whoever changes the
// mode must call it afterwards, or the window would announce one operation and perform the other.
void ThisWindow::ustawTryb()
{
    const QString title = m_tryb == kZamkniecie ? QStringLiteral("Zamknięcie rejestrów VAT") : QStringLiteral("Otwarcie rejestrów VAT");
    window->setTitle(title);
    window->setText(ctl(QStringLiteral("?STR_TYTUL")), title);
    window->setValue(ctl(QStringLiteral("?ROK_VAT")), m_rok);
    wypelnij();
}

void ThisWindow::wypelnij()
{
    if (m_pierwsze) {
        m_pierwsze = false;
        // Made once per window, before the first month is queried; later refills for another year
        // or mode skip it.
        SPR_ZAMKNIETY_OKRES_VAT(0, 1);
    }
    m_ow.clear();
    const QDate biezaca = coredata::fromDayNumber(DANE_DATA_BIEZACA);
    int current = 0;
    for (int m = 1; m <= 12; ++m) {
        Miesiac r;
        // Day 2 is part of the stored key: the check here and the select, insert and delete in
        // wykonaj all use this value. May 2024 is the day number of 2024-05-02, and another day
        // would miss the existing rows.
        r.dataO = coredata::toDayNumber(QDate(m_rok, m, 2));
        // Zero means the month is closed. It then starts out marked, in opening mode too, so there
        // the user unmarks the months that are to stay closed.
        if (SPR_ZAMKNIETY_OKRES_VAT(r.dataO, 0) == 0) {
            r.fg = kClosedText;
            r.sfg = kClosedSelectedText;
            r.iko = kZaznaczony;
        }
        r.nazwa = NAZWA_MIESIACA(m, m_rok).left(50);
        // With a current date in May 2024, listing 2024 selects row 5, while listing 2023 leaves
        // current at 0 and selects row 1.
        if (biezaca.isValid() && biezaca.year() == m_rok && biezaca.month() == m)
            current = m;
        m_ow.push_back(r);
    }
    pokaz(current ? current : 1);
}

// Redraws from m_ow without asking the database, so marks the user has just changed survive. The
// rows are replaced as a whole, which is why the selection is set again afterwards.
void ThisWindow::pokaz(int selected)
{
    std::vector<rt::Row> rows;
    for (const auto &r : m_ow) {
        // the mark is the row's picture alone; its column holds no text
        rt::Row row = rt::row({QString(), r.nazwa});
        row.look = rt::rowColorsFromColorRefs(r.fg, kOwnColour, r.sfg, kOwnColour);
        row.icon = r.iko == kZaznaczony ? QStringLiteral("~zaznacz.ico") : QStringLiteral("~odznacz.ico");
        rows.push_back(std::move(row));
    }
    window->setRows(lista(), std::move(rows));
    window->setSelected(lista(), selected);
}

void ThisWindow::przelacz()
{
    // Selection counts from 1 and the vector from 0: row 3 is m_ow[2]. A value outside the list,
    // such as 0 for no selection, is ignored.
    const int sel = window->selected(lista());
    if (sel < 1 || sel > int(m_ow.size()))
        return;
    Miesiac &r = m_ow[size_t(sel - 1)];
    r.iko = r.iko == kZaznaczony ? kNiezaznaczony : kZaznaczony;
    pokaz(sel);
}

rt::Level ThisWindow::TakeFieldEvent()
{
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Space && field() == lista()) {
        przelacz();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    // Each press flips between closing and opening; ustawTryb then rebuilds the list, so the new
    // mode starts from the stored state.
    if (event() == rt::Event::AlertKey && keyCode() == kTrybKlawisz) {
        m_tryb = m_tryb == kZamkniecie ? kOtwarcie : kZamkniecie;
        ustawTryb();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeWindowEvent();
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    // Enter or a double click on a month only makes it current: the mark turns
    // over by Space and by a click on the mark alone
    if (id == QLatin1String("?ROK_VAT")) {
        bool liczba = false;
        const int rok = window->value(field()).toInt(&liczba);
        // Refills only for a real change of year: accepting the year already listed keeps the
        // marks made so far. Text that is no number, or a year out of range, leaves m_rok alone
        // and the box falls back to it.
        if (liczba && rok >= pierwszyRok() && rok <= kOstatniRok && rok != m_rok) {
            m_rok = rok;
            wypelnij();
        }
        // the box shows the year listed, whatever reached it
        window->setValue(field(), m_rok);
    } else if (id == QLatin1String("?B_OK")) {
        wykonaj();
    }
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::wykonaj()
{
    QStringList nazwy;
    // Points into m_ow, so the vector must not be refilled while these are in use; the ustawTryb
    // calls below come after the last use.
    std::vector<const Miesiac *> zaznaczone;
    for (const auto &r : m_ow)
        if (r.iko == kZaznaczony) {
            nazwy << r.nazwa;
            zaznaczone.push_back(&r);
        }
    // A copy of its own, so the final message can still quote it after the list has been rebuilt.
    const QString tekst = nazwy.join(QStringLiteral(", ")).left(kMaksTekstu);
    if (tekst.isEmpty()) {
        MSG_INF(kNicZaznaczone);
        return;
    }
    // This window is registered itself, so a count of 1 means it is alone.
    if (rt::DANE_WATKI().count() > 1) {
        MSG_INF(kInnaOkna);
        return;
    }
    const bool zamkniecie = m_tryb == kZamkniecie;
    QString pytanie = QStringLiteral("Uwaga!|Czy potwierdzasz ") + (zamkniecie ? QStringLiteral("zamknięcie") : QStringLiteral("otwarcie"))
                      + QStringLiteral(" rejestrów VAT w następujących okresach: ") + tekst + QStringLiteral(" ?");
    // The warning about later changes applies to closing alone, so the opening question goes
    // without it.
    if (zamkniecie)
        pytanie += QStringLiteral("|Po wykonaniu tej operacji zmiany we wszystkich rejestrach VAT w zamkniętych okresach nie będą możliwe.");
    if (rt::Message(pytanie, QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;

    rt::WaitCursor czekaj;
    const qlonglong firma = DANE_ID_FIRMY.get();
    // Filled through `why` by the step that failed and shown once the transaction has ended.
    QString blad;
    // the periods and their log entries are stored together or not at all
    const bool zapisano = db::inTransaction(blad, [&](QString &why) {
        for (const Miesiac *r : zaznaczone) {
            if (zamkniecie) {
                // Closed months come up already marked, so a closing run usually meets some of
                // them. Skipping these avoids a second row for the same month and a log entry for
                // a change that did not happen.
                if (FUNCVAY(QStringLiteral("select 1 from ZAMKNIETE_OKRESY_VAT where data_okresu = ? and id_firmy = ?"),
                            {qlonglong(r->dataO), firma})
                        .trimmed()
                        .toInt()
                    == 1)
                    continue;
                EXECVAX(QStringLiteral("insert into ZAMKNIETE_OKRESY_VAT (data_okresu, id_firmy) values (?, ?)"),
                        {qlonglong(r->dataO), firma});
            } else {
                EXECVAX(QStringLiteral("delete from ZAMKNIETE_OKRESY_VAT where data_okresu = ? and id_firmy = ?"),
                        {qlonglong(r->dataO), firma});
            }
            // Covers the insert or the delete just made; returning false abandons the whole run,
            // including months handled earlier in the loop.
            if (ERRORCODE()) {
                why = FILEERROR();
                return false;
            }
            const QString wpis = (zamkniecie ? QStringLiteral("zamknięcie rejestru VAT w okresie ") : QStringLiteral("otwarcie rejestru VAT w okresie "))
                                 + r->nazwa;
            // A failed log entry counts as a failure of the change itself, so no month is closed
            // or opened without its trace in the log.
            if (!LOG_ADD(0, kLogInformacja, kLogSystem, LogDetails(wpis))) {
                why = kBladDziennika;
                return false;
            }
        }
        return true;
    });
    // The normal pointer has to be back before a message box waits for the user.
    czekaj.restore();
    if (!zapisano) {
        MSG_OST(blad);
        ustawTryb();
        Close();
        return;
    }
    // Rebuilds the list from the database, so the window behind the message already shows the new
    // state.
    ustawTryb();
    MSG_INF((zamkniecie ? QStringLiteral("Zamknięcie") : QStringLiteral("Otwarcie"))
            + QStringLiteral(" rejestrów VAT w następujących okresach: ") + tekst + QStringLiteral(" zostało wykonane."));
    Close();
}

} // namespace

void Zamykanie_okresu_VAT()
{
    // without a company or year the window does not open, and says nothing
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0)
        return;
    ThisWindow w;
    w.Run();
}

} // namespace years
