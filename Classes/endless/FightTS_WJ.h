#pragma once
// The endless screen's lock-on markers: the battle engine's marker, which
// follows any node and knows no battle screen, under the endless name.
#include "fight/FightTS.h"

using FightTS_WJ = FightTS;
