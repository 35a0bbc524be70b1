#include "PlausibleReplies.h"

#include "GameServer.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace gameserver {

namespace {

using Row = PlausibleReplies::Row;

// In act order. The start screen sends 110, 130, 1000 and 50001; every
// screen's network worker 1, 10, 1065, 1066 and 10001; the world hub 130,
// 50001 and 100001 when it is built, and 32, 110, 1045 and 1072 from its
// buttons, 111 from its video dialog, 1033 from its PVP button, 1052 from its
// endless button; the PVP and endless lobbies their name (1035, 1053),
// portrait (1036, 1054) and ranking (1038, 1050) acts, the PVP lobby its
// opponents (1041), the PVP battle its fight result (1037) and the endless
// screen its fight result (1051).
const std::vector<Row> kRows = {
    {1, "status poll", PlausibleReplies::fixtureAsIs},
    {10, "server time", PlausibleReplies::serverDay},
    {32, "mail list", PlausibleReplies::fixtureAsIs},
    {110, "video status", PlausibleReplies::fixtureAsIs},
    {111, "video play", PlausibleReplies::fixtureAsIs},
    {130, "fight report", PlausibleReplies::fixtureAsIs},
    {1000, "user snapshot", PlausibleReplies::fixtureAsIs},
    {1033, "PVP page", PlausibleReplies::fixtureAsIs},
    {1035, "name edit", PlausibleReplies::receipt},
    {1036, "PVP portrait", PlausibleReplies::fixtureAsIs},
    {1037, "PVP result", PlausibleReplies::fightReceipt},
    {1038, "PVP ranking", PlausibleReplies::fixtureAsIs},
    {1041, "PVP opponents", PlausibleReplies::fixtureAsIs},
    {1045, "share info", PlausibleReplies::fixtureAsIs},
    {1050, "endless ranking", PlausibleReplies::fixtureAsIs},
    {1051, "endless result", PlausibleReplies::fixtureAsIs},
    {1052, "endless card", PlausibleReplies::cardOfToday},
    {1053, "endless name", PlausibleReplies::receipt},
    {1054, "endless portrait", PlausibleReplies::fixtureAsIs},
    {1065, "pay-log upload", PlausibleReplies::receipt},
    {1066, "promotion upload", PlausibleReplies::receipt},
    {1072, "login bonus", PlausibleReplies::fixtureAsIs},
    {10001, "activation report", PlausibleReplies::fixtureAsIs},
    {50001, "month-card switch", PlausibleReplies::fixtureAsIs},
    {100001, "new-year switch", PlausibleReplies::fixtureAsIs},
};

std::string toText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

bool parseObject(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

// The fixture with text members set (replaced or added).
std::string withTexts(const std::string& fixture, const std::vector<std::pair<const char*, std::string>>& texts) {
    rapidjson::Document doc;
    if (!parseObject(fixture, doc)) doc.SetObject();
    auto& alloc = doc.GetAllocator();
    for (const auto& text : texts) {
        rapidjson::Value value(text.second.c_str(), static_cast<rapidjson::SizeType>(text.second.size()), alloc);
        auto member = doc.FindMember(text.first);
        if (member != doc.MemberEnd())
            member->value = value;
        else
            doc.AddMember(rapidjson::Value(text.first, alloc), value, alloc);
    }
    return toText(doc);
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

bool readWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

} // namespace

const std::vector<Row>& PlausibleReplies::table() { return kRows; }

std::string PlausibleReplies::defaultFolder() { return ZAMO_GAMESERVER_ACTS; }

const char* PlausibleReplies::nameOf(int act) {
    for (const Row& row : kRows)
        if (row.act == act) return row.what;
    return nullptr;
}

bool PlausibleReplies::install(GameServer& server, const std::string& folder, std::string* error) {
    std::vector<std::pair<Row, std::string>> rows;
    for (const Row& row : kRows) {
        std::string fixture = "{}";
        const std::string path = folder + "/" + std::to_string(row.act) + ".json";
        rapidjson::Document doc;
        if (readWhole(path, &fixture) && !parseObject(fixture, doc)) {
            if (error) *error = path + ": not a JSON object";
            return false;
        }
        rows.emplace_back(row, doc.IsObject() ? toText(doc) : fixture);
    }
    for (const auto& entry : rows) {
        const Row row = entry.first;
        const std::string fixture = entry.second;
        const std::string name = "zev" + std::to_string(row.act);
        server.setActHandler(row.act, [row, fixture, name](const ServerRequest& request) {
            return "{\"" + name + "\":" + row.child(request, fixture) + "}";
        });
    }
    return true;
}

std::string PlausibleReplies::fixtureAsIs(const ServerRequest&, const std::string& fixture) { return fixture; }

std::string PlausibleReplies::serverDay(const ServerRequest&, const std::string& fixture) {
    return withTexts(fixture, {{"systime", today()}});
}

std::string PlausibleReplies::cardOfToday(const ServerRequest&, const std::string& fixture) {
    return withTexts(fixture, {{"time", today()}});
}

std::string PlausibleReplies::receipt(const ServerRequest& request, const std::string& fixture) {
    return withTexts(fixture, {{"msg", request.field("p_str1")}});
}

std::string PlausibleReplies::fightReceipt(const ServerRequest& request, const std::string& fixture) {
    return withTexts(fixture, {{"serial", request.field("p4")}});
}

} // namespace gameserver
