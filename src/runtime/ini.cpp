#include "ini.h"

#include "calllog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace rt {
namespace ini {
namespace {
std::mutex g_mutex;   // guards every settings file's lines in the process

// Files changed and not yet on the disk, by path, each as its lines stand
// now with the number of that change: every reader of the process sees
// them at once. A change edits the lines in place; the writer's copy of
// them shares them until the next change, so a change costs a copy of the
// file at most once per write, not once per value.
struct Pending {
    QStringList lines;
    quint64 change = 0;
};
std::map<QString, Pending> g_pending;
quint64 g_changes = 0;
thread_local int t_burstDepth = 0;
thread_local std::set<QString> t_burstFiles;

// The one thread that puts settings files on the disk, in the order they
// were handed over: a caller that must know the write's outcome waits for
// it, one that need not goes on (a window's place, the last company) while
// each write is made safe on the disk. It runs at the lowest priority, so
// it never takes the settings' lock, which the windows' threads take very
// often: it is handed the lines to write under a lock of its own, held
// only for a moment. Never freed: it outlives every static of the process,
// the end of which waits for it.
struct Writer {
    std::mutex mutex;   // guards what follows; taken after g_mutex, never before
    std::condition_variable work, done;
    std::deque<QString> queue;
    struct Job {
        QStringList lines;
        quint64 change = 0;
    };
    std::map<QString, Job> jobs;   // the latest lines handed over of each queued file
    struct Written {
        quint64 change = 0;
        bool ok = true;
    };
    std::map<QString, Written> written;
    QString writing;   // the file being put on the disk now
    quint64 writingChange = 0;   // and the change of the lines it puts there
    bool running = false;
    std::function<void(Internal::WriterStep, const QString &)> hook;
};

Writer &writer()
{
    static Writer *w = new Writer;
    return *w;
}

QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeLines(const QString &file, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const auto &l : lines)
        out += l.toUtf8() + "\r\n";
    f.write(out);
    return f.commit();
}

// Under g_mutex: the file's pending lines, or none once the writer has put
// them (or later ones) on the disk: the disk's are read again from then on,
// as another copy of the program may change them.
Pending *pending(const QString &file)
{
    const auto it = g_pending.find(file);
    if (it == g_pending.end())
        return nullptr;
    Writer &w = writer();
    std::lock_guard wl(w.mutex);
    const auto done = w.written.find(file);
    if (done != w.written.end() && done->second.change >= it->second.change) {
        g_pending.erase(it);
        return nullptr;
    }
    return &it->second;
}

// The file as this process sees it: its pending lines, or the disk's.
QStringList current(const QString &file)
{
    const Pending *p = pending(file);
    return p ? p->lines : readLines(file);
}

// Under g_mutex: the file's lines to change in place, loaded from the disk
// when none are pending; `loaded` says so, and the caller that then changes
// nothing drops them again (see `unchanged`).
QStringList &editable(const QString &file, bool &loaded)
{
    Pending *p = pending(file);
    loaded = !p;
    if (!p) {
        p = &g_pending[file];
        p->lines = readLines(file);
    }
    return p->lines;
}
void unchanged(const QString &file, bool loaded)
{
    if (loaded)
        g_pending.erase(file);
}

void writerLoop();

// Under g_mutex: the writer running, started when it is not.
void ensureWriter()
{
    Writer &w = writer();
    std::lock_guard wl(w.mutex);
    if (!w.running) {
        // a child forked by a process holds no writer: it starts its own
        static const bool forks = pthread_atfork(nullptr, nullptr, [] { writer().running = false; }) == 0;
        (void)forks;
        std::thread(writerLoop).detach();
        w.running = true;
    }
}

// Under g_mutex: hands the file's pending lines, as they stand, to the
// writer; the number of their change.
quint64 handOver(const QString &file)
{
    ensureWriter();
    const Pending &p = g_pending[file];
    Writer &w = writer();
    std::lock_guard wl(w.mutex);
    // the lines under way are these or later ones: a second write of them
    // would land after its waiter was told they are on the disk, over what
    // another copy of the program (or the user) may have put there since
    if (w.writing == file && w.writingChange >= p.change && !w.jobs.count(file))
        return p.change;
    auto [job, fresh] = w.jobs.try_emplace(file);
    job->second = {p.lines, p.change};
    if (fresh)
        w.queue.push_back(file);
    w.work.notify_one();
    return p.change;
}

// Waits, without the settings' lock (let go here when held), until the
// file's lines of `change` (or of a later one) are on the disk; whether
// that write succeeded.
bool awaitWritten(std::unique_lock<std::mutex> &lock, const QString &file, quint64 change)
{
    if (lock.owns_lock())
        lock.unlock();
    Writer &w = writer();
    std::unique_lock wl(w.mutex);
    w.done.wait(wl, [&] {
        const auto it = w.written.find(file);
        return it != w.written.end() && it->second.change >= change;
    });
    return w.written[file].ok;
}

void writerLoop()
{
    // The writes yield the processor to the windows' work: the lowest
    // priority of an ordinary thread, not an idle one; it waits for no lock
    // the windows' threads hold for more than a moment.
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    Writer &w = writer();
    std::unique_lock wl(w.mutex);
    for (;;) {
        w.work.wait(wl, [&] { return !w.queue.empty(); });
        const QString file = w.queue.front();
        w.queue.pop_front();
        const auto job = w.jobs.find(file);
        if (job == w.jobs.end())
            continue;   // the file was removed meanwhile
        const Writer::Job lines = std::move(job->second);
        w.jobs.erase(job);
        w.writing = file;
        w.writingChange = lines.change;
        const auto hook = w.hook;
        wl.unlock();
        if (hook)
            hook(Internal::WriterStep::Writing, file);
        const bool ok = writeLines(file, lines.lines);
        wl.lock();
        w.writing.clear();
        Writer::Written &done = w.written[file];
        done = {std::max(done.change, lines.change), ok};
        w.done.notify_all();
    }
}

enum class Wait { ForTheDisk, No };

// Under g_mutex, after the file's pending lines were changed in place:
// inside a burst they wait for its end; outside one they go to the disk
// now, together with what other threads' bursts left pending there, the
// caller waiting for the write or (Wait::No) going on.
bool commit(std::unique_lock<std::mutex> &lock, const QString &file, Wait wait = Wait::ForTheDisk)
{
    // what is pending when the process ends goes to the disk then
    static const bool atExit = std::atexit([] { flush(); }) == 0;
    (void)atExit;
    g_pending[file].change = ++g_changes;
    if (t_burstDepth > 0) {
        t_burstFiles.insert(file);
        return true;
    }
    const quint64 change = handOver(file);
    return wait == Wait::No || awaitWritten(lock, file, change);
}

bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool keyLine(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    *key = line.left(eq).trimmed();
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return !key->isEmpty();
}

// The reader trims a value and strips one pair of enclosing quotes, as the
// profile functions of the platform do; a value the reader would change
// is written quoted, so every value reads back as it was written.
QString stored(const QString &value)
{
    const bool trimmed = value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace());
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    return trimmed && !quoted ? value : QLatin1Char('"') + value + QLatin1Char('"');
}

