#pragma once
// The world map: chapters (map), stages (ck) with their drop lists, the
// battlefield decorations (ck_armature), the chapter-map characters
// (map_npc_armature) and the story lines before a stage (ck_dialog).
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "engine/Value.h"

namespace Game_Unpack {
    void unpackMapInfo();
    void unpackCKArmature();
    void unpackMapNPCArmature();
    // The stage's story lines in tid order, each as a string value.
    engine::ValueVector getCKDialog(int ckId);
    // First stage with that id in chapter-then-id order, or null.
    CK_INFO* getCKInfo(int id);
    // Stars the campaign offers in one mode.
    int getMapStar();
    // Parses "template,percent|..."; pieces with fewer than two numbers are skipped.
    std::vector<DROP_ARMING_INFO> parseDropList(const std::string& text);
} // namespace Game_Unpack
