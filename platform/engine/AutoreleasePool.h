#pragma once
// The pool of pending releases, drained once at the end of every frame.
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object once, in the order they were added. Objects
    // autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

template <typename T, typename... Args>
T* createAutoreleased(Args&&... args);
template <typename T, typename Init>
T* createWith(Init&& init);

// Constructs for the two factories below. A class whose constructor is not
// public (so that only its factory makes it) declares
// `friend class engine::FactoryAccess;`.
class FactoryAccess {
    template <typename T, typename... Args>
    friend T* createAutoreleased(Args&&... args);
    template <typename T, typename Init>
    friend T* createWith(Init&& init);

    template <typename T, typename... Args>
    static T* make(Args&&... args) {
        return new T(static_cast<Args&&>(args)...);
    }
};

// Creates an object with `new`, runs its init() and hands it to the pool;
// null (and the object released) when init() fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = FactoryAccess::make<T>(static_cast<Args&&>(args)...);
    if (object->init()) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// The same with an initialiser of the caller's: `init(object)` returns
// whether the object is usable, e.g.
//   createWith<FightNPC>([&](FightNPC& n) { return n.initFightNPC(info); });
template <typename T, typename Init>
T* createWith(Init&& init) {
    T* object = FactoryAccess::make<T>();
    if (init(*object)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

} // namespace engine
