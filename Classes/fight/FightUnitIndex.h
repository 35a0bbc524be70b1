#pragma once
// One unit list of a battle screen sorted by x, kept in step with the units'
// moves, so that a search of that side (whose body this body touches, who
// stands in this reach) looks at the units near a place instead of at every
// unit of the list: a frame's searches cost what the units near each
// fighter cost, not the square of the units.
//
// The screen changes its lists as it likes, so a search first makes the
// index mirror the list (sync): a comparison of the list's pointers with
// the ones it was built from, and a new build when they differ. Moves come
// from the fighters themselves (every change of a fighter's position goes
// through its setPosition). Each unit found comes with its place in the
// list, so a search chooses among them exactly as a walk of the list would;
// the index only leaves out units that cannot meet the place asked about.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"

#include "data/GameRecords.h"
#include "fight/FightMoveRules.h"

template <class Fighter>
class FightUnitIndex {
public:
    using Units = std::vector<engine::RefPtr<Fighter>>;
    // What a fighter keeps (as indexLink_): the index it is in and its entry.
    struct Link {
        FightUnitIndex* index = nullptr;
        size_t entry = 0;
    };

    FightUnitIndex() = default;
    FightUnitIndex(const FightUnitIndex&) = delete;
    FightUnitIndex& operator=(const FightUnitIndex&) = delete;
    ~FightUnitIndex() { release(); }

    // Mirrors the list as it is now; false when the index cannot serve it
    // (a unit of it is indexed in another list): the caller walks the list.
    bool sync(const Units& list) {
        static_assert(sizeof(engine::RefPtr<Fighter>) == sizeof(Fighter*) &&
                          std::is_standard_layout<engine::RefPtr<Fighter>>::value,
                      "a list's bytes are its pointers");
        const size_t n = list.size();
        if (!stale_ && mirror_.size() == n &&
            (n == 0 || std::memcmp(mirror_.data(), list.data(), n * sizeof(Fighter*)) == 0))
            return served_;
        build(list);
        return served_;
    }

    // Calls visit(unit, place in the list, its body rectangle) for every
    // unit of the list whose body may meet the rectangle; the caller tests
    // each one exactly. The body is the one its getBodyRaidRect gives now.
    template <class Visit>
    void near(const engine::Rect& area, Visit visit) const {
        const float lo = area.getMinX() - widest_ - kSlack;
        const float hi = area.getMaxX() + widest_ + kSlack;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), lo,
                                   [](const Entry& e, float x) { return e.x < x; });
        for (; it != entries_.end() && it->x <= hi; ++it) {
            const Entry& e = *it;
            if (e.x - e.halfWidth > area.getMaxX() + kSlack || e.x + e.halfWidth < area.getMinX() - kSlack ||
                e.y > area.getMaxY() + kSlack || e.y + e.height < area.getMinY() - kSlack)
                continue;
            visit(e.unit, e.place, e.body);
        }
    }

    // The unit's feet moved: its entry follows (nothing for a unit not here).
    void moved(Fighter* unit) {
        if (stale_) return;  // built again before it serves
        size_t i = unit->indexLink_.entry;
        if (i >= entries_.size() || entries_[i].unit != unit) return;
        place(entries_[i], unit);
        while (i > 0 && entries_[i - 1].x > entries_[i].x) {
            swapEntries(i - 1, i);
            --i;
        }
        while (i + 1 < entries_.size() && entries_[i + 1].x < entries_[i].x) {
            swapEntries(i, i + 1);
            ++i;
        }
    }

    // The unit is going away: the index is built again before it serves.
    void forget(Fighter* unit) {
        const size_t i = unit->indexLink_.entry;
        if (i < entries_.size() && entries_[i].unit == unit) entries_[i].unit = nullptr;
        unit->indexLink_.index = nullptr;
        stale_ = true;
    }

private:
    struct Entry {
        float x, y;  // the feet
        float halfWidth, height;  // of the body
        engine::Rect body;
        Fighter* unit;  // null once it has gone
        Link* link;     // the unit's
        size_t place;   // in the list
    };

    static void place(Entry& e, Fighter* unit) {
        e.x = unit->getPositionX();
        e.y = unit->getPositionY();
        static const FIGHT_RAID_INFO none;
        e.body = FightMoveRules::bodyRect(unit->getPosition(), unit->npcInfo.raid ? *unit->npcInfo.raid : none);
    }
    // Room for the rounding of the callers' rectangles: the index may hand
    // out a few units too many, never one too few.
    static constexpr float kSlack = 1.0f;

    void release() {
        for (const Entry& e : entries_)
            if (e.unit && e.link->index == this) e.link->index = nullptr;
        entries_.clear();
    }

    void build(const Units& list) {
        release();
        mirror_.resize(list.size());
        if (!list.empty()) std::memcpy(mirror_.data(), list.data(), list.size() * sizeof(Fighter*));
        stale_ = false;
        served_ = true;
        widest_ = 0.0f;
        for (size_t place = 0; place < list.size(); ++place) {
            Fighter* u = list[place].get();
            // A unit listed twice, or in the other side's list too, is left
            // to a walk of the list.
            if (!u || (u->indexLink_.index && u->indexLink_.index != this)) served_ = false;
            if (!u) continue;
            const FIGHT_RAID_INFO* raid = u->npcInfo.raid;
            const float width = raid ? raid->b_raid_w : 0.0f;
            const float height = raid ? raid->b_raid_h : 0.0f;
            Entry e{0.0f, 0.0f, width / 2, height, engine::Rect(), u, &u->indexLink_, place};
            this->place(e, u);
            entries_.push_back(e);
            widest_ = std::max(widest_, width / 2);
        }
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.x != b.x ? a.x < b.x : a.place < b.place;
        });
        for (size_t i = 0; i < entries_.size(); ++i) {
            Link& link = *entries_[i].link;
            if (link.index == this && link.entry < i && entries_[link.entry].unit == entries_[i].unit) served_ = false;
            if (link.index && link.index != this) continue;
            link.index = this;
            link.entry = i;
        }
        if (!served_) release();
    }

    void swapEntries(size_t a, size_t b) {
        std::swap(entries_[a], entries_[b]);
        entries_[a].link->entry = a;
        entries_[b].link->entry = b;
    }

    std::vector<Entry> entries_;      // by x
    std::vector<const void*> mirror_;  // the list's pointers it was built from
    float widest_ = 0.0f;             // the largest half body width
    bool stale_ = true;
    bool served_ = true;
};
