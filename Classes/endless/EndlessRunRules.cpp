/*
 * Holds the arithmetic of an endless run and the choice of its waves. A fight's rating comes from
 * the heroes lost and sets the bonus that fightGain and runTotal apply to its score. drawPhases
 * picks a fight's waves from the pool; phaseListText stores them as ids, and phasesOfText finds
 * them again in the same pool.
 */
#include "endless/EndlessRunRules.h"

#include <algorithm>
#include <cstdlib>

#include "data/IntRange.h"
#include "data/Unpack_Fighter.h"
#include "tool/Tool.h"

namespace EndlessRunRules {

namespace {

constexpr size_t kOpeningPhases = 3;
constexpr size_t kAllPhases = 4;

bool holds(const std::vector<CK_P_INFO>& phases, int id) {
    return std::any_of(phases.begin(), phases.end(), [id](const CK_P_INFO& p) { return p.id == id; });
}

// Draws from the candidates until `until` phases are listed or, for lack of
// distinct waves, `limit` draws could never fill it.
void drawInto(std::vector<CK_P_INFO>& phases, const std::vector<const CK_P_INFO*>& candidates, size_t until,
              const Draw& draw) {
    // A repeated wave costs a draw and is tried again. The list of fresh ids is rebuilt each round
    // only to prove that one is still obtainable; without that check a pool short of distinct ids
    // would loop forever.
    while (phases.size() < until) {
        std::vector<int> fresh;
        for (const CK_P_INFO* c : candidates) {
            if (!holds(phases, c->id) && std::find(fresh.begin(), fresh.end(), c->id) == fresh.end())
                fresh.push_back(c->id);
        }
        if (fresh.empty()) return;
        const CK_P_INFO* picked = candidates[static_cast<size_t>(draw(static_cast<int>(candidates.size())))];
        if (!holds(phases, picked->id)) phases.push_back(*picked);
    }
}

} // namespace

int enemyLevel(int maxCKLvl, int fightNo) {
    // Only the part above fight 8 is halved, and the division truncates. With maxCKLvl 50, fight 1
    // gives 43, fights 8 and 9 give 50 and fight 10 gives 51, before the clamp.
    long long d = static_cast<long long>(fightNo) - 8;
    if (d > 0) d /= 2;
    return static_cast<int>(std::clamp<long long>(maxCKLvl + d, 0, Game_Unpack::kMaxFightLevel));
}

int rating(bool win, int inFightNum, int aliveHeroes) {
    const int lost = inFightNum - aliveHeroes;
    if (!win || lost > 3) return kWorstRating;
    // More heroes alive than inFightNum would make the loss negative; that counts as no loss.
    return std::max(0, lost);
}

float ratingBonus(int r) {
    switch (r) {
    case 0: return 0.3f;
    case 1: return 0.15f;
    case 2: return 0.05f;
    case 3: return 0.02f;
    default: return 0.0f;
    }
}

const char* ratingLetter(int r) {
    switch (r) {
    case 0: return "S";
    case 1: return "A";
    case 2: return "B";
    case 3: return "C";
    default: return "D";
    }
}

int fightGain(int fen, int r) { return IntRange::truncated(static_cast<float>(fen) * (ratingBonus(r) + 1.0f)); }

// The sum is truncated once, after the run's score is added: fen 101 at rating 1 is 116.15, and
// with a runScore of 50 the total is 166.
int runTotal(int fen, int r, int runScore) {
    return IntRange::truncated(static_cast<float>(fen) * (ratingBonus(r) + 1.0f) + static_cast<float>(runScore));
}

std::vector<CK_P_INFO> drawPhases(const std::vector<CK_P_INFO>& pool, const Draw& draw) {
    std::vector<const CK_P_INFO*> opening;
    std::vector<const CK_P_INFO*> closing;
    for (const CK_P_INFO& wave : pool) {
        if (wave.type == 2) opening.push_back(&wave);
        else if (wave.type == 1) closing.push_back(&wave);
    }
    std::vector<CK_P_INFO> phases;
    // The target is cut to the opening waves there are. Two of them give at most two phases, which
    // also fails the next test and leaves out the closing wave.
    drawInto(phases, opening, std::min(kOpeningPhases, opening.size()), draw);
    if (phases.size() == kOpeningPhases) drawInto(phases, closing, kAllPhases, draw);
    return phases;
}

std::string phaseListText(const std::vector<CK_P_INFO>& phases) {
    std::string text;
    for (const CK_P_INFO& p : phases) {
        if (!text.empty()) text += "|";
        text += std::to_string(p.id);
    }
    return text;
}

std::vector<CK_P_INFO> phasesOfText(const std::string& text, const std::vector<CK_P_INFO>& pool) {
    std::vector<std::string> pieces;
    Tool::split(text, "|", &pieces);
    std::vector<CK_P_INFO> phases;
    for (const std::string& piece : pieces) {
        // Empty text or a doubled separator yields empty pieces, which atoi would turn into id 0.
        if (piece.empty()) continue;
        const int id = std::atoi(piece.c_str());
        for (const CK_P_INFO& wave : pool) {
            if (wave.id == id) {
                phases.push_back(wave);
                // The first pool wave with the id wins, so each stored id adds at most one phase.
                break;
            }
        }
    }
    return phases;
}

} // namespace EndlessRunRules
