#pragma once
// What the fuzz targets share: a quiet log, a writable folder of the
// process's own, the built package assets, and an input cut into parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// The line between the parts of an input made of several files.
constexpr const char* kPartSeparator = "\n--zamo-part--\n";

// Once per process: the platform log writes nothing (the fuzzer reports).
void quietLog();

// A folder that lives as long as the process; the same one on every call.
const std::string& scratchFolder();

// The package assets of this build.
std::string assetsDir();

// The input's parts between separators: exactly `count` of them, the
// missing ones empty, separators after the last part kept inside it.
std::vector<std::string> parts(const uint8_t* data, size_t size, size_t count);

// Ends the engine objects an input made and left to the autorelease pool
// (what the frame loop does once a frame).
void drainAutoreleased();

// Writes a file (replacing it); an empty text removes the file instead.
void putFile(const std::string& path, const std::string& text);

} // namespace fuzzsupport
