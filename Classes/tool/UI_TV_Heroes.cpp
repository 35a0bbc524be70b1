// Grid list builders for heroes and teams, and the marks on hero cells.
#include "tool/UI_TV.h"

#include "engine/Colors.h"
#include "data/GameGlobal.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "data/TextFormat.h"

namespace {

const engine::Color3B kGrey(100, 100, 100);
const engine::Color3B kWhite(255, 255, 255);
constexpr const char* kHeroSheet = "sthPlist";
constexpr const char* kEnemySheet = "sthDPlist";

// A pic of abc gives abc_STH.png. A hero whose npc is null gets the bare _STH.png, so npc is not
// read through a null pointer.
std::string portraitFrame(const FIGHT_NPC_INFO& hero) {
    return TextFormat::format("%s_STH.png", {hero.npc ? hero.npc->pic : std::string()});
}

}  // namespace

// The portrait hangs on the frame under CHILD_PORTRAIT. setChosen and updateSNPCBlack look for
// that tag, so a cell made without it would not react to them.
engine::Sprite* UI_TV::makeHeroCell(const FIGHT_NPC_INFO& hero, const std::string& frame) {
    engine::Sprite* cell = sheetSprite(frame);
    engine::Sprite* portrait = sheetSprite(portraitFrame(hero));
    const engine::Size& size = cell->getContentSize();
    // Half the portrait's height plus 9 keeps its lower edge 9 points above the cell's bottom: a
    // portrait 100 high is centred at y 59.
    portrait->setPosition(size.width / 2, portrait->getContentSize().height / 2 + 9);
    cell->addChild(portrait, 1, CHILD_PORTRAIT);
    return cell;
}

// ---------------------------------------------------------------- hero picks

int UI_TV::buildHeroPick(int kind, int fieldKind, std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback) {
    // The three pick lists differ only in kind and in the fieldKind whose hero ids are fetched
    // once before the loop. Heroes found among those ids start out marked as chosen.
    cellScale = 1.0f;
    beginBuild(kind, std::move(callback), static_cast<int>(heroes.size()), true, kHeroSheet);
    const std::vector<int> onField = fieldHeroIds(fieldKind);
    for (size_t i = 0; i < heroes.size(); ++i) {
        engine::Sprite* cell = makeHeroCell(heroes[i], "STH_BK.png");
        for (int id : onField) {
            if (id == heroes[i].id) {
                setChosen(cell, 1);
                // One match is enough; going on would add a second mark if the id were listed
                // twice.
                break;
            }
        }
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        cell->setScale(cellScale);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(heroes.size());
}

int UI_TV::initChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback) {
    return buildHeroPick(KIND_CHO_NPC, FIELD_CAMPAIGN, heroes, std::move(callback));
}

int UI_TV::initPVPChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback) {
    return buildHeroPick(KIND_PVP_CHO_NPC, FIELD_PVP, heroes, std::move(callback));
}

int UI_TV::initWJChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback) {
    return buildHeroPick(KIND_WJ_CHO_NPC, FIELD_WJ, heroes, std::move(callback));
}

// ---------------------------------------------------------------- codex and avatars

