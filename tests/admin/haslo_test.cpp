/*
 * Tests the window in which a user changes their own password. Each test starts from a known
 * stored encoding, types the current password, the new one and its confirmation, and checks the
 * message together with what UZYTKOWNIK_FK holds afterwards. A successful change is also proved by
 * a login with the new password. A refused or failed one must leave the stored encoding untouched.
 */
#include "workplace_fixture.h"

namespace {

class HasloTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        // The number must be known before ustawHaslo runs, because it goes into the encoding and
        // selects the row.
        numer = user(QStringLiteral("EWA"));
        sql(QStringLiteral("update UZYTKOWNIK_FK set imie = 'Ewa', nazwisko = 'Kowalska' where id_uzytkownika = ?"), {qlonglong(numer)});
        ustawHaslo(QString());   // never set: the encoding of the empty text
    }
    void TearDown() override
    {
        // Switched off here too, in case a test ends early with the failure still on.
        setEncodePWDFailure(false);
        WorkplaceTest::TearDown();
    }
    void ustawHaslo(const QString &haslo)
    {
        QString hash;
        ASSERT_EQ(EncodePWD(haslo, hash, numer), 1);
        sql(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(numer)});
    }
    QString zapisane() { return value(QStringLiteral("select haslos from UZYTKOWNIK_FK where id_uzytkownika = ?"), {qlonglong(numer)}).toString(); }
    rt::WindowPtr otworz()
    {
        d.start(QStringLiteral("Haslo"));
        return d.waitWindow(QStringLiteral("Zmiana hasła"));
    }
    // Leaves the answering message open; the caller has to expect it before going on.
    void wpisz(const rt::WindowPtr &w, const QString &stare, const QString &nowe, const QString &potw)
    {
        d.type(w, "?HASLO_STARE", stare);
        d.type(w, "?HASLO_NOWE", nowe);
        d.type(w, "?HASLO_POTW", potw);
        d.press(w, "?OK");
    }
    bool loguje(const QString &haslo)
    {
        LoginSettings login;
        login.identifier = QStringLiteral("EWA");
        login.password = haslo;
        // The answer is set beforehand, so LoginApp can run without anyone typing into a login
        // window.
        setLoginAnswer(login);
        QString owner, descriptor;
        return LoginApp(0, 0, 0, 0, 0, owner, descriptor, 0) == 1;
    }

    long numer = 0;
};

} // namespace

TEST_F(HasloTest, RefusalsKeepWhatWasTypedAndTheStoredPassword)
{
    auto w = otworz();
    EXPECT_EQ(d.text(w, "?NAZWA_UZYT"), "Ewa Kowalska");
    const QString przed = zapisane();
    // The first case has a wrong current password and a matching confirmation. The second has the
    // right one, but its confirmation differs in the case of one letter, so the comparison must be
    // exact. The focus goes to the field at fault.
    struct Case {
        const char *stare, *nowe, *potw;
        const char *message;
        const char *focus;
    } cases[] = {
        {"zgadywane", "Nowe-1", "Nowe-1", "Błędnie podane bieżące hasło użytkownika.", "?HASLO_STARE"},
        {"", "Nowe-1", "nowe-1", "Nieprawidłowe potwierdzenie hasła.", "?HASLO_POTW"},
    };
    for (const Case &c : cases) {
        wpisz(w, QString::fromUtf8(c.stare), QString::fromUtf8(c.nowe), QString::fromUtf8(c.potw));
        auto box = d.expectMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(box.request.caption, kCaptionInformacja);
        d.settle(w);
        EXPECT_EQ(w->focus(), w->ctl(QLatin1String(c.focus)));
        EXPECT_EQ(d.value(w, "?HASLO_NOWE"), QString::fromUtf8(c.nowe));
        EXPECT_EQ(zapisane(), przed);
    }
    // an encoder that fails stores nothing either
    setEncodePWDFailure(true);
    wpisz(w, "", "Nowe-1", "Nowe-1");
    d.expectMessage("Wystąpił błąd szyfratora.");
    setEncodePWDFailure(false);
    EXPECT_EQ(zapisane(), przed);
    EXPECT_TRUE(w->isOpen());
    d.press(w, "?CLOSE");
    d.waitClosed(w);
}

TEST_F(HasloTest, AChangedPasswordIsTheOneTheUserLogsInWith)
{
    auto w = otworz();
    // a second request brings the open window forward
    const int drugi = d.start(QStringLiteral("Haslo"));
    EXPECT_TRUE(d.waitThreadEnded(drugi));
    wpisz(w, "", "Nowe-hasło", "Nowe-hasło");
    d.expectMessage("Hasło zostało zmienione.");
    d.waitClosed(w);
    EXPECT_TRUE(loguje(QStringLiteral("Nowe-hasło")));
    EXPECT_FALSE(passwordMatches(QString(), numer, zapisane()));

    // and it is the current password of the next change
    w = otworz();
    wpisz(w, "Nowe-hasło", "", "");
    d.expectMessage("Hasło zostało zmienione.");
    d.waitClosed(w);
    QString pusty;
    // Comparing encodings works because the same text and number give the same result.
    ASSERT_EQ(EncodePWD(QString(), pusty, numer), 1);
    EXPECT_EQ(zapisane(), pusty);
}

// A change that writes no row (the user deleted meanwhile at another
// workstation) is told as such, never as a changed password.
TEST_F(HasloTest, AChangeThatWritesNoRowIsToldAsSuch)
{
    ustawHaslo(QStringLiteral("stare"));
    const QString przed = zapisane();
    // Must come after ustawHaslo, whose own update it would swallow. In SQLite raise(ignore) skips
    // the row without an error, so the update succeeds with no row changed, just as for a deleted
    // user.
    sql(QStringLiteral("create trigger bez_zmiany before update of haslos on UZYTKOWNIK_FK begin select raise(ignore); end"));
    auto w = otworz();
    wpisz(w, QStringLiteral("stare"), QStringLiteral("nowe1"), QStringLiteral("nowe1"));
    d.expectMessage(QStringLiteral("Hasło nie zostało zmienione: użytkownika nie ma już w bazie danych"));
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(zapisane(), przed);
}
