/*
 * Gives the fuzz targets their common setup and input handling. File-based targets cut or copy the
 * input, write it under one scratch folder with putFile, and reuse the same paths for later
 * inputs, so what one input leaves there stays until it is replaced or removed.
 */
#include "FuzzSupport.h"

#include "TestSupport.h"
#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"

#include <cstdio>
#include <memory>

namespace fuzzsupport {

void quietLog() {
    platform::PlatformLog::setStderr(false);
    platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
}

const std::string& scratchFolder() {
    static testsupport::TempDir dir;
    return dir.path();
}

std::string assetsDir() { return testsupport::assetsDir(); }

std::vector<std::string> parts(const uint8_t* data, size_t size, size_t count) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator = kPartSeparator;
    std::vector<std::string> out;
    size_t begin = 0;
    // Stops one short of count so the remainder becomes the last part: with count 2, A, B and C
    // between separators give A, then B and C with their separator.
    while (out.size() + 1 < count) {
        const size_t end = text.find(separator, begin);
        if (end == std::string::npos) break;
        out.push_back(text.substr(begin, end - begin));
        begin = end + separator.size();
    }
    out.push_back(begin <= text.size() ? text.substr(begin) : std::string());
    // Pads with empty strings, so callers may index each part up to count without checking.
    out.resize(count);
    return out;
}

void drainAutoreleased() { engine::AutoreleasePool::getInstance()->clear(); }

void putFile(const std::string& path, const std::string& text) {
    if (text.empty()) {
        std::remove(path.c_str());
        return;
    }
    testsupport::writeFile(path, text);
}

} // namespace fuzzsupport
