#include "pvp/PvpField.h"

#include "globals/GlobalReset.h"

namespace {
PvpField* currentPvpField = nullptr;
ZAMO_RESET_TO_START(currentPvpField);
}  // namespace

PvpField::PvpField() { currentPvpField = this; }

PvpField::~PvpField() {
    if (currentPvpField == this) currentPvpField = nullptr;
}

PvpField* PvpField::current() { return currentPvpField; }
