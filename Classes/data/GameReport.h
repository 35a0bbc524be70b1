#pragma once
// The start-up and progress state for the host's report: JSON members
// without the enclosing braces, ready to be joined into the report object.
#include <string>
#include <utility>
#include <vector>

class GameReport {
public:
    // The last campaign battle's outcome, as its result saved it.
    struct Battle {
        int stage = 0;
        bool hard = false;
        bool win = false;
        long frames = 0;  // from the fight's start to its end
        int stars = 0;
        bool saved = false;
        int coins = 0;
        int premium = 0;
        int staminaSpent = 0;
        int staminaGiven = 0;
        std::vector<std::pair<int, int>> items;  // (template id, level)
    };
    static void recordBattle(const Battle& battle);
    // Null before a battle has ended in this process.
    static const Battle* lastBattle();
    // How many battles have ended in this process.
    static long battleCount();

    // "userVersion", "isNewUser", "initCheckData", "initGameData",
    // "languageType", "stages", "chapters", "currentCK", "currentHardCK",
    // "stars", "hardStars", "metEnemies", "stageStates", "battle" once a
    // battle has ended, and "modes": the endless run record and the PVP
    // settings with their pending outcomes. No account data beyond counts
    // and progress.
    static std::string gameReportJsonMembers();
};
