#include "ini.h"

#include "calllog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <cstdlib>
#include <deque>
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
std::mutex g_mutex;   // guards every settings file's state in the process

// Files changed and not yet on the disk, by path, each as its lines stand
// now with the number of that change: every reader of the process sees
// them at once; the writer takes a file off once its lines as they stood
// at that change are on the disk.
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
// each write is made safe on the disk. Never freed: it outlives every
// static of the process, the end of which waits for it.
struct Writer {
    std::condition_variable work, done;
    std::deque<QString> queue;
    struct Written {
        quint64 change = 0;
        bool ok = true;
    };
    std::map<QString, Written> written;
    QString writing;   // the file being put on the disk now, from a copy of its lines
    bool running = false;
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

// The file as this process sees it: its pending lines, or the disk's.
QStringList current(const QString &file)
{
    const auto it = g_pending.find(file);
    return it != g_pending.end() ? it->second.lines : readLines(file);
}

void writerLoop();

// Under g_mutex: the writer running, started when it is not.
void ensureWriter()
{
    Writer &w = writer();
    if (!w.running) {
        // a child forked by a process holds no writer: it starts its own
        static const bool forks = pthread_atfork(nullptr, nullptr, [] { writer().running = false; }) == 0;
        (void)forks;
        std::thread(writerLoop).detach();
        w.running = true;
    }
}

// Hands a file's pending lines to the writer.
void handOver(const QString &file)
{
    ensureWriter();
    Writer &w = writer();
    w.queue.push_back(file);
    w.work.notify_one();
}

// Waits until the file's lines of `change` (or of a later one) are on the
// disk; whether that write succeeded.
bool awaitWritten(std::unique_lock<std::mutex> &lock, const QString &file, quint64 change)
{
    Writer &w = writer();
    w.done.wait(lock, [&] {
        const auto it = w.written.find(file);
        return it != w.written.end() && it->second.change >= change;
    });
    return w.written[file].ok;
}

void writerLoop()
{
    // The writes yield the processor to the windows' work: the lowest
    // priority of an ordinary thread, not an idle one, so that the writer is
    // never starved while it holds the settings' lock or a caller waits.
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    Writer &w = writer();
    std::unique_lock lock(g_mutex);
    for (;;) {
        w.work.wait(lock, [&] { return !w.queue.empty(); });
        const QString file = w.queue.front();
        w.queue.pop_front();
        const auto it = g_pending.find(file);
        if (it == g_pending.end())
            continue;   // a write handed over earlier took these lines already
        const QStringList lines = it->second.lines;
        const quint64 change = it->second.change;
        w.writing = file;
        lock.unlock();
        const bool ok = writeLines(file, lines);
        lock.lock();
        w.writing.clear();
        // readers keep the pending lines until they are on the disk, and
        // keep newer ones handed over meanwhile
        const auto now = g_pending.find(file);
        if (now != g_pending.end() && now->second.change == change)
            g_pending.erase(now);
        w.written[file] = {change, ok};
        w.done.notify_all();
    }
}

enum class Wait { ForTheDisk, No };

// Inside a burst the lines wait for its end; outside one they go to the
// disk now, together with what other threads' bursts left pending there,
// the caller waiting for the write or (Wait::No) going on.
bool commit(std::unique_lock<std::mutex> &lock, const QString &file, const QStringList &lines, Wait wait = Wait::ForTheDisk)
{
    // what is pending when the process ends goes to the disk then
    static const bool atExit = std::atexit([] { flush(); }) == 0;
    (void)atExit;
    Pending &p = g_pending[file];
    p.lines = lines;
    p.change = ++g_changes;
    if (t_burstDepth > 0) {
        t_burstFiles.insert(file);
        return true;
    }
    const quint64 change = p.change;
    handOver(file);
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
    QStringList lines = current(file);
    return !putLine(lines, section, key, value) || commit(lock, file, lines, wait);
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
    QStringList lines = current(file);
    auto [first, end] = findSection(lines, section);
    if (first < 0)
        return false;
    for (int i = first; i < end; ++i) {
        QString k, v;
        if (keyLine(lines[i], &k, &v) && same(k, key)) {
            lines.removeAt(i);
            return commit(lock, file, lines);
        }
    }
    return false;
}

Removal removeFile(const QString &file)
{
    std::unique_lock lock(g_mutex);
    Writer &w = writer();
    // the writer puts its own copy of the lines in place: deleted after that, not before
    w.done.wait(lock, [&] { return w.writing != file; });
    const bool pending = g_pending.count(file) > 0;
    if (QFile::exists(file)) {
        if (!QFile::remove(file))
            return Removal::Failed;
    } else if (!pending) {
        return Removal::Missing;
    }
    g_pending.erase(file);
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
        const auto it = g_pending.find(file);
        if (it == g_pending.end())
            continue;   // another thread's write took them already
        handed.emplace_back(file, it->second.change);
        handOver(file);
    }
    t_burstFiles.clear();
    for (const auto &[file, change] : handed)
        awaitWritten(lock, file, change);
}

bool flush()
{
    std::unique_lock lock(g_mutex);
    std::vector<std::pair<QString, quint64>> handed;
    for (const auto &[file, p] : g_pending) {
        handed.emplace_back(file, p.change);
        handOver(file);
    }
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
    QStringList lines = ini::current(f);
    bool changed = false;
    for (const auto &[key, value] : values)
        changed = ini::putLine(lines, procedure, key, value) || changed;
    if (changed)
        ini::commit(lock, f, lines, ini::Wait::No);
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
