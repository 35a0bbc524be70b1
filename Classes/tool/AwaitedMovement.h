#pragma once
// Plays a movement whose completion a flow waits for. A flow must not hang
// on a movement that is missing or loops: play() then logs and answers
// false, and the caller goes on at once instead of waiting for the event.
#include <string>

namespace engine {
class Armature;
}

namespace AwaitedMovement {

// True when the movement plays and will complete (its completion event
// follows); false, with one log line naming `flow`, when the animation is
// null, lacks the movement or the movement loops. A looping movement is
// still played, so it shows.
bool play(engine::Armature* armature, const std::string& movement, const char* flow);
// The same for the movement at that position in data order.
bool playIndex(engine::Armature* armature, int index, const char* flow);
// The same for the first movement in data order.
bool playFirst(engine::Armature* armature, const char* flow);

} // namespace AwaitedMovement
