#pragma once
// One instance per process, made on first use and never destroyed. The
// process-wide reset (GlobalReset.h) puts a fresh value in its place.
#include "globals/GlobalReset.h"

template <typename T>
class Singleton {
public:
    static T* getInstance() {
        static T* instance = make();
        return instance;
    }

private:
    static T* make() {
        T* made = new T();
        platform::GlobalReset::add("Singleton::getInstance()::instance", __FILE__,
                                   platform::GlobalReset::Stage::State, [made] { *made = T(); });
        return made;
    }
};
