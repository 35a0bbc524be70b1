#pragma once
// Changed copies of the package's skeletal animations for tests of flows
// that must go on when a movement is missing or loops: the text of the
// animation is edited, written into the test's folder and registered.
#include <string>
#include <functional>

namespace testsupport {

using AnimationEdit = std::function<std::string(const std::string&)>;

// The edit that drops one movement.
AnimationEdit withoutMovement(const std::string& movement);
// The edit that makes one movement loop.
AnimationEdit loopingMovement(const std::string& movement);
// The package's animation `source`, changed by edit, written as
// folder/name.xml and registered under `name`; true when registered.
bool addEditedAnimation(const std::string& source, const std::string& folder, const std::string& name,
                        const AnimationEdit& edit);

} // namespace testsupport