int UI_TV::initSNPC(std::vector<FIGHT_NPC_INFO>& heroes, int kind, TouchCallBack callback) {
    cellScale = 0.9f;
    // Only KIND_ENEMY_CODEX takes the dark set; another kind gets the normal one. The sheet, the
    // frame and the badge names have to change together.
    const bool dark = kind == KIND_ENEMY_CODEX;
    beginBuild(kind, std::move(callback), static_cast<int>(heroes.size()), true, dark ? kEnemySheet : kHeroSheet);
    for (size_t i = 0; i < heroes.size(); ++i) {
        const FIGHT_NPC_INFO& hero = heroes[i];
        engine::Sprite* cell = makeHeroCell(hero, dark ? "STH_BK_D.png" : "STH_BK.png");
        int rank = hero.npc ? hero.npc->rtype : 0;
        // Badges are requested for ranks 0 to 2 only, so an rtype of 3 or -1 is shown as 0.
        if (rank < 0 || rank > 2) rank = 0;
        engine::Sprite* badge =
            sheetSprite(TextFormat::format(dark ? "STH_Rtb_%i_D.png" : "STH_Rtb_%i.png", {rank}));
        const engine::Size& b = badge->getContentSize();
        badge->setPosition(b.width / 2 - 4, b.height / 2 - 4);
        cell->addChild(badge, 2, CHILD_BADGE);
        // For KIND_NPC_CODEX a hero is locked while owned is 0. For another kind it is locked
        // until its id is found in userFightEMLogList.
        const bool locked = kind == KIND_NPC_CODEX ? hero.owned == 0 : userFightEMLogList.count(hero.id) == 0;
        if (locked) {
            // The badge is hidden rather than left out, so updateSNPCRtb can find it by tag and
            // show it later.
            badge->setVisible(false);
            updateSNPCBlack(cell, 1);
            updateSNPCLock(cell, 1);
        }
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        cell->setScale(cellScale);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(heroes.size());
}

int UI_TV::initEditHead(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback) {
    cellScale = 0.9f;
    beginBuild(KIND_EDIT_HEAD, std::move(callback), static_cast<int>(heroes.size()), true, kHeroSheet);
    for (size_t i = 0; i < heroes.size(); ++i) {
        engine::Sprite* cell = makeHeroCell(heroes[i], "STH_FULL_BK.png");
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        cell->setScale(cellScale);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(heroes.size());
}

// ---------------------------------------------------------------- marks

void UI_TV::setChosen(engine::Node* cell, int state) {
    // Shared end point of buildHeroPick and the ChoInfoState methods. Without a portrait it
    // returns before touching the mark, so colour and mark change together.
    if (!cell) return;
    engine::Node* portrait = cell->getChildByTag(CHILD_PORTRAIT);
    if (!portrait) return;
    if (state) {
        portrait->setColor(kGrey);
        engine::Sprite* mark = sheetSprite("STH_Cho.png");
        mark->setPosition(cell->getContentSize().width / 2 + 20, mark->getContentSize().height / 2 - 5);
        cell->addChild(mark, 3, CHILD_MARK);
    } else {
        // White shows the portrait in its own colours. It also lifts the grey set by
        // updateSNPCBlack, because both methods write the same colour.
        portrait->setColor(kWhite);
        if (engine::Node* mark = cell->getChildByTag(CHILD_MARK)) cell->removeChild(mark, true);
    }
}

void UI_TV::updateChoInfoState(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) setChosen(cell, state);
}
void UI_TV::updateChoInfoState(engine::Node* cell, int state) { setChosen(cell, state); }
// The PVP and WJ methods add nothing of their own: the tag versions go through updateChoInfoState
// to find the cell, the node versions straight to setChosen. A change to setChosen therefore
// reaches the three pick lists.
void UI_TV::updatePVPChoInfoState(int tag, int state) { updateChoInfoState(tag, state); }
void UI_TV::updatePVPChoInfoState(engine::Node* cell, int state) { setChosen(cell, state); }
void UI_TV::updateWJChoInfoState(int tag, int state) { updateChoInfoState(tag, state); }
void UI_TV::updateWJChoInfoState(engine::Node* cell, int state) { setChosen(cell, state); }

void UI_TV::updateSNPCBlack(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateSNPCBlack(cell, state);
}

void UI_TV::updateSNPCBlack(engine::Node* cell, int state) {
    if (!cell) return;
    // Only the portrait is tinted; the frame, the badge and the lock keep their colours.
    if (engine::Node* portrait = cell->getChildByTag(CHILD_PORTRAIT)) portrait->setColor(state ? kGrey : kWhite);
}

void UI_TV::updateSNPCLock(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateSNPCLock(cell, state);
}

void UI_TV::updateSNPCLock(engine::Node* cell, int state) {
    if (!cell) return;
    if (state) {
        // The picture follows tvKind, not a parameter. initSNPC calls this while it is still
        // building, so tvKind must already hold the new list's kind by then.
        engine::Sprite* lock = sheetSprite(tvKind == KIND_ENEMY_CODEX ? "STH_Lock_D.png" : "STH_Lock.png");
        const engine::Size& size = cell->getContentSize();
        lock->setPosition(size.width / 2, size.height / 2);
        // The z of 4 puts the lock above the portrait at 1, the badge at 2 and the chosen mark at
        // 3.
        cell->addChild(lock, 4, CHILD_LOCK);
    } else if (engine::Node* lock = cell->getChildByTag(CHILD_LOCK)) {
        cell->removeChild(lock, true);
    }
}

void UI_TV::updateSNPCRtb(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateSNPCRtb(cell, state);
}

void UI_TV::updateSNPCRtb(engine::Node* cell, int state) {
    if (!cell) return;
    // Only visibility changes, so the badge can be switched back and forth. Cells without a badge,
    // such as those from buildHeroPick, are left as they are.
    if (engine::Node* badge = cell->getChildByTag(CHILD_BADGE)) badge->setVisible(state != 0);
}
