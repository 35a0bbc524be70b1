#pragma once
// File access with two roots: the package assets (read-only search paths)
// and the app's writable folder. The package does not change while the app
// runs, so an asset name once found is remembered (with where it lies and
// whether it is a folder) until the search paths change; names not found
// are looked for again each time.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ValueMap;
class ValueVector;

class FileUtils {
public:
    static FileUtils* getInstance();

    // Package asset roots, searched in order; the writable folder is separate.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);

    // The writable folder, always ending in "/"; a relative folder is taken
    // from the current folder and kept absolute.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Absolute path of a file: an absolute name is returned as it is, a
    // relative one is looked up in the search paths; empty when not found.
    std::string fullPathForFilename(const std::string& name) const;
    // A name relative to the folder of another file. Empty for an absolute
    // name and for one that climbs out of the asset root holding that file
    // (or out of its folder when it lies under no root).
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo) const;

    bool isFileExist(const std::string& path) const;           // full path or asset name
    bool isDirectoryExist(const std::string& path) const;
    // Reads a whole file (full path or asset name); false when it cannot be read.
    bool getContents(const std::string& path, std::string& out) const;
    std::string getStringFromFile(const std::string& path) const;  // empty on failure
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath) const;
    // Writes a new file beside fullPath (created exclusively, never through a
    // link), syncs it and renames it over fullPath; on any fault fullPath is
    // left as it was.
    bool writeFileAtomically(const std::string& fullPath, const void* data, size_t size) const;
    // A new file beside fullPath, created exclusively with a unique name
    // (never through a link), holding data and synced; its path, or empty
    // when it cannot be made. The caller renames or removes it.
    std::string writeTemporaryFile(const std::string& fullPath, const void* data, size_t size) const;
    std::string createTemporaryFile(const std::string& fullPath) const { return writeTemporaryFile(fullPath, "", 0); }
    // Removes what writes cut short (a killed process) left in a folder: the
    // temporary files of the two calls above made for one of the target
    // names (".<target>.XXXXXX") and the journals a database opened on one
    // of them left beside it; nothing else, whatever its name. The number of
    // files removed.
    int removeTemporaryLeftovers(const std::string& folder, const std::vector<std::string>& targets) const;
    // Renames a file to "<path><suffix>.<n>" with the first n not taken, so
    // an earlier copy is never replaced; the new path, or empty.
    std::string moveAsideNumbered(const std::string& fullPath, const std::string& suffix) const;
    // Existing "<path><suffix>.<n>" files, in number order.
    std::vector<std::string> numberedCopies(const std::string& fullPath, const std::string& suffix) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& fromFullPath, const std::string& toFullPath) const;
    bool createDirectory(const std::string& fullPath) const;
    long getFileSize(const std::string& path) const;  // -1 when missing

    // Property-list files (full path or asset name); an empty value when the
    // file is missing or malformed (one log line).
    ValueMap getValueMapFromFile(const std::string& path) const;
    ValueVector getValueVectorFromFile(const std::string& path) const;

    // Back to no search paths and no writable folder (tests).
    void reset();

private:
    struct Found {
        std::string path;
        bool directory = false;
    };
    FileUtils() = default;
    // Full path of a full path or asset name; empty when not found.
    std::string resolve(const std::string& path) const;
    // An asset name (relative, not in the writable folder).
    bool isAssetName(const std::string& path) const;
    // Where an asset name lies in the search paths; false when nowhere.
    bool findAsset(const std::string& name, Found& found) const;
    void forgetAsset(const std::string& name) const;
    void forgetAssets();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::mutex foundMutex_;
    mutable std::unordered_map<std::string, Found> found_;
};

} // namespace engine
