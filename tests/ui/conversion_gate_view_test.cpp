// The start of an administrator while a settlement conversion is under way,
// on the screen: the log-in window, then the two warnings, each waiting for
// its answer with its text shown, then the conversion itself.
#include "window_walk.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/** Runs `work` on the GUI thread while it turns any of its loops. */
void onGui(const std::function<void()> &work)
{
    // The call returns only when the work is done, so the work may refer to the caller's locals.
    // It must come from another thread: on the GUI thread itself this connection type would
    // deadlock.
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

/** Asks `pred` on the GUI thread until it holds or `ms` pass. */
bool waitOnGui(const std::function<bool()> &pred, int ms = 10000)
{
    // The pause between looks is spent off the GUI thread, which leaves the program free to go on.
    // With the default 10000 ms and pauses of 20 ms there are at most about 500 looks.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        bool held = false;
        onGui([&] { held = pred(); });
        if (held)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

ui::WindowView *visibleView(const QString &procedure)
{
    // A view counts only while its window is open and its host visible, so one that is closing but
    // whose widget still exists is passed over. Touches widgets, so it runs on the GUI thread.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == procedure && v->window()->isOpen()
                                                          && v->host() && v->host()->isVisible())
            return v;
    return nullptr;
}

void typeInto(ui::WindowView *v, const char *id, const QString &text)
{
    // The assertion leaves only this helper; the calling code goes on. Selecting everything first
    // makes the typed text replace what the field held.
    auto *edit = qobject_cast<QLineEdit *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // the field is left as the user leaves it: its text goes to the window
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

// Two threads play the scene: this one runs the program through shell::Main, and a second one acts
// as the user, reaching the widgets only through onGui. The database is prepared first, and the
// outcome is judged after both have finished.
TEST(ConversionGateView, AnAdministratorAnswersBothWarningsAndTheConversionOpens)
{
    rt::adoptCurrentThread();
    walk::Workplace place;
    ui::QtView view;
    view.install();
    GLO::RIBBONOFF = 1;
    DANE_ID_UZYT = QString();
    const db::Result u = db::execute(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'ADMIN'"));
    ASSERT_TRUE(u.ok && !u.rows.empty());
    QString hash;
    // The hash is made from the password together with the user's id, which is why the id is read
    // from the table first.
    ASSERT_EQ(EncodePWD(QStringLiteral("Tajne-1"), hash, long(u.rows.front().value(0).toLongLong())), 1);
    db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where identyfikator = 'ADMIN'"), {hash});
    db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, 'ADMIN')"));
    // The run starts from the value 2 here, and the check at the end expects 3.
    db::execute(QStringLiteral("update FIRMA set platnik_vat = 2 where id_firmy = 0"));
    // Atomic because a halt may come on a thread other than the one that reads the flag.
    std::atomic<bool> halted{false};
    rt::setHaltHandler([&halted](int) { halted = true; });

    const QString questions[] = {QStringLiteral("W systemie jest już zalogowany użytkownik."),
                                 QStringLiteral("Kolejna aktualizacja rozrachunków spowoduje utratę części danych.")};
    // These plain variables need no lock: the user's thread writes them, or the GUI thread does
    // while the user's thread is blocked in onGui, and the test reads them only after the join.
    QStringList read;
    bool conversionShown = false;
    std::string failure;
    std::atomic<bool> userDone{false};
    std::thread user([&] {
        // The destructor sets the flag on every way out of the thread, early failures included;
        // without it the loop after shell::Main would not end.
        struct Done {
            std::atomic<bool> &flag;
            ~Done() { flag = true; }
        } done{userDone};
        // Keeps the first failure only and prints what is on the screen. It returns nothing, so
        // "return fail(...)" both records the failure and ends the user's part.
        auto fail = [&](const char *what) {
            if (failure.empty())
                failure = what;
            std::fprintf(stderr, "FAIL %s\n", what);
            onGui([] {
                for (auto *w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        std::fprintf(stderr, "  shown: %s\n", qPrintable(w->windowTitle()));
                if (ui::WindowView *v = visibleView(QStringLiteral("LoginApp")))
                    std::fprintf(stderr, "  login: %s / %s\n", qPrintable(v->window()->valueText(v->window()->ctl("?KOMUNIKAT"))),
                                 qPrintable(v->window()->valueText(v->window()->ctl("?IDENTYFIKATOR"))));
            });
        };
        if (!waitOnGui([] { return visibleView(QStringLiteral("LoginApp")) != nullptr; }))
            return fail("no log-in window");
        onGui([] {
            ui::WindowView *v = visibleView(QStringLiteral("LoginApp"));
            typeInto(v, "?IDENTYFIKATOR", QStringLiteral("ADMIN"));
            typeInto(v, "?HASLO", QStringLiteral("Tajne-1"));
        });
        // The pause is taken off the GUI thread, which can meanwhile handle what the typing set
        // going before OK is pressed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        onGui([] {
            if (ui::WindowView *v = visibleView(QStringLiteral("LoginApp")))
                walk::press(v, "?OK");
        });
        for (const QString &question : questions) {
            if (!waitOnGui([&] { return walk::shownBox() && walk::shownBox()->text().startsWith(question); }))
                return fail("a warning did not come");
            // a while later it still stands, waiting
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // The box is looked up again after the pause. If it has gone, shows another text or
            // has no "&Tak" button, answered stays false and the user's part fails.
            bool answered = false;
            onGui([&] {
                QMessageBox *box = walk::shownBox();
                if (!box || !box->text().startsWith(question))
                    return;
                // Only the first line is kept: "A\nB" is read as "A". The wait above accepts a
                // text that merely begins with the question, but the final comparison needs this
                // whole line to equal it.
                read << box->text().section(QLatin1Char('\n'), 0, 0);
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QLatin1String("&Tak")) {
                        b->click();
                        answered = true;
                    }
            });
            if (!answered)
                return fail("the warning went without an answer");
        }
        // A conversion that does not show is noted without returning, so the steps below still
        // lead the program to its end.
        conversionShown = waitOnGui([] { return visibleView(QStringLiteral("Update_Rozrachunki")) != nullptr; });
        // leave: the conversion unfinished, the working settings as offered, the program
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::atomic<bool> gone{false};
        int round = 0;
        // Each round deals with one thing, a message box before the windows, because a box has to
        // be answered before the window behind it can be used. The rounds stop after 20 seconds at
        // the latest.
        while (!gone && std::chrono::steady_clock::now() < end) {
            ++round;
            onGui([&] {
                if (QMessageBox *box = walk::shownBox()) {
                    box->buttons().value(0)->click();
                } else if (ui::WindowView *v = visibleView(QStringLiteral("Update_Rozrachunki"))) {
                    walk::press(v, "?BUTTON2");
                } else if (ui::WindowView *v = visibleView(QStringLiteral("Ustawienie_daty"))) {
                    walk::press(v, "?B_OK");
                } else if (ui::WindowView *v = visibleView(QStringLiteral("Zamknij_system"))) {
                    walk::press(v, "?BUTTON1");
                } else if (view.frame()) {
                    // once a second: the exit dialog takes a moment to come
                    if (round % 10 == 0)
                        rt::post(rt::Event::CloseWindow, 1);
                } else {
                    // Reached when no box, none of the three windows and no frame is left.
                    gone = true;
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A halt may leave shell::Main as an exception. It is caught here so that the user's thread is
    // still joined; destroying a joinable std::thread would end the whole process.
    try {
        shell::Main();
    } catch (const rt::Halted &) {
    }
    // the user's last looks need the GUI thread
    while (!userDone)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Joined only once userDone is set: joining earlier would block the GUI thread while the
    // user's thread waits for it in onGui.
    user.join();
    // The handler refers to the local flag, so it is taken away before the test returns.
    rt::setHaltHandler({});

    EXPECT_EQ(failure, "");
    EXPECT_FALSE(halted) << "nothing pressed stopped the program";
    // Holds only if both warnings were answered, once each and in this order.
    EXPECT_EQ(read, (QStringList{questions[0], questions[1]}));
    EXPECT_TRUE(conversionShown);
    const db::Result state = db::execute(QStringLiteral("select platnik_vat from FIRMA where id_firmy = 0"));
    ASSERT_TRUE(state.ok && !state.rows.empty());
    EXPECT_EQ(state.rows.front().value(0).toInt(), 3) << "the conversion was left unfinished";
    // the information panel the start left running goes as it would with the program
    if (const long panel = GLO::PANELWYSTARTOWANY.get())
        rt::post(rt::Event::CloseWindow, int(panel));
    GLO::PANELWYSTARTOWANY = 0;
    EXPECT_TRUE(walk::pump([] { return rt::joinAll(50); }, 5000));
}
