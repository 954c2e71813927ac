#include "ustaw_prawa.h"

#include "command_table.h"
#include "main.h"
#include "maincommandbars.h"
#include "shell.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"

#include <db/statement.h>

#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace shell {
namespace {

// The catalogue's qualifying rows in the server's id_menu order. The menu
// knows them only by position: the id of a position's control is its key in
// capitals with a question mark.
const QStringView kKeys[] = {
    u"1", u"1_1", u"1_2", u"1_3",
    u"2", u"2_01", u"2_1", u"2_2", u"2_3", u"2_4", u"2_5", u"2_6_a", u"2_6_a_1", u"2_6_a_2", u"2_6_a_3",
    u"2_6_a_4", u"2_6_b", u"2_6_b_1", u"2_6_b_2", u"2_6_b_3", u"2_6_b_4", u"2_7", u"2_7_1", u"2_7_2", u"2_7_3",
    u"2_7_4", u"2_7_5", u"2_8", u"2_8_1", u"2_8_2", u"2_8_3", u"2_9", u"2_9_1", u"2_9_2",
    u"2a", u"2a_1", u"2a_2", u"2a_2_1", u"2a_2_2", u"2a_3", u"2a_3_1", u"2a_3_2",
    u"3", u"3_1", u"3_3", u"3_4", u"3_4_1", u"3_4_2",
    u"4", u"4_1", u"4_1_1", u"4_1_2", u"4_1_3", u"4_1_4", u"4_1_5", u"4_1_6", u"4_2", u"4_3", u"4_4", u"4_5",
    u"4_6", u"4_6_1", u"4_6_2", u"4_60", u"4_62", u"4_7", u"4_7_1", u"4_7_3", u"4_9",
    u"5", u"5_1", u"5_2", u"5_4", u"5_5", u"5_6", u"5_7",
    u"5a", u"5a_1", u"5a_2", u"5a_3", u"5a_4",
    u"6", u"6_01", u"6_02", u"6_03", u"6_03_1", u"6_03_2", u"6_03_3", u"6_03_4", u"6_03_5", u"6_03_6",
    u"6_03_7", u"6_03_8", u"6_03_9", u"6_04", u"6_05", u"6_06", u"6_06_1", u"6_06_2", u"6_06_3", u"6_06_4",
    u"6_07", u"6_07_3", u"6_08", u"6_08_1", u"6_08_2", u"6_08_3", u"6_08_4", u"6_08_5", u"6_08_6", u"6_09",
    u"6_10", u"6_11", u"6_12", u"6_12_1", u"6_12_1_1", u"6_12_1_2", u"6_12_2", u"6_12_3", u"6_13", u"6_13_1",
    u"6_13_2", u"6_14", u"6_14_1", u"6_14_2", u"6_14_3", u"6_15", u"6_15_1", u"6_15_2", u"6_16",
    u"7", u"7_1", u"7_2", u"7_3", u"7_4", u"7_5", u"7_5a", u"7_6", u"7_7", u"7_7_1", u"7_7_2", u"7_7_3",
    u"7_7_4",
    u"8", u"8_1", u"8_2", u"8_3",
};

// Rows 7 and 8 share the documents' item, so neither governs a control alone.
constexpr int kPairFirst = 7;
constexpr int kPairSecond = 8;
constexpr int kLastGoverned = 147;

// A literal of the tables here as a string that points into it.
QString literal(QStringView text) { return QString::fromRawData(text.data(), text.size()); }

// A key of the catalogue and a control that bears its right too.
struct Twin {
    QStringView menuKey;
    QStringView control;
};
// The toolbar buttons and second items that share a position's right.
const Twin kTwins[] = {
    {u"3_1", u"?3_1_B"},     {u"4_1_1", u"?4_1_1_B"}, {u"4_1_2", u"?4_1_2_B"}, {u"4_7_1", u"?4_6_B"},
    {u"5_1", u"?5_1_B"},     {u"5_5", u"?5_5_DUBLET"}, {u"6_03_1", u"?6_03_1_B"}, {u"6_03_2", u"?6_03_2_B"},
    {u"6_05", u"?6_05_B"},   {u"6_09", u"?6_09_B"},   {u"6_10", u"?6_10_B"},   {u"7_1", u"?1_LIKE_7_1"},
    {u"7_5", u"?7_5_B"},
};

std::vector<RightsPosition> buildPositions()
{
    std::vector<RightsPosition> out;
    out.reserve(std::size(kKeys));
    int position = 0;
    for (const QStringView key : kKeys) {
        ++position;
        RightsPosition &p = out.emplace_back();
        p.menuKey = literal(key);
        if (position == kPairFirst || position == kPairSecond)
            continue;
        const auto twin = std::find_if(std::begin(kTwins), std::end(kTwins),
                                       [&](const Twin &t) { return key == t.menuKey; });
        p.controls.reserve(twin == std::end(kTwins) ? 1 : 2);
        p.controls << QLatin1Char('?') + p.menuKey.toUpper();
        if (twin != std::end(kTwins))
            p.controls << literal(twin->control);
    }
    return out;
}

bool neverBlocked(int position) { return position <= 4 || (position >= 144 && position <= kLastGoverned); }

void setDisabled(MainFrame &frame, const QString &id, bool on)
{
    if (const int c = frame.ctl(id))
        frame.window->setDisabled(c, on);
}
void setHidden(MainFrame &frame, const QString &id, bool on)
{
    if (const int c = frame.ctl(id))
        frame.window->setHidden(c, on);
}
bool isHidden(MainFrame &frame, const QString &id)
{
    const int c = frame.ctl(id);
    return c != 0 && frame.window->hidden(c);
}

bool budget() { return DANE_CZY_WERSJA_BUDZET.get() == 1; }

// A separator and the groups of controls around it; it is hidden when every
// control of any one group is hidden.
struct SeparatorRule {
    QStringView separator;
    std::initializer_list<std::initializer_list<QStringView>> groups;
};

const SeparatorRule kSeparatorRules[] = {
    {u"?2_3_S", {{u"?2_2", u"?2_3"}, {u"?2_4"}}},
    {u"?2_4_S", {{u"?2_4"}, {u"?2_5"}}},
    {u"?2_5_S", {{u"?2_5"}, {u"?2_6_A", u"?2_6_B"}}},
    {u"?2_6_S", {{u"?2_6_A", u"?2_6_B"}, {u"?2_7", u"?2_8"}}},
    {u"?2_8_S", {{u"?2_7", u"?2_8"}, {u"?2_9"}}},
    {u"?2_01_S", {{u"?2_9"}, {u"?2_01"}}},
    {u"?3_3_S", {{u"?3_1", u"?3_3"}, {u"?3_4"}}},
    {u"?4_2_S", {{u"?4_1"}, {u"?4_2", u"?4_3"}}},
    {u"?4_3_S", {{u"?4_2", u"?4_3"}, {u"?4_4", u"?4_5", u"?4_6"}}},
    {u"?4_6_S", {{u"?4_4", u"?4_5", u"?4_6"}, {u"?4_7"}}},
    {u"?4_7_S", {{u"?4_7"}, {u"?4_9"}}},
    {u"?5_3_S", {{u"?5_1", u"?5_2"}, {u"?5_4"}, {u"?5_7"}}},
    {u"?5_4_S", {{u"?5_4"}, {u"?5_5"}}},
    {u"?5_5_S", {{u"?5_5"}, {u"?5_6"}}},
    {u"?5_7_S", {{u"?5_7"}}},
    {u"?6_01_S", {{u"?6_01"}, {u"?6_02"}}},
    {u"?6_02_S", {{u"?6_02"}, {u"?6_03", u"?6_04"}}},
    {u"?6_04_S", {{u"?6_03", u"?6_04"}, {u"?6_05"}}},
    {u"?6_05_S", {{u"?6_16"}}},
    {u"?6_16_S", {{u"?6_05"}, {u"?6_16"}}},
    {u"?6_06_S", {{u"?6_06"}, {u"?6_07"}}},
    {u"?6_07_S", {{u"?6_07", u"?6_07_3"}, {u"?6_06"}, {u"?6_08"}}},
    {u"?6_08_S", {{u"?6_08"}, {u"?6_09"}}},
    {u"?6_09_S", {{u"?6_09"}, {u"?6_10", u"?6_11"}}},
    {u"?6_11_S", {{u"?6_10", u"?6_11"}, {u"?6_12"}}},
    {u"?6_12_S", {{u"?6_13"}}},
    {u"?6_13_S", {{u"?6_13"}, {u"?6_14"}}},
    {u"?6_14_S", {{u"?6_14"}, {u"?6_15"}}},
    {u"?7_1_S", {{u"?7_1"}, {u"?7_2", u"?7_3", u"?7_4"}}},
    {u"?7_4_S", {{u"?7_1", u"?7_2", u"?7_3", u"?7_4"}, {u"?7_5", u"?7_5A"}}},
    {u"?7_5_S", {{u"?7_5", u"?7_5A"}, {u"?7_6"}}},
    {u"?7_6_S", {{u"?7_6"}, {u"?7_7"}}},
};

// The steps of the rights put a control's state through a sink (id, on):
// straight on the frame, or into the states worked out before any is set.

// Fails closed: without the catalogue nobody but an administrator gets the
// business menus.
template <class Sink>
void blockEverythingButSystemAndHelp(Sink &&disable)
{
    const auto &positions = rightsPositions();
    for (int p = 5; p <= 143; ++p)
        for (const QString &id : positions[p - 1].controls)
            disable(id, true);
    disable(QStringLiteral("?2_2"), true);
    disable(QStringLiteral("?2_2_B"), true);
}

template <class Sink>
void enableGoverned(Sink &&disable)
{
    // asked for every governed control: a set, not the list
    static const QSet<QString> budgetIds = [] {
        const QStringList ids = budgetItems();
        return QSet<QString>(ids.begin(), ids.end());
    }();
    auto enable = [&](const QString &id) {
        // a budget item follows the accounting mode, never the rights alone
        disable(id, budgetIds.contains(id) && !budget());
    };
    for (const RightsPosition &p : rightsPositions())
        for (const QString &id : p.controls)
            enable(id);
    enable(QStringLiteral("?2_2"));
    enable(QStringLiteral("?2_2_B"));
}

template <class Sink>
void blockByRights(const std::vector<PrawoRow> &rows, Sink &&disable)
{
    const auto &positions = rightsPositions();
    bool firstOfPair = false, secondOfPair = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int position = int(i) + 1;
        if (!rows[i].CZY_UKRYTY || position > kLastGoverned || neverBlocked(position))
            continue;
        if (position == kPairFirst) {
            firstOfPair = true;
            continue;
        }
        if (position == kPairSecond) {
            secondOfPair = true;
            continue;
        }
        for (const QString &id : positions[i].controls)
            disable(id, true);
    }
    if (firstOfPair && secondOfPair) {
        disable(QStringLiteral("?2_2"), true);
        disable(QStringLiteral("?2_2_B"), true);
    }
}

