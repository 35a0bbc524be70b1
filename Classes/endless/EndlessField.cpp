/*
 * Registers a global reset step that clears the current endless field.
 */
#include "endless/EndlessField.h"

#include "globals/GlobalReset.h"

ZAMO_RESET_WITH(current_, [] { EndlessField::resetCurrent(); });
