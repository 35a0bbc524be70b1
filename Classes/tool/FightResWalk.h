#pragma once
// The preload walk over one fighter: every skeletal animation and sound
// its battle needs (body, effects, attacks, cloud, transformation, summoned
// pet, attack sounds). Each sound is entered in the caller's sound map with
// the walk's value (a caller that keeps no record passes a copy). A type
// already on the walk's chain is not walked again, so a transformation or
// summon chain that leads back ends.
#include <map>
#include <string>
#include <vector>

struct FIGHT_NPC_INFO;

class FightResWalk {
public:
    FightResWalk(std::map<std::string, int>& xmlNames, bool load, int value, bool withSkills,
                 int owner);

    void walk(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames);

private:
    void takeXml(std::string& name);
    void takeXml(const std::string& name);
    void takeSound(const std::string& name, std::map<std::string, int>& soundNames);
    void walkEffect(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames);
    void walkAttack(FIGHT_NPC_INFO* fighter);
    void walkSkill(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames);
    void walkSounds(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames);
    void walkNested(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames);
    bool onChain(int typeId) const;

    std::map<std::string, int>& xmlNames_;
    bool load_;
    int value_;
    bool withSkills_;
    int owner_;
    std::vector<int> chain_;  // type ids being walked, outermost first
};