// A separator is hidden when every control of any one of its groups is.
bool separatorHidden(MainFrame &frame, const SeparatorRule &rule)
{
    return std::any_of(rule.groups.begin(), rule.groups.end(), [&](std::initializer_list<QStringView> group) {
        return std::all_of(group.begin(), group.end(), [&](QStringView id) { return isHidden(frame, literal(id)); });
    });
}

auto onFrame(MainFrame &frame)
{
    return [&frame](const QString &id, bool on) { setDisabled(frame, id, on); };
}

} // namespace

const std::vector<RightsPosition> &rightsPositions()
{
    static const std::vector<RightsPosition> positions = buildPositions();
    return positions;
}

const QStringList &managedSeparators()
{
    static const QStringList ids = [] {
        QStringList out;
        for (const SeparatorRule &r : kSeparatorRules)
            out << literal(r.separator);
        return out;
    }();
    return ids;
}

void Ukryj_moduly(MainFrame &frame)
{
    setHidden(frame, QStringLiteral("?6_15_1"), GGG::IS_FUNKCJONALNOSC_CECH.get() != 1);
    const bool on = budget();
    for (const QString &id : budgetItems())
        setHidden(frame, id, !on);
}

void Odblokuj_menu(MainFrame &frame) { enableGoverned(onFrame(frame)); }

