#pragma once

// What the two settlement windows declare alike: their texts and lists, and
// the rows their lists show of the findings.

#include "listy_bledow.h"

#include "runtime/toolkit.h"

#include <QStringList>

#include <vector>

namespace checks::rozrachunki {

inline rt::ControlDecl tekst(const QString &id, const QString &text, const QString &tab = {})
{
    return rt::control(id, rt::Ctl::String, text, tab);
}

/** A result list with its columns' widths and alignment. */
inline rt::ControlDecl lista(const QString &id, const QString &tab, QStringList columns, std::vector<rt::Column> look = {})
{
    rt::ControlDecl l = rt::control(id, rt::Ctl::List, {}, tab);
    l.columns = std::move(columns);
    l.look.columns = std::move(look);
    return l;
}

/** The widths of the markable list: the mark, then `kolumn` of the
 *  position's columns, as `wierszePozycji` fills them. */
inline std::vector<rt::Column> szerokosciPozycji(int kolumn)
{
    constexpr auto R = rt::Align::Right;
    std::vector<rt::Column> k = {{14}, {65}, {30, R}, {24}, {65, R}, {65, R}, {25}, {65}, {65}};
    k.resize(size_t(kolumn) + 1);
    return k;
}

/** The widths of the list of entries without their pair. */
inline std::vector<rt::Column> szerokosciZapisow()
{
    constexpr auto R = rt::Align::Right;
    return {{60}, rt::dateColumn(40), {60}, rt::dateColumn(40), {60}, {50, R}, {50, R}, {27}, {70, R}, {70, R}};
}

/** The widths of the list of items whose balance disagrees with their entries. */
inline std::vector<rt::Column> szerokosciSald()
{
    constexpr auto R = rt::Align::Right;
    return {{80}, {80}, rt::dateColumn(60), {80}, {24}, {60, R}, {60, R}, {30}, {60, R}, {60, R}};
}

/** The markable list: the mark as the row's icon, then the position's
 *  columns; `kolumn` of them (the conversion shows no accounts). */
inline std::vector<rt::Row> wierszePozycji(const std::vector<BledneDokumenty> &lista, int kolumn)
{
    std::vector<rt::Row> rows;
    rows.reserve(lista.size());
    for (const BledneDokumenty &d : lista) {
        rt::Row r;
        r.icon = d.IKON1 == kZaznaczony ? QStringLiteral("~zaznacz.ico") : QStringLiteral("~odznacz.ico");
        r.cells = QStringList{QString(), d.TEKST1, QString::number(d.TEKST2), d.TEKST3, kwotaN14(d.TEKST4), kwotaN14(d.TEKST5),
                              d.TEKST6, d.TEKST7, d.TEKST8}
                      .mid(0, kolumn + 1);
        rows.push_back(std::move(r));
    }
    return rows;
}

/** The list of display texts in its first `kolumn` columns. */
inline std::vector<rt::Row> wierszeZapisow(const std::vector<BledneZapisy> &lista, int kolumn = 10)
{
    std::vector<rt::Row> rows;
    rows.reserve(lista.size());
    for (const BledneZapisy &z : lista)
        rows.push_back(rt::Row{QStringList{z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE5, z.POLE6, z.POLE7, z.POLE8, z.POLE9, z.POLE10}
                                   .mid(0, kolumn)});
    return rows;
}

} // namespace checks::rozrachunki
