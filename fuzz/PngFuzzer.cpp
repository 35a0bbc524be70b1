// PNG bytes: the size a package picture's header gives, and an advert
// download read the way the advert popup reads it (the header's size
// checked, then the picture decoded).
#include "FuzzSupport.h"
#include "engine/Image.h"
#include "shop/HttpGetADImg.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    if (!engine::Image::readPngSize(data, size, width, height)) return 0;
    if (size > HttpGetADImg::maxBytes() || width > HttpGetADImg::kMaxSide || height > HttpGetADImg::kMaxSide) return 0;
    engine::Image* image = engine::Image::create();
    if (image) image->initWithImageData(data, size);
    fuzzsupport::drainAutoreleased();
    return 0;
}
