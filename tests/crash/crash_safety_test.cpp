/*
 * Runs each listed save in child processes and compares what a killed child left behind with two
 * reference texts. The parent has one child prepare a base folder and a second child finish the
 * save on a copy, which gives the text after and the number of points. Each point then gets a
 * fresh copy of the base and a child of its own. CrashChild serves both sides: in the child it
 * drives the windows, in the parent it reads the databases left behind. Orders go to the child
 * through the environment; the results come back as database files, exit status and a printed
 * count.
 */
#include "admin/workplace_fixture.h"

#include <db/embedded.h>
#include <db/sqliteapi.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

// The program killed (SIGKILL) just before or just after each database step
// of a user's save, one kill per run of a child process, at every step of
// the path. After each kill the database must pass SQLite's own checks, and
// what the save writes must be wholly there or wholly absent.
//
// The child is this executable, run on CrashChild with the path, the phase
// and the kill point in its environment. Steps are counted by SQLite's trace
// on every connection of the child: a statement beginning to run is one
// point, its end another.
//
// CI runs the company form's insert, the working settings' first visit and
// a new fiscal year. ZORDI_CRASH_PATHS=all (or a list of names) runs the others;
// scripts/crash_safety.sh does that and prints the figures.

namespace {

const char *kPath = "ZORDI_CRASH_PATH";
const char *kPhase = "ZORDI_CRASH_PHASE";   // "prepare" or "act"
const char *kHome = "ZORDI_CRASH_HOME";
const char *kKillAt = "ZORDI_CRASH_KILL_AT";

// True only while the save itself runs, so that opening the database and the look-ups before it
// take no number. Atomic because a save may run its statements on other threads than the one that
// sets this.
std::atomic<bool> g_armed{false};
std::atomic<long> g_points{0};
// The number of the point to die at, counted from 1. With 0 no point matches, as the first one
// already counts as 1, so the child runs to its end and reports its total.
long g_killAt = 0;

// Called at both the start and the end of a statement. Three statements run one after another give
// points 1 to 6: a kill at 3 comes as the second begins, a kill at 4 once it has ended.
int onTrace(unsigned, void *, void *, void *)
{
    if (!g_armed)
        return 0;
    // The atomic increment gives each call a number of its own, so one call at most meets
    // g_killAt, whatever thread it is on. SIGKILL cannot be handled, so no destructor or rollback
    // of this process runs and SQLite is left with what has reached its files.
    if (++g_points == g_killAt)
        ::kill(::getpid(), SIGKILL);
    return 0;
}

void traced(QSqlDatabase &d)
{
    // The connection setup is given as one function, so this one has to register the server
    // functions as well as set the trace.
    server::registerFunctions(d);
    using TraceV2 = int (*)(sqlite3 *, unsigned, int (*)(unsigned, void *, void *, void *), void *);
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the function
    // found belongs to the loaded SQLite and not to a second copy. The look-up runs once and its
    // result is kept for later connections.
    static const TraceV2 trace = [] {
        void *lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<TraceV2>(dlsym(lib, "sqlite3_trace_v2")) : nullptr;
    }();
    // Without a handle or the function the connection stays untraced. If that happens throughout,
    // the child reports 0 points, which killEverywhere takes as a failure.
    if (sqlite3 *h = db::Internal::sqliteHandle(d); h && trace)
        trace(h, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onTrace, nullptr);
}

// --- the paths ------------------------------------------------------------------

class CrashChild;

// `prepare` and `act` run in different child processes, so nothing passes between them but the
// database: a global set in `prepare` is gone by the time of `act`. `written` and `between` run in
// the parent on what a child left, and must only read.
struct Path {
    const char *name;
    // May be empty; the base is then a new database with just its schema and seed.
    std::function<void(CrashChild &)> prepare;   // the state before the save
    std::function<void(CrashChild &)> act;       // the user's save
    /** What the save writes, as one text; a kill may leave only the text
     *  before, the text after, or one of `between`. */
    std::function<QString(CrashChild &)> written;
    // For a save that is stored in steps: the texts that are allowed between one step and the
    // next. Left empty, only the text before and the text after are accepted.
    std::function<QStringList(CrashChild &)> between = {};
};

const std::vector<Path> &paths();

// The test fixture used as a plain object, with SetUp and TearDown called by hand. The using-lines
// open its members to the lambdas in paths(), which do not belong to the class.
class CrashChild : public WorkplaceTest {
public:
    // Empty, but needed: the test base class leaves it pure virtual, and without it no object of
    // this class could be made.
    void TestBody() override {}
    using WorkplaceTest::SetUp;
    using WorkplaceTest::TearDown;
    using WorkplaceTest::company;
    using WorkplaceTest::d;
    using WorkplaceTest::sql;
    using WorkplaceTest::user;
    using WorkplaceTest::value;
    using WorkplaceTest::view;
    using WorkplaceTest::year;

