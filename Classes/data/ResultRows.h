#pragma once
// Runs a SELECT and returns its rows; no rows when the database is not open.
#include <cstddef>
#include <string>
#include <vector>

#include "data/Game_Result_Data.h"

class DBTool;

class ResultRows {
public:
    ResultRows() = delete;

    static std::vector<Game_Result_Data> of(DBTool* db, const std::string& sql, size_t expectedRows = 0);
    static std::vector<Game_Result_Data> game(const std::string& sql, size_t expectedRows = 0);
    static std::vector<Game_Result_Data> user(const std::string& sql, size_t expectedRows = 0);
};
