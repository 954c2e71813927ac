/*
 * Logs a user in and spreads the result over the shared settings. LoginApp answers through a
 * comma-separated descriptor, from which the user, server and database are cut; an empty one means
 * the log-in failed, and the frame is then told to close. After a success the server's own log-in
 * procedure runs, the user's numeric id and host process are read, and the Nuvelo session is
 * started.
 */
#include "main.h"

#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/utility/utility.h>

#include "runtime/events.h"
#include "runtime/text.h"

namespace shell {
namespace {

// Where the whole number of a version ends: its first point or comma.
int versionSeparator(const QString &v)
{
    for (int i = 0; i < v.size(); ++i)
        if (v[i] == QLatin1Char('.') || v[i] == QLatin1Char(','))
            return i;
    return -1;
}

// The decimals of the database version, four digits: "20,8106" gives "8106".
QString versionDigits()
{
    const QString v = DANE_WERSJA_BAZY.get();
    const int sep = versionSeparator(v);
    QString decimals = sep >= 0 ? v.mid(sep + 1) : QString();
    // Padding comes before the cut, so the result has four characters whatever the input: "20,81"
    // gives "8100" and "20" gives "0000".
    decimals = (decimals + QStringLiteral("0000")).left(4);
    return decimals;
}

long majorVersion()
{
    const QString v = DANE_WERSJA_BAZY.get();
    const int sep = versionSeparator(v);
    return (sep >= 0 ? v.left(sep) : v).toLong();
}

// Field n (1-based) of the descriptor: the text between commas, taken only
// when a comma follows it.
QString field(const QString &descriptor, int n)
{
    // With "a,b,c", field 2 moves start past the first comma to 2, finds the next comma at 3 and
    // gives "b"; field 3 is empty, as no comma ends it.
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const int comma = int(descriptor.indexOf(QLatin1Char(','), start));
        if (comma < 0)
            return {};
        start = comma + 1;
    }
    const int end = int(descriptor.indexOf(QLatin1Char(','), start));
    return end < 0 ? QString() : descriptor.mid(start, end - start);
}

void callServer(const QString &procedure, const QString &identifier, bool withEmptyText)
{
    if (withEmptyText)
        EXECSQL(QStringLiteral("CALL %1(?, ?)").arg(procedure), {identifier, QString()});
    else
        EXECSQL(QStringLiteral("CALL %1(?)").arg(procedure), {identifier});
    // An error is only shown; the caller is not told and carries on.
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
}

} // namespace

QString versionText()
{
    const QString d = versionDigits();
    // the picture P#.##.#P
    return QString::number(d.left(1).toInt()) + QLatin1Char('.') + d.mid(1, 2) + QLatin1Char('.') + d.mid(3, 1);
}

void Zaloguj(MainFrame &frame, const QString &mode)
{
    frame.LoginFailed = 0;
    frame.RightsApplied = 0;   // another user may log in: his rights come with his company
    const quint64 handle = frame.window ? frame.window->serial() : 0;
    GGG::APPFRAMEHWND = handle;
    QString descriptor;
    // Mode "1" hands LoginApp the present server and host process, other modes an empty
    // descriptor. The old user is logged out here, while DANE_ID_UZYT still names him.
    if (mode == QLatin1String("1")) {
        descriptor = GGG::SERWER.get() + QLatin1Char(',') + QString::number(GGG::HOSTPROCESS.get());
        if (!DANE_ID_UZYT.get().isEmpty())
            callServer(QStringLiteral("Wyloguj_uzytkownika"), DANE_ID_UZYT.get(), false);
    }

    QString owner;
    LoginApp(handle, 1, versionDigits().toLong(), majorVersion(), 1, owner, descriptor, 0);
    frame.Post(rt::Event::Redraw);

    if (descriptor.isEmpty()) {
        frame.LoginFailed = 1;
    } else {
        DANE_OWNER_NAME = rt::withoutTrailingBlanks(owner).left(1023);
        DANE_ID_UZYT = field(descriptor, 1).left(8);
        GGG::SERWER = field(descriptor, 8).left(255);
        GGG::BAZA = field(descriptor, 9).left(255);
        if (frame.window)
            frame.window->setTitle(QStringLiteral("KV-Zordi dla Windows - wersja ") + versionText());
        // the windows opened from now on take the help file of this log-in
        if (DANE_CZY_WERSJA_BUDZET.get()) {
            GGG::HELP_PLIK = QStringLiteral("help_zordi_bt.chm");
            frame.Help.Init(helpFile(), 123);
        } else {
            GGG::HELP_PLIK = QStringLiteral("help_zordi.chm");
        }
    }
    // A descriptor whose first field is empty names no user, so it fails as well.
    if (DANE_ID_UZYT.get().isEmpty())
        frame.LoginFailed = 1;

    if (frame.LoginFailed) {
        // When LoginApp returned nothing, DANE_ID_UZYT still holds the user from before the
        // attempt, and he is logged out before the frame closes.
        if (!DANE_ID_UZYT.get().isEmpty())
            callServer(QStringLiteral("Wyloguj_uzytkownika"), DANE_ID_UZYT.get(), false);
        frame.Post(rt::Event::CloseWindow);
        return;
    }

    callServer(QStringLiteral("Zaloguj_uzytkownika"), DANE_ID_UZYT.get(), true);

    EXECVAX(QStringLiteral("select id_uzytkownika, hostprocess from UZYTKOWNIK_FK with (NOLOCK) where identyfikator = ?"),
            {DANE_ID_UZYT.get()});
    // If the query finds no row, both settings keep their former values. The host process read
    // here goes into the descriptor of a later mode "1" log-in.
    if (ERRORCODE() != 0) {
        MSG_OST(FILEERROR());
    } else if (NEXT(VAX_FK)) {
        DANE_ID_UZYTKOWNIKA_NR = long(VAX_FK.num(1).toLongLong());
        GGG::HOSTPROCESS = long(VAX_FK.num(2).toLongLong());
    }

    GetNuveloTicket(frame.NuveloTicket);
    NuveloInit(handle, 0, 0, frame.NuveloTicket, 1);
}

} // namespace shell
