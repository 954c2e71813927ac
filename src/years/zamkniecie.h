#pragma once

// The closings of a fiscal year as the program runs them: the server's
// closing procedures called in their fixed order of modes, and each result
// code turned into its message, question or silent step through one table
// (caller x mode x code). Shared by the period closing, the opening-balance
// approval and the year approval.

#include "runtime/stdwindow.h"
#include "runtime/view.h"
#include "runtime/window.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace years {

/** Who runs the sequence. */
enum class Zamkniecie { Okres, BilansOtwarcia, Rok };

/** What a code or an answer to its question leads to. */
enum class Skutek {
    Dalej,       // no message or "&Tak": the next call
    Stop,        // the user's "&Nie"
    Odmowa,      // a refusal warning
    Raport,      // "&Raport": the zero-balance window, then stop
    Wykonane,    // the operation was done
};

/** One line of the table: the message of a code (none for a silent go-on),
 *  its box, and what each of its buttons leads to. */
struct KomunikatKodu {
    Zamkniecie kto;
    int tryb;
    int kod;
    QString tekst;              // empty: no message
    QString tytul;
    rt::Icon ikona = rt::Icon::Exclamation;
    QStringList przyciski;      // "&Tak", "&Nie", "&Raport"; one "OK" for a warning
    int domyslny = 1;
    std::vector<Skutek> skutki; // one per button (one for a silent line)
};

/** The line of a caller's mode and code; nullptr for a code the caller does not list. */
const KomunikatKodu *komunikatKodu(Zamkniecie kto, int tryb, long kod);

/** How a sequence ended. */
enum class Wynik {
    Wykonane,    // the server closed or approved
    Odmowa,      // a refusal warning was shown
    Rezygnacja,  // the user answered "&Nie"
    Raport,      // the zero-balance window was shown
    Cisza,       // an unlisted code or no row: nothing shown
    Blad,        // the statement failed
};

/** What the window shows around the calls. */
struct PrzebiegZamkniecia {
    std::function<void(int percent)> postep;   // before a call: the waiting text and the bar
    std::function<void()> ukryj;               // before every message box
};

/** Runs the caller's modes with the period code of the working year, on the
 *  calling thread, until one stops the sequence or the last one ends it. */
Wynik Wykonaj_zamkniecie(Zamkniecie kto, long periodCode, const PrzebiegZamkniecia &przebieg = {});

/** The opening-balance code of a year beginning on `firstDay`: day 1 of its month. */
long kodBilansuOtwarcia(long firstDay);
/** The closing-balance code of a year ending on `lastDay`: day 28 of its month. */
long kodBilansuZamkniecia(long lastDay);

/** Where the texts of a closing window begin, right of its picture (window units). */
constexpr int kLewaKrawedzTekstu = 64;

/** The window of a closing: the picture down the left edge, a panel on the
 *  right with the heading and the lines, and the key hints over "Anuluj" and
 *  "Wykonaj". `extra` comes after the lines (the period, the waiting text). */
rt::WindowDecl oknoZamkniecia(const QString &title, int width, int height, const QString &picture,
                              const char *headingId, const QString &heading,
                              const std::vector<std::pair<const char *, QString>> &lines,
                              const std::vector<rt::ControlDecl> &extra);
/** The waiting text and the progress bar, both hidden, under the panel. */
std::vector<rt::ControlDecl> czekanieZamkniecia(int width, int top);

/** The frame the closing windows share: without pictures in windows the
 *  picture is hidden; the waiting text and the bar come and go around the
 *  server's calls; a help page is set whenever the window gains the focus. */
class OknoZamkniecia : public rt::StandardWindow {
public:
    OknoZamkniecia(rt::FrameOptions options, rt::WindowDecl decl, QString helpTopic = {});

    rt::Level Setup() override;
    rt::Level TakeWindowEvent() override;

protected:
    /** What the window shows around the calls (nothing where it has no bar). */
    PrzebiegZamkniecia przebieg();
    /** Whether another window of the program is open (the register holds more than this one). */
    static bool inneOkna();

private:
    QString m_helpTopic;
};

} // namespace years
