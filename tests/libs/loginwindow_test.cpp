#include <libs/adminlib/adminlib.h>
#include <libs/adminlib/loginwindow.h>

#include "support/embedded.h"
#include "db/connection.h"
#include "runtime/events.h"
#include "ui/headless/driver.h"


#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

long login(QString &descriptor)
{
    QString owner;
    descriptor.clear();
    return LoginApp(0, 1, 8106, 20, 1, owner, descriptor, 0);
}

} // namespace

// The log-in window on a new embedded database: the first administrator is
// made, a wrong password is refused in the window, the right one logs in.
TEST(LoginWindow, FirstAdministratorThenRefusalThenLogIn)
{
    testsupport::EmbeddedHome home;
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    installLoginWindow();

    QString descriptor;
    std::thread user([&] {
        auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
        EXPECT_EQ(d.value(w, "?SERWER"), "(lokalna baza danych)");
        d.press(w, "?OK");
        auto first = d.waitWindow("Pierwszy administrator systemu");
        d.type(first, "?IDENTYFIKATOR", "ADMIN");
        d.type(first, "?HASLO", "Tajne-1");
        d.type(first, "?HASLO2", "Tajne-1");
        d.press(first, "?OK");
    });
    EXPECT_EQ(login(descriptor), 1);
    user.join();
    EXPECT_TRUE(descriptor.startsWith("ADMIN,,,,,,,")) << descriptor.toStdString();

    std::thread again([&] {
        auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
        d.type(w, "?IDENTYFIKATOR", "ADMIN");
        d.type(w, "?HASLO", "zle");
        d.press(w, "?OK");
        d.waitClosed(w);
        auto retry = d.waitWindow("Logowanie do systemu KV-Zordi");
        EXPECT_EQ(d.value(retry, "?KOMUNIKAT"), "Nieprawidłowy identyfikator użytkownika lub hasło.");
        EXPECT_EQ(d.value(retry, "?HASLO"), "") << "a typed password is never shown again";
        d.type(retry, "?HASLO", "Tajne-1");
        d.press(retry, "?OK");
    });
    EXPECT_EQ(login(descriptor), 1);
    again.join();

    std::thread cancel([&] {
        auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
        d.press(w, "?Cancel");
    });
    EXPECT_EQ(login(descriptor), 0);
    cancel.join();
    EXPECT_TRUE(descriptor.isEmpty());
    setLoginDialog({});
}

namespace {

// A new embedded database of its own, the headless view and the log-in window.
class LoginTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        view.install();
        installLoginWindow();
    }
    void TearDown() override { setLoginDialog({}); }

    ui::HeadlessView view;
    ui::Driver d{view};
};

const QString kTooLong = QStringLiteral("Identyfikator użytkownika może mieć najwyżej 8 znaków (wpisano 9).");
const QString kInvisible =
    QStringLiteral("Identyfikator użytkownika nie może zawierać znaku tabulacji, końca wiersza ani innych niewidocznych znaków.");

} // namespace

// What cannot be a user identifier is refused in the log-in window itself,
// never cut: the window stays open on OK and says why.
TEST_F(LoginTest, TheLogInWindowRefusesAnIdentifierItCannotTake)
{
    const struct {
        QString typed;
        QString refusal;
    } cases[] = {
        {QStringLiteral("ADMINISTR"), kTooLong},
        {QStringLiteral("AD\tMIN"), kInvisible},
        {QStringLiteral("ADMIN\n"), kInvisible},
        {QStringLiteral("AD") + QChar(0) + QStringLiteral("MIN"), kInvisible},
    };
    QString descriptor;
    std::thread user([&] {
        auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
        for (const auto &c : cases) {
            d.type(w, "?IDENTYFIKATOR", c.typed);
            EXPECT_EQ(d.value(w, "?KOMUNIKAT"), c.refusal) << c.typed.toStdString();
            d.press(w, "?OK");
            EXPECT_TRUE(w->isOpen()) << c.typed.toStdString();
            EXPECT_EQ(d.value(w, "?KOMUNIKAT"), c.refusal) << c.typed.toStdString();
            EXPECT_EQ(w->focus(), w->ctl("?IDENTYFIKATOR"));
        }
        d.type(w, "?IDENTYFIKATOR", "ADMINIST");
        EXPECT_EQ(d.value(w, "?KOMUNIKAT"), "") << "a mended identifier takes its refusal away";
        d.press(w, "?Cancel");
    });
    EXPECT_EQ(login(descriptor), 0);
    user.join();
}

