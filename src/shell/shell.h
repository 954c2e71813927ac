#pragma once

// What the application shell offers the other subsystems: the program-wide
// lists and flags it owns, the frame's routines they call, and the frame's
// status bar. Declarations only.

#include <libs/coredata/kontekst.h>
#include <libs/coredata/shared.h>

#include "runtime/window.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>

namespace shell {

// the working context's lists, kept below the subsystems that read them
using FirmaRow = coredata::FirmaRow;
using OkresRow = coredata::OkresRow;
using FrameRef = coredata::FrameRef;

// Rows of the dictionary caches, refilled at every options load.
struct StawkaVatRow {
    long ID_STAWKI = 0;
    QString NAZWA;            // up to 5
    QString OPIS;             // up to 50
    QString WARTOSC;          // decimal 15.2 as text ("23.00")
    long SORTOWANIE = 0;
    std::uint8_t STANDARDOWA = 0;
    std::uint8_t REJESTR_S = 0, REJESTR_Z = 0, REJESTR_D = 0, REJESTR_N = 0, REJESTR_U = 0;
};
struct VatPodgrupaRow {
    long ID_VAT_GRUPY_ZNACZNIK = 0;
    long ID_GRUPY = 0;
    QString NAZWA;            // up to 100
};
struct DeklaracjaFormulaRow {
    long ID_DEKLARACJE_WZORZEC = 0;
    QString POZYCJA_ID;       // decimal 15.2 as text
    QString POZYCJA_NAZWA;    // up to 300
    QString POZYCJA_OPIS;     // up to 500
    long POZYCJA_RODZAJ = 0;
    long POZYCJA_WYDRUK = 0;
    long POZIOM = 0;
    std::uint8_t STYL = 0;
    QString FILTR;            // up to 3000, the "--" rate's id put in
};
struct VatKlasyfikacjaRow {
    long ID_VAT_KLASYFIKACJA = 0;
    long GRUPA_KLASYFIKACJI = 0;
    QString NAZWA;            // up to 300
};
struct VatOdliczenieRow {
    long ID_VAT_ODLICZENIE = 0;
    QString NAZWA1, NAZWA2;   // up to 20
    QString OPIS1, OPIS2;     // up to 200
};

} // namespace shell

// Program-wide values (one copy for the process).
inline coredata::Shared<long> Wybrana_firma;                   // chosen in the company list
inline coredata::Shared<std::uint8_t> Nowa_firma_parametry;     // the wizard created a company
inline coredata::Shared<std::uint8_t> Edycja_biezacej_firmy;    // 1 frame, 2 wizard opens the form
inline coredata::Shared<std::uint8_t> Zmiana_formy_wlasnosci;
inline coredata::Shared<std::uint8_t> Odpowiedz_rok_obrotowy;   // 1 "&Rok obrotowy", 2 "&Anuluj"
inline coredata::Shared<QString> Data_wydania;
inline coredata::Shared<QString> Katalog_narzedzi;

// The dictionary caches (one copy for the process).
namespace GGG {
inline coredata::SharedList<shell::StawkaVatRow> STAWKI_VAT;
inline coredata::SharedList<shell::VatPodgrupaRow> VAT_PODGRUPY;
inline coredata::SharedList<shell::DeklaracjaFormulaRow> DEKLARACJA_FORMULA;
inline coredata::SharedList<shell::VatKlasyfikacjaRow> VAT_KLASYFIKACJA;
inline coredata::SharedList<shell::VatOdliczenieRow> VAT_ODLICZENIE;
} // namespace GGG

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

/** Whether the user may open the program's window `procedure`: the same
 *  right the menu asks of the item that starts it (Ustaw_prawa), so that
 *  no other way in (a key, a button of another window, a start by name)
 *  goes round it. A window no menu item starts is not guarded by a right. */
bool wolnoOtworzyc(const QString &procedure);
/** wolnoOtworzyc, and when refused the user is told so, naming the
 *  function by `nazwa`. */
bool otworzZPrawem(const QString &procedure, const QString &nazwa);

} // namespace shell
