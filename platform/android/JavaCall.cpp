/*
 * Makes one Java call from native code and reports whether it went through. invoke first checks
 * the signature against the arguments, then opens a LocalFrame, finds the class, the instance if
 * one is needed and the method, converts the arguments and makes the call. A step that fails logs
 * and ends the call, leaving Outcome::called false. JNI forbids most calls while an exception is
 * pending, so each lookup and the call itself are followed by clearException.
 */
#include "android/JavaCall.h"

#include "android/JavaString.h"
#include "android/JavaVMHolder.h"
#include "android/LocalFrame.h"
#include "log/PlatformLog.h"

namespace android {

namespace {

const char* const kTag = "JavaCall";

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Compares the signature with the arguments before JNI sees them, because a jvalue is a plain
// union and a wrong type would be passed as raw bits. For "(IF)V" with two ints the count fits,
// but argument 2 is an int where F is asked, so the call is refused. Object and Unsupported
// parameters never match, since a JavaArg holds only an int, a float or a string.
bool signatureFits(const std::string& method, const std::string& sig, JavaType result,
                   const std::vector<JavaArg>& args) {
    JavaSignature parsed = JavaSignature::parse(sig);
    if (!parsed.valid) {
        PLOG_W(kTag, "%s: malformed signature %s", method.c_str(), sig.c_str());
        return false;
    }
    if (parsed.result != result) {
        PLOG_W(kTag, "%s%s: asked for a %s result", method.c_str(), sig.c_str(), JavaSignature::typeName(result));
        return false;
    }
    if (parsed.params.size() != args.size()) {
        PLOG_W(kTag, "%s%s: %zu arguments given", method.c_str(), sig.c_str(), args.size());
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (parsed.params[i] != args[i].type()) {
            PLOG_W(kTag, "%s%s: argument %zu is a %s", method.c_str(), sig.c_str(), i + 1,
                   JavaSignature::typeName(args[i].type()));
            return false;
        }
    }
    return true;
}

jclass findClass(JNIEnv* env, const std::string& cls) {
    jclass clazz = env->FindClass(cls.c_str());
    if (clearException(env) || !clazz) {
        PLOG_W(kTag, "class %s not found", cls.c_str());
        return nullptr;
    }
    return clazz;
}

// The object the class's static instance getter returns, when it is one of
// the class's instances.
jobject findInstance(JNIEnv* env, jclass clazz, const std::string& cls) {
    jmethodID getter = env->GetStaticMethodID(clazz, JavaCall::kInstanceGetter, JavaCall::kInstanceGetterSig);
    if (clearException(env) || !getter) {
        PLOG_W(kTag, "%s.%s not found", cls.c_str(), JavaCall::kInstanceGetter);
        return nullptr;
    }
    jobject target = env->CallStaticObjectMethod(clazz, getter);
    if (clearException(env) || !target) {
        PLOG_W(kTag, "%s.%s gave no object", cls.c_str(), JavaCall::kInstanceGetter);
        return nullptr;
    }
    // The getter is declared to return Object, so the real class is checked here; using a method
    // ID of clazz on an unrelated object is undefined in JNI.
    if (!env->IsInstanceOf(target, clazz)) {
        PLOG_W(kTag, "%s.%s gave an object of another class", cls.c_str(), JavaCall::kInstanceGetter);
        return nullptr;
    }
    return target;
}

jmethodID findMethod(JNIEnv* env, jclass clazz, bool onInstance, const std::string& cls, const std::string& method,
                     const std::string& sig) {
    jmethodID id = onInstance ? env->GetMethodID(clazz, method.c_str(), sig.c_str())
                              : env->GetStaticMethodID(clazz, method.c_str(), sig.c_str());
    if (clearException(env) || !id) {
        PLOG_W(kTag, "%s.%s%s not found", cls.c_str(), method.c_str(), sig.c_str());
        return nullptr;
    }
    return id;
}

// Strings become local references, which stay valid until the caller's LocalFrame ends. On false,
// values is only partly filled.
bool toJValues(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& values) {
    values.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        switch (args[i].type()) {
        case JavaType::Int: values[i].i = args[i].asInt(); break;
        case JavaType::Float: values[i].f = args[i].asFloat(); break;
        default: {
            jstring s = JavaString::toJava(env, args[i].asString());
            if (clearException(env) || !s) {
                PLOG_W(kTag, "cannot make a Java string for argument %zu", i + 1);
                return false;
            }
            values[i].l = s;
        }
        }
    }
    return true;
}

} // namespace

JavaCall::Outcome JavaCall::invoke(bool onInstance, const std::string& cls, const std::string& method,
                                   const std::string& sig, JavaType result, const std::vector<JavaArg>& args) {
    Outcome out;
    JNIEnv* env = JavaVMHolder::env();
    if (!env) {
        PLOG_D(kTag, "%s.%s: no Java VM", cls.c_str(), method.c_str());
        return out;
    }
    if (!signatureFits(method, sig, result, args)) return out;
    // An exception left by earlier code would otherwise make the first lookup below look failed.
    if (clearException(env)) PLOG_W(kTag, "cleared an exception pending before %s", method.c_str());

    // Room for a reference per argument, as each may be a string, plus the class, the instance and
    // the result: three arguments ask for 11.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
    if (!frame.ok()) {
        PLOG_E(kTag, "%s: no room for local references", method.c_str());
        return out;
    }
    jclass clazz = findClass(env, cls);
    if (!clazz) return out;
    jobject target = nullptr;
    if (onInstance && !(target = findInstance(env, clazz, cls))) return out;
    jmethodID id = findMethod(env, clazz, onInstance, cls, method, sig);
    if (!id) return out;
    std::vector<jvalue> values;
    if (!toJValues(env, args, values)) return out;
    const jvalue* argv = values.empty() ? nullptr : values.data();

    jobject textResult = nullptr;
    switch (result) {
    case JavaType::Void:
        onInstance ? env->CallVoidMethodA(target, id, argv) : env->CallStaticVoidMethodA(clazz, id, argv);
        break;
    case JavaType::Int:
        out.intValue = onInstance ? env->CallIntMethodA(target, id, argv) : env->CallStaticIntMethodA(clazz, id, argv);
        break;
    case JavaType::Float:
        out.floatValue =
            onInstance ? env->CallFloatMethodA(target, id, argv) : env->CallStaticFloatMethodA(clazz, id, argv);
        break;
    default:
        textResult =
            onInstance ? env->CallObjectMethodA(target, id, argv) : env->CallStaticObjectMethodA(clazz, id, argv);
        break;
    }
    // Checked before the result is used, since a return value means nothing after a throw. called
    // stays false, so a number already stored is not handed out.
    if (clearException(env)) {
        PLOG_W(kTag, "%s.%s threw", cls.c_str(), method.c_str());
        return out;
    }
    // The cast holds because String is the only object result the call templates ask for, and
    // signatureFits has matched it. A null leaves textValue empty although called becomes true, so
    // text() still gives no value.
    if (textResult) out.textValue = JavaString::toNative(env, static_cast<jstring>(textResult));
    out.called = true;
    return out;
}

} // namespace android
