#pragma once
// One result row of a SELECT: every value as text, in SELECT order.
#include <string>
#include <vector>

class Game_Result_Data {
public:
    Game_Result_Data() = default;
    Game_Result_Data(int count, std::vector<std::string> names, std::vector<std::string> values);
    Game_Result_Data(const Game_Result_Data&) = default;
    Game_Result_Data(Game_Result_Data&&) = default;
    Game_Result_Data& operator=(const Game_Result_Data&) = default;
    Game_Result_Data& operator=(Game_Result_Data&&) = default;

    // The value at a SELECT position; "NULL" past the last column.
    const std::string& value(size_t index) const;

    int columnCount = 0;
    std::vector<std::string> columnNames;   // "NULL" for a missing name
    std::vector<std::string> columnValues;  // "NULL" for a NULL value
};
