/*
 * Supplies the rules and helpers a settings window calls while it is open and when it closes. Date
 * functions take the posting date as a plain day number and hand back a date or a yes/no, leaving
 * the working context to the caller. Settings are read and written through the shared SQL calls,
 * whose cursor and error state must be used before the next statement runs. The list helpers keep
 * a control's selected row and its shown text in step.
 */
#include "ustawienia_pracy.h"

#include "years.h"

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>


#include "runtime/message.h"
#include "runtime/toolkit.h"

namespace years::Internal {

rt::WindowDecl naglowekUstawien(int width, int height)
{
    rt::WindowDecl decl = rt::dialogDecl(QStringLiteral("Ustawienia"), width, height);
    decl.controls.push_back(rt::control("?NAGLOWEK", rt::Ctl::String, QStringLiteral("Parametry pracy")));
    decl.controls.push_back(rt::control("?OPIS1", rt::Ctl::String, QStringLiteral("Określenie parametrów pracy użytkownika ")));
    decl.controls.push_back(rt::control("?OPIS2", rt::Ctl::String, QStringLiteral("oraz wartości domyślnych.")));
    return decl;
}

long dataWOkresiePrzyBlokadzie(long date, long periodCode, bool locked)
{
    // Period code 0 means no period is chosen, so there is no month to pull the date into. With
    // March chosen and the entry locked, 10 April becomes 31 March; unlocked, it stays 10 April.
    if (!locked || periodCode == 0 || dataWOkresie(date, periodCode))
        return date;
    return koniecMiesiacaOkresu(periodCode);
}

bool dataZSystemu(const QString &option12)
{
    return option12.trimmed().toLower() == QStringLiteral("z systemu");
}

bool dataZSystemu() { return dataZSystemu(GETPARAMETRU(12)); }

bool potwierdzDateKsiegowania(long company, long year, long date, long periodCode)
{
    if (dataWOkresie(date, periodCode))
        return true;
    const QString text = QStringLiteral("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.");
    // Only the exact text "blokuj" refuses; any other result, an empty one included, leads to the
    // question below.
    const QString rule = FUNCVAY(
        QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
        {qlonglong(company), qlonglong(year), 222});
    if (rule == QStringLiteral("blokuj")) {
        MSG_INF(text);
        return false;
    }
    return rt::Message(text, kCaptionInformacja, rt::Icon::Question, QStringLiteral("&OK|&Anuluj"), 1) == 1;
}

// Values bind by position: date to 10, year to 7, period to 8, and currency to the else branch,
// which the in-list confines to option 9. Adding an id to that list without its own branch would
// store the currency there. An update creates no rows, so they must exist beforehand.
bool zapiszUstawienia(long postingDate, const QString &yearName, const QString &periodName, const QString &currency)
{
    // a year stored without its period would open the next start on a
    // period of another year: the four go together or not at all
    // one statement writes the four: it is whole or not at all by itself
    EXECSQL(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = case id_opcje when 10 then ? when 7 then ? "
                           "when 8 then ? else ? end where id_firmy = ? and id_uzyt = ? and id_opcje in (10, 7, 8, 9)"),
            {coredata::sqlText(QString::number(postingDate)), coredata::sqlText(yearName), coredata::sqlText(periodName),
             coredata::sqlText(currency), qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
    const bool zapisano = !ERRORCODE();
    if (!zapisano)
        MSG_OST(bladZapisu(FILEERROR()));
    return zapisano;
}

long dataWydruku(long postingDate, const QString &option73)
{
    return option73 == QStringLiteral("daty systemowej") ? coredata::today() : postingDate;
}

long dataWydruku(long postingDate) { return dataWydruku(postingDate, GETPARAMETRU(73)); }

std::vector<rt::Row> waluty()
{
    std::vector<rt::Row> rows;
    EXECVAX(QStringLiteral("select sym_waluty, nazwa from WALUTY order by sym_waluty"));
    while (NEXT(VAX_FK))
        rows.push_back(rt::row({VAX_FK.col(1).trimmed().left(3), VAX_FK.col(2).trimmed().left(30)}));
    return rows;
}

namespace {

// The row of `rows` a list shows (0: none, also for a row it has not) and its text.
std::pair<int, QString> wiersz(const std::vector<rt::Row> &rows, int selected)
{
    // Rows count from 1: selecting 2 reads rows[1], and an empty list gives 0 with empty text.
    if (selected < 1 || selected > int(rows.size()))
        return {0, QString()};
    return {selected, rows[size_t(selected - 1)].cells.value(0)};
}

} // namespace

void pokazListe(rt::Window &w, int control, std::vector<rt::Row> rows, int selected)
{
    // The text must be taken before the rows are moved into the window on the next line.
    const auto [row, text] = wiersz(rows, selected);
    w.setRows(control, std::move(rows));
    w.setSelected(control, row);
    w.setValue(control, text);
}

void pokazWiersz(rt::Window &w, int control, int selected)
{
    // Works on rows the control already holds, so the list must be filled first.
    const auto [row, text] = wiersz(w.rows(control), selected);
    w.setSelected(control, row);
    w.setValue(control, text);
}

long kalendarzPodPrzyciskiem(rt::WindowManager &w, int button, long date)
{
    // The button's position is relative to the window: a window at (100, 50) and a button at (20,
    // 30), 14 high, open the calendar at (120, 94).
    const QRect win = w.window->geometry();
    const QRect b = w.window->state(button).rect;
    return KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), date);
}

} // namespace years::Internal
