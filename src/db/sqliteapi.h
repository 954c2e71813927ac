#pragma once

#include <sqlite3.h>

#include <atomic>

class QSqlDatabase;

namespace db::Internal {

/** The entry points of the SQLite library that Qt's driver plugin loaded.
 *  Functions, collations and bulk rows must go through that very library,
 *  so they are found at run time rather than linked as a second copy. `ok`
 *  is false where the plugin carries its own SQLite (Windows); callers then
 *  keep to what Qt offers. */
struct SqliteApi {
    decltype(&sqlite3_create_function_v2) createFunction = nullptr;
    decltype(&sqlite3_create_collation_v2) createCollation = nullptr;
    decltype(&sqlite3_value_type) valueType = nullptr;
    decltype(&sqlite3_value_text) valueText = nullptr;
    decltype(&sqlite3_value_int64) valueInt64 = nullptr;
    decltype(&sqlite3_value_double) valueDouble = nullptr;
    decltype(&sqlite3_value_bytes) valueBytes = nullptr;
    decltype(&sqlite3_result_value) resultValue = nullptr;
    decltype(&sqlite3_result_text) resultText = nullptr;
    decltype(&sqlite3_result_int64) resultInt64 = nullptr;
    decltype(&sqlite3_result_null) resultNull = nullptr;
    decltype(&sqlite3_result_double) resultDouble = nullptr;
    decltype(&sqlite3_result_error) resultError = nullptr;
    decltype(&sqlite3_aggregate_context) aggregateContext = nullptr;
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_changes) changes = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_bind_null) bindNull = nullptr;
    decltype(&sqlite3_bind_int64) bindInt64 = nullptr;
    decltype(&sqlite3_bind_double) bindDouble = nullptr;
    decltype(&sqlite3_bind_text) bindText = nullptr;
    decltype(&sqlite3_bind_text16) bindText16 = nullptr;
    decltype(&sqlite3_bind_blob) bindBlob = nullptr;
    decltype(&sqlite3_bind_parameter_count) parameterCount = nullptr;
    decltype(&sqlite3_column_count) columnCount = nullptr;
    decltype(&sqlite3_column_type) columnType = nullptr;
    decltype(&sqlite3_column_int64) columnInt64 = nullptr;
    decltype(&sqlite3_column_double) columnDouble = nullptr;
    decltype(&sqlite3_column_text16) columnText16 = nullptr;
    decltype(&sqlite3_column_text) columnText = nullptr;
    decltype(&sqlite3_column_bytes16) columnBytes16 = nullptr;
    decltype(&sqlite3_column_blob) columnBlob = nullptr;
    decltype(&sqlite3_column_bytes) columnBytes = nullptr;
    decltype(&sqlite3_column_value) columnValue = nullptr;
    decltype(&sqlite3_errcode) errcode = nullptr;
    decltype(&sqlite3_get_autocommit) getAutocommit = nullptr;
    decltype(&sqlite3_next_stmt) nextStmt = nullptr;
    decltype(&sqlite3_stmt_busy) stmtBusy = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_trace_v2) trace = nullptr;
    decltype(&sqlite3_expanded_sql) expandedSql = nullptr;
    decltype(&sqlite3_free) free = nullptr;
    decltype(&sqlite3_interrupt) interrupt = nullptr;
    decltype(&sqlite3_progress_handler) progressHandler = nullptr;
    bool ok = false;
};

const SqliteApi &loadSqliteApi();
extern std::atomic<const SqliteApi *> g_sqliteApi;

/** Asked for every column of every row stepped: found once, then read as it is. */
inline const SqliteApi &sqliteApi()
{
    const SqliteApi *a = g_sqliteApi.load(std::memory_order_acquire);
    return a ? *a : loadSqliteApi();
}

/** The SQLite handle behind a QSQLITE connection; null for any other driver. */
sqlite3 *sqliteHandle(QSqlDatabase &db);

} // namespace db::Internal
