// Rage readiness and special skills of FighterCore: whether the skill may
// start, its three phases driven by the body's movements, its hits by
// effect id, its timed hits and its extra animation, and the end of its
// pause. A skill always ends: a phase movement that is missing or loops is
// taken as ended (see setNPCArmatureID), and a record whose phases would
// never reach the end of its pause ends it with the skill. A part of
// FighterCore.ipp.
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/FightDamageRules.h"
#include "fight/FightSkillRules.h"
#include "fight/FightBuffRules.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "tool/Tool.h"

// ---- readiness and the start

template <class Self>
bool FighterCore<Self>::checkFightNPCCanBS() {
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!isInFight || nq < ATK_NPC_NQ_MAX_NUM || !bs || isJN || isJump || dealState != FighterLife::kAlive) return false;
    if (buffState & (FightBuffRules::kStunned | FightBuffRules::kFrozen)) return false;
    if (FightSkillRules::castsWithoutTarget(bs->bs_type)) return true;
    if (bs->penet != 0 && bs->bs_type != 1100) {
        int facing = isRight;
        return !getAtkCatchNpcList(getPosition(), facing, *bs, getTargetArray(false)).empty();
    }
    Self* t = targetNPC.get();
    if (!checkLive(t)) return false;
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    if (rtype == 1 || rtype == 2) return true;
    return !t->isJump && checkMAtk(t);
}

template <class Self>
void FighterCore<Self>::fireSkill() {
    if (field_) field_->touchJN(&self());
}

template <class Self>
bool FighterCore<Self>::inJNNPCMap() const {
    return field_ && field_->isInJNNPCMap(&self());
}

template <class Self>
void FighterCore<Self>::JNPauseOver() {
    engine::RefPtr<Self> keep(&self());
    if (field_) field_->touchJNEnd(&self());
    checkFightBuffPause();
}

template <class Self>
void FighterCore<Self>::updateVisNodeInBS(bool show) {
    if (!show) {
        if (isRed) {
            isRed = false;
            redTime = 0;
            if (npcArmature) Tool::removeColor3B(npcArmature, fightercore::kHitTint);
        }
        if (smallHPTS) {
            smallHPTS->stopAllActions();
            smallHPTS->setVisible(false);
        }
    }
    // A fighter that falls during its skill keeps its bar hidden.
    if (hpBg) hpBg->setVisible(show && dealState == FighterLife::kAlive && getHP() > 0);
}

template <class Self>
void FighterCore<Self>::bsScaleToCallBack() {
    changeDirection(npcArmature);
}

template <class Self>
Self* FighterCore<Self>::getRandomNPC(const Units& list) {
    std::vector<Self*> candidates;
    for (const auto& u : list) {
        if (fightercore::standsInField(u.get())) candidates.push_back(u.get());
    }
    if (candidates.empty()) return nullptr;
    const int count = static_cast<int>(candidates.size());
    return candidates[FightTargetRules::randomIndex(count, fightercore::gameDraw())];
}

// ---- the phases

template <class Self>
void FighterCore<Self>::skillWindUpEnded() {
    if (!fighting()) return;
    engine::Armature* flash = field_->getJNFlashArm();
    if (flash && !flash->getParent()) {
        Tool::playSoundEffect("f_BsShanGuang");
        flash->setVisible(true);
        flash->getAnimation()->playWithIndex(0);
        addChild(flash, 140);
    }
    Self* me = &self();
    runAction(engine::Sequence::create(engine::DelayTime::create(fightercore::kWindUpDelay),
                                       engine::CallFunc::create([me] { me->fightBS_XL(); }), nullptr));
}

