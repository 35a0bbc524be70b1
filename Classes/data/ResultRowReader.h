#pragma once
// Reads the texts of one result row as numbers or text, either one after the
// other in SELECT order or at a given position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Game_Result_Data.h"

class ResultRowReader {
public:
    explicit ResultRowReader(const Game_Result_Data& row) : row_(row) {}

    // The next column, read in SELECT order.
    int i() { return intOf(next()); }
    int64_t i64() { return int64Of(next()); }
    float f() { return floatOf(next()); }
    // A real number truncated toward zero.
    int n() { return truncatedOf(next()); }
    float iAsFloat() { return static_cast<float>(i()); }
    std::string s() { return next(); }

    // The column at a SELECT position.
    static int intAt(const Game_Result_Data& row, size_t index) { return intOf(row.value(index)); }
    static int64_t int64At(const Game_Result_Data& row, size_t index) { return int64Of(row.value(index)); }
    static float floatAt(const Game_Result_Data& row, size_t index) { return floatOf(row.value(index)); }

    static int intOf(const std::string& text);
    static int64_t int64Of(const std::string& text);
    static float floatOf(const std::string& text);
    static int truncatedOf(const std::string& text);

    // "a,b|a,b|...": a piece with fewer than two parts is skipped, parts
    // after the second are ignored.
    static std::vector<std::pair<int, int>> intPairs(const std::string& text);

private:
    const std::string& next() { return row_.value(index_++); }

    const Game_Result_Data& row_;
    size_t index_ = 0;
};