void Pokaz_separatory(MainFrame &frame)
{
    for (const QString &id : managedSeparators())
        setHidden(frame, id, false);
}

void Zablokuj_wg_praw(MainFrame &frame, const std::vector<PrawoRow> &rows) { blockByRights(rows, onFrame(frame)); }

void Ukryj_separatory(MainFrame &frame)
{
    for (const SeparatorRule &rule : kSeparatorRules)
        if (separatorHidden(frame, rule))
            setHidden(frame, literal(rule.separator), true);
}

namespace {

// The catalogue's qualifying rows, in the order the menu's positions follow.
// The rows are taken as they are stepped: of each only its key is kept, as
// the query buffer would have held it (a text of 150), without its blanks.
bool czytajKatalog(std::vector<PrawoRow> &rows, QString &error)
{
    const db::Result r = db::stream(QStringLiteral("select 0, id_menu from MENU where czy_funkcja <> 1 order by id_menu collate MENUID"),
                                    {}, [&rows](const db::Row &row) {
                                        rows.emplace_back().NAZWA_ITEM = coredata::cellText(row, 1).left(150).trimmed().left(20);
                                        return true;
                                    });
    if (!r.ok) {
        rows.clear();
        error = r.error;
        return false;
    }
    return true;
}

// The user's right to one function of the catalogue: administrators hold
// every one; without a company there is nothing to ask the server and
// nothing allowed; anything but a clear yes of the server blocks (a failed
// call, no row, another answer).
bool prawoDoFunkcji(const QString &idMenu)
{
    if (DANE_ADMINISTRATOR.get() == 1)
        return true;
    const qlonglong company = DANE_ID_FIRMY.get();
    if (company == 0)
        return false;
    EXECSQL(QStringLiteral("CALL USTAL_PRAWO_DOSTEPU_FUNKCJA(?, ?, ?)"), {company, DANE_ID_UZYT.get(), idMenu});
    return ERRORCODE() == 0 && NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1.toLongLong() == 1;
}

// Whether a refused right at this position disables the position's controls.
bool governs(int position, std::size_t catalogueRows)
{
    return position >= 1 && std::size_t(position) <= catalogueRows && position <= kLastGoverned && !neverBlocked(position)
           && position != kPairFirst && position != kPairSecond;
}

} // namespace

