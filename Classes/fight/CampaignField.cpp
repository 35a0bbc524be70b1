#include "fight/CampaignField.h"

#include "globals/GlobalReset.h"
#include "engine/StaticInstance.h"

namespace {
engine::StaticInstance<CampaignField> currentField;
ZAMO_RESET_TO_START(currentField);
}

CampaignField* CampaignField::current() { return currentField.get(); }

CampaignField::~CampaignField() { clearCurrentIf(this); }

void CampaignField::setCurrent(CampaignField* field) { currentField.set(field); }

void CampaignField::clearCurrentIf(const CampaignField* field) { currentField.clearIf(field); }
