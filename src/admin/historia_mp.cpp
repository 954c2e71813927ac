/*
 * Lists the stored small-taxpayer periods of the company in ID_NOWEJ_FIRMY, with a last line made
 * up from the status passed by the caller. Wczytaj rebuilds m_lista and the rows of the list box
 * together, so a row number of the list always leads back to its HQ. The buttons open
 * Up_Historia_MP, and the list is then read again from the database. After each reload the
 * selection is set first and Ustaw_przyciski follows, since the buttons depend on the chosen line.
 */
#include "admin.h"
#include "historia_mp.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The small-taxpayer history of the company open in the company form: the
// closed quarters it was or was not a small taxpayer, then one row for the
// status the form shows now. The present status lives in the company record;
// the history rows are written at once by their own form.

namespace admin {

namespace {

/** One line of the list (HQ). */
struct HQ {
    QString KOL1;        // the period
    QString KOL2;        // the status
    // 1 marks the line of the present status, which has no row in FK_FIRMA_MP and so cannot be
    // changed or deleted here.
    std::uint8_t NOEDIT = 0;
    // The last day of the period as a day number; stays 0 in the line of the present status.
    long DATA_DO = 0;
    // Key of the row in FK_FIRMA_MP, handed to Up_Historia_MP for a change or a deletion.
    long ID = 0;
};

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(naglowekHistoriiMP(), 250, 150);
    auto &k = d.controls;
    k.push_back(rt::control("?NAGLOWEK", rt::Ctl::String, naglowekHistoriiMP()));
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    // Two columns without headings, in the order in which Wczytaj fills them: period, then status.
    k.back().columns = {QString(), QString()};
    k.push_back(rt::control("?HINT_DODAJ", rt::Ctl::String, QStringLiteral("Ins")));
    k.push_back(rt::control("?B_DODAJ", rt::Ctl::Button, QStringLiteral("Dodaj")));
    k.back().key = rt::Key::Insert;
    k.push_back(rt::control("?HINT_POPRAW", rt::Ctl::String, QStringLiteral("F2")));
    k.push_back(rt::control("?B_POPRAW", rt::Ctl::Button, QStringLiteral("Popraw")));
    k.back().key = rt::Key::F2;
    k.push_back(rt::control("?HINT_USUN", rt::Ctl::String, QStringLiteral("Del")));
    k.push_back(rt::control("?B_USUN", rt::Ctl::Button, QStringLiteral("Usuń")));
    k.back().key = rt::Key::Delete;
    k.push_back(rt::control("?HINT_ZAMKNIJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ZAMKNIJ", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    return d;
}

// "do III kwartału 2015 włącznie"; empty for a day that ends no quarter.
QString okresKwartalu(long dataDo)
{
    // Example: a day number for 30 September 2015 has month 9, and 9 / 3 - 1 = 2 picks the third
    // prefix, giving "do III kwartału 2015 włącznie". A month not divisible by 3, or an invalid
    // date, gives the empty text that ends the loop in Wczytaj.
    const QDate d = coredata::fromDayNumber(dataDo);
    static const char *const kPrefiksy[] = {"do I kwartału ", "do II kwartału ", "do III kwartału ", "do IV kwartału "};
    if (!d.isValid() || d.month() % 3 != 0)
        return {};
    return QString::fromUtf8(kPrefiksy[d.month() / 3 - 1]) + QString::number(d.year()) + QStringLiteral(" włącznie");
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(std::uint8_t status)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Historia_MP"), QStringLiteral("?B_ZAMKNIJ")), declaration()),
          m_status(status)
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeSelected() override;

private:
    void Wczytaj();
    void Ustaw_przyciski();
    void wybierzDzien(long dataDo);
    const HQ *wybrany() const;

    // Comes from the caller and is not read from the database, so the last line can show a status
    // that has not been saved yet.
    std::uint8_t m_status;
    // In the order of the rows shown: row n of the list is element n - 1. After Wczytaj it holds
    // at least the line of the present status.
    std::vector<HQ> m_lista;
};

rt::Level ThisWindow::Setup()
{
    STRSTYLTOOLBAR(ctl(QStringLiteral("?NAGLOWEK")));
    window->setFontStyle(ctl(QStringLiteral("?NAGLOWEK")), 700);
    Wczytaj();
    const int lista = ctl(QStringLiteral("?LIST1"));
    // Rows are numbered from 1, so the size of the list is the number of its last row: two stored
    // periods and the present status select row 3. Wczytaj must have run before.
    window->setSelected(lista, int(m_lista.size()));   // the current status
    Ustaw_przyciski();
    FIRSTFIELD = lista;
    window->setFocus(lista);
    return rt::Level::Benign;
}

void ThisWindow::Wczytaj()
{
    rt::WaitCursor czekaj;
    m_lista.clear();
    // The order by date is needed below, where the last element read gives the day from which the
    // present status counts.
    EXECVAX(QStringLiteral("select data_do, mp, ID_FK_FIRMA_MP from FK_FIRMA_MP with (NOLOCK) where id_firmy = ? order by data_do"),
            {qlonglong(ID_NOWEJ_FIRMY.get())});
    // A failed read is reported but does not end the method; the line of the present status is
    // added in any case.
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    while (NEXT(VAX_FK)) {
        HQ h;
        h.DATA_DO = long(VAX_FK.num(1).toLongLong());
        h.KOL1 = okresKwartalu(h.DATA_DO);
        if (h.KOL1.isEmpty())
            break;   // the history ends where a day ends no quarter
        h.KOL2 = statusMP(VAX_FK.num(2).toLongLong());
        h.ID = long(VAX_FK.num(3).toLongLong());
        m_lista.push_back(h);
    }
    HQ teraz;
    // The present status starts the day after the last stored period: a period ending on 30
    // September 2015 makes it begin on 1 October 2015. Without stored periods there is no such
    // day, so the text is just "aktualnie".
    teraz.KOL1 = m_lista.empty() ? QStringLiteral("aktualnie")
                                 : QStringLiteral("od ") + coredata::dayText(m_lista.back().DATA_DO + 1) + QStringLiteral(" włącznie");
    teraz.KOL2 = statusMP(m_status);
    teraz.NOEDIT = 1;
    m_lista.push_back(teraz);

    std::vector<rt::Row> rows;
    for (const HQ &h : m_lista)
        rows.push_back(rt::row({h.KOL1, h.KOL2}));
    window->setRows(ctl(QStringLiteral("?LIST1")), std::move(rows));
}

const HQ *ThisWindow::wybrany() const
{
    const int s = window->selected(ctl(QStringLiteral("?LIST1")));
    // No selection or a row beyond the list gives a null pointer. The pointer leads into m_lista,
    // so it must not be used after Wczytaj has rebuilt the vector.
    return s >= 1 && s <= int(m_lista.size()) ? &m_lista[size_t(s - 1)] : nullptr;
}

void ThisWindow::Ustaw_przyciski()
{
    const HQ *h = wybrany();
    // Change and delete need a stored row; with nothing selected, or on the present status, both
    // buttons and their key hints are disabled. Adding and closing stay as they are.
    const bool zapisany = h && !h->NOEDIT;
    for (const char *id : {"?B_POPRAW", "?B_USUN"})
        window->setDisabled(ctl(QString::fromLatin1(id)), !zapisany);
    for (const char *id : {"?HINT_POPRAW", "?HINT_USUN"})
        window->setDisabled(ctl(QString::fromLatin1(id)), !zapisany);
}

void ThisWindow::wybierzDzien(long dataDo)
{
    // Searches by date because a new or changed period may land on another row after sorting. If
    // the day is not found, the first row is selected, which exists after any Wczytaj.
    int row = 1;
    for (size_t i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].DATA_DO == dataDo) {
            row = int(i) + 1;
            break;
        }
    window->setSelected(ctl(QStringLiteral("?LIST1")), row);
    Ustaw_przyciski();
}

rt::Level ThisWindow::TakeNewSelection()
{
    // Handled here and in TakeSelected alike, so the buttons follow the list whichever of the two
    // events reports the move.
    if (field() == ctl(QStringLiteral("?LIST1")))
        Ustaw_przyciski();
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeSelected()
{
    if (field() == ctl(QStringLiteral("?LIST1")))
        Ustaw_przyciski();
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    // Taken before any branch reloads the list; the branches read h->ID first and do not touch h
    // after Wczytaj.
    const HQ *h = wybrany();
    if (id == QLatin1String("?B_DODAJ")) {
        // The first argument tells the row form what to do: 0 adds, 1 changes, 2 deletes. The
        // returned day is the one to select afterwards; 0 leaves the list and the selection as
        // they were.
        if (const long dzien = Up_Historia_MP(0, 0)) {
            Wczytaj();
            wybierzDzien(dzien);
        }
    } else if (id == QLatin1String("?B_POPRAW") && h && !h->NOEDIT) {
        if (const long dzien = Up_Historia_MP(1, h->ID)) {
            Wczytaj();
            wybierzDzien(dzien);
        }
    } else if (id == QLatin1String("?B_USUN") && h && !h->NOEDIT) {
        // The result is not used: the list is read again whatever came of it, and the first row is
        // selected. If no stored period is left, that row is the present status and the two
        // buttons go grey.
        Up_Historia_MP(2, h->ID);
        Wczytaj();
        window->setSelected(ctl(QStringLiteral("?LIST1")), 1);
        Ustaw_przyciski();
    }
    // The base class gets the event after the branches above as well as for the controls not
    // handled here, such as ?B_ZAMKNIJ.
    return rt::StandardWindow::TakeAccepted();
}

} // namespace

void Historia_MP(std::uint8_t status)
{
    ThisWindow w(status);
    w.Run();
}

} // namespace admin
