/*
 * Looks up SQLite's functions at run time and keeps their addresses in one table for the life of
 * the process. The first sqliteApi() call finds g_sqliteApi null and comes to loadSqliteApi(),
 * which fills the table and publishes its address; later calls read just that pointer. On Windows
 * nothing is looked up, so the pointers stay null and `ok` false. sqliteHandle() takes from Qt's
 * driver the connection that these functions work on.
 */
#include "sqliteapi.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace db::Internal {

std::atomic<const SqliteApi *> g_sqliteApi{nullptr};

const SqliteApi &loadSqliteApi()
{
    // Threads that arrive together wait here for a single initialisation and share its table.
    static const SqliteApi a = [] {
        SqliteApi r;
#ifndef Q_OS_WIN
        // RTLD_NOLOAD answers only with a copy already in the process; the plain dlopen below
        // loads one when there is none. The handle stays open, as the table's pointers lead into
        // the library.
        void *lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            lib = dlopen("libsqlite3.so.0", RTLD_NOW);
        if (!lib)
            return r;
        bool all = true;
        // A missing name leaves its field null and clears `all`, yet the lookups go on: `ok` false
        // can go with a partly filled table. The cast hides a name paired with the wrong field
        // from the compiler.
        auto sym = [&](auto &f, const char *name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name));
            all = all && f != nullptr;
        };
        sym(r.createFunction, "sqlite3_create_function_v2");
        sym(r.createCollation, "sqlite3_create_collation_v2");
        sym(r.valueType, "sqlite3_value_type");
        sym(r.valueText, "sqlite3_value_text");
        sym(r.valueInt64, "sqlite3_value_int64");
        sym(r.valueDouble, "sqlite3_value_double");
        sym(r.valueBytes, "sqlite3_value_bytes");
        sym(r.resultValue, "sqlite3_result_value");
        sym(r.resultText, "sqlite3_result_text");
        sym(r.resultInt64, "sqlite3_result_int64");
        sym(r.resultNull, "sqlite3_result_null");
        sym(r.resultDouble, "sqlite3_result_double");
        sym(r.resultError, "sqlite3_result_error");
        sym(r.aggregateContext, "sqlite3_aggregate_context");
        sym(r.prepare, "sqlite3_prepare_v2");
        sym(r.finalize, "sqlite3_finalize");
        sym(r.reset, "sqlite3_reset");
        sym(r.step, "sqlite3_step");
        sym(r.changes, "sqlite3_changes");
        sym(r.errmsg, "sqlite3_errmsg");
        sym(r.bindNull, "sqlite3_bind_null");
        sym(r.bindInt64, "sqlite3_bind_int64");
        sym(r.bindDouble, "sqlite3_bind_double");
        sym(r.bindText, "sqlite3_bind_text");
        sym(r.bindText16, "sqlite3_bind_text16");
        sym(r.bindBlob, "sqlite3_bind_blob");
        sym(r.parameterCount, "sqlite3_bind_parameter_count");
        sym(r.columnCount, "sqlite3_column_count");
        sym(r.columnType, "sqlite3_column_type");
        sym(r.columnInt64, "sqlite3_column_int64");
        sym(r.columnDouble, "sqlite3_column_double");
        sym(r.columnText16, "sqlite3_column_text16");
        sym(r.columnText, "sqlite3_column_text");
        sym(r.columnBytes16, "sqlite3_column_bytes16");
        sym(r.columnBlob, "sqlite3_column_blob");
        sym(r.columnBytes, "sqlite3_column_bytes");
        sym(r.columnValue, "sqlite3_column_value");
        sym(r.errcode, "sqlite3_errcode");
        sym(r.getAutocommit, "sqlite3_get_autocommit");
        sym(r.nextStmt, "sqlite3_next_stmt");
        sym(r.stmtBusy, "sqlite3_stmt_busy");
        sym(r.exec, "sqlite3_exec");
        sym(r.trace, "sqlite3_trace_v2");
        sym(r.expandedSql, "sqlite3_expanded_sql");
        sym(r.free, "sqlite3_free");
        sym(r.interrupt, "sqlite3_interrupt");
        sym(r.progressHandler, "sqlite3_progress_handler");
        r.ok = all;
#endif
        return r;
    }();
    // Pairs with the acquire in sqliteApi(): whoever sees the pointer sees the filled table.
    g_sqliteApi.store(&a, std::memory_order_release);
    return a;
}

sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3*. The
    // driver keeps ownership of the handle.
    return *static_cast<sqlite3 *const *>(v.constData());
}

} // namespace db::Internal
