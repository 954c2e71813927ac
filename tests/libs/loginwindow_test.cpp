#include <libs/adminlib/adminlib.h>
#include <libs/adminlib/loginwindow.h>

#include "support/embedded.h"
#include "ui/headless/driver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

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
