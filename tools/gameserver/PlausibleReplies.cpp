/*
 * Answers the acts of the game's protocol with fixture files changed to fit the request. The
 * install step reads the fixtures named by a table, then registers one handler per table row on
 * the server. A handler wraps the text from its row's builder as a child of the reply, and a row
 * may add the child of a second act. The handlers share one peer, which holds the fixtures, the
 * server day and the stored player values. Names, portraits, teams and beasts stored by one act
 * therefore show in later replies, such as the PVP page, the endless card and the opponent list.
 */
#include "PlausibleReplies.h"

#include "GameServer.h"
#include "TeamOpponent.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <fstream>
#include <sstream>

namespace gameserver {

namespace {

using Row = PlausibleReplies::Row;
using Peer = PlausibleReplies::Peer;
using Key = PlayerStore::Key;
using P = PlausibleReplies;

// In act order. The start screen sends 110, 130, 1000 and 50001; every
// screen's network worker 1, 10, 1065, 1066 and 10001; the world hub 130,
// 50001 and 100001 when it is built, and 32, 110, 1045 and 1072 from its
// buttons, 111 from its video dialog, 1033 from its PVP button, 1052 from its
// endless button; the PVP and endless lobbies their name (1035, 1053),
// portrait (1036, 1054) and ranking (1038, 1050) acts, the PVP lobby its
// opponents (1041), defence team (1039), battle log (1040) and defence beast
// (1032), the PVP battle its fight result (1037) and the endless screen its
// fight result (1051).
const std::vector<Row> kRows = {
    {1, "status poll", P::fixtureAsIs, 0, nullptr},
    {10, "server time", P::serverDay, 0, nullptr},
    {32, "mail list", P::fixtureAsIs, 0, nullptr},
    {110, "video status", P::fixtureAsIs, 0, nullptr},
    {111, "video play", P::fixtureAsIs, 0, nullptr},
    {130, "fight report", P::fixtureAsIs, 0, nullptr},
    {1000, "user snapshot", P::fixtureAsIs, 0, nullptr},
    {1032, "PVP gate beast", P::defenceBeast, 1033, P::pvpPage},
    {1033, "PVP page", P::defenceTeamAndPage, 0, nullptr},
    {1035, "name edit", P::nameReceipt, 0, nullptr},
    {1036, "PVP portrait", P::portraitChoice, 0, nullptr},
    {1037, "PVP result", P::fightReceipt, 0, nullptr},
    {1038, "PVP ranking", P::fixtureAsIs, 0, nullptr},
    {1039, "PVP defence team", P::defenceTeam, 0, nullptr},
    {1040, "PVP battle log", P::fixtureAsIs, 0, nullptr},
    {1041, "PVP opponents", P::opponents, 0, nullptr},
    {1045, "share info", P::fixtureAsIs, 0, nullptr},
    {1050, "endless ranking", P::fixtureAsIs, 0, nullptr},
    {1051, "endless result", P::fixtureAsIs, 0, nullptr},
    {1052, "endless card", P::endlessCard, 0, nullptr},
    {1053, "endless name", P::nameReceipt, 0, nullptr},
    {1054, "endless portrait", P::portraitChoice, 0, nullptr},
    {1065, "pay-log upload", P::receipt, 0, nullptr},
    {1066, "promotion upload", P::receipt, 0, nullptr},
    {1072, "login bonus", P::fixtureAsIs, 0, nullptr},
    {10001, "activation report", P::fixtureAsIs, 0, nullptr},
    {50001, "month-card switch", P::fixtureAsIs, 0, nullptr},
    {100001, "new-year switch", P::fixtureAsIs, 0, nullptr},
};

// Acts 1032 and 1041 also build on the page's fixture. The name and portrait acts tell the PVP
// rows from the endless rows that share their builders.
constexpr int kPvpPageAct = 1033;
constexpr int kPvpNameAct = 1035;
constexpr int kPvpPortraitAct = 1036;

// The value as JSON text; an empty object when it cannot be written (a
// number that is not finite).
std::string toText(const rapidjson::Value& value) {
    // Reading the buffer as a C string cuts nothing off, because the writer escapes control
    // characters, NUL included.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    return value.Accept(writer) ? buffer.GetString() : "{}";
}

// Text that parses but is an array, a number or a string counts as a failure too, since the
// callers look up members, which RapidJSON allows on objects only.
bool parseObject(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

// The text's object, or an empty one.
void objectOf(const std::string& text, rapidjson::Document& doc) {
    // A failed parse or another JSON type is replaced, so members can be set afterwards in either
    // case.
    if (!parseObject(text, doc)) doc.SetObject();
}

// Sets (replaces or adds) a member of the object; the value is moved in.
void setMember(rapidjson::Document& doc, const char* key, rapidjson::Value& value) {
    // RapidJSON assignment and AddMember both move, so the caller's value is null afterwards. A
    // copied string in it must come from this document's allocator, or it would dangle once its
    // own allocator is gone.
    auto member = doc.FindMember(key);
    if (member != doc.MemberEnd())
        member->value = value;
    else
        doc.AddMember(rapidjson::Value(key, doc.GetAllocator()), value, doc.GetAllocator());
}

// The text is copied into the document with its length, so the caller's string may go away before
// the document does.
void setText(rapidjson::Document& doc, const char* key, const std::string& text) {
    rapidjson::Value value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), doc.GetAllocator());
    setMember(doc, key, value);
}

void setInt(rapidjson::Document& doc, const char* key, int number) {
    rapidjson::Value value(number);
    setMember(doc, key, value);
}

// A member of the wrong type counts as absent: "5" in quotes or 5.0 gives the fallback.
int intMember(const rapidjson::Value& object, const char* key, int fallback) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : fallback;
}

