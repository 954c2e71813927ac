#pragma once

// The user's rights on the frame's classic menu and icon toolbar: the rights
// rows asked of the server, mapped to the menu by their position in the
// catalogue, the feature switches and the separators that follow.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace shell {

class MainFrame;

/** One row of the rights list: a `MENU` row of the catalogue and the answer. */
struct PrawoRow {
    QString NAZWA_ITEM;           // ID_MENU without trailing blanks, up to 20
    std::uint8_t CZY_UKRYTY = 0;  // 1 = no right (blocked)
    long NUMER_ITEM = 0;
};

/** One position of the catalogue as the menu knows it: the `MENU` key the
 *  delivered catalogue has there and the controls a block disables. */
struct RightsPosition {
    QString menuKey;
    QStringList controls;
};
/** Positions 1 to 147 (index 0 is position 1). */
const std::vector<RightsPosition> &rightsPositions();

/** The frame's rights routine and its helpers, in the order it runs them. */
void Ukryj_moduly(MainFrame &frame);
void Odblokuj_menu(MainFrame &frame);
void Pokaz_separatory(MainFrame &frame);
void Zablokuj_wg_praw(MainFrame &frame, const std::vector<PrawoRow> &rows);
void Ukryj_separatory(MainFrame &frame);

/** The rights the frame's last `Ustaw_prawa` read, put on its menu again
 *  (after a menu set was enabled) without asking the database anew; nothing
 *  before the rights were first applied. */
void Przywroc_prawa(MainFrame &frame);

/** The separators `Pokaz_separatory` shows (every one `Ukryj_separatory` may hide). */
const QStringList &managedSeparators();

} // namespace shell