// The first administrator starts from what the log-in window was given, and
// every refusal of it stays in its own window. Enter in the last field of
// either window accepts it.
TEST_F(LoginTest, TheFirstAdministratorIsRefusedInItsOwnWindow)
{
    QString descriptor;
    std::thread user([&] {
        auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
        d.type(w, "?IDENTYFIKATOR", "KASIA");
        d.type(w, "?HASLO", "Tajne-1");
        d.focus(w, "?BAZA");
        d.key(w, rt::Key::Enter);
        auto first = d.waitWindow("Pierwszy administrator systemu");
        EXPECT_TRUE(view.waitUntil([&] { return first->focus() == first->ctl("?HASLO2"); }, d.timeout()))
            << "only the repetition is left to type";
        EXPECT_EQ(d.value(first, "?IDENTYFIKATOR"), "KASIA");
        EXPECT_EQ(d.value(first, "?HASLO"), "Tajne-1");

        d.type(first, "?HASLO2", "Tajne-2");
        d.key(first, rt::Key::Enter);
        EXPECT_TRUE(first->isOpen());
        EXPECT_EQ(d.value(first, "?KOMUNIKAT"), "Hasła nie są zgodne.");
        EXPECT_EQ(d.value(first, "?HASLO"), "");
        EXPECT_EQ(d.value(first, "?HASLO2"), "");

        d.type(first, "?IDENTYFIKATOR", "KATARZYNA");
        EXPECT_EQ(d.value(first, "?KOMUNIKAT"), kTooLong);
        d.type(first, "?HASLO", "Tajne-1");
        d.type(first, "?HASLO2", "Tajne-1");
        d.press(first, "?OK");
        EXPECT_TRUE(first->isOpen()) << "a long identifier is refused, not cut";
        EXPECT_EQ(d.value(first, "?KOMUNIKAT"), kTooLong);

        d.type(first, "?IDENTYFIKATOR", "");
        d.press(first, "?OK");
        EXPECT_EQ(d.value(first, "?KOMUNIKAT"), "Podaj identyfikator administratora.");

        d.type(first, "?IDENTYFIKATOR", "KATARZYN");
        d.focus(first, "?HASLO2");
        d.key(first, rt::Key::Enter);
    });
    EXPECT_EQ(login(descriptor), 1);
    user.join();
    EXPECT_TRUE(descriptor.startsWith("KATARZYN,,,,,,,")) << descriptor.toStdString();
    EXPECT_EQ(d.findWindow("Logowanie do systemu KV-Zordi"), nullptr) << "the log-in window was asked once";
}

// A prepared answer is held to the same rule: an identifier one character too
// long is refused, not cut into another user's.
TEST_F(LoginTest, APreparedLogInIsNotCutIntoAnotherUser)
{
    setLoginDialog({});
    LoginSettings first;
    first.adminIdentifier = QStringLiteral("ADMIN123");
    first.adminPassword = first.adminPasswordRepeat = QStringLiteral("Tajne-1");
    setLoginAnswer(first);
    QString descriptor;
    ASSERT_EQ(login(descriptor), 1);

    LoginSettings longer;
    longer.identifier = QStringLiteral("ADMIN1234");
    longer.password = QStringLiteral("Tajne-1");
    setLoginAnswer(longer);
    std::thread user([&] { d.expectMessage(kTooLong); });
    EXPECT_EQ(login(descriptor), 0);
    user.join();
    EXPECT_TRUE(descriptor.isEmpty());
}

// The embedded file is opened ahead, on a thread of its own, once the user
// begins to fill the log-in window: a window cancelled untouched opens
// nothing, and after the first keystroke of the password the log-in finds
// the file being opened.
TEST_F(LoginTest, TheFileIsOpenedAheadOnlyOnceTheUserBegins)
{
    ASSERT_TRUE(sql(QStringLiteral("select count(*) from FIRMA")).ok);   // the file made
    std::mutex m;
    std::vector<std::thread::id> openedOn;
    db::setConnectionSetup([&](QSqlDatabase &db) {
        server::registerFunctions(db);
        std::lock_guard l(m);
        openedOn.push_back(std::this_thread::get_id());
    });
    const struct {
        const char *what;
        bool keystroke;
        bool openedAhead;
    } cases[] = {
        {"cancelled untouched", false, false},
        {"a keystroke of the password, then cancelled", true, true},
    };
    for (const auto &c : cases) {
        db::Connection::closeThreadConnection();
        {
            std::lock_guard l(m);
            openedOn.clear();
        }
        QString descriptor;
        std::thread user([&] {
            auto w = d.waitWindow("Logowanie do systemu KV-Zordi");
            if (c.keystroke)
                d.typing(w, "?HASLO", "T");
            d.press(w, "?Cancel");
        });
        EXPECT_EQ(login(descriptor), 0) << c.what;
        user.join();
        // a statement now takes the connection being opened ahead, if any
        ASSERT_TRUE(sql(QStringLiteral("select count(*) from UZYTKOWNIK_FK")).ok) << c.what;
        std::lock_guard l(m);
        ASSERT_EQ(openedOn.size(), 1u) << c.what;
        EXPECT_EQ(openedOn.front() != std::this_thread::get_id(), c.openedAhead) << c.what;
    }
    db::setConnectionSetup([](QSqlDatabase &db) { server::registerFunctions(db); });
}
