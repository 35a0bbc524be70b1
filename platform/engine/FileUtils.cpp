/*
 * Finds assets by name in an ordered list of search folders, and reads, writes, moves and removes
 * files by path. A relative name goes through isAssetName to findAsset, which remembers its hits;
 * absolute paths and paths in the writable folder skip that search. Writes fill a uniquely named
 * file beside the target and then rename it over the target; removeTemporaryLeftovers clears what
 * an interrupted write left behind. foundMutex_ guards the remembered hits only, so the search and
 * writable paths must not be changed while another thread looks files up.
 */
#include "engine/FileUtils.h"

#include "globals/GlobalReset.h"
#include "engine/PListReader.h"
#include "log/PlatformLog.h"
#include "engine/Value.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace engine {

namespace {

const char* kTag = "FileUtils";

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string withSlash(const std::string& path) {
    // An empty path stays empty; adding a slash would turn it into the file system's root.
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

// True when a relative name climbs above the folder it is looked up in.
bool escapesRoot(const std::string& name) {
    // Counts the folders below the start: "a/../b" goes 1, 0, 1 and passes, while "a/../../b"
    // reaches -1 and is reported.
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

enum class Kind { None, File, Directory, Other };

// One stat call tells both whether a path is a file and whether it is a folder.
Kind kindOf(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link counts as what it points to and a dangling one as
    // None.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return Kind::None;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return S_ISDIR(st.st_mode) ? Kind::Directory : Kind::Other;
}

bool isRegularFile(const std::string& path) { return kindOf(path) == Kind::File; }

bool isDirectory(const std::string& path) { return kindOf(path) == Kind::Directory; }

bool startsWith(const std::string& text, const std::string& prefix) {
    // An empty prefix matches nothing; otherwise an unset writable path would make every path look
    // like one in the writable folder.
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken, and tries
        // again when a signal interrupts it. With size 0 it is not entered and data may be null.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A new file "<folder>.<base>.XXXXXX" made with mkstemp (O_EXCL, mode 0600).
int openUniqueBeside(const std::string& fullPath, std::string& tempPath) {
    const size_t slash = fullPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // The file must lie in the target's own folder, because rename cannot cross file systems. For
    // "/d/save.db" the pattern is "/d/.save.db.XXXXXX".
    std::string pattern = folder + "." + base + ".XXXXXX";
    // mkostemp writes the chosen characters over the X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) tempPath.assign(buffer.data());
    return fd;
}

// mkstemp's six characters: letters and digits.
bool isUniqueChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The name of a temporary file openUniqueBeside made for one of the targets
// ("." + target + "." + six letters or digits), with a database journal's
// suffix or none.
bool isTemporaryName(std::string name, const std::vector<std::string>& targets) {
    // At most one suffix is cut before the comparison: ".save.db.Ab3xY9-wal" becomes
    // ".save.db.Ab3xY9", whose 15 characters are 1 + 7 + 1 + 6 for the target "save.db".
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
            name.resize(name.size() - n);
            break;
        }
    }
    const size_t kUnique = 6;
    for (const std::string& target : targets) {
        // The exact length is checked first, so that the indexing and the six-character tail below
        // stay inside the name.
        if (target.empty() || name.size() != 1 + target.size() + 1 + kUnique) continue;
        if (name[0] != '.' || name.compare(1, target.size(), target) != 0 || name[1 + target.size()] != '.') continue;
        if (std::all_of(name.end() - kUnique, name.end(), isUniqueChar)) return true;
    }
    return false;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

ZAMO_RESET_WITH(instance, [] { FileUtils::getInstance()->reset(); });

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // Remembered hits point into the old folders and could hide a file that the new order should
    // find.
    forgetAssets();
    searchPaths_.clear();
    for (const auto& p : paths) {
        if (!p.empty()) searchPaths_.push_back(withSlash(p));
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string p = withSlash(path);
    // A folder already listed keeps its place, even when front is true. The slash is added before
    // comparing, so "res" and "res/" are the same folder.
    for (const auto& existing : searchPaths_) {
        if (existing == p) return;
    }
    forgetAssets();
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

void FileUtils::setWritablePath(const std::string& path) {
    if (!path.empty() && !isAbsolute(path)) {
        // Made absolute now, so that a later change of the current folder does not move it: "save"
        // under "/home/u" becomes "/home/u/save/".
        const std::string here = currentFolder();
        if (!here.empty()) {
            writablePath_ = withSlash(withSlash(here) + path);
            return;
        }
        PLOG_W(kTag, "current folder unknown; writable folder %s stays relative", path.c_str());
    }
    writablePath_ = withSlash(path);
}

std::string FileUtils::getWritablePath() const {
    return writablePath_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name is returned as it is, without a check that the file exists.
    if (isAbsolute(name)) return name;
    if (escapesRoot(name)) {
        PLOG_W(kTag, "name leaves the asset folders: %s", name.c_str());
        return "";
    }
    Found found;
    return findAsset(name, found) ? found.path : "";
}

bool FileUtils::findAsset(const std::string& name, Found& found) const {
    {
        // The lock covers only the map, not the stat calls below. Two threads may therefore search
        // for the same name at once; emplace then keeps the first entry.
        std::lock_guard<std::mutex> lock(foundMutex_);
        auto it = found_.find(name);
        if (it != found_.end()) {
            found = it->second;
            return true;
        }
    }
    // The first folder that has the name wins, whether it holds a file or a directory. Misses are
    // not remembered, so a file that appears later is found.
    for (const auto& root : searchPaths_) {
        std::string candidate = root + name;
        const Kind kind = kindOf(candidate);
        if (kind != Kind::File && kind != Kind::Directory) continue;
        found.path = std::move(candidate);
        found.directory = kind == Kind::Directory;
        std::lock_guard<std::mutex> lock(foundMutex_);
        found_.emplace(name, found);
        return true;
    }
    return false;
}

void FileUtils::forgetAsset(const std::string& name) const {
    std::lock_guard<std::mutex> lock(foundMutex_);
    found_.erase(name);
}

void FileUtils::forgetAssets() {
    std::lock_guard<std::mutex> lock(foundMutex_);
    found_.clear();
}

bool FileUtils::isAssetName(const std::string& path) const {
    return !path.empty() && !isAbsolute(path) && !startsWith(path, writablePath_) && !escapesRoot(path);
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name,
                                                const std::string& relativeTo) const {
    if (name.empty()) return "";
    size_t slash = relativeTo.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : relativeTo.substr(0, slash + 1);
    // The part of the folder inside its asset root counts: "../" may go up
    // within the root, never above it.
    std::string inside = name;
    // With root "res/" and relativeTo "res/ui/a.plist", the name "../b.png" is checked as
    // "ui/../b.png" and accepted, giving "res/ui/../b.png"; "../../b.png" climbs above the root
    // and is refused.
    for (const auto& root : searchPaths_) {
        if (startsWith(folder, root)) {
            inside = folder.substr(root.size()) + name;
            break;
        }
    }
    if (isAbsolute(name) || escapesRoot(inside)) {
        PLOG_W(kTag, "name leaves the asset folders: %s", name.c_str());
        return "";
    }
    return folder + name;
}

std::string FileUtils::resolve(const std::string& path) const {
    // Paths in the writable folder are files of their own, never asset names.
    if (isAbsolute(path) || startsWith(path, writablePath_)) return path;
    return fullPathForFilename(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    Found found;
    // A remembered hit answers without a new stat; getContents drops an entry when it finds the
    // file gone.
    if (isAssetName(path)) return findAsset(path, found) && !found.directory;
    return isRegularFile(resolve(path));
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    Found found;
    if (isAssetName(path)) return findAsset(path, found) && found.directory;
    return isDirectory(resolve(path));
}

bool FileUtils::getContents(const std::string& path, std::string& out) const {
    out.clear();
    Found found;
    const bool asset = isAssetName(path);
    std::string full;
    if (asset) {
        // Directories are turned away here because fopen can succeed on one for reading and fail
        // only at the first read.
        if (!findAsset(path, found) || found.directory) return false;
        full = found.path;
    } else {
        full = resolve(path);
        if (!isRegularFile(full)) return false;
    }
    FILE* f = std::fopen(full.c_str(), "rb");
    // Only a file that is really gone is looked for again. One that exists but cannot be opened
    // goes on to the warning; retrying it would find the same path and never end.
    if (!f && asset && !isRegularFile(full)) {
        // Gone since it was found: looked for afresh.
        forgetAsset(path);
        return getContents(path, out);
    }
    if (!f) {
        PLOG_W(kTag, "cannot open %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        PLOG_W(kTag, "cannot read %s", full.c_str());
        out.clear();
    }
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::string out;
    // A failed read and an empty file both give an empty string; callers that need the difference
    // use getContents.
    getContents(path, out);
    return out;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// Never through a link planted at the name, and all or nothing.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data, size);
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, size_t size) const {
    const std::string temp = writeTemporaryFile(fullPath, data, size);
    if (temp.empty()) return false;
    // rename replaces the target in one step, so a reader opening it gets either the whole old
    // content or the whole new one.
    if (std::rename(temp.c_str(), fullPath.c_str()) == 0) return true;
    PLOG_W(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
}

std::string FileUtils::writeTemporaryFile(const std::string& fullPath, const void* data, size_t size) const {
    // Null data is accepted only with size 0, which makes an empty file.
    if (fullPath.empty() || (size > 0 && data == nullptr)) return "";
    std::string temp;
    const int fd = openUniqueBeside(fullPath, temp);
    if (fd < 0) {
        PLOG_W(kTag, "cannot create a file beside %s: %s", fullPath.c_str(), std::strerror(errno));
        return "";
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    // Synced before the caller renames it, so that a crash does not leave the final name on
    // content that never reached the disk. fsync and close stand left of "&& ok" so that both run
    // even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) return temp;
    PLOG_W(kTag, "cannot write beside %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return "";
}

// Must not run while one of the targets is being written: the temporary file in use matches the
// same pattern and would be removed.
int FileUtils::removeTemporaryLeftovers(const std::string& folder, const std::vector<std::string>& targets) const {
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir) return 0;
    // Paths are collected first and removed after closedir, so the folder does not change while it
    // is being read.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name, targets)) continue;
        const std::string path = withSlash(folder) + name;
        struct stat st;
        // lstat looks at the link itself and unlink removes only the link, so its target is
        // untouched; folders are skipped.
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            leftovers.push_back(path);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : leftovers) {
        if (::unlink(path.c_str()) == 0)
            ++removed;
        else
            PLOG_W(kTag, "cannot remove the leftover %s: %s", path.c_str(), std::strerror(errno));
    }
    if (removed > 0) PLOG_I(kTag, "%d files left by interrupted writes removed", removed);
    return removed;
}

std::string FileUtils::moveAsideNumbered(const std::string& fullPath, const std::string& suffix) const {
    if (fullPath.empty()) return "";
    for (int n = 1; n < 10000; ++n) {
        // With suffix ".bad" and "save.db.bad.1" already taken, the file becomes "save.db.bad.2".
        const std::string aside = fullPath + suffix + "." + std::to_string(n);
        // A hard link fails on an existing name, so no copy is ever replaced.
        if (::link(fullPath.c_str(), aside.c_str()) == 0) {
            ::unlink(fullPath.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // link can also fail where hard links are not supported. The fallback, rename, would
        // replace an existing file, so a number already in use is passed over first; lstat counts
        // dangling links too.
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(fullPath.c_str(), aside.c_str()) == 0) return aside;
        break;
    }
    PLOG_W(kTag, "cannot move %s aside: %s", fullPath.c_str(), std::strerror(errno));
    return "";
}

std::vector<std::string> FileUtils::numberedCopies(const std::string& fullPath, const std::string& suffix) const {
    std::vector<std::string> copies;
    int missing = 0;
    // Gaps are tolerated up to 15 missing numbers in a row. After copy 3, copy 19 is still found,
    // but 4 to 19 all missing make 16 and end the search before 20.
    for (int n = 1; n < 10000 && missing < 16; ++n) {
        const std::string copy = fullPath + suffix + "." + std::to_string(n);
        if (isRegularFile(copy)) {
            copies.push_back(copy);
            missing = 0;
        } else {
            ++missing;
        }
    }
    return copies;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    // remove also deletes a directory if it is empty.
    if (std::remove(fullPath.c_str()) != 0) {
        PLOG_W(kTag, "cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& fromFullPath, const std::string& toFullPath) const {
    if (fromFullPath.empty() || toFullPath.empty()) return false;
    // An existing file at the new name is replaced.
    if (std::rename(fromFullPath.c_str(), toFullPath.c_str()) != 0) {
        PLOG_W(kTag, "cannot rename %s to %s: %s", fromFullPath.c_str(), toFullPath.c_str(),
               std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    std::string path;
    size_t start = 0;
    while (start <= fullPath.size()) {
        size_t end = fullPath.find('/', start);
        if (end == std::string::npos) end = fullPath.size();
        // Each longer prefix is made in turn: "/a/b" gives "", "/a" and "/a/b", and the empty one
        // is skipped.
        path = fullPath.substr(0, end);
        if (!path.empty() && !isDirectory(path)) {
            // EEXIST is accepted because another process may have made the folder since the check.
            // If a plain file holds the name instead, a later mkdir or the final isDirectory
            // fails.
            if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
                PLOG_W(kTag, "cannot create folder %s: %s", path.c_str(), std::strerror(errno));
                return false;
            }
        }
        start = end + 1;
    }
    return isDirectory(fullPath);
}

long FileUtils::getFileSize(const std::string& path) const {
    struct stat st;
    std::string full = resolve(path);
    // -1 stands for a missing path or one that is no regular file, so that 0 can mean an empty
    // file.
    if (full.empty() || ::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    return PListReader::readMapFile(path);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& path) const {
    return PListReader::readVectorFile(path);
}

// Afterwards relative names find nothing until search paths are set again, and no path counts as
// lying in the writable folder until setWritablePath is called.
void FileUtils::reset() {
    forgetAssets();
    searchPaths_.clear();
    writablePath_.clear();
}

} // namespace engine
