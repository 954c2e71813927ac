#pragma once

#include "window.h"

#include <QString>
#include <QStringList>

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
bool removeKey(const QString &file, const QString &section, const QString &key);
bool hasSection(const QString &file, const QString &section);
QStringList sections(const QString &file);
} // namespace ini

/** The class library's settings-file manager: a window's size and position
 *  under its procedure name. */
class INIClass {
public:
    void Init(const QString &file, int = 0, int = 0);
    /** Restores the window's place; a missing section leaves the design size. */
    bool Fetch(const QString &procedure, const WindowPtr &window);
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
