#include "procedures.h"
#include "server.h"

// pr_fk_PobierzListeWydrukow(company): the prints a group of the company can
// be granted, one row per print and print group: id, name, group code, every
// column text, grouped by code in the catalogue's order. Every company is
// offered the same catalogue (WYDRUKI); the argument is taken and not read.

namespace server::Internal {

db::Result pr_fk_PobierzListeWydrukow(const db::Params &)
{
    return db::executeNative(QStringLiteral("select cast(id_wydruku as text), nazwa, kod_grupy from WYDRUKI "
                                            "order by sortowanie, kod_grupy, id_wydruku"));
}

} // namespace server::Internal
