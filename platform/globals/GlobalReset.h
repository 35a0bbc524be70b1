#pragma once
// Puts every global of the process back to its start-up value, so that test
// fixtures can run in any order in one process. Each global registers its
// reset in the file that defines it, on the line after its definition:
//
//   std::map<std::string, int> mainPlistCache;
//   ZAMO_RESET_TO_START(mainPlistCache);  // back to the value it had at start-up
//
//   DBTool* gameDB = nullptr;
//   ZAMO_RESET_WITH(gameDB, [] { Game_Unpack::closeDB(); });  // a function does it
//
// ZAMO_RESET_TO_START needs a copyable, assignable value and records the
// value the variable holds when the line runs during start-up (its
// initialiser, as long as no other file writes it earlier). Owners of
// objects, atomics, singletons and function-local statics use
// ZAMO_RESET_WITH, naming the variable as the last part of its symbol (for
// `TextTable::shared()::table`, `table`). Both lines go at namespace scope,
// in the same file as the variable; a global whose reset needs a higher
// layer (a registry of that layer's objects) is registered under its name in
// that layer's file. A test reads the symbol tables of the libraries and
// names every writable global that has no registration.
//
// What is wired once when the library loads (the seams the subsystems
// install at start) is not state: it is marked as kept, with the reason,
//   ZAMO_RESET_KEEP(installed, "the owners install it when the library loads");
//
// resetAll() runs the director's reset first (the scenes leave and are
// destroyed while everything they may touch is intact), then every other
// reset in registration order; those must not depend on one another.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class GlobalReset {
public:
    enum class Stage { Scenes, State };
    using Fn = std::function<void()>;

    struct Entry {
        std::string name;  // the variable, as written at its registration
        std::string file;  // the file that defines it
        Stage stage;
        Fn reset;          // empty for a global kept as it is
    };

    GlobalReset() = delete;

    static void add(const char* name, const char* file, Stage stage, Fn reset);
    // Runs the Scenes resets, then the State resets, each in registration
    // order. A registration made while it runs takes part in the next one.
    static void resetAll();
    static std::vector<Entry> entries();

    // The object the macros define at namespace scope.
    class Registration {
    public:
        Registration(const char* name, const char* file, Stage stage, Fn reset);
        const char* name() const { return name_; }

    private:
        const char* name_;
    };

    // A reset that assigns the value the variable holds now.
    template <typename T>
    static Fn toStartValue(T& variable) {
        return [&variable, start = T(variable)] { variable = start; };
    }
};

} // namespace platform

#define ZAMO_RESET_STAGE_WITH(name, stage, ...)                                           \
    static const ::platform::GlobalReset::Registration zamoReset_##name(                  \
        #name, __FILE__, ::platform::GlobalReset::Stage::stage, __VA_ARGS__)

#define ZAMO_RESET_TO_START(var) \
    ZAMO_RESET_STAGE_WITH(var, State, ::platform::GlobalReset::toStartValue(var))

#define ZAMO_RESET_WITH(name, ...) ZAMO_RESET_STAGE_WITH(name, State, __VA_ARGS__)

// The entry's name records the reason: "installed (kept: ...)".
#define ZAMO_RESET_KEEP(name, why)                                                         \
    static const ::platform::GlobalReset::Registration zamoReset_##name(                  \
        #name " (kept: " why ")", __FILE__, ::platform::GlobalReset::Stage::State,       \
        ::platform::GlobalReset::Fn())
