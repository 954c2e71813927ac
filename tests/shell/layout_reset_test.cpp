/*
 * Tests the window that puts saved window sizes and sorting back to their defaults. The state lies
 * in two places, the settings file and a database row per user, and SetUp fills both with known
 * values. The helper run opens the window on the calling thread while a second thread plays the
 * user and collects the message texts. Each test then compares those texts, the row and the file,
 * since one of the two stores may be reset without the other.
 */
#include "ribbon_fixture.h"

#include "runtime/ini.h"

#include <QFile>

#include <future>
#include <thread>

namespace {

class LayoutResetTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        rt::ini::put(GGG::SCIEZKA_SET.get(), "Firma", "XPos", "10");
        // The second user is the control: a reset that forgot to filter by user would also clear
        // row 8.
        for (int user : {7, 8})
            sql("insert into BROWSER_UZYTKOWNIK_OKNO (id_uzytkownika, id_okna, VSplitPos_1, HSplitPos_1, SORTOWANIE_LP, SORTOWANIE_DIR, SORTOWANIE_INTU) "
                "values (?, 'Firma', 1, 2, 3, 4, 5)", {user});
    }
    /** Runs the window on the frame's thread while `user` works it; the texts of its boxes. */
    QStringList run(std::function<void(const rt::WindowPtr &)> user)
    {
        QStringList boxes;
        // An exception that left the thread's function would end the whole process, so its text is
        // kept here and reported after the join.
        std::string failure;
        std::thread t([&] {
            try {
                const auto w = d.waitWindow("UsunIniOkienWindow");
                user(w);
                for (;;) {
                    // Waits for whichever comes first, a closed window or a box. A box that is
                    // pending is answered even if the window has already closed; the loop ends
                    // when none is left.
                    view.waitUntil([&] { return !w->isOpen() || !d.noMessagePending(); }, 5000);
                    if (d.noMessagePending())
                        break;
                    auto box = d.waitMessage();
                    boxes << box.request.text;
                    d.answer(box, 1);
                }
            } catch (const std::exception &e) {
                failure = e.what();
            }
        });
        // The call holds this thread until the window closes, so the thread that works the window
        // has to be started before it.
        shell::UsunIniOkienWindow();
        t.join();
        EXPECT_EQ(failure, "");
        return boxes;
    }
    QString row(int user)
    {
        // The columns come back as one text in a fixed order, two split positions and then three
        // sorting values. From "1,2,3,4,5", a reset of sorting alone gives "1,2,0,0,0" and a full
        // one "0,0,0,0,0". The user must have a row, because front() is not valid on an empty
        // result.
        const db::Result r = db::execute("select VSplitPos_1, HSplitPos_1, SORTOWANIE_LP, SORTOWANIE_DIR, SORTOWANIE_INTU "
                                         "from BROWSER_UZYTKOWNIK_OKNO where id_uzytkownika = ?", {user});
        QStringList v;
        for (int i = 0; i < 5; ++i)
            v << r.rows.front().value(i).toString();
        return v.join(',');
    }
    bool settingsFileHas(const char *section) { return rt::ini::hasSection(GGG::SCIEZKA_SET.get(), section); }
};

} // namespace

