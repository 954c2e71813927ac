/*
 * The SMS login dialog is run on its own thread, driven from the test thread, and judged by its
 * messages, its focus and what it hands back. The results are read after waitThreadEnded, since
 * they are stored once the dialog has returned.
 */
#include "admin/workplace_fixture.h"

#include <atomic>
#include <mutex>

namespace {

class SmsLoginTest : public WorkplaceTest {
protected:
    /** The dialog on a thread of its own, as the parameter window calls it. */
    rt::WindowPtr open(const QString &login, const QString &haslo)
    {
        thread = rt::start(
            [this, login, haslo](const QString &, const QString &, const QString &) {
                // SMSLogin changes its arguments, and the captured strings are const inside the
                // lambda, so it works on local copies.
                QString l = login, h = haslo;
                const std::uint8_t r = years::SMSLogin(l, h);
                std::lock_guard lock(mutex);
                result = r;
                outLogin = l;
                outHaslo = h;
            },
            25000);
        return d.waitWindow("SMSLogin");
    }
    int thread = 0;
    std::mutex mutex;
    // -1 means the dialog has not returned yet; cancelling gives 0 and confirming 1.
    int result = -1;
    QString outLogin, outHaslo;
};

TEST_F(SmsLoginTest, TheThreeRefusalsInTheirOrder)
{
    struct Case {
        const char *login;
        const char *haslo;
        const char *message;
        const char *focus;
    };
    // A login of spaces counts as empty, and with a colon in both fields the login is the one
    // reported.
    const Case cases[] = {
        {"   ", "tajne", "Login i hasło muszą być wypełnione.", "?LOGIN"},
        {"jan", "", "Login i hasło muszą być wypełnione.", "?LOGIN"},
        {"jan:kowalski", "ta:jne", "Login nie może zawierać znaku \":\".", "?LOGIN"},
        {"jan", "ta:jne", "Hasło nie może zawierać znaku \":\".", "?HASLO"},
    };
    auto w = open("stary", "stare");
    EXPECT_EQ(d.value(w, "?LOGIN"), "stary");
    for (const Case &c : cases) {
        d.type(w, "?LOGIN", c.login);
        d.type(w, "?HASLO", c.haslo);
        d.press(w, "?BUTTON1");
        d.expectMessage(c.message);
        d.settle(w);
        EXPECT_TRUE(w->isOpen()) << c.message;
        EXPECT_EQ(w->focus(), w->ctl(c.focus)) << c.message;
    }
    d.press(w, "?CANCEL");
    d.waitThreadEnded(thread);
    std::lock_guard lock(mutex);
    // Cancelling hands back the opening values, not the "jan" typed last.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(outLogin, "stary");
    EXPECT_EQ(outHaslo, "stare");
}

TEST_F(SmsLoginTest, ConfirmedLoginComesBackPaddedTo50)
{
    auto w = open("", "");
    const QString login(49, QLatin1Char('a'));
    d.type(w, "?LOGIN", login);
    d.type(w, "?HASLO", "sekret");
    d.press(w, "?BUTTON1");
    d.waitThreadEnded(thread);
    std::lock_guard lock(mutex);
    EXPECT_EQ(result, 1);
    // 49 letters plus one space make 50, while the password returns without padding.
    EXPECT_EQ(outLogin, login + QLatin1Char(' '));
    EXPECT_EQ(outHaslo, "sekret");
}

} // namespace
