/*
 * Gives a row's text by position; an index past the end gets a reference to a file-wide "NULL"
 * text, which outlives the row.
 */
#include "data/Game_Result_Data.h"

#include <utility>

namespace {
const std::string kNullText = "NULL";
}

Game_Result_Data::Game_Result_Data(int count, std::vector<std::string> names,
                                   std::vector<std::string> values)
    : columnCount(count), columnNames(std::move(names)), columnValues(std::move(values)) {}

const std::string& Game_Result_Data::value(size_t index) const {
    return index < columnValues.size() ? columnValues[index] : kNullText;
}
