#pragma once
// The screen ids of the transition scene, Scene_Loading::scene(id, a, b),
// with the meaning of its two arguments (callers pass 0 where none is
// named). Ids 18, 19 and every other value have no target.
namespace SceneId {
constexpr int kWorld = 10;         // a: 0 plain entry, 1 the chapter map at stage b, 2 the share dialog
constexpr int kPartnerHall = 11;   // a: hero whose page opens (0: none); b: 1 the advice after a lost battle
constexpr int kCodex = 12;         // a: hero shown first (0: the default)
constexpr int kShop = 13;          // a: page (0 exchanges, 1 premium); b: the screen id its back button returns to
constexpr int kAchievements = 14;
constexpr int kFilm = 15;          // the opening film
constexpr int kStart = 16;         // the start screen
constexpr int kForge = 17;         // a: hero (0: none); b: item to preselect (0: none)
constexpr int kLoginBonus = 20;
constexpr int kPvp = 21;
constexpr int kEndless = 22;
} // namespace SceneId
