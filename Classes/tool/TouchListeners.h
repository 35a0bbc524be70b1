#pragma once
// The one-by-one touch listeners of the game's nodes, each added with the
// scene-graph priority of the node it is bound to (its target). The
// dispatcher keeps a listener; a node's listeners go when it is destroyed,
// and remove takes one away sooner. A null target gets none.
// - addOwn hands each phase of a touch to the node's own onTouchBegan and,
//   where its class declares them, onTouchMoved, onTouchEnded and
//   onTouchCancelled;
// - add takes the handlers as functions (an empty one: the phase does nothing);
// - blocker claims and swallows every touch that reaches its target and does
//   nothing with it.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/RefPtr.h"

namespace engine {
class Event;
class Node;
class Touch;
}

namespace TouchListeners {

using Began = std::function<bool(engine::Touch*, engine::Event*)>;
using Phase = std::function<void(engine::Touch*, engine::Event*)>;
// A listener a node keeps to remove it later.
using Ref = engine::RefPtr<engine::EventListenerTouchOneByOne>;

engine::EventListenerTouchOneByOne* add(engine::Node* target, bool swallow, Began began, Phase moved = nullptr,
                                        Phase ended = nullptr, Phase cancelled = nullptr);
engine::EventListenerTouchOneByOne* blocker(engine::Node* target);

// Removes the listener (none: nothing) and forgets it.
void remove(Ref& listener);
void remove(engine::EventListenerTouchOneByOne*& listener);

// Whether T declares the phase handler `name(Touch*, Event*)` where the
// listener can call it.
#define ZAMO_TOUCH_PHASE_TRAIT(Trait, name)                                                                 \
    template <typename T, typename = void>                                                                  \
    struct Trait : std::false_type {};                                                                      \
    template <typename T>                                                                                   \
    struct Trait<T, std::void_t<decltype(std::declval<T&>().name(std::declval<engine::Touch*>(),           \
                                                                 std::declval<engine::Event*>()))>>         \
        : std::true_type {};
ZAMO_TOUCH_PHASE_TRAIT(HasBegan, onTouchBegan)
ZAMO_TOUCH_PHASE_TRAIT(HasMoved, onTouchMoved)
ZAMO_TOUCH_PHASE_TRAIT(HasEnded, onTouchEnded)
ZAMO_TOUCH_PHASE_TRAIT(HasCancelled, onTouchCancelled)
#undef ZAMO_TOUCH_PHASE_TRAIT

// Bound to target, or to the node itself when target is null.
template <typename Owner>
engine::EventListenerTouchOneByOne* addOwn(Owner* node, bool swallow, engine::Node* target = nullptr) {
    static_assert(HasBegan<Owner>::value, "a touch listener's node declares onTouchBegan");
    Phase moved, ended, cancelled;
    if constexpr (HasMoved<Owner>::value) moved = [node](engine::Touch* t, engine::Event* e) { node->onTouchMoved(t, e); };
    if constexpr (HasEnded<Owner>::value) ended = [node](engine::Touch* t, engine::Event* e) { node->onTouchEnded(t, e); };
    if constexpr (HasCancelled<Owner>::value)
        cancelled = [node](engine::Touch* t, engine::Event* e) { node->onTouchCancelled(t, e); };
    return add(
        target ? target : node, swallow, [node](engine::Touch* t, engine::Event* e) { return node->onTouchBegan(t, e); },
        std::move(moved), std::move(ended), std::move(cancelled));
}

} // namespace TouchListeners
