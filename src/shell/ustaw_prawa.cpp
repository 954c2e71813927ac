#include "ustaw_prawa.h"

#include "command_table.h"
#include "main.h"
#include "maincommandbars.h"
#include "shell.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace shell {
namespace {

// The catalogue's qualifying rows in the server's id_menu order. The menu
// knows them only by position: the label of the controls is the key in
// capitals with a question mark.
const char *const kKeys[] = {
    "1", "1_1", "1_2", "1_3",
    "2", "2_01", "2_1", "2_2", "2_3", "2_4", "2_5",
    "2_6_a", "2_6_a_1", "2_6_a_2", "2_6_a_3", "2_6_a_4",
    "2_6_b", "2_6_b_1", "2_6_b_2", "2_6_b_3", "2_6_b_4",
    "2_7", "2_7_1", "2_7_2", "2_7_3", "2_7_4", "2_7_5",
    "2_8", "2_8_1", "2_8_2", "2_8_3", "2_9", "2_9_1", "2_9_2",
    "2a", "2a_1", "2a_2", "2a_2_1", "2a_2_2", "2a_3", "2a_3_1", "2a_3_2",
    "3", "3_1", "3_3", "3_4", "3_4_1", "3_4_2",
    "4", "4_1", "4_1_1", "4_1_2", "4_1_3", "4_1_4", "4_1_5", "4_1_6", "4_2", "4_3", "4_4", "4_5",
    "4_6", "4_6_1", "4_6_2", "4_60", "4_62", "4_7", "4_7_1", "4_7_3", "4_9",
    "5", "5_1", "5_2", "5_4", "5_5", "5_6", "5_7",
    "5a", "5a_1", "5a_2", "5a_3", "5a_4",
    "6", "6_01", "6_02", "6_03", "6_03_1", "6_03_2", "6_03_3", "6_03_4", "6_03_5", "6_03_6", "6_03_7",
    "6_03_8", "6_03_9", "6_04", "6_05", "6_06", "6_06_1", "6_06_2", "6_06_3", "6_06_4", "6_07", "6_07_3",
    "6_08", "6_08_1", "6_08_2", "6_08_3", "6_08_4", "6_08_5", "6_08_6", "6_09", "6_10", "6_11",
    "6_12", "6_12_1", "6_12_1_1", "6_12_1_2", "6_12_2", "6_12_3", "6_13", "6_13_1", "6_13_2",
    "6_14", "6_14_1", "6_14_2", "6_14_3", "6_15", "6_15_1", "6_15_2", "6_16",
    "7", "7_1", "7_2", "7_3", "7_4", "7_5", "7_5a", "7_6", "7_7", "7_7_1", "7_7_2", "7_7_3", "7_7_4",
    "8", "8_1", "8_2", "8_3",
};

// Rows 7 and 8 share the documents' item, so neither governs a control alone.
constexpr int kPairFirst = 7;
constexpr int kPairSecond = 8;
constexpr int kLastGoverned = 147;

std::vector<RightsPosition> buildPositions()
{
    const QHash<QString, QStringList> twins = {
        {"3_1", {"?3_1_B"}},     {"4_1_1", {"?4_1_1_B"}}, {"4_1_2", {"?4_1_2_B"}}, {"4_7_1", {"?4_6_B"}},
        {"5_1", {"?5_1_B"}},     {"5_5", {"?5_5_DUBLET"}}, {"6_03_1", {"?6_03_1_B"}}, {"6_03_2", {"?6_03_2_B"}},
        {"6_05", {"?6_05_B"}},   {"6_09", {"?6_09_B"}},   {"6_10", {"?6_10_B"}},   {"7_1", {"?1_LIKE_7_1"}},
        {"7_5", {"?7_5_B"}},
    };
    std::vector<RightsPosition> out;
    int position = 0;
    for (const char *k : kKeys) {
        ++position;
        RightsPosition p;
        p.menuKey = QString::fromLatin1(k);
        if (position != kPairFirst && position != kPairSecond)
            p.controls = QStringList{QLatin1Char('?') + p.menuKey.toUpper()} + twins.value(p.menuKey);
        out.push_back(std::move(p));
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
    const char *separator;
    std::vector<QStringList> groups;
};

const std::vector<SeparatorRule> &separatorRules()
{
    static const std::vector<SeparatorRule> rules = {
        {"?2_3_S", {{"?2_2", "?2_3"}, {"?2_4"}}},
        {"?2_4_S", {{"?2_4"}, {"?2_5"}}},
        {"?2_5_S", {{"?2_5"}, {"?2_6_A", "?2_6_B"}}},
        {"?2_6_S", {{"?2_6_A", "?2_6_B"}, {"?2_7", "?2_8"}}},
        {"?2_8_S", {{"?2_7", "?2_8"}, {"?2_9"}}},
        {"?2_01_S", {{"?2_9"}, {"?2_01"}}},
        {"?3_3_S", {{"?3_1", "?3_3"}, {"?3_4"}}},
        {"?4_2_S", {{"?4_1"}, {"?4_2", "?4_3"}}},
        {"?4_3_S", {{"?4_2", "?4_3"}, {"?4_4", "?4_5", "?4_6"}}},
        {"?4_6_S", {{"?4_4", "?4_5", "?4_6"}, {"?4_7"}}},
        {"?4_7_S", {{"?4_7"}, {"?4_9"}}},
        {"?5_3_S", {{"?5_1", "?5_2"}, {"?5_4"}, {"?5_7"}}},
        {"?5_4_S", {{"?5_4"}, {"?5_5"}}},
        {"?5_5_S", {{"?5_5"}, {"?5_6"}}},
        {"?5_7_S", {{"?5_7"}}},
        {"?6_01_S", {{"?6_01"}, {"?6_02"}}},
        {"?6_02_S", {{"?6_02"}, {"?6_03", "?6_04"}}},
        {"?6_04_S", {{"?6_03", "?6_04"}, {"?6_05"}}},
        {"?6_05_S", {{"?6_16"}}},
        {"?6_16_S", {{"?6_05"}, {"?6_16"}}},
        {"?6_06_S", {{"?6_06"}, {"?6_07"}}},
        {"?6_07_S", {{"?6_07", "?6_07_3"}, {"?6_06"}, {"?6_08"}}},
        {"?6_08_S", {{"?6_08"}, {"?6_09"}}},
        {"?6_09_S", {{"?6_09"}, {"?6_10", "?6_11"}}},
        {"?6_11_S", {{"?6_10", "?6_11"}, {"?6_12"}}},
        {"?6_12_S", {{"?6_13"}}},
        {"?6_13_S", {{"?6_13"}, {"?6_14"}}},
        {"?6_14_S", {{"?6_14"}, {"?6_15"}}},
        {"?7_1_S", {{"?7_1"}, {"?7_2", "?7_3", "?7_4"}}},
        {"?7_4_S", {{"?7_1", "?7_2", "?7_3", "?7_4"}, {"?7_5", "?7_5A"}}},
        {"?7_5_S", {{"?7_5", "?7_5A"}, {"?7_6"}}},
        {"?7_6_S", {{"?7_6"}, {"?7_7"}}},
    };
    return rules;
}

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
    return std::any_of(rule.groups.begin(), rule.groups.end(), [&](const QStringList &group) {
        return std::all_of(group.begin(), group.end(), [&](const QString &id) { return isHidden(frame, id); });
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
        for (const auto &r : separatorRules())
            out << QString::fromLatin1(r.separator);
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
    for (const SeparatorRule &rule : separatorRules())
        if (separatorHidden(frame, rule))
            setHidden(frame, QString::fromLatin1(rule.separator), true);
}

namespace {

// The catalogue's qualifying rows, in the order the menu's positions follow.
bool czytajKatalog(std::vector<PrawoRow> &rows, QString &error)
{
    EXECSQL(QStringLiteral("select 0, id_menu from MENU where czy_funkcja <> 1 order by id_menu collate MENUID"));
    if (ERRORCODE() != 0) {
        error = FILEERROR();
        return false;
    }
    while (NEXT(ZAPYTANIESQL)) {
        PrawoRow r;
        r.NAZWA_ITEM = ZAPYTANIESQL.KOL2.trimmed().left(20);
        rows.push_back(std::move(r));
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
    for (const SeparatorRule &rule : separatorRules())
        setHidden(frame, QString::fromLatin1(rule.separator), separatorHidden(frame, rule));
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