// A line break would end the value and make the rest a line of its own (a
// key, or a section header): such a value cannot be kept in the file.
bool storable(const QString &value)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index range [first, end) of the lines of a section's body; first = -1 when absent.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
    int first = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionHeader(lines[i], &name)) {
            if (first >= 0)
                return {first, i};
            if (same(name, section))
                first = i + 1;
        }
    }
    return {first, int(lines.size())};
}
} // namespace

namespace {
// The value of the first line of `key` in the section's body [first, end).
QString valueIn(const QStringList &lines, std::pair<int, int> body, const QString &key, const QString &fallback)
{
    for (int i = body.first; i >= 0 && i < body.second; ++i) {
        QString k, v;
        if (keyLine(lines[i], &k, &v) && same(k, key))
            return v;
    }
    return fallback;
}

// Writes one key into a file's lines, making the section or the key as
// needed; false where the lines already hold it as it stands (a value
// stored again costs no write: each is made safe on the disk, some
// milliseconds).
bool putLine(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    auto [first, end] = findSection(lines, section);
    const QString entry = key + QLatin1Char('=') + stored(value);
    if (first < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
        return true;
    }
    int lastKey = first - 1;
    for (int i = first; i < end; ++i) {
        QString k, v;
        if (keyLine(lines[i], &k, &v)) {
            if (same(k, key)) {
                if (lines[i] == entry)
                    return false;
                lines[i] = entry;
                return true;
            }
            lastKey = i;
        }
    }
    lines.insert(lastKey + 1, entry);
    return true;
}
} // namespace

