/*
 * Makes a field the current one as soon as it is built.
 */
#include "pvp/PvpField.h"

#include "globals/GlobalReset.h"

ZAMO_RESET_WITH(current_, [] { PvpField::resetCurrent(); });

PvpField::PvpField() { setCurrent(this); }
