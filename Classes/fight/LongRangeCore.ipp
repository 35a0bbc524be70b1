// Member definitions of LongRangeCore; included by the concrete class's .cpp.
#include <algorithm>

#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"
#include "data/GameGlobal.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/LongRangeCore.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* LongRangeCore<Self, Fighter>::createLongRange(Fighter* owner, int poolType, bool isAutoRemove) {
    return engine::createWith<Self>(
        [&](Self& l) { return l.initLongRangeCore(owner, poolType, isAutoRemove); });
}

template <class Self, class Fighter>
bool LongRangeCore<Self, Fighter>::initLongRangeCore(Fighter* owner, int pool, bool autoRemove) {
    if (!owner) return false;
    const FIGHT_NPC_INFO& info = owner->npcInfo;
    const FIGHT_ATK_INFO* record = pool == 2 ? info.bs : info.atk;
    if (!record) return false;
    int pid = record->pid;
    if (pool == 1) pid = info.tx_info ? info.tx_info->pid : 0;
    if (!this->initEffect("Atk_" + std::to_string(pid), owner, pool, autoRemove)) return false;
    atkInfo = *record;
    ownerType = owner->npcType;
    this->isOver = true;
    this->onMovementComplete([this](const std::string& name) { armatureCheck(name); }, {"e"});
    return true;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::initLongRange(int dir, float y) {
    Fighter* owner = this->poolOwner();
    ownerNPC.reset(owner);
    atkNPCMap.clear();
    isHit = false;
    this->isOver = false;
    this->isUse = true;
    lrDir = dir;
    posY = y;
    atkValue = owner ? owner->getAP() : 0;
    if (owner && this->poolType == 2 && owner->npcInfo.bs)
        atkValue = static_cast<int>(static_cast<float>(owner->getAP()) * owner->npcInfo.bs->ap_base *
                                    static_cast<float>(owner->bsAtkMultiple));
    isAtkOver = false;
    isRemove = false;
    this->setVisible(true);
    this->getAnimation()->play("b");
    this->setScaleX(dir == 1 ? 1.0f : -1.0f);
}

template <class Self, class Fighter>
engine::Rect LongRangeCore<Self, Fighter>::getBodyRaidRect() const {
    float offset = 20.0f;
    float height = 120.0f;
    if (this->poolType != 1 && ownerNPC && ownerNPC->npcInfo.raid) {
        offset = ownerNPC->npcInfo.raid->raid_posy;
        height = ownerNPC->npcInfo.raid->raid_h;
    }
    const float bottom = posY + offset - height / 2;
    const float x = this->getPositionX();
    const float length = atkInfo.lb_width;
    return lrDir == 1 ? engine::Rect(x - length, bottom, length, height) : engine::Rect(x, bottom, length, height);
}

template <class Self, class Fighter>
std::vector<engine::RefPtr<Fighter>> LongRangeCore<Self, Fighter>::checkBodyRect(bool all) const {
    std::vector<engine::RefPtr<Fighter>> hits;
    if (!ownerNPC) return hits;
    const engine::Rect band = getBodyRaidRect();
    for (const auto& u : ownerNPC->getTargetArray(false)) {
        if (!u->isInFight || u->dealState != FighterLife::kAlive) continue;
        if (!band.intersectsRect(u->getNPCDefLongRangeRaidRect(lrDir))) continue;
        hits.push_back(u);
        if (!all) break;
    }
    return hits;
}

template <class Self, class Fighter>
bool LongRangeCore<Self, Fighter>::hitBefore(const Fighter* target) const {
    return std::find(atkNPCMap.begin(), atkNPCMap.end(), target->serial()) != atkNPCMap.end();
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::playHit() {
    // Without its hit movement the projectile goes at once.
    this->getAnimation()->play("e");
    if (this->getAnimation()->getCurrentMovementID() != "e") removeThis();
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::doAct(float dt) {
    if (isAtkOver || isRemove || !ownerNPC) return;
    engine::RefPtr<Self> keep(static_cast<Self*>(this));
    // After the end of the battle projectiles only fly out.
    auto* field = ownerNPC->fightField();
    if (field && field->getGameState() == BattleState::kOver) {
        move(dt);
        return;
    }
    const int penet = atkInfo.penet;
    if (penet != 0 && penet != 1) {
        const auto contacts = checkBodyRect(true);
        if (!contacts.empty()) {
            if (!isHit) {
                isHit = true;
                playHit();
                if (isRemove) return;
            }
            Tool::playSoundEffect(ownerNPC->npcInfo.se, 4);
            for (const auto& c : contacts) {
                if (hitBefore(c.get())) continue;
                atkNPCMap.push_back(c->serial());
                atkNPC(c.get());
                if (!ownerNPC) return;
            }
        }
        move(dt);
        return;
    }
    const auto first = checkBodyRect(false);
    if (first.empty()) {
        move(dt);
        return;
    }
    isAtkOver = true;
    std::vector<engine::RefPtr<Fighter>> targets;
    if (penet == 1) {
        // The catch area is anchored on the projectile itself.
        int facing = lrDir;
        const engine::Vec2 at = this->getPosition() - engine::Vec2(atkInfo.posx, atkInfo.posy);
        const auto opponents = ownerNPC->getTargetArray(false);
        targets = ownerNPC->getAtkCatchNpcList(at, facing, atkInfo, opponents);
        if (std::find(targets.begin(), targets.end(), first.front()) == targets.end()) targets.push_back(first.front());
    } else {
        targets = first;
    }
    Tool::playSoundEffect(ownerNPC->npcInfo.se, 4);
    engine::RefPtr<Fighter> owner = ownerNPC;
    for (const auto& t : targets) {
        if (hitBefore(t.get())) continue;
        atkNPCMap.push_back(t->serial());
        atkNPC(t.get());
    }
    if (!isRemove) playHit();
    (void)owner;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::move(float dt) {
    auto* field = ownerNPC ? ownerNPC->fightField() : nullptr;
    if (!field) return;
    const engine::Rect rect = field->getShotBounds();
    const float x = this->getPositionX();
    if ((lrDir == 1 && x - 20.0f >= rect.getMaxX()) || (lrDir != 1 && x + 20.0f <= rect.getMinX())) {
        isAtkOver = true;
        removeThis();
        return;
    }
    this->setPositionX(lrDir == 1 ? x + atkInfo.lsp * dt : x - atkInfo.lsp * dt);
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::atkNPC(Fighter* target) {
    engine::RefPtr<Fighter> owner = ownerNPC;
    if (!owner || !target) return;
    engine::RefPtr<Fighter> keepTarget(target);
    const bool critical = owner->checkBJ();
    const bool killed = target->reduceHp(atkValue, owner->getIgnoreDef(), lrDir, critical,
                                         owner->getWindowShock(this->poolType), false, true, 0.0f, 1, nullptr);
    if (killed) {
        const FIGHT_TX_INFO* tx = owner->npcInfo.tx_info;
        const bool summons = tx && tx->c_time == PassiveTrigger::kOnShotKill && tx->eff == PassiveEffect::kSummonOnKill;
        if (summons && FighterTypes<Fighter>::Rules::kCreatureKillEndsShotHit && isSummonable(*target)) {
            owner->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
            return;
        }
        if (summons) owner->makeSummon(tx->pid, target->getPosition(), lrDir, owner->npcInfo.tx_lvl, true);
        owner->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
    }
    target->setBuff(owner.get(), true, 1);
}

template <class Self, class Fighter>
bool LongRangeCore<Self, Fighter>::isSummonable(const Fighter& unit) {
    for (const FIGHT_NPC_INFO& creature : baobaoList)
        if (creature.id == unit.npcInfo.id) return true;
    return false;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::removeThis() {
    if (isRemove) return;
    isRemove = true;
    ownerNPC.reset();
    this->isOver = true;
    atkNPCMap.clear();
    isHit = false;
    Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    atkNPCMap.clear();
    isAtkOver = true;
    this->isOver = true;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::armatureCheck(const std::string& name) {
    if (name == "e") removeThis();
}