    /** The database of `home` (the parent's copy), the trace on every connection. */
    void useHome(const QString &home)
    {
        GGG::CUINSTANCE = home;
        db::Settings s;
        s.backend = db::Settings::Backend::Embedded;
        s.embeddedPath = QDir(home).filePath("zordi.db");
        db::setSettings(s);
        db::setConnectionSetup(traced);
        // Comes last: a connection already open on this thread would stay on its old file and
        // without the trace. The next statement opens one with the settings and setup given above.
        db::Connection::closeThreadConnection();
    }

    // Joins cells with commas and rows with semicolons: rows (Alfa, 1) and (Beta, 2) become
    // "Alfa,1;Beta,2". No rows give an empty text, on which stateOf relies for the foreign key
    // check. A null cell reads like an empty one.
    QString text(const QString &statement, const db::Params &params = {})
    {
        const db::Result r = sql(statement, params);
        // A failed query becomes part of the text instead of stopping the test, so a killed
        // database on which it fails differs from the reference texts and is reported.
        if (!r.ok)
            return QStringLiteral("<błąd: %1>").arg(r.error);
        QStringList rows;
        for (const auto &row : r.rows) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i)
                cells << row.value(i).toString();
            rows << cells.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char(';'));
    }
    long id(const QString &statement, const db::Params &params = {}) { return long(value(statement, params).toLongLong()); }
    // Looked up by name because the id was given in another process, the one that prepared the
    // base. The wildcard also covers the name "Alfa 2" that company_form_change types in, so no
    // second company may begin with Alfa.
    long alfa() { return id("select id_firmy from FIRMA where nazwa like 'Alfa%'"); }

    /** The four working settings of ADAM in Alfa and how many settings he has there. */
    QString settings()
    {
        // The inner select sorts by option so that the four values are joined in a fixed order, as
        // the texts are compared letter for letter. Before the first visit there are no rows: the
        // count is 0, the joined text is null, and the result is "0,".
        return text("select count(*), (select group_concat(nazwa_wartosci, '|') from (select nazwa_wartosci from OPCJE_UZYTKOWNIKA "
                    "where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje in (7, 8, 9, 10) order by id_opcje)) "
                    "from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = 'ADAM'",
                    {qlonglong(alfa()), qlonglong(alfa())});
    }
    void alfaWithYears()
    {
        user("ADAM");
        const long a = company("Alfa");
        // The years follow today's date, so the later one holds the current day: a run in 2030
        // makes 2029 and 2030.
        const int y = QDate::currentDate().year();
        year(a, QString::number(y - 1), QDate(y - 1, 1, 1), QDate(y - 1, 12, 31));
        year(a, QString::number(y), QDate(y, 1, 1), QDate(y, 12, 31));
    }
    /** The fiscal-year list as the menu opens it; `act` works in it, then it closes. */
    void yearList(const std::function<void(const rt::WindowPtr &)> &act)
    {
        DANE_ID_FIRMY = alfa();
        DANE_ADMINISTRATOR = 1;
        const int t = d.start("Lata_Obrotowe", "0", "0");
        auto w = d.waitWindow("Lata_Obrotowe");
        act(w);
        d.press(w, "?CLOSE");
        // Waiting for the thread keeps the statements of the closing list inside the counted part,
        // which run() ends as soon as `act` returns.
        d.waitThreadEnded(t);
    }
    /** Per year of Alfa by name: its parameters, accounts, journals and documents; then the rows of no
     *  year and the log entries of the fiscal years. */
    QString years()
    {
        // The number after the first slash counts rows whose year is gone: a delete that removed
        // the year but left its three accounts would add 3 there. The last number ties the log to
        // the change, so a year stored without its log entry matches neither reference text.
        return text("select l.rok_obrotowy, (select count(*) from OPCJE_SYSTEMOWE o where o.id_lata_obrot = l.id_lata_obrot), "
                    "(select count(*) from WARTOSCI_KONT k where k.id_lata_obrot = l.id_lata_obrot), "
                    "(select count(*) from PACZKA p where p.id_lata_obrot = l.id_lata_obrot), "
                    "(select count(*) from NAG_DOK n where n.id_lata_obrot = l.id_lata_obrot) "
                    "from LATA_OBROTOWE l where l.id_firmy = ? order by 1",
                    {qlonglong(alfa())}) +
               " / " +
               text("select (select count(*) from OPCJE_SYSTEMOWE where id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE)) "
                    "+ (select count(*) from WARTOSCI_KONT where id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE)) "
                    "+ (select count(*) from PACZKA where id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE)) "
                    "+ (select count(*) from NAG_DOK where id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE))") +
               " / " + text("select count(*) from UZYTKOWNIK_FK_LOG where szczegoly_operacji like '%roku obrotowego (z programu)%'");
    }
    /** Alfa's two years, the later one with its chart, a journal and a document. */
    void alfaWithYearData()
    {
        alfaWithYears();
        // alfaWithYears adds the later year last, so the highest id is taken for it.
        const long y = id("select max(id_lata_obrot) from LATA_OBROTOWE");
        for (const char *k : {"100", "130", "401"})
            sql("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta) values (?, ?, ?, 'Konto')",
                {qlonglong(alfa()), qlonglong(y), QString(k)});
        sql("insert into PACZKA (id_firmy, id_lata_obrot, kod_paczki) values (?, ?, 'BANK')", {qlonglong(alfa()), qlonglong(y)});
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, czy_rk) values (?, ?, 0)", {qlonglong(alfa()), qlonglong(y)});
        sql("insert into POZ_DOK (id_nag_dok, konto_wn, kwota_wn) values ((select max(id_nag_dok) from NAG_DOK), '401', 10)");
        sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 105, 'typu dokumentu')",
            {qlonglong(alfa()), qlonglong(y)});
    }
    void settingsWindow(const std::function<void(const rt::WindowPtr &)> &choose = {})
    {
        Lista_firm.set({{"Alfa", alfa()}});
        DANE_ID_FIRMY = alfa();
        const int t = d.start("Ustawienie_daty");
        auto w = d.waitWindow("Ustawienie_daty");
        if (choose)
            choose(w);
        d.press(w, "?B_OK");
        // a posting date outside the chosen period is taken as it is
        view.waitUntil([&] { return !w->isOpen() || bool(view.pendingMessage()); }, 5000);
        // The wait above ends when the window closes or a message is pending. A window still open
        // is therefore waiting for an answer to its question, and without that answer its thread
        // would not end.
        if (w->isOpen())
            d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.", 1);
        d.waitThreadEnded(t);
    }

    void run(const Path &path, const QString &phase)
    {
        // Counting stays off here and no total is printed, so the parent sees 0 points for a
        // `prepare` run.
        if (phase == QLatin1String("prepare")) {
            value("select 1");   // a new database: schema and seed
            if (path.prepare)
                path.prepare(*this);
            return;
        }
        // the working context a log-in would have set
        if (const long adam = id("select ifnull(max(id_uzytkownika), 0) from UZYTKOWNIK_FK where identyfikator = 'ADAM'")) {
            // Reached only if ADAM exists. Without him the query gives 0 through ifnull, as in
            // first_administrator, and the globals keep the values they had.
            DANE_ID_UZYT = QStringLiteral("ADAM");
            DANE_ID_UZYTKOWNIKA_NR = adam;
        }
        // The look-up above has already used this thread's connection, so opening it takes no
        // number. Statements on connections that other threads open during `act` are counted.
        g_armed = true;
        path.act(*this);
        // A statement that ran after this line would have no number, and the parent would not know
        // to try a kill there.
        g_armed = false;
        // runChild looks for this exact prefix. A killed child does not get this far, so the total
        // comes from the full run.
        std::printf("crash-points=%ld\n", g_points.load());
    }
};

