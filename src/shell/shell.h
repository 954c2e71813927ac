#pragma once

// What the application shell offers the other subsystems: the program-wide
// lists and flags it owns, the frame's routines they call, and the frame's
// status bar. Declarations only.

#include <libs/coredata/shared.h>

#include "runtime/window.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>

namespace shell {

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

} // namespace shell

// Program-wide values (one copy for the process).
inline coredata::SharedList<shell::FirmaRow> Lista_firm;
inline coredata::SharedList<shell::OkresRow> DOZWOLONE_OKRESY_KOL;
inline coredata::Shared<long> Wybrana_firma;                   // chosen in the company list
inline coredata::Shared<std::uint8_t> Nowa_firma_parametry;     // the wizard created a company
inline coredata::Shared<std::uint8_t> Edycja_biezacej_firmy;    // 1 frame, 2 wizard opens the form
inline coredata::Shared<std::uint8_t> Zmiana_formy_wlasnosci;
inline coredata::Shared<std::uint8_t> Odpowiedz_rok_obrotowy;   // 1 "&Rok obrotowy", 2 "&Anuluj"
inline coredata::Shared<QString> Data_wydania;
inline coredata::Shared<QString> Katalog_narzedzi;
inline shell::FrameRef Ramka_aplikacji;

namespace shell {

/** The frame procedure: its window runs on thread 1 until the user leaves. */
void Main();

// Routines of the frame that the other subsystems call (on the frame's thread
// unless told otherwise).
void Buduj_okresy();
void Wczytaj_opcje();
void Sprawdz_rok_obrotowy();
void Sprawdz_okres();
/** Kind 0 shows an information text, kind 1 asks the no-fiscal-year question. */
void ShowStartMessage(const QString &text, int kind);

} // namespace shell
