/*
 * Turns the outcome of a database statement into the text a user reads. A refused write's text is
 * searched for phrases of broken constraints and answered in Polish, while a failed read or keyed
 * update hands on the text already in its result, or a fallback when no row was found.
 */
#include "blad_zapisu.h"

#include <QStringList>

QString bladZapisu(const QString &serverText)
{
    // the embedded database's words first, then the server's
    struct Regula {
        QStringList slowa;
        QString tekst;
    };
    static const Regula reguly[] = {
        {{QStringLiteral("UNIQUE constraint failed"), QStringLiteral("Violation of UNIQUE KEY"),
          QStringLiteral("Violation of PRIMARY KEY"), QStringLiteral("duplicate key")},
         QStringLiteral("Zapis odrzucony: taki rekord jest już w bazie danych (mógł go zapisać w tym samym czasie inny "
                        "użytkownik). Odśwież dane i spróbuj ponownie.")},
        {{QStringLiteral("FOREIGN KEY constraint failed"), QStringLiteral("FOREIGN KEY constraint"),
          QStringLiteral("REFERENCE constraint")},
         QStringLiteral("Zapis odrzucony: rekord wskazuje dane, których nie ma już w bazie danych, albo inne dane "
                        "wskazują ten rekord (mógł je zmienić w tym samym czasie inny użytkownik). Odśwież dane i "
                        "spróbuj ponownie.")},
        {{QStringLiteral("NOT NULL constraint failed"), QStringLiteral("Cannot insert the value NULL")},
         QStringLiteral("Zapis odrzucony: nie podano wartości, którą baza danych wymaga.")},
        {{QStringLiteral("CHECK constraint failed"), QStringLiteral("CHECK constraint"),
          QStringLiteral("String or binary data would be truncated")},
         QStringLiteral("Zapis odrzucony: wartość jest za długa albo spoza dozwolonego zakresu.")},
    };
    // The first rule with a phrase found wins, so one sentence answers even a text that names
    // several constraints; case is ignored.
    for (const Regula &r : reguly)
        for (const QString &slowo : r.slowa)
            if (serverText.contains(slowo, Qt::CaseInsensitive))
                return r.tekst;
    return serverText;
}

QString bladOdczytu(const db::Result &read)
{
    // a failed statement's text is the user's already (see db::Result)
    return !read.ok && !read.error.isEmpty() ? read.error : QStringLiteral("Błąd odczytu.");
}

bool wierszZmieniony(const db::Result &update, const QString &gone, QString &error)
{
    // A statement can succeed and still touch no row, so both are checked. On success `error`
    // keeps its old value.
    if (update.ok && update.affected != 0)
        return true;
    error = update.ok ? gone : update.error;
    return false;
}