template <class Self>
void FighterCore<Self>::fightBS_XL() {
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!bs) return;
    engine::RefPtr<Self> keep(&self());
    Tool::playSoundEffect(npcInfo.se, 3);
    setNPCArmatureID(FighterMove::kSkillMain, 0);
    const FightSkillRules::Phase phase = FightSkillRules::atWindUpEnd(bs->thread_t);
    if (phase.timedHits) isBSTimeAtk = true;
    if (phase.extra) fightBS_AddOtherBSArm();
    if (phase.attach) {
        if (bsArmature && !bsArmature->getParent() && field_) field_->getOtherLayer()->addChild(bsArmature.get());
        fightBS_Atk();
    }
    if (bs->pause == 0) JNPauseOver();
}

template <class Self>
void FighterCore<Self>::fightBS_B() {
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!bs) return;
    engine::RefPtr<Self> keep(&self());
    const FightSkillRules::Phase phase = FightSkillRules::atMainEnd(bs->thread_t);
    if (phase.hit) fightBS_Atk();
    if (phase.timedHits) isBSTimeAtk = true;
    if (phase.extra) fightBS_AddOtherBSArm();
    // An extra animation that is out plays the end itself once its hits are
    // done; without one (a record whose effect id has none) the end plays
    // here, so the skill ends.
    if (!(FightSkillRules::extraAnimationEnds(bs->thread_t) && bsArmatureOut()))
        setNPCArmatureID(FighterMove::kSkillEnd, 0);
    if (bs->pause == 1) JNPauseOver();
}

template <class Self>
void FighterCore<Self>::fightBS_E() {
    engine::RefPtr<Self> keep(&self());
    setNPCArmatureID(FighterMove::kIdle, 0);
    if (npcType == FighterKind::kHero && isNQFull && nq < ATK_NPC_NQ_MAX_NUM) {
        isNQFull = false;
        if (nqArmature) {
            engine::Armature* effect = nqArmature;
            fightercore::playOrEnd(effect, "e_1", [effect] { effect->setVisible(false); });
        }
    }
    isJN = isBSTimeAtk = isHurt = false;
    bsTime = bsAtkCount = 0;
    takeFlashOff();
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!bs) return;
    // Also a pause the phases never ended (a record naming a phase its
    // thread type skips).
    if (bs->pause == 2 || inJNNPCMap()) JNPauseOver();
    if (bs->bs_type == 1011) {
        const int heal = FightSkillRules::skillDamage(getAP(), bs->ap_base, bsAtkMultiple);
        addHp(heal, checkBJ());
    }
}

template <class Self>
void FighterCore<Self>::doBSAct(int ms) {
    // A phase movement the body lacks ends here too: during the skill pause
    // the frame driver calls only this.
    deliverSkippedMovement();
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!isBSTimeAtk || !bs || bsAtkCount >= bs->atk_num) return;
    bsTime += ms;
    if (bsTime >= FightSkillRules::timedHitAt(bsAtkCount, bs->atk_num, bs->b_time, bs->n_time, bs->en_time))
        fightBS_Atk();
}

// ---- the extra animation

template <class Self>
void FighterCore<Self>::takeFlashOff() {
    engine::Armature* flash = field_ ? field_->getJNFlashArm() : nullptr;
    if (flash && flash->getParent() == this) flash->removeFromParentAndCleanup(false);
}

template <class Self>
bool FighterCore<Self>::bsArmatureOut() const {
    return bsArmature && bsArmature->getParent() && bsArmature->isVisible();
}

template <class Self>
void FighterCore<Self>::removeBSArmatureLater() {
    engine::Armature* a = bsArmature.get();
    if (!a) return;
    // Off the screen without a clean-up: it plays again at the next cast.
    Tool::removePlayingArmature(a, [a] { a->removeFromParentAndCleanup(false); });
}

template <class Self>
void FighterCore<Self>::takeBSArmatureOff() {
    if (!bsArmature || !bsArmature->getParent()) return;
    bsArmature->stopAllActions();
    bsArmature->getAnimation()->stop();
    bsArmature->removeFromParentAndCleanup(false);
}

