/*
 * Makes windows of the admin and years modules callable by name. Each name is registered with a
 * lambda that takes three texts and passes on those its window needs, converted to the window's
 * own types; the rest are ignored. The same function gives the years module the report for its
 * zero-balance check and then lets that module register its own procedures.
 */
#include "admin.h"
#include "grupy_uzytkownicy.h"

#include <years/years.h>

#include "runtime/register.h"

void registerAdminYearsProcedures()
{
    rt::procedures::add(QStringLiteral("Kreate_Firm"),
                        [](const QString &caller, const QString &, const QString &) { admin::Kreate_Firm(caller); });
    rt::procedures::add(QStringLiteral("Firma"),
                        [](const QString &caller, const QString &, const QString &) { admin::Firma(caller); });
    // The status arrives as text: "2" becomes 2, text that is no number becomes 0, and above 255
    // only the low eight bits remain, so 300 arrives as 44.
    rt::procedures::add(QStringLiteral("Historia_MP"), [](const QString &status, const QString &, const QString &) {
        admin::Historia_MP(std::uint8_t(status.toUInt()));
    });
    rt::procedures::add(QStringLiteral("Up_Firma"), [](const QString &tryb, const QString &, const QString &) {
        admin::Up_Firma(std::uint8_t(tryb.toUInt()));
    });
    rt::procedures::add(QStringLiteral("Uzytkownik_log"),
                        [](const QString &, const QString &, const QString &) { admin::Uzytkownik_log(); });
    rt::procedures::add(QStringLiteral("Grupy"), [](const QString &, const QString &, const QString &) { admin::Grupy(); });
    rt::procedures::add(QStringLiteral("Ustawienie_daty"),
                        [](const QString &p, const QString &, const QString &) { years::Ustawienie_daty(p); });
    rt::procedures::add(QStringLiteral("Szybka_zmiana_parametrow"),
                        [](const QString &p, const QString &, const QString &) { years::Szybka_zmiana_parametrow(p); });
    rt::procedures::add(QStringLiteral("Uprawnienia"),
                        [](const QString &, const QString &, const QString &) { admin::Uprawnienia(); });
    rt::procedures::add(QStringLiteral("Haslo"), [](const QString &, const QString &, const QString &) { admin::Haslo(); });
    // The user's number becomes 0 when the first text is not a number; the second text is passed
    // on unchanged.
    rt::procedures::add(QStringLiteral("Uprawnienia_globalne"), [](const QString &uzytkownik, const QString &opis, const QString &) {
        admin::Uprawnienia_globalne(uzytkownik.toLong(), opis);
    });
    // the fiscal years' zero-balance check prints with this report
    years::raportZerowegoSalda = admin::Prn_Raport_KZS;
    years::registerYearsProcedures();
}
