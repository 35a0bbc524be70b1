// An XML property list (the text tables, sheet descriptors, frame-animation
// sheets), read as a whole document and as a dictionary.
#include "FuzzSupport.h"
#include "engine/PListReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value value;
    engine::PListReader::parseText(text, value);
    engine::PListReader::readMapText(text);
    return 0;
}
