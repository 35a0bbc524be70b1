// Every member definition of FighterCore: included once, by the .cpp that
// instantiates the core for a fighter (with WaveFighter.ipp for a fighter of
// the wave battles). The parts include what they use and compile in any
// order.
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
