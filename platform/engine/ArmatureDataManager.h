#pragma once
// Skeletal-animation data by name. A data file (".xml" or ".ExportJson")
// registers the animation under the file's base name; its sprite sheets are
// loaded with it and removed with it. What a file's text says is kept after
// it is removed, so loading the same text again parses nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ArmatureData;

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // The data file alone (the JSON form may name its sheets).
    bool addArmatureFileInfo(const std::string& configFile);
    // Picture, sheet and data file together (asset names or full paths).
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFile);
    // Unregisters the data of that file and removes the sheets loaded with it.
    void removeArmatureFileInfo(const std::string& configFile);

    // Null when not loaded. Animations hold the data they were made from,
    // so removal never pulls it from under a running one.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    bool hasArmatureData(const std::string& name) const { return data_.count(name) > 0; }
    void removeArmatureData(const std::string& name);
    void removeAll();
    size_t dataCount() const { return data_.size(); }

    // The base name a data file registers under ("a/b/F_X.xml" -> "F_X").
    static std::string nameOfFile(const std::string& configFile);

private:
    ArmatureDataManager() = default;
    struct FileEntry {
        std::string name;
        std::vector<std::string> sheets;
    };
    struct Parsed {
        std::string text;  // what it was parsed from
        std::shared_ptr<const ArmatureData> data;
    };
    bool load(const std::string& configFile, const std::vector<std::string>& sheets);
    // The data of a file's text (parsed once per text); null (logged) when malformed.
    std::shared_ptr<const ArmatureData> parse(const std::string& configFile, const std::string& key,
                                              const std::string& text);

    std::map<std::string, std::shared_ptr<const ArmatureData>> data_;  // by name
    std::map<std::string, FileEntry> files_;  // by full path of the data file
    std::map<std::string, Parsed> parsed_;    // by full path of the data file
};

} // namespace engine
