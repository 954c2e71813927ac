#pragma once

#include <QString>

// What the small-taxpayer history and its row form share.
namespace admin {

inline QString naglowekHistoriiMP() { return QStringLiteral("Historia zmian statusu \"Mały podatnik\""); }

inline QString statusMP(long mp)
{
    return mp == 1 ? QStringLiteral("mały podatnik") : QStringLiteral("firma nie będąca małym podatnikiem");
}

} // namespace admin
