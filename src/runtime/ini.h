#pragma once

#include "window.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace rt {

/** INI files with the semantics of Windows profile functions: sections and keys
 *  compared without regard to case, values trimmed, every other line of the
 *  file (comments, garbage, other sections) kept as it was. */
namespace ini {
QString get(const QString &file, const QString &section, const QString &key, const QString &fallback = {});
/** Writes one key, creating the file, section or key as needed; the value
 *  is quoted where reading would change it, so `get` gives it back exactly.
 *  False when the file cannot be written or the value holds a line break. */
bool put(const QString &file, const QString &section, const QString &key, const QString &value);
/** As `put`, but the caller does not wait for the disk: the file is
 *  written (made safe on the disk and put in place whole) by the process's
 *  settings writer while the caller goes on, every reader of the process
 *  sees the value at once, and `flush` or the process's end waits for the
 *  write. False only for a value that cannot be kept. */
bool putBehind(const QString &file, const QString &section, const QString &key, const QString &value);
bool removeKey(const QString &file, const QString &section, const QString &key);

/** What `removeFile` did. */
enum class Removal { Removed, Missing, Failed };
/** Deletes a settings file together with every line of it the process has
 *  yet to write: a write under way lands first and is deleted with the
 *  file, and no write handed over before brings the old lines back; the
 *  next value stored makes a new file. `Missing` when neither the disk nor
 *  the process holds the file; `Failed` (everything kept) when the system
 *  refuses the deletion. */
Removal removeFile(const QString &file);
bool hasSection(const QString &file, const QString &section);
QStringList sections(const QString &file);

/** While one lives on a thread, what `put` and `removeKey` change on that
 *  thread is kept in memory, seen at once by every reader of the process,
 *  and each file changed is written once when the outermost one ends: a
 *  burst of values costs one write of the file (each write is made safe on
 *  the disk), and a crash meanwhile loses that burst, never the file. */
class Burst {
public:
    Burst();
    ~Burst();
    Burst(const Burst &) = delete;
    Burst &operator=(const Burst &) = delete;
};

/** Writes every file a burst still holds or the writer has yet to write
 *  (done at the latest when the process ends); false when one of them
 *  cannot be written. */
bool flush();

namespace Internal {
/** Where the settings writer is: it begins to put a file on the disk
 *  (called on its thread outside every lock, so a test may hold the write
 *  there), or `removeFile` begins to wait for that write (called under the
 *  settings' locks: it must not call back). */
enum class WriterStep { Writing, RemovalWaits };
/** For tests: is told of the writer's steps; an empty one ends that. */
void setWriterHook(std::function<void(WriterStep, const QString &file)> hook);
} // namespace Internal
} // namespace ini

/** The class library's settings-file manager: a window's size and position
 *  under its procedure name. */
class INIClass {
public:
    void Init(const QString &file, int = 0, int = 0);
    /** Restores the window's place; a missing section leaves the design size. */
    bool Fetch(const QString &procedure, const WindowPtr &window);
    /** Stores the window's place; the closing window does not wait for the
     *  disk (see `ini::putBehind`). */
    void Update(const QString &procedure, const WindowPtr &window);
    void Update();                 // pending settings to the file (we write through)
    void Kill();
    QString Fetch(const QString &section, const QString &key, const QString &fallback = {}) const;
    void Update(const QString &section, const QString &key, const QString &value);
    QString file() const;
private:
    QString m_file;
};

INIClass &IniManager();

} // namespace rt
