// A team text read by the game (TeamDescription::read) and by the local
// server (TeamOpponent::heroList): the server never reads what the game
// refuses, and what it reads it writes as a JSON array of those heroes.
#include "FuzzSupport.h"
#include "TeamOpponent.h"
#include "data/TeamDescription.h"

#include <rapidjson/document.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TeamDescription::Hero> heroes;
    const bool gameReads = TeamDescription::read(text, &heroes);
    std::string list;
    int count = -1;
    if (!gameserver::TeamOpponent::heroList(text, &list, &count)) return 0;
    if (!gameReads || count != static_cast<int>(heroes.size())) std::abort();
    rapidjson::Document doc;
    doc.Parse(list.c_str(), list.size());
    if (doc.HasParseError() || !doc.IsArray() || doc.Size() != static_cast<rapidjson::SizeType>(count)) std::abort();
    return 0;
}
