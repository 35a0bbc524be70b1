/*
 * Runs a query on one of the two global databases and returns the rows by value.
 */
#include "data/ResultRows.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"

std::vector<Game_Result_Data> ResultRows::of(DBTool* db, const std::string& sql, size_t expectedRows) {
    std::vector<Game_Result_Data> rows;
    rows.reserve(expectedRows);
    // A null database leaves the list empty, which looks to the caller like a query without
    // matches.
    if (db) db->getDataInfo(sql, rows);
    return rows;
}

std::vector<Game_Result_Data> ResultRows::game(const std::string& sql, size_t expectedRows) {
    return of(gameDB, sql, expectedRows);
}

std::vector<Game_Result_Data> ResultRows::user(const std::string& sql, size_t expectedRows) {
    return of(userDB, sql, expectedRows);
}
