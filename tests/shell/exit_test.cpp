/*
 * Takes the closing dialog and the backup on leaving through their outcomes. The dialog answers 0
 * for staying, 1 for leaving and 2 for leaving with a backup, and leaving also removes the user's
 * log-in row. The backup writes a settings file and starts the archiving tool, played here by a
 * shell script that notes its arguments and keeps a copy of that file. Since the tool runs as a
 * separate process, tests wait for its note before they read or change what it uses.
 */
#include "ribbon_fixture.h"

#include <server/procedures.h>

#include "runtime/ini.h"

#include <QFile>
#include <QFileInfo>

#include <thread>

namespace {

class ExitTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        // The places searched for the tool all lie under the test's home folder, so a tool
        // installed on the machine is not picked up.
        for (const char *f : {"common", "progcommon", "tools", "temp", "program"})
            QDir().mkpath(home.filePath(f));
        qputenv("CommonProgramFiles", home.filePath("common").toUtf8());
        GGG::PROGCOMMONBELVO = home.filePath("progcommon");
        Katalog_narzedzi = home.filePath("tools");
        GLO::CUTEMP = home.filePath("temp");
        GGG::PROGRAMPATH = home.filePath("program");
        GGG::SERWER = "SRV01";
        GGG::BAZA = "ZORDI";
        GGG::PARAMETR_UZ_GRAFIKA = 1;
        DANE_ID_UZYT = "ADAM";
        // The row carries this process's own host and process number, so that it stands for the
        // session that the dialog logs out.
        sql("insert into ZALOGOWANI (identyfikator, host, hostprocess, czas_logowania) values ('ADAM', ?, ?, '2024-01-01')",
            {server::Internal::hostName(), qlonglong(server::Internal::hostProcess())});
    }
    /** An archiving tool that notes how it was started. */
    QString tool(const char *folder)
    {
        QDir().mkpath(home.filePath(folder));
        const QString path = QDir(home.filePath(folder)).filePath("Vaultor.exe");
        QFile f(path);
        // The script strips "inf=" from its second argument to get the settings path. It writes
        // its note under a temporary name and renames it last, so once started.txt exists, both
        // the note and seen.ini are complete.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // it keeps the settings file as it found it on starting
        f.write("#!/bin/sh\ncp \"${2#inf=}\" \"$(dirname \"$0\")/seen.ini\"\n"
                "printf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/started.tmp\"\n"
                "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started.txt\"\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    // Waits up to 10 seconds for the note, then returns the script's path followed by its
    // arguments, one per line. If no note appears, the list is empty and the caller's size check
    // fails.
    QStringList started(const char *folder)
    {
        const QString file = QDir(home.filePath(folder)).filePath("started.txt");
        view.waitUntil([&] { return QFile::exists(file); }, 10000);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    /** Runs the dialog on the frame's thread while `user` works it. */
    std::uint8_t ask(std::function<void(const rt::WindowPtr &)> user)
    {
        std::string failure;
        // The dialog blocks the calling thread until it is answered, so the user's part needs a
        // second thread. An exception must not leave that thread, as it would end the whole
        // process; its text is kept, and the dialog is closed so that the blocked call can return.
        std::thread t([&] {
            try {
                user(d.waitWindow("Zamknij_system"));
            } catch (const std::exception &e) {
                failure = e.what();
                for (auto &w : view.openWindows())
                    if (w->procedure() == "Zamknij_system")
                        rt::post(rt::Event::CloseWindow, w->thread());
            }
        });
        const std::uint8_t answer = shell::Zamknij_system();
        // Joining comes before reading the failure text, which the other thread writes.
        t.join();
        EXPECT_EQ(failure, "");
        return answer;
    }
    long loggedIn() { return one("select count(*) from ZALOGOWANI where identyfikator = 'ADAM'").toLongLong(); }
    QString settings() const { return QDir(home.filePath("temp")).filePath("ArcBelvo3.ini"); }
};

} // namespace

TEST_F(ExitTest, WithTheToolTheBackupCanBeChosen)
{
    tool("tools");
    const auto answer = ask([&](const rt::WindowPtr &w) {
        EXPECT_EQ(w->title(), "Kończenie pracy z KV-Zordi dla Windows");
        EXPECT_EQ(d.text(w, "?STRING4"), "Czy zakończyć pracę z programem KV-Zordi dla Windows ?");
        EXPECT_EQ(d.text(w, "?STRING2"), "po zakończeniu pracy chcę zrobić kopię zapasową bazy danych");
        EXPECT_FALSE(d.hidden(w, "?ARCHIWIZACJA"));
        EXPECT_FALSE(d.hidden(w, "?IMAGE2"));
        d.check(w, "?ARCHIWIZACJA", true);
        d.press(w, "?BUTTON1");
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(loggedIn(), 0);
}

TEST_F(ExitTest, TakWithoutTheBoxLeavesWithoutBackupAndNieStays)
{
    tool("progcommon");
    // The order matters: button 2 and the close box must both leave the log-in row in place, and
    // only then does button 1 remove it.
    EXPECT_EQ(ask([&](const rt::WindowPtr &w) { d.press(w, "?BUTTON2"); }), 0);
    EXPECT_EQ(loggedIn(), 1);
    EXPECT_EQ(ask([&](const rt::WindowPtr &w) { d.post(w, rt::Event::CloseWindow); }), 0) << "the close box";
    EXPECT_EQ(loggedIn(), 1) << "closing the dialog does not log out";
    EXPECT_EQ(ask([&](const rt::WindowPtr &w) { d.press(w, "?BUTTON1"); }), 1);
    EXPECT_EQ(loggedIn(), 0);
}

TEST_F(ExitTest, WithoutTheToolOnlyTheReminderShows)
{
    GGG::PARAMETR_UZ_GRAFIKA = 0;
    const auto answer = ask([&](const rt::WindowPtr &w) {
        EXPECT_TRUE(d.hidden(w, "?ARCHIWIZACJA"));
        EXPECT_TRUE(d.hidden(w, "?IMAGE2"));
        EXPECT_EQ(d.text(w, "?STRING2"), "Pamiętaj o regularnej archiwizacji (wykonywaniu kopii zapasowej) bazy danych!");
        // With the check box hidden, the reminder moves to 8 units left of where the box begins.
        EXPECT_EQ(w->state(w->ctl("?STRING2")).decl.rect.left(), w->state(w->ctl("?ARCHIWIZACJA")).decl.rect.left() - 8);
        d.press(w, "?BUTTON1");
    });
    EXPECT_EQ(answer, 1);
    // With no tool in any of the places, the backup must not leave a settings file behind either.
    shell::Archiwizacja_przy_wyjsciu();
    EXPECT_FALSE(QFile::exists(settings()));
}

TEST_F(ExitTest, AFailedLogOutMayStillLeave)
{
    // Without its table the log-out is bound to fail, which brings up the box with the two
    // choices.
    sql("drop table ZALOGOWANI");
    std::string failure;
    std::thread t([&] {
        try {
            const auto w = d.waitWindow("Zamknij_system");
            // The press is only posted, because the dialog does not finish handling it until the
            // error box has been answered.
            d.post(w, rt::Event::Accepted, "?BUTTON1");
            const auto box = d.waitMessage();
            EXPECT_EQ(box.request.buttons, (QStringList{"&Wyjdź", "&Ignoruj"}));
            EXPECT_EQ(box.request.icon, rt::Icon::Stop);
            d.answer(box, "&Ignoruj");
        } catch (const std::exception &e) {
            failure = e.what();
        }
    });
    EXPECT_EQ(shell::Zamknij_system(), 1);
    t.join();
    EXPECT_EQ(failure, "");
}

TEST_F(ExitTest, TheBackupStartsTheToolOfTheFirstPlaceFound)
{
    // Each case adds a place that goes before the earlier ones: the tools folder wins over
    // progcommon, and progcommon over common/Belvo.
    struct { std::vector<const char *> holders; const char *started; } cases[] = {
        {{"common/Belvo"}, "common/Belvo"},
        {{"progcommon", "common/Belvo"}, "progcommon"},
        {{"tools", "progcommon", "common/Belvo"}, "tools"},
    };
    for (auto &c : cases) {
        // Tools and notes of the previous case are removed from all three places, or an old note
        // would end the wait in started() too early.
        for (const char *f : {"common/Belvo", "progcommon", "tools"}) {
            QFile::remove(QDir(home.filePath(f)).filePath("Vaultor.exe"));
            QFile::remove(QDir(home.filePath(f)).filePath("started.txt"));
        }
        for (const char *h : c.holders)
            tool(h);
        shell::Archiwizacja_przy_wyjsciu();
        const QStringList args = started(c.started);
        ASSERT_EQ(args.size(), 3) << c.started;
        EXPECT_EQ(QFileInfo(args[0]).canonicalFilePath(), QFileInfo(QDir(home.filePath(c.started)).filePath("Vaultor.exe")).canonicalFilePath());
        EXPECT_EQ(args[1], "tryb=1");
        EXPECT_EQ(args[2], "inf=" + settings());
    }
}

TEST_F(ExitTest, TheSettingsFileIsWrittenAfreshForTheUserAlone)
{
    tool("tools");
    // An older file with a password line and a foreign section is laid down first. The comparison
    // of all lines shows that neither survives, so the file is replaced and not merged.
    QFile stale(settings());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("[Parametry]\nHaslo=tajne\nSerwer=STARY\n[Inne]\nx=1\n");
    stale.close();
    rt::ini::put(QDir(home.filePath("program")).filePath("admin_init.ini"), "Archiwizacja", "Login", "archiwista");

    shell::Archiwizacja_przy_wyjsciu();
    QFile f(settings());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{"[Parametry]", "Serwer=SRV01", "Baza=ZORDI", "WinLogin=0", "Login=archiwista", "Zip=1", "Ekran=1"}));
    // Only the group and other bits are compared; the result must be none of them, whatever the
    // owner may do.
    EXPECT_EQ(QFile::permissions(settings()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The tool must have taken its copy before the files around it are changed for the second run.
    started("tools");

    QFile::remove(QDir(home.filePath("program")).filePath("admin_init.ini"));
    QFile::remove(QDir(home.filePath("tools")).filePath("started.txt"));
    shell::Archiwizacja_przy_wyjsciu();
    // With admin_init.ini gone there is no configured log-in name, and "sa" is written in its
    // place.
    EXPECT_EQ(rt::ini::get(settings(), "Parametry", "Login"), "sa");
    started("tools");
}

TEST_F(ExitTest, TheToolFindsTheSettingsFileComplete)
{
    tool("tools");
    shell::Archiwizacja_przy_wyjsciu();
    started("tools");
    // This is the script's own copy, taken as it started, so it shows whether the settings were
    // fully written before the tool was launched.
    const QString seen = QDir(home.filePath("tools")).filePath("seen.ini");
    for (const char *key : {"Serwer", "Baza", "WinLogin", "Login", "Zip", "Ekran"})
        EXPECT_FALSE(rt::ini::get(seen, "Parametry", key).isEmpty()) << key;
    EXPECT_EQ(rt::ini::get(seen, "Parametry", "Ekran"), "1");
}