// Each entry gives name, prepare, act, written and, where needed, between. The list is built at
// the first call and kept, so the pointers from pathNamed stay good. Names become folder names and
// are matched in a comma-separated list, so they must be unique and hold no comma.
const std::vector<Path> &paths()
{
    static const std::vector<Path> all = {
        {"first_administrator",
         {},
         [](CrashChild &) {
             LoginSettings login;
             login.adminIdentifier = "ADMIN";
             login.adminPassword = login.adminPasswordRepeat = "tajne-haslo";
             setLoginAnswer(login);
             QString owner, descriptor;
             LoginApp(0, 0, 0, 0, 0, owner, descriptor, 0);
         },
         [](CrashChild &c) {
             // Tells whether a password is stored, not which. A user left without a password, or
             // without the group row of a whole save, gives a text of its own.
             return c.text("select identyfikator, length(haslos) > 0 from UZYTKOWNIK_FK order by 1") + " / " +
                    c.text("select id_firmy, id_grupy, id_uzyt from GRUPA_UZYTKOWNIK order by 3");
         }},
        {"wizard_finish",
         [](CrashChild &c) { c.user("ADAM"); },
         [](CrashChild &c) {
             c.d.start("Kreate_Firm", QString::number(rt::thread()));
             auto w = c.d.waitWindow("Kreate_Firm");
             // Three presses of the same button lead through the wizard with its fields as they
             // come.
             for (int i = 0; i < 3; ++i)
                 c.d.press(w, "?B_DALEJ");
             c.d.waitClosed(w);
         },
         [](CrashChild &c) {
             // Whole tables are counted and not listed: a company left with only some of its
             // document types or accounts shows up as a different number.
             return c.text("select id_firmy, nazwa, zordi from FIRMA where id_firmy <> 0") + " / " +
                    c.text("select id_firmy, rok_obrotowy from LATA_OBROTOWE") + " / " +
                    c.text("select count(*) from OPCJE_SYSTEMOWE") + " / " + c.text("select count(*) from TYP_DOK") + " / " +
                    c.text("select count(*) from WARTOSCI_KONT") + " / " +
                    c.text("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_opcje = 110");
         }},
        {"company_form_insert",
         [](CrashChild &c) {
             c.user("ADAM");
             const long a = c.company("Alfa");
             // Gives Alfa a document type, as the insert names Alfa in ?KL:NAZWA. The result lists
             // types by company, so a Delta stored without the types a whole save gives it is told
             // apart.
             c.sql("insert into TYP_DOK (id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) values (?, 'FV', 'Faktura VAT')", {qlonglong(a)});
         },
         [](CrashChild &c) {
             FIRMA = coredata::FirmaRecord{};
             rt::GlobalRequest = rt::Request::Insert;
             // Up_Firma runs on this thread and returns when the form is done, so the typing must
             // come from another. That thread uses references to local objects and has to be
             // joined before they go.
             std::thread user([&] {
                 auto w = c.d.waitWindow("Up_Firma");
                 c.d.choose(w, "?KL:NAZWA", "Alfa");
                 c.d.type(w, "?FIR:NAZWA", "Delta");
                 c.d.type(w, "?FIR:NIP", "525-000-11-22");
                 c.d.press(w, "?OK");
             });
             admin::Up_Firma();
             user.join();
         },
         [](CrashChild &c) {
             return c.text("select nazwa, nip, nr_fk_pula_od, nr_fk_pula_do from FIRMA where id_firmy <> 0 order by nazwa") + " / " +
                    c.text("select f.nazwa, t.sym_typ_dok_uz from TYP_DOK t join FIRMA f on f.id_firmy = t.id_firmy order by 1");
         }},
        {"company_form_change",
         [](CrashChild &c) {
             c.user("ADAM");
             c.company("Alfa");
         },
         [](CrashChild &c) {
             DANE_ID_FIRMY = c.alfa();
             Edycja_biezacej_firmy = 1;
             // Here the form gets a thread of its own and this thread does the typing, so both the
             // window's closing and the thread's end are waited for.
             const int t = c.d.start("Up_Firma");
             auto w = c.d.waitWindow("Up_Firma");
             c.d.type(w, "?FIR:NAZWA", "Alfa 2");
             c.d.type(w, "?FIR:NIP", "525-000-11-22");
             c.d.check(w, "?FIR:MP", true);
             c.d.press(w, "?OK");
             c.d.waitClosed(w);
             c.d.waitThreadEnded(t);
         },
         [](CrashChild &c) { return c.text("select nazwa, nip, mp, metoda_kasowa from FIRMA where id_firmy <> 0"); }},
        {"working_settings_first_visit",
         [](CrashChild &c) { c.alfaWithYears(); },
         [](CrashChild &c) { c.settingsWindow(); },
         [](CrashChild &c) { return c.settings(); },
         // the first visit's settings made, the window's save not yet
         [](CrashChild &c) {
             // Worked out from the option definitions, not from ADAM's rows, but in the shape that
             // settings() gives. The ifnull matters because group_concat skips nulls: defaults a,
             // none, c, d must read "a||c|d", and would otherwise shrink to "a|c|d".
             return QStringList{c.text("select count(*), (select group_concat(v, '|') from (select ifnull((select min(d.nazwa_wartosci) "
                                       "from OPCJE_DOZWOLONE d where d.id_opcje = o.id_opcje and d.domyslna = 1), '') v "
                                       "from OPCJE o where o.id_opcje in (7, 8, 9, 10) order by o.id_opcje)) "
                                       "from OPCJE where ifnull(czy_sys, 0) = 0")};
         }},
        {"working_settings_save",
         [](CrashChild &c) {
             c.alfaWithYears();
             // run() sets the user only before `act`, so `prepare` has to name him itself before
             // it opens the window.
             DANE_ID_UZYT = QStringLiteral("ADAM");
             c.settingsWindow();
             // The window has been through once, so the rows exist and `act` is no first visit.
             // These updates move the stored values away from what `act` will save; were they
             // equal, the texts before and after would not differ and killEverywhere would fail.
             c.sql("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_uzyt = 'ADAM' and id_opcje = 7",
                   {QString::number(QDate::currentDate().year() - 1)});
             c.sql("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = 'Luty' where id_uzyt = 'ADAM' and id_opcje = 8");
             c.sql("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = '1' where id_uzyt = 'ADAM' and id_opcje = 10");
         },
         [](CrashChild &c) {
             c.settingsWindow([&](const rt::WindowPtr &w) {
                 c.d.choose(w, "?KR:NAZWA", QString::number(QDate::currentDate().year()));
             });
         },
         [](CrashChild &c) { return c.settings(); }},
        {"new_year",
         [](CrashChild &c) { c.alfaWithYearData(); },
         [](CrashChild &c) {
             c.yearList([&](const rt::WindowPtr &w) {
                 c.d.press(w, "?INSERT");
                 auto f = c.d.waitWindow("Up_Lata_Obrotowe");
                 c.d.check(f, "?CZY_SCHEMATY_VESRIKA", false);
                 c.d.press(f, "?OK");
                 // The form has to be gone before yearList presses ?CLOSE on the list that opened
                 // it.
                 c.d.waitClosed(f);
             });
         },
         [](CrashChild &c) { return c.years(); }},
        {"year_delete",
         [](CrashChild &c) { c.alfaWithYearData(); },
         [](CrashChild &c) {
             c.yearList([&](const rt::WindowPtr &w) {
                 c.d.choose(w, "?LIST", 2);
                 c.d.press(w, "?DELETE");
                 // Two questions follow each other and both need the answer 1, in this order, for
                 // the delete to go through.
                 c.d.expectMessage("UWAGA!", 1);
                 c.d.expectMessage("Potwierdzasz usunięcie", 1);
                 c.d.settle(w);
             });
         },
         [](CrashChild &c) { return c.years(); }},
    };
    return all;
}

