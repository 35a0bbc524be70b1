/*
 * Makes altered copies of packaged animations. Each factory returns a function that holds the
 * movement name and rewrites the XML text by regular expression; addEditedAnimation applies it,
 * saves the result and registers the file.
 */
#include "AnimationEdits.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/ArmatureDataManager.h"

#include "TestSupport.h"

namespace testsupport {

AnimationEdit withoutMovement(const std::string& movement) {
    return [movement](const std::string& text) {
        return std::regex_replace(text, std::regex("  <movement name=\"" + movement + "\"[^\n]*\n"), "");
    };
}

AnimationEdit loopingMovement(const std::string& movement) {
    return [movement](const std::string& text) {
        // In the replacement, $01 is the two-digit form of group 1 and the last 1 is literal, so
        // loop="0" becomes loop="1".
        return std::regex_replace(text,
                                  std::regex("(<movement name=\"" + movement + "\" duration=\"[^\"]*\" loop=\")0"),
                                  "$011");
    };
}

bool addEditedAnimation(const std::string& source, const std::string& folder, const std::string& name,
                        const AnimationEdit& edit) {
    std::ifstream in(assetsDir() + "/DUV_QOV_RPG/JSN/" + source + ".xml");
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) return false;
    const std::string path = folder + "/" + name + ".xml";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is registered.
    std::ofstream(path) << edit(text.str());
    return engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
}

} // namespace testsupport
