/*
 * Reads the localized strings into a map on the first lookup and answers later lookups from
 * memory. After reset() the next get() reads the file again.
 */
#include "tool/TextTable.h"

#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "engine/Value.h"

#include "globals/GlobalReset.h"

TextTable& TextTable::shared() {
    static TextTable table;
    return table;
}

ZAMO_RESET_WITH(table, [] { TextTable::shared().reset(); });

std::string TextTable::fileName(const std::string& languageSuffix) {
    return "strings" + languageSuffix + ".xml";
}

void TextTable::load() {
    engine::ValueMap dict = engine::FileUtils::getInstance()->getValueMapFromFile(fileName(languageSuffix));
    texts_.clear();
    for (const auto& entry : dict) texts_[entry.first] = entry.second.asString();
    // Set even when the file gave no entries, so a missing file is not read again on each lookup.
    loaded_ = true;
}

std::string TextTable::get(const std::string& key) {
    if (!loaded_) load();
    return texts_[key];
}

void TextTable::reset() {
    texts_.clear();
    loaded_ = false;
}
