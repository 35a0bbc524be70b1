// A skeletal-animation descriptor in its JSON form (.ExportJson).
#include "FuzzSupport.h"
#include "engine/ArmatureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ArmatureData armature;
    std::string error;
    engine::ArmatureData::parseJson(std::string(reinterpret_cast<const char*>(data), size), armature, error);
    return 0;
}