TEST_F(LayoutResetTest, RestoresSizesAndSortingOfTheUser)
{
    const QStringList boxes = run([&](const rt::WindowPtr &w) {
        EXPECT_EQ(w->title(), "Przywracanie ustawień domyślnych dla okien");
        d.check(w, "?CZY_ROZMIARY", true);
        d.check(w, "?CZY_SORTOWANIE", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    EXPECT_EQ(boxes, QStringList{"Przywrócono ustawienia domyślne okien."});
    EXPECT_FALSE(settingsFileHas("Firma"));
    EXPECT_EQ(row(7), "0,0,0,0,0");
    EXPECT_EQ(row(8), "1,2,3,4,5") << "another user's layout stays";
}

// A window's place still on its way to the disk when the sizes are reset
// goes with the file: neither it nor the old places it was written among
// come back once it reaches the disk.
TEST_F(LayoutResetTest, APlaceNotYetOnTheDiskDoesNotBringTheOldFileBack)
{
    const QString path = GGG::SCIEZKA_SET.get();
    // Two signals fix the order between the threads: stored says that the place has been put, and
    // reset says that the window has finished its work.
    std::promise<void> stored, reset;
    std::thread closing([&, done = reset.get_future()] {
        // The burst lives until the thread's function returns, which is after the reset, so the
        // new place is still waiting to be written when the window clears the file.
        const rt::ini::Burst burst;
        rt::ini::put(path, "Lata_obrotowe", "XPos", "5");
        stored.set_value();
        done.wait();
    });
    stored.get_future().wait();
    const QStringList boxes = run([&](const rt::WindowPtr &w) {
        d.check(w, "?CZY_ROZMIARY", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    // The signal must come before the join; the thread waits for it and would otherwise never end.
    reset.set_value();
    closing.join();
    EXPECT_EQ(boxes, QStringList{"Przywrócono ustawienia domyślne okien."});
    // The file is read directly below, so everything still waiting has to be written first.
    ASSERT_TRUE(rt::ini::flush());
    for (const char *section : {"Firma", "Lata_obrotowe"}) {
        SCOPED_TRACE(section);
        EXPECT_FALSE(settingsFileHas(section));
        QFile f(path);
        // A file that cannot be opened counts as free of the section, because the read is then
        // skipped.
        EXPECT_FALSE(f.open(QIODevice::ReadOnly) && f.readAll().contains(section)) << "on the disk";
    }
}

TEST_F(LayoutResetTest, OnlySortingLeavesTheSettingsFileAlone)
{
    const QStringList boxes = run([&](const rt::WindowPtr &w) {
        d.check(w, "?CZY_SORTOWANIE", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    EXPECT_EQ(boxes, QStringList{"Przywrócono ustawienia domyślne okien."});
    EXPECT_TRUE(settingsFileHas("Firma"));
    EXPECT_EQ(row(7), "1,2,0,0,0");
}

TEST_F(LayoutResetTest, RefusesWhileOtherWindowsAreOpen)
{
    // The entry stands in for another open window; the thread itself does not exist, so the test
    // has to remove the entry again.
    rt::DANE_WATKI().add(42, 0);
    const QStringList boxes = run([&](const rt::WindowPtr &w) {
        d.check(w, "?CZY_ROZMIARY", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    rt::DANE_WATKI().clear();
    EXPECT_EQ(boxes, QStringList{"W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich okien aplikacji."});
    EXPECT_TRUE(settingsFileHas("Firma"));
    EXPECT_EQ(row(7), "1,2,3,4,5");
}

TEST_F(LayoutResetTest, NothingTickedAsksAndStaysOpen)
{
    QStringList boxes = run([&](const rt::WindowPtr &w) {
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
        // The message is taken here and not by the loop in run, which is why the list of boxes
        // stays empty at the end.
        d.expectMessage("Proszę zaznaczyć opcje.");
        d.settle(w);
        EXPECT_TRUE(w->isOpen());
        EXPECT_EQ(w->focus(), w->ctl("?CZY_ROZMIARY"));
        d.press(w, "?CLOSE");
    });
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(row(7), "1,2,3,4,5");
}

TEST_F(LayoutResetTest, AForeignSettingsFileIsReportedAndLeftAlone)
{
    // Kept so that both changes of the global below can be undone.
    const QString own = GGG::SCIEZKA_SET.get();
    GGG::SCIEZKA_SET = home.filePath("cuinstance/inne.ini");
    rt::ini::put(GGG::SCIEZKA_SET.get(), "Firma", "XPos", "10");
    const QStringList boxes = run([&](const rt::WindowPtr &w) {
        d.check(w, "?CZY_ROZMIARY", true);
        d.check(w, "?CZY_SORTOWANIE", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    EXPECT_EQ(boxes, QStringList{"Nie odnaleziono pliku " + GGG::SCIEZKA_SET.get()});
    EXPECT_TRUE(QFile::exists(GGG::SCIEZKA_SET.get()));
    EXPECT_EQ(row(7), "1,2,0,0,0") << "the sorting is reset all the same";
    GGG::SCIEZKA_SET = own;

    // the name matches in any letter case
    GGG::SCIEZKA_SET = home.filePath("cuinstance/DaruVoziro.INI");
    // Where file names are case-sensitive this is a different file from the one SetUp filled, so
    // it needs a section of its own to lose.
    rt::ini::put(GGG::SCIEZKA_SET.get(), "Firma", "XPos", "10");
    run([&](const rt::WindowPtr &w) {
        d.check(w, "?CZY_ROZMIARY", true);
        d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    });
    EXPECT_FALSE(rt::ini::hasSection(GGG::SCIEZKA_SET.get(), "Firma"));
    GGG::SCIEZKA_SET = own;
}
