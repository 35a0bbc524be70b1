// The sites a fighter comes home to (FighterCore). A part of FighterCore.ipp.
#include "fight/FightMoveRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"

template <class Self>
bool FighterCore<Self>::checkCanInSite(int site) const {
    for (const auto& u : getTargetArray(true)) {
        if (u->npcType == FighterKind::kHero && u->dealState == FighterLife::kAlive && u->siteId == site) return false;
    }
    return true;
}

template <class Self>
int FighterCore<Self>::getRandomCanInSite(int site) const {
    bool occupied[9] = {};
    const Units& own = field_ ? field_->myUnits() : noUnits_;
    for (const auto& u : own) {
        if (u->dealState == FighterLife::kAlive && u->siteId >= 0 && u->siteId < 9) occupied[u->siteId] = true;
    }
    return FightMoveRules::freeSiteNear(site, homeSiteId, occupied);
}

template <class Self>
void FighterCore<Self>::backHome(int site) {
    if (checkCanInSite(site)) {
        siteId = homeSiteId = site;
        if (isRight == 0) {
            isRight = 1;
            changeDirection(npcArmature);
            if (hsArmature) changeDirection(hsArmature);
        }
        setNPCArmatureID(FighterMove::kIdle, 0);
        npcState = FighterState::kSeek;
    } else {
        homeSiteId = getRandomCanInSite(site);
        npcState = FighterState::kGoHome;
    }
}
