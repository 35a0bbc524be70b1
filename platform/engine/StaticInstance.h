#pragma once
// The static instance of a screen or worker that others reach through
// getInstance(): set when the object is built, cleared by its destructor only
// while it still points at that object (an old screen destroyed after its
// successor was built leaves the successor in place).
namespace engine {

template <typename T>
class StaticInstance {
public:
    T* get() const { return object_; }
    void set(T* object) { object_ = object; }
    void clearIf(const T* object) {
        if (object_ == object) object_ = nullptr;
    }

private:
    T* object_ = nullptr;
};

} // namespace engine
