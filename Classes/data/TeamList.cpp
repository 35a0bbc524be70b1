/*
 * Decides which heroes of a stored team get a seat. readStored cuts the text with split, converts
 * the fields with number, asks the caller's two tests about hero and site, and puts each entry
 * into either seats or skipped. skippedText shortens the second list for a log line, and the size
 * functions supply the limits that callers pass in.
 */
#include "data/TeamList.h"

#include <cstdlib>
#include <set>

#include "data/GameGlobal.h"

namespace {

constexpr size_t kNamed = 4;        // skipped entries named in a log line
constexpr size_t kEntryChars = 24;  // of each, at most

} // namespace

std::vector<std::string> TeamList::split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    // Without this the loop would return one empty piece for an empty text.
    if (text.empty()) return parts;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        // After a final separator begin equals the text's size, which substr accepts, giving the
        // empty last piece: "a|" becomes "a" and "".
        begin = end + 1;
    }
}

int TeamList::number(const std::string& field) {
    const long value = std::strtol(field.c_str(), nullptr, 10);
    // strtol returns its extreme value on overflow, so where long is 64 bits wide an overlong
    // number ends here too. The bound itself still passes and fits an int.
    if (value > 1000000000L || value < -1000000000L) return 0;
    return static_cast<int>(value);
}

TeamList::Stored TeamList::readStored(const std::string& text, int maxEntries, int limit,
                                      const std::function<bool(int)>& owned,
                                      const std::function<bool(int)>& hasSite) {
    Stored team;
    std::set<int> heroes;
    std::set<int> sites;
    const std::vector<std::string> entries = split(text, '|');
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries past maxEntries are not split; having no parts, they fail the readable test and
        // land in skipped like the others.
        const std::vector<std::string> parts = static_cast<int>(i) < maxEntries ? split(entries[i], ',')
                                                                                 : std::vector<std::string>();
        const bool readable = parts.size() >= 2;
        const Seat seat = readable ? Seat{number(parts[0]), number(parts[1])} : Seat{};
        const bool placed = readable && static_cast<int>(team.seats.size()) < limit && owned(seat.npcId) &&
                            hasSite(seat.siteId) && !heroes.count(seat.npcId) && !sites.count(seat.siteId);
        if (!placed) {
            team.skipped.push_back(entries[i]);
            continue;
        }
        // Only a placed entry takes up its hero and site. With both heroes owned and both sites
        // present, "5,1|5,2|6,1|6,2" seats 5 on 1 and 6 on 2: the refused "6,1" doesn't block hero
        // 6.
        heroes.insert(seat.npcId);
        sites.insert(seat.siteId);
        team.seats.push_back(seat);
    }
    return team;
}

std::string TeamList::skippedText(const std::vector<std::string>& skipped) {
    size_t count = 0;
    std::string named;
    for (const std::string& e : skipped) {
        if (e.empty() || e == "0") continue;
        // Counting goes on after the fourth name, so six entries give four names and "and 2 more".
        if (++count > kNamed) continue;
        const std::string shown = e.size() > kEntryChars ? e.substr(0, kEntryChars) + "..." : e;
        named += (named.empty() ? "\"" : " \"") + shown + "\"";
    }
    if (count == 0) return std::string();
    std::string text = std::to_string(count) + (count == 1 ? " entry: " : " entries: ") + named;
    if (count > kNamed) text += " and " + std::to_string(count - kNamed) + " more";
    return text;
}

int TeamList::entriesRead() { return MAX_IN_FIGHT_NPC_NUM + 1; }

int TeamList::pvpTeamSize() { return MAX_IN_FIGHT_NPC_NUM + 1; }

int TeamList::endlessTeamSize() { return userSetting.u_in_f_n ? MAX_IN_FIGHT_NPC_NUM : MAX_IN_FIGHT_NPC_NUM - 1; }
