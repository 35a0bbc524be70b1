/*
 * Creates autoreleased textures and takes their size from a decoded image; an image that is null
 * or has no data leaves the texture unchanged.
 */
#include "engine/Texture2D.h"

#include "engine/AutoreleasePool.h"
#include "engine/Image.h"

namespace engine {

Texture2D* Texture2D::create() {
    return createAutoreleased<Texture2D>();
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->hasData()) return false;
    size_ = Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    hasPicture_ = true;
    return true;
}

} // namespace engine