QString get(const QString &file, const QString &section, const QString &key, const QString &fallback)
{
    std::lock_guard lock(g_mutex);
    const QStringList lines = current(file);
    return valueIn(lines, findSection(lines, section), key, fallback);
}

namespace {
bool putOne(const QString &file, const QString &section, const QString &key, const QString &value, Wait wait)
{
    if (!storable(value))
        return false;
    std::unique_lock lock(g_mutex);
    bool loaded;
    if (!putLine(editable(file, loaded), section, key, value)) {
        unchanged(file, loaded);
        return true;
    }
    return commit(lock, file, wait);
}
} // namespace

bool put(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return putOne(file, section, key, value, Wait::ForTheDisk);
}

bool putBehind(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return putOne(file, section, key, value, Wait::No);
}

bool removeKey(const QString &file, const QString &section, const QString &key)
{
    std::unique_lock lock(g_mutex);
    bool loaded;
    QStringList &lines = editable(file, loaded);
    auto [first, end] = findSection(lines, section);
    for (int i = first; i >= 0 && i < end; ++i) {
        QString k, v;
        if (keyLine(lines[i], &k, &v) && same(k, key)) {
            lines.removeAt(i);
            return commit(lock, file);
        }
    }
    unchanged(file, loaded);
    return false;
}

Removal removeFile(const QString &file)
{
    std::unique_lock lock(g_mutex);
    const bool held = pending(file) != nullptr;
    Writer &w = writer();
    std::unique_lock wl(w.mutex);
    // the writer puts its own copy of the lines in place: deleted after
    // that, not before; no value is stored meanwhile, as the settings'
    // lock is held
    if (w.writing == file && w.hook)
        w.hook(Internal::WriterStep::RemovalWaits, file);
    w.done.wait(wl, [&] { return w.writing != file; });
    if (QFile::exists(file)) {
        if (!QFile::remove(file))
            return Removal::Failed;
    } else if (!held && !w.jobs.count(file)) {
        return Removal::Missing;
    }
    g_pending.erase(file);
    w.jobs.erase(file);   // its place in the queue is passed over
    // whoever waits for a write of the dropped lines has it: they went with the file
    w.written[file] = {g_changes, true};
    w.done.notify_all();
    return Removal::Removed;
}

bool hasSection(const QString &file, const QString &section)
{
    std::lock_guard lock(g_mutex);
    return findSection(current(file), section).first >= 0;
}

QStringList sections(const QString &file)
{
    std::lock_guard lock(g_mutex);
    QStringList out;
    for (const auto &l : current(file)) {
        QString name;
        if (sectionHeader(l, &name))
            out.append(name);
    }
    return out;
}

Burst::Burst() { ++t_burstDepth; }

Burst::~Burst()
{
    if (--t_burstDepth > 0)
        return;
    std::unique_lock lock(g_mutex);
    std::vector<std::pair<QString, quint64>> handed;
    for (const QString &file : t_burstFiles) {
        if (!pending(file))
            continue;   // another thread's write took them already
        handed.emplace_back(file, handOver(file));
    }
    t_burstFiles.clear();
    for (const auto &[file, change] : handed)
        awaitWritten(lock, file, change);
}

bool flush()
{
    std::unique_lock lock(g_mutex);
    std::vector<QString> files;
    for (const auto &entry : g_pending)
        files.push_back(entry.first);
    std::vector<std::pair<QString, quint64>> handed;
    for (const QString &file : files)
        if (pending(file))
            handed.emplace_back(file, handOver(file));
    bool ok = true;
    for (const auto &[file, change] : handed)
        ok = awaitWritten(lock, file, change) && ok;
    return ok;
}
} // namespace ini

