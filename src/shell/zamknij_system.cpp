// The exit dialog: asked when the frame is to close; on "&Tak" it logs the
// user out on the server and may choose a database backup that the frame
// starts once everything else has closed.

#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/locale.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace shell {
namespace {

const QString kTool = QStringLiteral("Vaultor.exe");

using rt::control;

rt::WindowDecl zamknijSystemDecl()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Kończenie pracy z KV-Zordi dla Windows"), 397, 91);
    auto &c = d.controls;
    c.push_back(control("?IMAGE2", rt::Ctl::Image, {}, QRect(0, 0, 397, 24)));
    c.back().icon = QStringLiteral("belvobaner600.bmp");
    c.push_back(control("?IMAGE3", rt::Ctl::Image, {}, QRect(8, 30, 20, 20)));
    c.back().icon = QStringLiteral("anal_exit.ico");
    c.push_back(control("?STRING4", rt::Ctl::String, QStringLiteral("Czy zakończyć pracę z programem KV-Zordi dla Windows ?"),
                        QRect(36, 36, 250, 10)));
    c.push_back(control("?BUTTON1", rt::Ctl::Button, QStringLiteral("&Tak"), QRect(300, 32, 42, 14)));
    c.back().key = rt::Key::letter('T', rt::Key::Ctrl);
    c.push_back(control("?BUTTON2", rt::Ctl::Button, QStringLiteral("&Nie"), QRect(347, 32, 42, 14)));
    c.back().key = rt::Key::letter('N', rt::Key::Ctrl);
    c.push_back(control("?PANEL1", rt::Ctl::Line, {}, QRect(0, 56, 397, 1)));
    c.push_back(control("?ARCHIWIZACJA", rt::Ctl::Check, {}, QRect(14, 68, 12, 10)));
    c.back().initial = 0;
    c.push_back(control("?STRING2", rt::Ctl::String, QStringLiteral("po zakończeniu pracy chcę zrobić kopię zapasową bazy danych"),
                        QRect(28, 68, 300, 10)));
    c.back().look.font.color = rt::kRedText;
    return d;
}

QString longName(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? QDir::toNativeSeparators(info.canonicalFilePath()) : path;
}

// The fixed common-files place of the package family; on Windows the system
// names the folder, elsewhere it is the Windows default.
QString commonFilesFolder()
{
    const QString env = qEnvironmentVariable("CommonProgramFiles");
    return env.isEmpty() ? QStringLiteral("C:\\Program Files\\Common Files") : env;
}

/** The three places of the archiving tool, in their numbered order. */
QStringList archiverPlaces()
{
    return {longName(rt::joinPath(rt::joinPath(commonFilesFolder(), QStringLiteral("Belvo")), kTool)),
            longName(rt::joinPath(GGG::PROGCOMMONBELVO.get(), kTool)),
            longName(rt::joinPath(Katalog_narzedzi.get(), kTool))};
}

/** 3, 2 or 1 for the place that holds the tool, the tools folder first; 0 for none. */
int findArchiver(const QStringList &places)
{
    for (int place = 3; place >= 1; --place)
        if (QFileInfo(places[place - 1]).isFile())
            return place;
    return 0;
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(rt::WindowDecl decl) : rt::StandardWindow(options(), std::move(decl)) {}

    std::uint8_t result = 0;

    rt::Level Setup() override
    {
        if (GGG::PARAMETR_UZ_GRAFIKA.get() == 0)
            window->setHidden(ctl(QStringLiteral("?IMAGE2")), true);
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        if (field() == ctl(QStringLiteral("?BUTTON1"))) {
            const bool backup = window->value(ctl(QStringLiteral("?ARCHIWIZACJA"))).toInt() == 1;
            Wyloguj();
            result = backup ? 2 : 1;
            Close();
        } else if (field() == ctl(QStringLiteral("?BUTTON2"))) {
            result = 0;
            Close();
        }
        return rt::StandardWindow::TakeAccepted();
    }

private:
    static rt::FrameOptions options() { return rt::frameOptions(QStringLiteral("Zamknij_system"), {}, rt::Frame::OpensFiles); }

    // A failed log-out lets the user end the program at once or go on leaving.
    static void Wyloguj()
    {
        EXECSQL(QStringLiteral("CALL Wyloguj_uzytkownika(?)"), {DANE_ID_UZYT.get()});
        if (ERRORCODE() == 0)
            return;
        const QStringList captions = rt::locale::buttonCaptions();   // "&Wyjdź", "&Ignoruj"
        const int answer = rt::Message(FILEERROR(), kCaptionOstrzezenie, rt::Icon::Stop,
                                       captions[3] + QLatin1Char('|') + captions[5], 2);
        if (answer == 1)
            rt::halt(0);
    }
};

// The tool logs in with a login of the installation ("sa" unless the
// installation names another); no password is ever written for it.
QString archiverSettingsLogin()
{
    const QString login = rt::ini::get(rt::joinPath(GGG::PROGRAMPATH.get(), QStringLiteral("admin_init.ini")), QStringLiteral("Archiwizacja"),
                                       QStringLiteral("Login"));
    return login.isEmpty() ? QStringLiteral("sa") : login;
}

} // namespace

std::uint8_t Zamknij_system()
{
    rt::WindowDecl decl = zamknijSystemDecl();
    if (findArchiver(archiverPlaces()) == 0) {
        // no tool: the backup cannot be chosen, only remembered
        for (auto &c : decl.controls) {
            if (c.id == QLatin1String("?ARCHIWIZACJA"))
                c.hidden = true;
        }
        const QRect box = std::find_if(decl.controls.begin(), decl.controls.end(),
                                       [](const rt::ControlDecl &c) { return c.id == QLatin1String("?ARCHIWIZACJA"); })->rect;
        for (auto &c : decl.controls)
            if (c.id == QLatin1String("?STRING2")) {
                c.rect.moveLeft(box.left() - 8);
                c.text = QStringLiteral("Pamiętaj o regularnej archiwizacji (wykonywaniu kopii zapasowej) bazy danych!");
            }
    }
    ThisWindow w(std::move(decl));
    w.Run();
    return w.result;
}

void Archiwizacja_przy_wyjsciu()
{
    const QStringList places = archiverPlaces();
    const int place = findArchiver(places);
    if (place == 0)
        return;
    const QString settings = rt::joinPath(GLO::CUTEMP.get(), QStringLiteral("ArcBelvo3.ini"));
    QFile::remove(settings);
    {
        // only the user may read what names the server and the login
        QFile f(settings);
        if (f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            f.close();
    }
    {
        // one write of the whole file, done before the archiver reads it
        rt::ini::Burst burst;
        const QString section = QStringLiteral("Parametry");
        rt::ini::put(settings, section, QStringLiteral("Serwer"), GGG::SERWER.get());
        rt::ini::put(settings, section, QStringLiteral("Baza"), GGG::BAZA.get());
        rt::ini::put(settings, section, QStringLiteral("WinLogin"), QStringLiteral("0"));
        rt::ini::put(settings, section, QStringLiteral("Login"), archiverSettingsLogin());
        rt::ini::put(settings, section, QStringLiteral("Zip"), QStringLiteral("1"));
        rt::ini::put(settings, section, QStringLiteral("Ekran"), QStringLiteral("1"));
    }
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // an argument vector: no shell ever sees the path or the settings file
    QProcess::startDetached(places[place - 1], {QStringLiteral("tryb=1"), QStringLiteral("inf=") + settings});
}

} // namespace shell