bool wolnoOtworzyc(const QString &procedure)
{
    if (DANE_ADMINISTRATOR.get() == 1)
        return true;
    // the positions of the menu items that start the window
    std::vector<int> pozycje;
    const auto &positions = rightsPositions();
    for (const CommandRow &row : commandTable()) {
        if (row.procedure != procedure || !row.library.isEmpty())
            continue;
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i].controls.contains(row.id))
                pozycje.push_back(int(i) + 1);
    }
    if (pozycje.empty())
        return true;   // no item of the menu starts it, so no right guards it
    std::vector<PrawoRow> rows;
    QString error;
    if (!czytajKatalog(rows, error))
        return false;   // the menu then blocks all but System and Help
    for (int p : pozycje)
        if (governs(p, rows.size()) && !prawoDoFunkcji(rows[std::size_t(p - 1)].NAZWA_ITEM))
            return false;
    return true;
}

bool otworzZPrawem(const QString &procedure, const QString &nazwa)
{
    if (wolnoOtworzyc(procedure))
        return true;
    MSG_INF(QStringLiteral("Nie posiadasz uprawnień do funkcji \"%1\".").arg(nazwa));
    return false;
}

namespace {

// The rights kept on the frame, on its menu and ribbon: the steps of the
// routine (enable, show the separators, block by the rights, hide the
// separators of hidden groups) are worked out first and each control is set
// once to where they leave it, so that a refused item is not enabled and
// disabled again, nor a separator shown and hidden again, at every log-in.
void applyRights(MainFrame &frame)
{
    // by the control's number (menu items have negative ones): -1
    // untouched, else whether it ends disabled
    std::vector<signed char> positive, negative;
    auto state = [&](int c) -> signed char & {
        std::vector<signed char> &v = c > 0 ? positive : negative;
        const std::size_t i = std::size_t(c > 0 ? c : -c);
        if (i >= v.size())
            v.resize(i + 1, -1);
        return v[i];
    };
    std::vector<int> order;
    const auto disable = [&](const QString &id, bool on) {
        const int c = frame.ctl(id);
        if (c == 0)
            return;
        signed char &s = state(c);
        if (s < 0)
            order.push_back(c);
        s = on ? 1 : 0;
    };
    enableGoverned(disable);
    blockByRights(frame.RightsRows, disable);
    if (frame.RightsBlockAll)
        blockEverythingButSystemAndHelp(disable);
    for (const int c : order)
        frame.window->setDisabled(c, state(c) == 1);
    // the separators' groups are menu items, never separators: the states
    // just set decide them
    for (const SeparatorRule &rule : kSeparatorRules)
        setHidden(frame, literal(rule.separator), separatorHidden(frame, rule));
    // the ribbon shows what the rights left, whatever its run limit
    if (frame.RibbonActive && frame.CommandBars)
        frame.CommandBars->MirrorAfterRights(frame);
}

} // namespace

void Przywroc_prawa(MainFrame &frame)
{
    if (!frame.window || !frame.RightsApplied)
        return;
    // the feature switches may have been read since
    Ukryj_moduly(frame);
    applyRights(frame);
}

void Ustaw_prawa(MainFrame &frame)
{
    if (!frame.window)
        return;
    Ukryj_moduly(frame);
    rt::WaitCursor czekaj;

    std::vector<PrawoRow> rows;
    QString error;
    const bool catalogueRead = czytajKatalog(rows, error);
    if (!catalogueRead)
        MSG_OST(error);

    const bool administrator = DANE_ADMINISTRATOR.get() == 1;
    if (!administrator)
        for (PrawoRow &r : rows)
            r.CZY_UKRYTY = prawoDoFunkcji(r.NAZWA_ITEM) ? 0 : 1;

    frame.RightsApplied = 1;
    frame.RightsRows = std::move(rows);
    frame.RightsBlockAll = !catalogueRead && !administrator ? 1 : 0;
    applyRights(frame);

    EXECSQL(QStringLiteral("CALL USUN_BLOKADY(?)"), {DANE_ID_UZYT.get()});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
}

} // namespace shell