template <class Self>
void FighterCore<Self>::playBSArmature(int index) {
    engine::ArmatureAnimation* animation = bsArmature->getAnimation();
    if (index < animation->getMovementCount()) {
        animation->playWithIndex(index);
        return;
    }
    // A movement the animation lacks is taken as ended at once.
    if (logOnce("extra movement " + std::to_string(index)))
        PLOG_W(fightercore::kTag, "fighter %d: skill animation %s has no movement %d; taken as ended", npcInfo.id,
               bsArmature->getArmatureName().c_str(), index);
    bsArmatureEnded(index == 0 ? "b" : std::string(), false);
}

template <class Self>
void FighterCore<Self>::fightBS_AddOtherBSArm() {
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!bs || !bsArmature || bsArmature->getParent() || !field_) return;
    if (!FightSkillRules::usesExtraAnimation(bs->bs_type)) return;
    bsArmature->setScale(isRight == 1 ? 1.0f : -1.0f, 1.0f);
    bsArmature->setVisible(true);
    const engine::Size& w = field_->getWinSize();
    bsArmature->setPosition(bs->bs_type == 1005 ? engine::Vec2(w.width / 2, w.height / 2) : getPosition());
    const int z = static_cast<int>(static_cast<float>(getLocalZOrder()) + (w.height + 2.0f) * 10.0f);
    field_->getOtherLayer()->addChild(bsArmature.get(), z);
    playBSArmature(0);
}

template <class Self>
void FighterCore<Self>::bsArmatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& name) {
    // Each finished loop of a looping movement counts as its completion, so
    // an extra animation whose second movement loops delivers all its hits.
    if (event == engine::MovementEventType::START) return;
    bsArmatureEnded(name, event == engine::MovementEventType::COMPLETE);
}

template <class Self>
void FighterCore<Self>::bsArmatureEnded(const std::string& name, bool completed) {
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    if (!bs || !bsArmature) return;
    engine::RefPtr<Self> keep(&self());
    if (name == "b") {
        if (bs->thread_t == 4 && bs->bs_type == 1010) {
            Tool::playSoundEffect(npcInfo.se, 2);
            Self* t = targetNPC.get();
            if (checkLive(t) && fighting()) {
                // A kill by this strike gives no rage.
                t->reduceHp(FightSkillRules::skillDamage(getAP(), bs->ap_base, bsAtkMultiple), getIgnoreDef(),
                            isRight, checkBJ(), -1, true, true, 0.0f, 1, nullptr);
                t->setBuff(&self(), true, 1);
            }
        } else if (bs->thread_t == 1) {
            fightBS_Atk();
        }
        if (bsArmatureOut()) playBSArmature(1);
        return;
    }
    if ((bs->thread_t == 4 || bs->thread_t == 1) && bsAtkCount < bs->atk_num) {
        fightBS_Atk();
        if (!bsArmatureOut()) return;
        engine::ArmatureAnimation* animation = bsArmature->getAnimation();
        // A looping movement goes on, or the hit started the next strike.
        if (animation->isPlaying() && !animation->isComplete()) return;
        // A second movement that does not loop plays again for the next hit;
        // without one the next hit comes at once.
        if (completed) animation->play(name);
        else bsArmatureEnded(std::string(), false);
        return;
    }
    bsArmature->getAnimation()->stop();
    bsArmature->setVisible(false);
    removeBSArmatureLater();
    if (dealState == FighterLife::kAlive) setNPCArmatureID(FighterMove::kSkillEnd, 0);
}

// ---- the hits

template <class Self>
bool FighterCore<Self>::fighting() const {
    return field_ && field_->getGameState() == BattleState::kFighting;
}

