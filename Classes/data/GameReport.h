#pragma once
// The start-up and progress state for the host's report: JSON members
// without the enclosing braces, ready to be joined into the report object.
#include <string>

class GameReport {
public:
    // "userVersion", "isNewUser", "initCheckData", "initGameData",
    // "languageType", "stages", "chapters", "currentCK", "currentHardCK",
    // "stars", "hardStars", "metEnemies", "stageStates". No account data
    // beyond counts and progress.
    static std::string gameReportJsonMembers();
};
