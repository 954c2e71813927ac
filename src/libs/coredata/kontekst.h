#pragma once

// The program-wide lists of the working context that every subsystem reads:
// the companies the user may open, the periods of the working year, and the
// frame's status bar as other threads see it. The shell fills them; the
// windows of the other subsystems read them without depending on the shell.

#include "shared.h"

#include "runtime/window.h"

#include <QString>

#include <array>
#include <mutex>

namespace coredata {

/** One row of `Lista_firm`: a company the user may open. */
struct FirmaRow {
    QString NAZWA_FIRMY;   // Q:NAZWA_FIRMY, up to 50
    long ID_FIRMY = 0;     // Q:ID_FIRMY
};

/** One row of `DOZWOLONE_OKRESY_KOL`: a selectable period of the working year. */
struct OkresRow {
    QString NAZWA;         // DOK:NAZWA, up to 50
    long DATA = 0;         // the period code (a day number)
};

/** The frame window as other threads see it: its status-bar zones
 *  (2 user, 3 company, 4 fiscal year, 5 period, 6 posting date, 7 database). */
class FrameRef {
public:
    void set(rt::WindowPtr frame);
    rt::WindowPtr window() const;
    void setStatus(int zone, const QString &text);
    QString status(int zone) const;
private:
    mutable std::mutex m_mutex;
    rt::WindowPtr m_frame;
    std::array<QString, 10> m_zones;
};

} // namespace coredata

// Program-wide values (one copy for the process).
inline coredata::SharedList<coredata::FirmaRow> Lista_firm;
inline coredata::SharedList<coredata::OkresRow> DOZWOLONE_OKRESY_KOL;
inline coredata::FrameRef Ramka_aplikacji;
