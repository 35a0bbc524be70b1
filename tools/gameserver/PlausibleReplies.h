#pragma once
// What the local game server answers when it stands in for the real one (the
// program, and tests that play the game against it): a reply the game
// accepts for each act it sends at start-up, from its network worker, from
// the world hub and from the endless and PVP screens. One table, one row per
// act; a row's reply child is its fixture (acts/<act>.json, the child's JSON
// object) as it is, or built from the request, the fixtures and what the
// player sent before (the server day, the record a receipt names, the names,
// portraits, defence team and gate beast a player stored). Acts without a
// row get {"zev<act>":{}}.
//
// The PVP round trip: the defence team text a player sends (1033 from the
// world hub, 1039 from the lobby) is kept, and the opponents of act 1041
// offer it first as the player's own "mirror" (its PVP card's uid, name,
// portrait, rank and defence beast, its team's heroes), then the fixture's.
#include <map>
#include <string>
#include <vector>

#include "PlayerStore.h"

namespace gameserver {

class GameServer;
struct ServerRequest;

class PlausibleReplies {
public:
    // What the rows of one server share: every row's fixture and what the
    // players sent before.
    struct Peer {
        std::map<int, std::string> fixtures;
        PlayerStore players;
        // The server day its replies name (yyyymmdd); 0: today's local date.
        int day = 0;

        // The act's fixture ("{}" when it has none).
        std::string fixtureOf(int act) const;
    };

    // The child of an act's reply, from the request, the act's fixture
    // ("{}" when the folder has none) and the peer.
    using BuildChild = std::string (*)(const ServerRequest& request, const std::string& fixture, Peer& peer);

    struct Row {
        int act;
        const char* what;
        BuildChild child;
        // A second child of the reply, of this act, built with that act's
        // fixture (0: none).
        int alsoAct;
        BuildChild also;
    };

    PlausibleReplies() = delete;

    static const std::vector<Row>& table();
    // The fixtures shipped with the server (tools/gameserver/acts).
    static std::string defaultFolder();
    // Gives the server a handler for every row, with the fixtures of the
    // folder and a peer of its own (answering day as its server day, 0:
    // today); false (and nothing installed) when a fixture there is not a
    // JSON object.
    static bool install(GameServer& server, const std::string& folder, std::string* error = nullptr, int day = 0);
    // Whether text is a calendar date yyyymmdd (years 1970 to 9999); its value in day.
    static bool parseDay(const std::string& text, int& day);
    // The row's "what", or null for an act without a row.
    static const char* nameOf(int act);

    // The builders of the rows.
    static std::string fixtureAsIs(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // "systime": the server day (yyyymmdd, as text; today's local date
    // unless the peer names one); the fixture gives "sRtnTime".
    static std::string serverDay(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // The endless card: "time" is the server day (as serverDay), "name" and "head"
    // the player's endless name and portrait when it set them (1053, 1054),
    // the fixture gives the rest.
    static std::string endlessCard(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // A receipt: "msg" names what the request sent as p_str1 (a pay log's
    // order text, a promotion's id), the fixture gives the state it takes
    // ("status").
    static std::string receipt(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // A name edit (1035 PVP, 1053 endless): the name is taken as typed
    // (p_str1), kept for the player's card and named in the receipt.
    static std::string nameReceipt(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // A portrait choice (1036 PVP, 1054 endless): the hero type (p1) is
    // kept for the player's card; the fixture as it is.
    static std::string portraitChoice(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // A fight result's receipt: "serial" names the fight serial the request
    // carried (p4), by which a server counts a resent result once.
    static std::string fightReceipt(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // The PVP card: the fixture with the player's PVP name and portrait
    // (1035, 1036) and defence beast (1032: "exc", and "exc_pz" the grade of
    // the owned beast of that type in "xcList") when it set them.
    static std::string pvpPage(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // The world hub's PVP entry (1033): keeps the defence team text it
    // carries (p_str1), then the PVP card.
    static std::string defenceTeamAndPage(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // The lobby's defence team (1039): keeps the text (p_str1); the fixture
    // as it is.
    static std::string defenceTeam(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // A defence beast choice (1032): a type (p1) the card's "xcList" holds
    // is kept ("status" 1), another is refused ("status" 0) and the choice
    // stays; the fixture gives the rest.
    static std::string defenceBeast(const ServerRequest& request, const std::string& fixture, Peer& peer);
    // The offered opponents (1041): the player's mirror first when its
    // stored defence team reads as a team of at least one hero, then the
    // fixture's "userList".
    static std::string opponents(const ServerRequest& request, const std::string& fixture, Peer& peer);
};

} // namespace gameserver
