#pragma once
// What the tools give the data layer: the Tool functions it calls, and the
// background pause and rating follow-up of the application's lifecycle.
// Installed when the game library starts.
class ToolStart {
public:
    ToolStart() = delete;

    // Idempotent.
    static void install();
};
