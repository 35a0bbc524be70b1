#pragma once
// Native-to-Java calls by class, method name and JNI signature.
//
// Static calls go to the class's static method; instance calls go to the
// object that the class's static "rtnActivity" ("()Ljava/lang/Object;")
// returns. A call is made only when a VM is attached, the class, the method
// (and for instance calls the object) are found and the arguments match the
// signature; otherwise, and when the Java method throws, nothing happens and
// the result is "not called": false, or an empty optional. A null String
// result also reads as "not called", so the caller takes its fallback.
// Exceptions are cleared and every local reference is released before the
// call returns. Any thread may call; it is attached to the VM when needed.
#include "android/JavaArg.h"

#include <optional>
#include <string>
#include <vector>

namespace android {

class JavaCall {
public:
    static constexpr const char* kActivityClass = "com/game/pobu/pek/AppActivity";
    static constexpr const char* kInstanceGetter = "rtnActivity";
    static constexpr const char* kInstanceGetterSig = "()Ljava/lang/Object;";

    template <class... A>
    static bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                               const A&... args) {
        return invoke(false, cls, method, sig, JavaType::Void, {JavaArg(args)...}).called;
    }
    template <class... A>
    static std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                       const std::string& sig, const A&... args) {
        return invoke(false, cls, method, sig, JavaType::String, {JavaArg(args)...}).text();
    }
    template <class... A>
    static std::optional<int> callStaticInt(const std::string& cls, const std::string& method,
                                            const std::string& sig, const A&... args) {
        return invoke(false, cls, method, sig, JavaType::Int, {JavaArg(args)...}).integer();
    }
    template <class... A>
    static std::optional<float> callStaticFloat(const std::string& cls, const std::string& method,
                                                const std::string& sig, const A&... args) {
        return invoke(false, cls, method, sig, JavaType::Float, {JavaArg(args)...}).real();
    }

    template <class... A>
    static bool callInstanceVoid(const std::string& cls, const std::string& method, const std::string& sig,
                                 const A&... args) {
        return invoke(true, cls, method, sig, JavaType::Void, {JavaArg(args)...}).called;
    }
    template <class... A>
    static std::optional<std::string> callInstanceString(const std::string& cls, const std::string& method,
                                                         const std::string& sig, const A&... args) {
        return invoke(true, cls, method, sig, JavaType::String, {JavaArg(args)...}).text();
    }
    template <class... A>
    static std::optional<int> callInstanceInt(const std::string& cls, const std::string& method,
                                              const std::string& sig, const A&... args) {
        return invoke(true, cls, method, sig, JavaType::Int, {JavaArg(args)...}).integer();
    }
    template <class... A>
    static std::optional<float> callInstanceFloat(const std::string& cls, const std::string& method,
                                                  const std::string& sig, const A&... args) {
        return invoke(true, cls, method, sig, JavaType::Float, {JavaArg(args)...}).real();
    }

private:
    struct Outcome {
        bool called = false;
        std::optional<std::string> textValue;
        int intValue = 0;
        float floatValue = 0.0f;

        std::optional<std::string> text() const { return called ? textValue : std::nullopt; }
        std::optional<int> integer() const { return called ? std::optional<int>(intValue) : std::nullopt; }
        std::optional<float> real() const { return called ? std::optional<float>(floatValue) : std::nullopt; }
    };

    static Outcome invoke(bool onInstance, const std::string& cls, const std::string& method,
                          const std::string& sig, JavaType result, const std::vector<JavaArg>& args);
};

} // namespace android