const Path *pathNamed(const QString &name)
{
    for (const Path &p : paths())
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// --- the parent -----------------------------------------------------------------

struct ChildRun {
    // `killed` and `ok` are never both true. Both stay false for a child that ended with a failed
    // test or ran out of time.
    bool killed = false;
    bool ok = false;
    long points = 0;
    QString output;
};

ChildRun runChild(const QString &path, const QString &phase, const QString &home, long killAt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kPath, path);
    env.insert(kPhase, phase);
    env.insert(kHome, home);
    env.insert(kKillAt, QString::number(killAt));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashChild.RunsWhatTheParentAsks")});
    ChildRun r;
    // Also taken when the child could not be started. The kill sent here is not reported as
    // `killed`, so a hanging child cannot pass for one that died at its point.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("the child did not end");
        return r;
    }
    r.output = QString::fromUtf8(p.readAll());
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // The prefix has 13 characters: from "crash-points=42" and whatever lines follow it, the text
    // after it up to the line's end gives 42.
    const int at = r.output.lastIndexOf(QStringLiteral("crash-points="));
    if (at >= 0)
        r.points = r.output.mid(at + 13).section(QLatin1Char('\n'), 0, 0).trimmed().toLong();
    return r;
}

// Copies file by file, so no process may have either database open meanwhile.
bool copyDatabase(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // The -wal file can hold committed changes that are not yet in the main file, so it has to
    // travel with it.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString f = QDir(from).filePath(QStringLiteral("zordi.db") + QLatin1String(suffix));
        const QString t = QDir(to).filePath(QStringLiteral("zordi.db") + QLatin1String(suffix));
        // QFile::copy does not overwrite. A -wal left by the previous kill must go even when the
        // base has none, or SQLite would find it beside a main file it does not belong to.
        QFile::remove(t);
        if (QFile::exists(f) && !QFile::copy(f, t))
            return false;
    }
    return true;
}

