#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/message.h"
#include "runtime/register.h"

#include <optional>

namespace shell {
namespace {

const QString kNoYearQuestion = QStringLiteral("W bieżącej firmie nie ma zdefiniowanego roku obrotowego.");

// The company's fiscal years; nothing when the count could not be read.
std::optional<long> countYears()
{
    EXECSQL(QStringLiteral("select count(*) from LATA_OBROTOWE with (NOLOCK) where id_firmy = ?"),
            {qlonglong(DANE_ID_FIRMY.get())});
    if (ERRORCODE() != 0) {
        MSG_OST(FILEERROR());
        return std::nullopt;
    }
    if (!NEXT(ZAPYTANIESQL))
        return std::nullopt;
    return long(ZAPYTANIESQL.KOL1.toLongLong());
}

int askForYear()
{
    if (GLO::RIBBONOFF.get() == 1)
        return rt::Message(kNoYearQuestion, QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Information,
                           QStringLiteral("&Rok obrotowy|&Anuluj"), 1);
    Odpowiedz_rok_obrotowy = 0;
    ShowStartMessage(QString(), 1);
    return Odpowiedz_rok_obrotowy.get();
}

// Without a frame (a routine called before the frame runs) the menus are left alone.
void check(MainFrame *frame, Rights read = Rights::ReadAnew)
{
    auto menus = [frame](void (*routine)(MainFrame &)) { if (frame) routine(*frame); };
    auto rights = [frame] { if (frame) Ustaw_prawa(*frame); };

    for (;;) {
        // the rights go back on the menus once the way on is known: once
        // after both sets are enabled, not after each
        menus(Odblokuj_menu_awaryjne_bez_praw);
        if (TRYB_AWARYJNY.get() == 1) {
            menus(Przywroc_prawa);
            menus(Zablokuj_menu_roku);
            menus(Zablokuj_menu_awaryjne);
            return;
        }
        const long year = DANE_LATA_OBROTOWE.get();
        const long period = DANE_DATA_OKRESU.get();
        const bool currency = !DANE_AKTYWNA_WALUTA.get().trimmed().isEmpty();
        if (year != 0 && currency && period != 0) {
            // the rights read last go back (under the options read since);
            // unless they were read just now, they are read anew here, so
            // that what changed since is in force
            menus(Odblokuj_menu_roku_bez_praw);
            if (read == Rights::ReadAnew || !frame || !frame->RightsApplied)
                rights();
            else
                menus(Przywroc_prawa);
            return;
        }
        menus(Przywroc_prawa);
        menus(Zablokuj_menu_roku);
        if (year != 0) {
            if (period == 0)
                ShowStartMessage(QStringLiteral("Ustaw okres obrotowy."), 0);
            else
                ShowStartMessage(QStringLiteral("Ustaw aktywną walutę."), 0);
            return;
        }
        const std::optional<long> years = countYears();
        if (!years || *years != 0) {
            ShowStartMessage(QStringLiteral("Ustaw rok obrotowy w bieżącej firmie."), 0);
            return;
        }
        if (askForYear() != 1)
            return;
        if (frame)
            frame->CallerThread = long(rt::thread());
        startAndWait(QStringLiteral("Lata_Obrotowe"), callerThreadText(), QStringLiteral("1"));
        const std::optional<long> after = countYears();
        if (after && *after == 0)
            continue;   // still no year: the question comes again
        menus(Odblokuj_menu_roku);
        rt::procedures::call(QStringLiteral("Ustawienie_daty"), QString());
        rights();
        if (frame)
            Wczytaj_opcje(*frame);
        else
            Wczytaj_opcje();
        check(frame);
        Buduj_okresy();
        rights();
        return;
    }
}

} // namespace

void Sprawdz_rok_obrotowy(MainFrame &frame, Rights rights) { check(&frame, rights); }
void Sprawdz_rok_obrotowy() { check(MainFrame::running()); }

} // namespace shell