template <class Self>
void FighterCore<Self>::fightBS_Atk() {
    bsAtkCount += 1;
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    // Once the battle is over a skill still ends, but hits nothing.
    if (!bs || !fighting()) return;
    engine::RefPtr<Self> keep(&self());
    const int type = bs->bs_type;
    if (FightSkillRules::isDamage(type)) {
        skillDamageHit(*bs);
    } else if (FightSkillRules::isSummon(type)) {
        summonPets(*bs);
    } else if (type == 1010) {
        strikeRandomEnemy();
    } else if (type == 1020 || type == 1023) {
        const Units allies = getTargetArray(true);
        for (const auto& a : allies) {
            if (type == 1020) addNPCHP(a.get(), FighterSource::kSkill);
            else addNPCNQ(a.get(), FighterSource::kSkill);
        }
    } else if (type == 1021 || type == 1022 || type == 1050 || type == 1051 || type == 1052) {
        int facing = isRight;
        const bool allies = type == 1021 || type == 1050;
        const Units caught = getAtkCatchNpcList(getPosition(), facing, *bs, getTargetArray(allies));
        for (const auto& u : caught) u->setBuff(&self(), false, FighterSource::kSkill);
    } else if (type == 1060) {
        setBuff(&self(), false, FighterSource::kSkill);
    } else if (type == 1100) {
        launchProjectile(checkLrFull(2), bs->posx, bs->posy);
    }
}

template <class Self>
void FighterCore<Self>::skillDamageHit(const FIGHT_ATK_INFO& bs) {
    const int damage = FightSkillRules::skillDamage(getAP(), bs.ap_base, bsAtkMultiple);
    Units targets;
    if (FightDamageRules::areaHit(bs.penet, bs.penet_xz, bsAtkCount) && bs.penet != 0) {
        int facing = isRight;
        targets = getAtkCatchNpcList(getPosition(), facing, bs, getTargetArray(false));
    } else {
        Self* t = targetNPC.get();
        if (checkLive(t) && !t->isJump && checkMAtk(t)) targets.emplace_back(t);
    }
    for (const auto& t : targets) {
        if (t->reduceHp(damage, getIgnoreDef(), isRight, checkBJ(), -1, true, true, 0.0f, 1, nullptr))
            addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
    }
}

template <class Self>
void FighterCore<Self>::summonPets(const FIGHT_ATK_INFO& bs) {
    const int typeId = bs.bs_type;
    // A new cast replaces the old summons: they fall at once.
    const Units allies = getTargetArray(true);
    for (const auto& a : allies) {
        if (a.get() == &self() || a->dealState != FighterLife::kAlive || a->npcInfo.id != typeId) continue;
        if (!Rules::summonReplaces(a->npcType, a->isSummon)) continue;
        a->npcInfo.hp = 0;
        a->setDeal();
    }
    const bool extraHP = fightercore::hasPassive(npcInfo, PassiveTrigger::kOnSummon, PassiveEffect::kSturdySummons);
    for (int i = 0; i < bs.atk_num; ++i) {
        const engine::Vec2 at = FightSkillRules::summonPoint(getPosition(), isRight == 1, bs.posx, bs.posy, bodyHeight,
                                                             bs.atk_num, i, field_->getFightRect());
        Self* pet = makeSummon(typeId, at, isRight, npcInfo.tx_lvl, false);
        if (!pet) continue;
        if (extraHP) {
            pet->npcInfo.hp_max =
                static_cast<int>(static_cast<float>(pet->npcInfo.hp_max) * (1.0f + pet->getTX()));
            pet->npcInfo.hp = pet->showHP = pet->getMaxHP();
        }
    }
}

template <class Self>
void FighterCore<Self>::strikeRandomEnemy() {
    targetNPC.reset(getRandomNPC(getTargetArray(false)));
    Self* t = targetNPC.get();
    if (t && bsArmature && field_) {
        if (!bsArmature->getParent()) field_->getOtherLayer()->addChild(bsArmature.get());
        bsArmature->setPosition(t->getPosition());
        bsArmature->setLocalZOrder(t->getLocalZOrder() + 10);
        bsArmature->setVisible(true);
        playBSArmature(0);
        return;
    }
    // No one left to strike: the skill ends at once.
    if (bsArmature) {
        bsArmature->setVisible(false);
        removeBSArmatureLater();
    }
    setNPCArmatureID(FighterMove::kSkillEnd, 0);
}