class CrashSafety : public WorkplaceTest {
protected:
    /** What the database in `folder` holds of the path's save, after the
     *  checks of SQLite itself; a failed check is named in the text. */
    QString stateOf(const Path &path, const QString &folder)
    {
        child.useHome(folder);
        // Replaces the tracing setup that useHome has just put in, as the parent only reads. It
        // has to happen before the first query opens a connection.
        db::setConnectionSetup([](QSqlDatabase &d) { server::registerFunctions(d); });
        db::Connection::closeThreadConnection();
        QString problems;
        // The first query after a kill makes SQLite recover the file: committed changes are kept
        // and an unfinished transaction is dropped. The checks and texts thus see what the program
        // would find at its next start.
        const QString integrity = child.text("pragma integrity_check");
        if (integrity != QLatin1String("ok"))
            problems += QStringLiteral(" integrity_check: ") + integrity;
        const QString keys = child.text("pragma foreign_key_check");
        if (!keys.isEmpty())
            problems += QStringLiteral(" foreign_key_check: ") + keys;
        const QString written = path.written(child);
        // Worked out from the database being looked at and gathered in a set, before
        // killEverywhere compares the state with it.
        if (path.between)
            for (const QString &b : path.between(child))
                between.insert(b);
        db::Connection::closeThreadConnection();
        // the look through the file's pages that this process began on it
        // reads the file on a connection of its own: it ends before the test
        // copies the file or lets a child write it
        db::waitForFileChecks();
        // The wrapping keeps a damaged database from matching a sound reference text, even if the
        // rows of the save look right.
        return problems.isEmpty() ? written : QStringLiteral("<uszkodzona baza:%1> %2").arg(problems, written);
    }

