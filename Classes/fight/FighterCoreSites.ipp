// The sites a fighter comes home to (FighterCore). Included by the concrete
// fighter's .cpp.
#include "fight/FightMoveRules.h"
#include "fight/FighterCore.h"

template <class Self>
bool FighterCore<Self>::checkCanInSite(int site) const {
    for (const auto& u : getTargetArray(true)) {
        if (u->npcType == 1 && u->dealState == 0 && u->siteId == site) return false;
    }
    return true;
}

template <class Self>
int FighterCore<Self>::getRandomCanInSite(int site) const {
    bool occupied[9] = {};
    const Units& own = field_ ? field_->myUnits() : noUnits_;
    for (const auto& u : own) {
        if (u->dealState == 0 && u->siteId >= 0 && u->siteId < 9) occupied[u->siteId] = true;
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
        setNPCArmatureID(2, 0);
        npcState = 0;
    } else {
        homeSiteId = getRandomCanInSite(site);
        npcState = 3;
    }
}
