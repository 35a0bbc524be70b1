#pragma once
// A screen layer that its host builds and adds only once it is ready (the
// world hub, a campaign battle): the door curtain of the world scene waits
// for isReady() before it puts the new layer in place.
#include "engine/Layer.h"

class ReadyLayer : public engine::Layer {
public:
    virtual bool isReady() const = 0;
};
