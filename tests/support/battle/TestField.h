#pragma once
// The test fighter's battle screen: a FakeField of TestFighter, its current
// field while it lives, with the boons on the field of its immortal.
#include <vector>

#include "FakeField.h"
#include "TestFighter.h"

namespace testsupport {

class TestField : public FakeField<TestFighter> {
public:
    TestField();
    ~TestField() override;

    std::vector<engine::RefPtr<TestGoods>> goods;
};

} // namespace testsupport
