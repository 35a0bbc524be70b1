/*
 * Counts up one process-wide number; incrementing before returning makes the first serial 1.
 */
#include "fight/FightSerial.h"

#include "globals/GlobalReset.h"

namespace {
uint64_t lastSerial = 0;
ZAMO_RESET_TO_START(lastSerial);
}

uint64_t FightSerial::next() { return ++lastSerial; }
