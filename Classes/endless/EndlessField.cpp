#include "endless/EndlessField.h"

#include "engine/StaticInstance.h"
#include "globals/GlobalReset.h"

namespace {
engine::StaticInstance<EndlessField> currentField;
ZAMO_RESET_TO_START(currentField);
}

EndlessField* EndlessField::current() { return currentField.get(); }

EndlessField::~EndlessField() { clearCurrentIf(this); }

void EndlessField::setCurrent(EndlessField* field) { currentField.set(field); }

void EndlessField::clearCurrentIf(const EndlessField* field) { currentField.clearIf(field); }
