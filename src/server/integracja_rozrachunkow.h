#pragma once

// The warehouse program's view of the settlements once the two programs share
// them: ROZRACHUNEK_KESA_V reads this program's ROZRACHUNEK, and the catalogue
// says so. Written by TG_SERWIS_QX3 and kept by every rebuild of the schema.

#include <QString>
#include <QStringList>

namespace server::Internal {

inline const QString kWidokKesa = QStringLiteral("ROZRACHUNEK_KESA_V");
inline const QString kTabelaWspolna = QStringLiteral("ROZRACHUNEK");

/** The statements that put ROZRACHUNEK_KESA_V over the common table and
 *  name that table in the catalogue; SQLite cannot alter a view, so it is
 *  made again. */
inline QStringList widokKesaNaWspolnejTabeli()
{
    return {QStringLiteral("drop view if exists ROZRACHUNEK_KESA_V"),
            QStringLiteral("create view ROZRACHUNEK_KESA_V as select id_rozrachunku, id_firmy, kwota from ROZRACHUNEK"),
            QStringLiteral("delete from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = 'ROZRACHUNEK_KESA_V'"),
            QStringLiteral("insert into INFORMATION_SCHEMA_VIEW_TABLE_USAGE (view_name, table_name) "
                           "values ('ROZRACHUNEK_KESA_V', 'ROZRACHUNEK')")};
}

} // namespace server::Internal