// The fixture with text members set (replaced or added).
std::string withTexts(const std::string& fixture, const std::vector<std::pair<const char*, std::string>>& texts) {
    rapidjson::Document doc;
    objectOf(fixture, doc);
    for (const auto& text : texts) setText(doc, text.first, text.second);
    return toText(doc);
}

// The grade of the card's owned beast of that type (the last one listed),
// none when the card owns no such beast.
bool ownedGrade(const rapidjson::Document& page, int type, int* grade) {
    // The grade is left untouched when no beast matches, so callers set it to 0 beforehand.
    auto list = page.FindMember("xcList");
    if (list == page.MemberEnd() || !list->value.IsArray()) return false;
    bool owned = false;
    for (const rapidjson::Value& beast : list->value.GetArray()) {
        if (!beast.IsObject() || intMember(beast, "ot", -1) != type) continue;
        *grade = intMember(beast, "pz", 0);
        // The search goes on after a match: entries with ot 3, pz 1 and then ot 3, pz 4 give grade
        // 4.
        owned = true;
    }
    return owned;
}

// The stored name and portrait of a card of the player.
void setCardOf(rapidjson::Document& card, const Peer& peer, const std::string& uid, Key name, Key head) {
    // A value the player has not stored leaves the fixture's own in place. The store keeps text,
    // so the portrait is turned back into a number here.
    if (auto stored = peer.players.get(uid, name)) setText(card, "name", *stored);
    if (auto stored = peer.players.get(uid, head)) setInt(card, "head", std::atoi(stored->c_str()));
}

// The player's mirror: its PVP card and the heroes of its defence team
// (a JSON array); null when the heroes do not read as one.
rapidjson::Value mirrorOf(const rapidjson::Document& page, const std::string& heroes,
                          rapidjson::Document::AllocatorType& alloc) {
    // The heroes are parsed with an allocator of their own, which ends with this function; the
    // array is therefore deep-copied into the caller's allocator below.
    rapidjson::Document cList;
    cList.Parse(heroes.c_str(), heroes.size());
    if (cList.HasParseError() || !cList.IsArray()) return rapidjson::Value();
    rapidjson::Value mirror(rapidjson::kObjectType);
    for (const char* key : {"uid", "name", "head", "pm", "exc", "exc_pz"}) {
        auto member = page.FindMember(key);
        // A member the page lacks is left out of the mirror, not written as null.
        if (member == page.MemberEnd()) continue;
        mirror.AddMember(rapidjson::Value(key, alloc), rapidjson::Value(member->value, alloc), alloc);
    }
    mirror.AddMember("cList", rapidjson::Value(cList, alloc), alloc);
    return mirror;
}

