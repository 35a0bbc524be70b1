#pragma once
// One instance per process, made on first use and never destroyed.
template <typename T>
class Singleton {
public:
    static T* getInstance() {
        static T* instance = new T();
        return instance;
    }
};
