/*
 * Counts the confirmations of an option's entry and acts on the count: the first shows or stores
 * the text and ends the edit, the second runs the look-up that belongs to the kind and then
 * forgets the option. otworz starts a round, przechwyc has to see events before the window does,
 * and enter posts the acceptances that potwierdza judges and potwierdz carries out. The window is
 * reached through the callbacks of OknoWpisu, while the pickers hand their choice back in the
 * DANE_ globals.
 */
#include "edycja_opcji.h"

#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/pickers/pickers.h>

#include "runtime/events.h"

#include <db/statement.h>

#include <utility>

namespace years {

bool dwuklikOtwieraEdytor(const rt::Window &w, int list) { return w.pressedColumn(list) != 1; }

bool wybierzSasiedniaWartosc(rt::Window &w, int list, int key)
{
    if (key != rt::Key::Up && key != rt::Key::Down)
        return false;
    const rt::ControlState st = w.state(list);
    // Values come from the list's own strings or, when it has none, from the first cell of each
    // row. The selection is 1-based: with three values and the third selected, Down gives 4, which
    // is out of range, so nothing moves but the key still counts as handled.
    QStringList values = st.from;
    if (values.isEmpty())
        for (const rt::Row &r : st.rows)
            values << r.cells.value(0);
    const int s = st.selected + (key == rt::Key::Down ? 1 : -1);
    if (s >= 1 && s <= values.size()) {
        w.setSelected(list, s);
        w.setValue(list, values[s - 1]);
    }
    return true;
}

void WpisZPrzyciskiem::otworz(long option, QChar kind)
{
    m_opcja = option;
    m_rodzaj = kind;
    m_licznik = 0;
    m_poPierwszym = false;
}

void WpisZPrzyciskiem::zeruj()
{
    m_licznik = 0;
    m_poPierwszym = false;
}

// The first confirmation ends the edit, so `edited` may no longer match when the second arrives; a
// count of 1 lets that one through. A zero m_opcja refuses everything.
bool WpisZPrzyciskiem::potwierdza(long edited) const { return m_opcja && (edited == m_opcja || m_licznik == 1); }

void WpisZPrzyciskiem::enter(rt::WindowManager &wm, int entry, bool typed)
{
    if (!typed)
        wm.Post(rt::Event::Accepted, entry);
    wm.Post(rt::Event::Accepted, entry);
}

bool WpisZPrzyciskiem::przechwyc(rt::WindowManager &wm, int list, int entry)
{
    // Whichever event comes next clears the flag, so Enter is taken over only directly after the
    // first confirmation. Timer events are the exception: they put the flag back, since they can
    // fall between the two.
    const bool czeka = std::exchange(m_poPierwszym, false);
    if (wm.event() == rt::Event::Timer) {
        m_poPierwszym = czeka;
        return false;
    }
    const bool enter = (wm.event() == rt::Event::AlertKey || wm.event() == rt::Event::Accepted) && wm.field() == list
                       && wm.keyCode() == rt::Key::Enter;
    if (!czeka || !enter)
        return false;
    this->enter(wm, entry, true);
    return true;
}

void WpisZPrzyciskiem::potwierdz(const OknoWpisu &okno, const QString &typed)
{
    const int count = ++m_licznik;
    const long option = m_opcja;
    const QChar kind = m_rodzaj;
    const QString shown = okno.pokazana();
    if (typed != shown)
        okno.zmiana();
    QString text = typed;
    // every confirmation: what was typed is shown; S, K and W keep the
    // current value until the second one has looked it up
    switch (kind.unicode()) {
    case 'S': case 'K': case 'W':
        text = text.toUpper();
        okno.pokaz(text);
        break;
    case 'P':
        if (option == 150 && text.size() > 3)
            text = text.left(3);
        [[fallthrough]];
    case 'D':
        // an entry left as it came keeps the current value whole
        if (text != shown)
            okno.ustaw(text);
        break;
    default:
        return;   // nothing is kept and the editor stays
    }
    okno.koniecEdycji();
    if (count == 1) {
        m_poPierwszym = true;
        return;
    }
    if (count != 2)
        return;
    const qlonglong firma = DANE_ID_FIRMY.get();
    switch (kind.unicode()) {
    case 'S':
        okno.zbiorKont();
        okno.zmiana();
        break;
    case 'K': {
        // a look-up that fails counts as a contractor that is missing
        const QString found = FUNCVAY(QStringLiteral("select count(*) from KONTRAHENT where id_firmy = ? and kod_kontrahenta = ?"),
                                      {firma, text});
        if (found.toLongLong() > 0) {
            okno.ustaw(text);
        } else {
            pickers::KONTRAH(text, QStringLiteral("1"), QString());
            okno.ustaw(QString::number(DANE_ID_KARTOTEKI.get()));
        }
        break;
    }
    case 'W': {
        const db::Result found = db::execute(QStringLiteral("select count(*) from WALUTY where sym_waluty = ?"), {text.left(3)});
        if (!found.ok || found.rows.empty())
            break;   // any other failure of the look-up changes nothing
        if (found.rows.front().value(0).toLongLong() > 0) {
            okno.ustaw(text);
        } else {
            FLAGA_POKAZ_B_WYBIERZ = 1;
            pickers::WALUTY();
            okno.ustaw(DANE_SYMBOL_WALUTY.get());
        }
        break;
    }
    case 'P': {
        if (okno.kontoBezKontroli(option))
            break;
        // no answer row counts as an account that needs correcting
        EXECSQL(QStringLiteral("CALL SZUKAJ_KONTA(?, ?, ?, ?)"), {firma, qlonglong(DANE_LATA_OBROTOWE.get()), text, 1});
        // Only an answer row holding 0 accepts the account; an error, no row or another number
        // goes on to the picker.
        if (ERRORCODE() == 0 && NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1.toLongLong() == 0)
            break;
        DANE_NUMER_KONTA = text;
        DANE_STATUS_WYBORU = 0;
        FLAGA_POKAZ_B_WYBIERZ = 1;
        pickers::PLANKONT();
        okno.ustaw(DANE_NUMER_KONTA.get().left(50));
        break;
    }
    default:
        break;
    }
    // With the option at 0, potwierdza refuses further acceptances until otworz is called with an
    // option again; zeruj alone does not bring it back.
    m_opcja = 0;
    okno.koniecEdycji();
}

} // namespace years