// The peer's server day, else today's local date (yyyymmdd).
std::string serverDayOf(const PlausibleReplies::Peer& peer) {
    // A day of 0 or less means none was set, and the date is then read anew for each reply.
    if (peer.day > 0) return std::to_string(peer.day);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives 2024 * 10000 + 3 * 100 + 5
    // = 20240305.
    return std::to_string((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

bool readWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file yields an empty text and still counts as read, so install rejects it as no
    // JSON object, while an absent file is skipped.
    s << in.rdbuf();
    *out = s.str();
    return true;
}

std::string childName(int act) { return "\"zev" + std::to_string(act) + "\":"; }

} // namespace

// The fallback is an object, so an act without a fixture file still gets members set by its
// builder.
std::string PlausibleReplies::Peer::fixtureOf(int act) const {
    auto it = fixtures.find(act);
    return it != fixtures.end() ? it->second : "{}";
}

const std::vector<Row>& PlausibleReplies::table() { return kRows; }

std::string PlausibleReplies::defaultFolder() { return ZAMO_GAMESERVER_ACTS; }

const char* PlausibleReplies::nameOf(int act) {
    for (const Row& row : kRows)
        if (row.act == act) return row.what;
    return nullptr;
}

bool PlausibleReplies::parseDay(const std::string& text, int& day) {
    // Exactly eight digits keep the number within int, at most 99999999, and rule out signs and
    // spaces that atoi would accept.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::atoi(text.c_str());
    std::tm t{};
    t.tm_year = value / 10000 - 1900;
    t.tm_mon = value / 100 % 100 - 1;
    t.tm_mday = value % 100;
    // The zeroed tm_isdst claims standard time, so mktime may shift the hour in summer; starting
    // from noon, that shift cannot change the date.
    t.tm_hour = 12;
    // mktime normalises its argument in place, so the asked date is kept for comparison: 20240230
    // becomes 1 March, whose day 1 differs from 30, and is refused. The output day is written only
    // after these checks.
    const std::tm asked = t;
    // A day the month does not have comes back as another one.
    if (t.tm_year < 70 || std::mktime(&t) == static_cast<std::time_t>(-1) || t.tm_mday != asked.tm_mday ||
        t.tm_mon != asked.tm_mon)
        return false;
    day = value;
    return true;
}

// Fixtures are all read before the first handler is registered, so a broken one returns false with
// the server unchanged. The error pointer may be null.
bool PlausibleReplies::install(GameServer& server, const std::string& folder, std::string* error, int day) {
    auto peer = std::make_shared<Peer>();
    peer->day = day;
    for (const Row& row : kRows) {
        std::string fixture;
        const std::string path = folder + "/" + std::to_string(row.act) + ".json";
        rapidjson::Document doc;
        if (!readWhole(path, &fixture)) continue;
        if (!parseObject(fixture, doc)) {
            if (error) *error = path + ": not a JSON object";
            return false;
        }
        peer->fixtures[row.act] = toText(doc);
    }
    for (const Row& row : kRows) {
        // The row is copied and the peer shared, so both outlive this call; the peer lives until
        // the last handler holding it is gone.
        server.setActHandler(row.act, [row, peer](const ServerRequest& request) {
            std::string reply = "{" + childName(row.act) + row.child(request, peer->fixtureOf(row.act), *peer);
            // The second child is built after the first, so it sees what the first stored. Act
            // 1032 thus answers {"zev1032":...,"zev1033":...} with the newly chosen beast already
            // on the page.
            if (row.also)
                reply += "," + childName(row.alsoAct) + row.also(request, peer->fixtureOf(row.alsoAct), *peer);
            return reply + "}";
        });
    }
    return true;
}

std::string PlausibleReplies::fixtureAsIs(const ServerRequest&, const std::string& fixture, Peer&) { return fixture; }

std::string PlausibleReplies::serverDay(const ServerRequest&, const std::string& fixture, Peer& peer) {
    return withTexts(fixture, {{"systime", serverDayOf(peer)}});
}

std::string PlausibleReplies::endlessCard(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    rapidjson::Document card;
    objectOf(fixture, card);
    setText(card, "time", serverDayOf(peer));
    setCardOf(card, peer, request.field("uid"), Key::EndlessName, Key::EndlessHead);
    return toText(card);
}

std::string PlausibleReplies::receipt(const ServerRequest& request, const std::string& fixture, Peer&) {
    return withTexts(fixture, {{"msg", request.field("p_str1")}});
}

// The name is stored under the key of the request's act and echoed as msg; later cards of the same
// uid carry it.
std::string PlausibleReplies::nameReceipt(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    const Key key = request.act == kPvpNameAct ? Key::PvpName : Key::EndlessName;
    peer.players.set(request.field("uid"), key, request.field("p_str1"));
    return withTexts(fixture, {{"msg", request.field("p_str1")}});
}

std::string PlausibleReplies::portraitChoice(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    const Key key = request.act == kPvpPortraitAct ? Key::PvpHead : Key::EndlessHead;
    // The round trip through atoi stores a plain number: "007" becomes "7", and text without
    // leading digits becomes "0".
    peer.players.set(request.field("uid"), key, std::to_string(std::atoi(request.field("p1").c_str())));
    return fixture;
}

std::string PlausibleReplies::fightReceipt(const ServerRequest& request, const std::string& fixture, Peer&) {
    return withTexts(fixture, {{"serial", request.field("p4")}});
}

std::string PlausibleReplies::pvpPage(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    rapidjson::Document page;
    objectOf(fixture, page);
    const std::string uid = request.field("uid");
    setCardOf(page, peer, uid, Key::PvpName, Key::PvpHead);
    // Beast and grade are replaced together, so the page never pairs a new beast with the
    // fixture's old grade. A type missing from xcList gets grade 0.
    if (auto stored = peer.players.get(uid, Key::DefenceBeast)) {
        const int type = std::atoi(stored->c_str());
        int grade = 0;
        ownedGrade(page, type, &grade);
        setInt(page, "exc", type);
        setInt(page, "exc_pz", grade);
    }
    return toText(page);
}

std::string PlausibleReplies::defenceTeamAndPage(const ServerRequest& request, const std::string& fixture,
                                                 Peer& peer) {
    // The team is stored as sent; act 1041 later checks whether it reads as heroes.
    peer.players.set(request.field("uid"), Key::DefenceTeam, request.field("p_str1"));
    return pvpPage(request, fixture, peer);
}

std::string PlausibleReplies::defenceTeam(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    peer.players.set(request.field("uid"), Key::DefenceTeam, request.field("p_str1"));
    return fixture;
}

std::string PlausibleReplies::defenceBeast(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    rapidjson::Document page;
    // The page serves here only to look up which beasts the player owns, and is dropped
    // afterwards.
    objectOf(pvpPage(request, peer.fixtureOf(kPvpPageAct), peer), page);
    const int type = std::atoi(request.field("p1").c_str());
    int grade = 0;
    const bool owned = ownedGrade(page, type, &grade);
    // A beast the player does not own is not stored, so the earlier choice stands and the status
    // is 0.
    if (owned) peer.players.set(request.field("uid"), Key::DefenceBeast, std::to_string(type));
    rapidjson::Document reply;
    objectOf(fixture, reply);
    setInt(reply, "status", owned ? 1 : 0);
    return toText(reply);
}

std::string PlausibleReplies::opponents(const ServerRequest& request, const std::string& fixture, Peer& peer) {
    rapidjson::Document reply;
    objectOf(fixture, reply);
    const std::optional<std::string> team = peer.players.get(request.field("uid"), Key::DefenceTeam);
    std::string heroes;
    int count = 0;
    // Without a stored team, or with one that does not read or has no heroes, the reply keeps the
    // fixture's opponents alone.
    if (!team || !TeamOpponent::heroList(*team, &heroes, &count) || count == 0) return toText(reply);
    rapidjson::Document page;
    objectOf(pvpPage(request, peer.fixtureOf(kPvpPageAct), peer), page);
    // The mirror and the new list end up inside the reply, so they must use its allocator and not
    // the page's.
    auto& alloc = reply.GetAllocator();
    rapidjson::Value mirror = mirrorOf(page, heroes, alloc);
    if (mirror.IsNull()) return toText(reply);
    rapidjson::Value list(rapidjson::kArrayType);
    list.PushBack(mirror, alloc);
    auto offered = reply.FindMember("userList");
    // The offered opponents are moved behind the mirror, leaving nulls in the old array, which
    // setMember then replaces. Two offered opponents make a list of three; with no userList array,
    // the mirror stands alone.
    if (offered != reply.MemberEnd() && offered->value.IsArray())
        for (rapidjson::Value& opponent : offered->value.GetArray()) list.PushBack(opponent, alloc);
    setMember(reply, "userList", list);
    return toText(reply);
}

} // namespace gameserver
