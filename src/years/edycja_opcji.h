#pragma once

// Editing an option's value in place, as both parameter editors (the
// company's and the user's) do it: what a double click on the option list
// means, and how the entry with a drop button counts its confirmations.

#include "runtime/windowmanager.h"

#include <QChar>
#include <QString>

#include <functional>

namespace years {

/** A double click (or Enter) on the option list: true when it opens the
 *  editor of the row, false when the mouse pressed the name column last,
 *  where it only ends an edit. A list never pressed opens the editor, so
 *  that Enter edits from the keyboard. */
bool dwuklikOtwieraEdytor(const rt::Window &w, int list);

/** Up or Down in the drop list of an option's values: it chooses the
 *  previous or the next value, as any drop list does, and the edit goes on
 *  until Enter takes the value. Keys that are not Up or Down: false. */
bool wybierzSasiedniaWartosc(rt::Window &w, int list, int key);

/** What a confirmation of the entry with a drop button does to the window. */
struct OknoWpisu {
    std::function<QString()> pokazana;                 // the option's shown value
    std::function<void(const QString &)> pokaz;        // the shown value alone
    std::function<void(const QString &)> ustaw;        // the shown and the current value
    std::function<void()> zbiorKont;                   // the account-set window for the option, its text as the value
    std::function<void()> zmiana;                      // an unsaved change
    std::function<void()> koniecEdycji;                // the editor away, the option list in front
    std::function<bool(long option)> kontoBezKontroli; // an account option whose number is not checked
};

/** The entry with a drop button of an option: its confirmations are counted
 *  from the moment it opens or takes the focus. Every confirmation shows the
 *  text (kinds S, K and W in capitals) and ends the edit; the second one
 *  looks the text up (the account set, the contractor, the currency, the
 *  account) and opens the picker when it names nothing. Enter in the entry
 *  is its confirmation and a further one, so Enter looks up and leaving the
 *  entry after typing only shows. */
class WpisZPrzyciskiem {
public:
    /** The entry opens over an option of a kind. */
    void otworz(long option, QChar kind);
    /** The focus enters the entry: counting starts again. */
    void zeruj();
    /** Whether an acceptance of the entry is a confirmation: while it edits,
     *  or as the further one after the first. */
    bool potwierdza(long edited) const;
    /** The option the entry opened over (0 once its look-up ran). */
    long opcja() const { return m_opcja; }
    /** One confirmation with the entry's text. */
    void potwierdz(const OknoWpisu &okno, const QString &text);
    /** Enter in the entry: the confirmations it stands for, posted to it.
     *  With `typed` the text typed was confirmed already on its own. */
    void enter(rt::WindowManager &wm, int entry, bool typed = false);
    /** Called for every event before the window handles it: an Enter that
     *  comes to the option list right after the first confirmation of typed
     *  text was pressed in the entry and is posted to it; true then, and the
     *  window handles the event no further. */
    bool przechwyc(rt::WindowManager &wm, int list, int entry);

private:
    long m_opcja = 0;
    QChar m_rodzaj;
    int m_licznik = 0;
    bool m_poPierwszym = false;   // the first confirmation was the last event
};

} // namespace years
