#pragma once
// Serial numbers of battle objects: what remembers a fighter without
// holding it keeps its serial, never its address (a freed address comes
// back for the next object).
#include <cstdint>

namespace FightSerial {

// 1, 2, 3 ... for the life of the process (reset with the globals).
uint64_t next();

} // namespace FightSerial
