#pragma once
// What the local game server answers when it stands in for the real one (the
// program, and tests that play the game against it): a reply the game
// accepts for each act it sends at start-up, from its network worker and
// from the world hub. One table, one row per act; a row's reply child is its
// fixture (acts/<act>.json, the child's JSON object) as it is, or built from
// the request and the fixture where the answer depends on them (the server
// day, the record a receipt names). Acts without a row get {"zev<act>":{}}.
#include <string>
#include <vector>

namespace gameserver {

class GameServer;
struct ServerRequest;

class PlausibleReplies {
public:
    // The child of an act's reply, from the request and the act's fixture
    // ("{}" when the folder has none).
    using BuildChild = std::string (*)(const ServerRequest& request, const std::string& fixture);

    struct Row {
        int act;
        const char* what;
        BuildChild child;
    };

    PlausibleReplies() = delete;

    static const std::vector<Row>& table();
    // The fixtures shipped with the server (tools/gameserver/acts).
    static std::string defaultFolder();
    // Gives the server a handler for every row, with the fixtures of the
    // folder; false (and nothing installed) when a fixture there is not a
    // JSON object.
    static bool install(GameServer& server, const std::string& folder, std::string* error = nullptr);
    // The row's "what", or null for an act without a row.
    static const char* nameOf(int act);

    // The builders of the rows.
    static std::string fixtureAsIs(const ServerRequest& request, const std::string& fixture);
    // "systime": today (local date, yyyymmdd, as text); the fixture gives "sRtnTime".
    static std::string serverDay(const ServerRequest& request, const std::string& fixture);
    // A card of today: "time" is today (as serverDay), the fixture gives the rest.
    static std::string cardOfToday(const ServerRequest& request, const std::string& fixture);
    // A receipt: "msg" names what the request sent as p_str1 (a pay log's
    // order text, a promotion's id, a name taken as typed), the fixture gives
    // the state it takes ("status").
    static std::string receipt(const ServerRequest& request, const std::string& fixture);
    // A fight result's receipt: "serial" names the fight serial the request
    // carried (p4), by which a server counts a resent result once.
    static std::string fightReceipt(const ServerRequest& request, const std::string& fixture);
};

} // namespace gameserver
