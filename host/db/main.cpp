// zamo_db: the game's keyed databases to plain SQLite files and back.
//   zamo_db export DATABASE FILE [--writable DIR] [--assets DIR]
//   zamo_db import DATABASE FILE [--writable DIR] [--assets DIR]
// DATABASE is USER.db (the player's, in the writable folder) or GAME.db /
// GAME_en.db (the package's, in the assets folder); see DatabaseCopy.h.
// Exit code 0 done, 1 failed (why on standard error), 2 bad usage.
#include "DatabaseCopy.h"
#include "HostOptions.h"

#include "data/DBTool.h"
#include "data/DeviceIdStore.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: zamo_db export|import DATABASE FILE [--writable DIR] [--assets DIR]\n"
    "  export USER.db FILE   the player's user database to FILE, a plain SQLite file\n"
    "  import USER.db FILE   FILE (plain, with the user table) back as the player's user\n"
    "                        database, keyed as the game keys it on that device\n"
    "  export GAME.db FILE   the package's game database (GAME_en.db: the international\n"
    "                        edition's) to FILE\n"
    "  import GAME.db FILE   FILE back as the package's game database, keyed with the\n"
    "                        package's password\n"
    "  --writable DIR        the player's writable folder (default: zamo's)\n"
    "  --assets DIR          the package assets, with settings.json (default: zamo's)\n"
    "  --help                this text\n"
    "The game must not be running on that folder meanwhile.\n";

// The returned 2 is the exit code itself, so main can end with return usage(...). The reason comes
// first, then the whole usage text.
int usage(const std::string& why) {
    std::fprintf(stderr, "zamo_db: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Resolves against the working directory; the path need not exist yet, as an export's target may
// not. The folding is textual and follows no links: run in /tmp, "out/../x.db" becomes
// "/tmp/x.db". If the system reports an error, the path comes back as given.
std::string absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    std::string writable = defaultWritableDir();
    std::string assets = defaultAssetsDir();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Acts as soon as it is reached, so mistakes after it go unnoticed while a bad option
        // before it is reported first.
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (a == "--writable" || a == "--assets") {
            // The value is taken whatever it looks like, even with leading dashes; only a missing
            // or empty one is refused.
            if (i + 1 >= argc || !*argv[i + 1]) return usage("option " + a + " needs a value");
            (a == "--writable" ? writable : assets) = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            // rfind from position 0 works as a prefix test. A word with a single dash passes it
            // and counts as a plain word.
            return usage("unknown option: " + a);
        } else {
            // Options may stand before, between or after the plain words, since those are counted
            // only once the loop is done.
            words.push_back(a);
        }
    }
    if (words.size() != 3 || (words[0] != "export" && words[0] != "import"))
        return usage("needs export or import, a database and a file");
    const bool exporting = words[0] == "export";
    platform::PlatformLog::setMinLevel(platform::LogLevel::Warn);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Needed for USER.db too, because the settings with the key texts are loaded after the search
    // path is set to this folder.
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "zamo_db: no package assets at %s\n", assets.c_str());
        return 1;
    }
    files->setSearchPaths({absolute(assets)});
    // Only the user database lives in the writable folder, so a GAME.db run goes on without one.
    if (words[1] == DB_USER && !std::filesystem::is_directory(writable)) {
        std::fprintf(stderr, "zamo_db: no writable folder %s\n", writable.c_str());
        return 1;
    }
    files->setWritablePath(absolute(writable));
    GameSettings* settings = GameSettings::getInstance();
    // The || chain stops at a failed load, so the two checks see only loaded texts. Both texts
    // must be valid whichever database is named.
    if (!settings->load() || !GameSettings::isValidPassword(settings->dbPassword()) ||
        !GameSettings::isValidKeyPiece(settings->keyPiece())) {
        std::fprintf(stderr, "zamo_db: the package settings in %s hold no valid key texts\n", assets.c_str());
        return 1;
    }
    // The device id the folder keeps; none is made up.
    DBTool::setDeviceIdSource([] { return DeviceIdStore::load(); });

    DatabaseCopy copy;
    const std::string& name = words[1];
    // A relative FILE is meant from the working directory, not from the assets or writable folder.
    const std::string file = absolute(words[2]);
    // A database name that select refuses counts as bad usage, exit code 2; a copy that fails
    // afterwards gives 1.
    if (!copy.select(name)) return usage(copy.error());
    if (!(exporting ? copy.exportTo(file) : copy.importFrom(file))) {
        std::fprintf(stderr, "zamo_db: %s\n", copy.error().c_str());
        return 1;
    }
    if (exporting)
        std::printf("%s (%s) exported to %s, a plain SQLite file\n", name.c_str(), copy.path().c_str(), file.c_str());
    else
        std::printf("%s imported into %s, keyed as the game keys it\n", file.c_str(), copy.path().c_str());
    return 0;
}