    struct Figures {
        long tried = 0;
        long inconsistent = 0;
    };

    Figures killEverywhere(const Path &path)
    {
        Figures f;
        const QString base = home.filePath(QStringLiteral("%1/base").arg(path.name));
        QDir().mkpath(base);
        const ChildRun prepared = runChild(path.name, QStringLiteral("prepare"), base, 0);
        // Checks in this method are EXPECT, because the fatal ASSERT forms can only be used in
        // functions that return void.
        EXPECT_TRUE(prepared.ok) << prepared.output.toStdString();
        const QString before = stateOf(path, base);

        const QString whole = home.filePath(QStringLiteral("%1/whole").arg(path.name));
        EXPECT_TRUE(copyDatabase(base, whole));
        const ChildRun full = runChild(path.name, QStringLiteral("act"), whole, 0);
        EXPECT_TRUE(full.ok) << full.output.toStdString();
        // Drops the texts of the path before and of the base; those of the finished save and of
        // each killed run are added from here on.
        between.clear();
        const QString after = stateOf(path, whole);
        // With equal texts the comparison below could not tell a whole save from an absent one.
        EXPECT_NE(before, after) << path.name << ": the save writes nothing";
        EXPECT_GT(full.points, 0) << full.output.toStdString();

        const QString run = home.filePath(QStringLiteral("%1/run").arg(path.name));
        // Runs up to and including the last point, the end of the last statement: 8 points mean 8
        // children, each starting from the same base.
        for (long k = 1; k <= full.points; ++k) {
            EXPECT_TRUE(copyDatabase(base, run));
            const ChildRun r = runChild(path.name, QStringLiteral("act"), run, k);
            ++f.tried;
            // Fails if this run had fewer points than the full one and came to its end, so a path
            // must take at least as many steps each time.
            EXPECT_TRUE(r.killed) << path.name << " point " << k << ": " << r.output.toStdString();
            const QString state = stateOf(path, run);
            if (state != before && state != after && !between.contains(state)) {
                ++f.inconsistent;
                ADD_FAILURE() << path.name << ", killed at point " << k << " of " << full.points << ":\n  before: "
                              << before.toStdString() << "\n  after:  " << after.toStdString() << "\n  found:  "
                              << state.toStdString();
            }
        }
        std::printf("crash safety %s: kill points tried %ld, inconsistent states found %ld\n", path.name, f.tried,
                    f.inconsistent);
        return f;
    }

