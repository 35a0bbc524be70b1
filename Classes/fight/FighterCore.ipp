// Every member definition of FighterCore: included once, by the .cpp that
// instantiates the core for a fighter (with WaveFighter.ipp for a fighter of
// the wave battles). The parts include what they use and compile in any
// order.
//
// The include rule of that .cpp, and of a .cpp that instantiates effect or
// furniture cores over their .ipp files (Buff.cpp over BuffCore.ipp, the
// endless battle's FightPieces_WJ.cpp over all of its own):
//   - Before its explicit instantiations it includes the complete type of
//     everything the definitions reach through their template arguments:
//     the fighter's header, its field's, and those of the companions
//     FighterTypes<fighter> names that the bodies use (the types header only
//     declares them). The .ipp files may come before or after these
//     headers: what they use that does not depend on the arguments they
//     include themselves.
//   - The instantiations (template class FighterCore<Self>; ...) come after
//     every include and match the extern template in the class's header, so
//     no other file instantiates these members; no other file includes the
//     .ipp. A companion header left out shows as an incomplete type at the
//     instantiation.
#include "fight/FighterCoreAct.ipp"
#include "fight/FighterCoreAttack.ipp"
#include "fight/FighterCoreCreate.ipp"
#include "fight/FighterCoreDamage.ipp"
#include "fight/FighterCoreDeath.ipp"
#include "fight/FighterCoreMotion.ipp"
#include "fight/FighterCoreMove.ipp"
#include "fight/FighterCoreSites.ipp"
#include "fight/FighterCoreSkill.ipp"
#include "fight/FighterCoreStats.ipp"
#include "fight/FighterCoreTarget.ipp"
