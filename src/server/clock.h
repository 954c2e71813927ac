#pragma once

#include <QDateTime>

#include <functional>

namespace server {

/** The server's clock (getdate(), log times). Tests fix it; by default local time. */
QDateTime now();
void setClock(std::function<QDateTime()> clock);

} // namespace server