    CrashChild child;
    QSet<QString> between;
};

} // namespace

TEST(CrashChild, RunsWhatTheParentAsks)
{
    // In an ordinary run of the suite the phase is not set and the test steps aside; runChild sets
    // it and selects this test by its full name, which must therefore stay the same in both
    // places.
    if (!qEnvironmentVariableIsSet(kPhase))
        GTEST_SKIP() << "run only by CrashSafety";
    const Path *path = pathNamed(qEnvironmentVariable(kPath));
    ASSERT_NE(path, nullptr);
    g_killAt = qEnvironmentVariable(kKillAt).toLong();
    CrashChild c;
    c.SetUp();
    // After SetUp, so that the folder given by the parent is the one in force when the path runs.
    c.useHome(qEnvironmentVariable(kHome));
    c.run(*path, qEnvironmentVariable(kPhase));
    c.TearDown();
}

TEST_F(CrashSafety, EverySaveIsWhollyThereOrWhollyAbsentAfterAKill)
{
    const QString wanted = qEnvironmentVariable("ZORDI_CRASH_PATHS", QStringLiteral("company_form_insert,working_settings_first_visit,new_year"));
    Figures total;
    for (const Path &path : paths()) {
        // Names must match exactly and blanks are not trimmed: "new_year, year_delete" would run
        // only the first.
        if (wanted != QLatin1String("all") && !wanted.split(QLatin1Char(',')).contains(QLatin1String(path.name)))
            continue;
        const Figures f = killEverywhere(path);
        total.tried += f.tried;
        total.inconsistent += f.inconsistent;
    }
    std::printf("crash safety: kill points tried %ld, inconsistent states found %ld\n", total.tried, total.inconsistent);
    // A list without a known name would try nothing and find nothing wrong; this makes such a run
    // fail.
    EXPECT_GT(total.tried, 0);
    EXPECT_EQ(total.inconsistent, 0);
}
