#pragma once
// A team stored as text: "id,site" entries (hero id, site) joined by "|",
// as the campaign formation, the endless run's formation and the PVP
// formations keep it. How a lobby puts such a team back on its field, and
// the team sizes of the two modes, so that whatever describes a stored team
// to the server holds the heroes the lobby would field.
#include <functional>
#include <string>
#include <vector>

class TeamList {
public:
    // One entry: a hero id and the site it stands on.
    struct Seat {
        int npcId = 0;
        int siteId = 0;
    };

    // A stored team as it is put back: the seats placed, in order, and the
    // entries left out, as the text they had.
    struct Stored {
        std::vector<Seat> seats;
        std::vector<std::string> skipped;
    };

    TeamList() = delete;

    // The pieces of text between separators; a separator at the end leaves
    // an empty last piece, an empty text none.
    static std::vector<std::string> split(const std::string& text, char separator);
    // A field's decimal number (leading digits, a sign); 0 when it has none
    // or it is beyond a billion either way.
    static int number(const std::string& field);

    // Of the first maxEntries entries, in order, the seats of owned heroes
    // on sites the field has, each hero and each site once and at most
    // `limit` of them; every other entry (no ",", a hero not owned, no such
    // site, a hero or site already taken, over the limit or past
    // maxEntries) is skipped.
    static Stored readStored(const std::string& text, int maxEntries, int limit, const std::function<bool(int)>& owned,
                             const std::function<bool(int)>& hasSite);

    // The skipped entries for one log line, shortly: the count and the first
    // few (each cut short); an empty entry or a new player's "0" is not
    // named. Empty when there is nothing to name.
    static std::string skippedText(const std::vector<std::string>& skipped);

    // Entries a lobby reads of a stored team: MAX_IN_FIGHT_NPC_NUM + 1.
    static int entriesRead();
    // The PVP team: MAX_IN_FIGHT_NPC_NUM + 1.
    static int pvpTeamSize();
    // The endless team: MAX_IN_FIGHT_NPC_NUM - 1, MAX_IN_FIGHT_NPC_NUM once
    // the extra slot is bought.
    static int endlessTeamSize();
};