namespace {
std::mutex g_fileMutex;
}

void INIClass::Init(const QString &file, int, int)
{
    {
        std::lock_guard lock(g_fileMutex);
        m_file = file;
    }
    // the writer is wanted as soon as a window closes: started with the
    // settings, its start and first run never fall on a window's work
    std::lock_guard lock(ini::g_mutex);
    ini::ensureWriter();
}

QString INIClass::file() const
{
    std::lock_guard lock(g_fileMutex);
    return m_file;
}

bool INIClass::Fetch(const QString &procedure, const WindowPtr &window)
{
    const QString f = file();
    if (!window || f.isEmpty())
        return false;
    // the whole place from one reading of the file
    QString xs, ys, ws, hs, maximize;
    {
        std::lock_guard lock(ini::g_mutex);
        const QStringList lines = ini::current(f);
        const auto body = ini::findSection(lines, procedure);
        if (body.first < 0)
            return false;
        xs = ini::valueIn(lines, body, QStringLiteral("XPos"), {});
        ys = ini::valueIn(lines, body, QStringLiteral("YPos"), {});
        ws = ini::valueIn(lines, body, QStringLiteral("Width"), {});
        hs = ini::valueIn(lines, body, QStringLiteral("Height"), {});
        maximize = ini::valueIn(lines, body, QStringLiteral("Maximize"), {});
    }
    bool okX, okY, okW, okH;
    const QRect design = window->geometry();
    const int x = xs.toInt(&okX);
    const int y = ys.toInt(&okY);
    const int w = ws.toInt(&okW);
    const int h = hs.toInt(&okH);
    // a damaged value keeps the design value of that one coordinate
    QRect r(okX ? x : design.x(), okY ? y : design.y(), okW && w > 0 ? w : design.width(),
            okH && h > 0 ? h : design.height());
    const QSize min = window->minimumSize();
    if (min.isValid())
        r.setSize(r.size().expandedTo(min));
    window->setGeometry(r);
    if (maximize == QLatin1String("1"))
        window->setMaximized(true);
    return true;
}

void INIClass::Update(const QString &procedure, const WindowPtr &window)
{
    const QString f = file();
    if (!window || f.isEmpty())
        return;
    // a maximized window keeps the place it goes back to: the next start
    // opens it there and maximizes it on top of it
    const QRect r = window->normalGeometry();
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("XPos"), QString::number(r.x())},
        {QStringLiteral("YPos"), QString::number(r.y())},
        {QStringLiteral("Width"), QString::number(r.width())},
        {QStringLiteral("Height"), QString::number(r.height())},
        {QStringLiteral("Maximize"), window->isMaximized() ? QStringLiteral("1") : QStringLiteral("0")},
    };
    // one reading and at most one write of the file for the whole place,
    // which the closing window does not wait for
    std::unique_lock lock(ini::g_mutex);
    bool loaded;
    QStringList &lines = ini::editable(f, loaded);
    bool changed = false;
    for (const auto &[key, value] : values)
        changed = ini::putLine(lines, procedure, key, value) || changed;
    if (changed)
        ini::commit(lock, f, ini::Wait::No);
    else
        ini::unchanged(f, loaded);
}

void INIClass::Update() { calllog::record(QStringLiteral("IniManager.Update")); }
void INIClass::Kill() { calllog::record(QStringLiteral("IniManager.Kill")); }

QString INIClass::Fetch(const QString &section, const QString &key, const QString &fallback) const
{
    return ini::get(file(), section, key, fallback);
}

void INIClass::Update(const QString &section, const QString &key, const QString &value)
{
    ini::put(file(), section, key, value);
}

INIClass &IniManager()
{
    static INIClass m;
    return m;
}

} // namespace rt

namespace rt::ini::Internal {
void setWriterHook(std::function<void(WriterStep, const QString &file)> hook)
{
    Writer &w = writer();
    std::lock_guard wl(w.mutex);
    w.hook = std::move(hook);
}
} // namespace rt::ini::Internal
