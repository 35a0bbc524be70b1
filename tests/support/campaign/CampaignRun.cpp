#include "CampaignRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Ref.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"

#include "AccountFiles.h"
#include "GameDataEnv.h"
#include "PlayDriver.h"
#include "TestSupport.h"
#include "data/GameGlobal.h"
#include "data/Game_App.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "tool/Tool.h"

namespace testsupport {

namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int64_t kStartClock = 1700000000000LL;
// Nothing listens there: a request fails at once, the same way every run.
const char* const kNoServer = "http://127.0.0.1:9/none";
const char* const kDeviceId = "campaign-phone-1";

std::string stageLine(int id, int star, int state, int kstar, int kstate) {
    return std::to_string(id) + " " + std::to_string(star) + " " + std::to_string(state) + " " +
           std::to_string(kstar) + " " + std::to_string(kstate);
}

// The purse as the reopened database holds it and as the game holds it.
AssertionResult samePurse(const std::string& folder) {
    std::vector<std::vector<std::string>> rows;
    AssertionResult r = AccountFiles::query(folder, "select money, gold, tlz from user", rows);
    if (!r) return r;
    if (rows.size() != 1) return AssertionFailure() << rows.size() << " user rows";
    const std::string saved = rows[0][0] + " " + rows[0][1] + " " + rows[0][2];
    const std::string held = std::to_string(Game_Unpack::getMoney()) + " " + std::to_string(Game_Unpack::getGold()) +
                             " " + std::to_string(Game_Unpack::getTLZ());
    if (saved != held)
        return AssertionFailure() << "coins, premium, stamina saved " << saved << " but the game shows " << held;
    return AssertionSuccess();
}

AssertionResult sameProgress(const std::string& folder) {
    std::vector<std::string> saved;
    AssertionResult r = CampaignRun::savedStages(folder, saved);
    if (!r) return r;
    const std::vector<std::string> held = CampaignRun::heldStages();
    if (saved == held) return samePurse(folder);
    AssertionResult f = AssertionFailure();
    f << "the stages saved differ from the stages the game shows (id star state kstar kstate):";
    for (size_t i = 0; i < std::max(saved.size(), held.size()); ++i) {
        const std::string a = i < saved.size() ? saved[i] : "-";
        const std::string b = i < held.size() ? held[i] : "-";
        if (a != b) f << "\n  saved " << a << " | shown " << b;
    }
    return f;
}

void putAway() {
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    engine::HttpClient::destroyInstance();
    GameDataEnv::resetGlobals();
    engine::ArmatureAnimation::setMissingMovementHandler(nullptr);
    engine::Armature::setMissingDataHandler(nullptr);
    Tool::setClockForTest(nullptr);
}

} // namespace

bool CampaignRun::Result::allWon() const {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const StageRow& r) { return r.won; });
}

AssertionResult CampaignRun::savedStages(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::vector<std::string>> rows;
    AssertionResult r = AccountFiles::query(folder, "select id, star, state, kstar, kstate from user_ck order by id", rows);
    if (!r) return r;
    out.clear();
    for (const auto& row : rows)
        out.push_back(stageLine(std::stoi(row[0]), std::stoi(row[1]), std::stoi(row[2]), std::stoi(row[3]),
                                std::stoi(row[4])));
    return AssertionSuccess();
}

std::vector<std::string> CampaignRun::heldStages() {
    std::vector<std::string> out;
    std::vector<int> ids;
    for (const CK_INFO& stage : ckInfoList) ids.push_back(stage.id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(id))
            out.push_back(stageLine(r->id, r->star, r->state, r->kstar, r->kstate));
    return out;
}

// With ZAMO_CAMPAIGN_RECORD set to a folder, each run leaves its table, log,
// touch script and USER.db there (seed<S>-<last stage>.*), so that runs of two
// builds can be compared byte for byte (scripts/campaign-fingerprint.sh).
void CampaignRun::record(const Options& options, const Result& result) {
    const char* folder = std::getenv("ZAMO_CAMPAIGN_RECORD");
    if (!folder || !*folder) return;
    const std::string base = std::string(folder) + "/seed" + std::to_string(options.seed) + "-" +
                             std::to_string(options.lastStage);
    writeFile(base + ".table", formatTable(result.rows));
    writeFile(base + ".log", result.log);
    writeFile(base + ".script", result.script);
    writeFile(base + ".db", result.userDatabase);
}

AssertionResult CampaignRun::play(const Options& options, Result& result) {
    result = Result();
    putAway();
    // A campaign logs a great deal: only what went wrong is kept.
    const platform::LogLevel level = platform::PlatformLog::minLevel();
    platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
    const long baseline = engine::Ref::liveCount();
    TempDir dir;
    const std::string folder = dir.path();
    // One phone for every run: the same device id keys the user database the same way.
    writeFile(folder + "/DeviceId.txt", kDeviceId);
    GameDataEnv::useFolders(folder + "/", assetsDir());
    CurlHttp::setServerBaseURL(kNoServer);
    Tool::seedRandom(options.seed);
    engine::ArmatureAnimation::setMissingMovementHandler([&result](const std::string& a, const std::string& m) {
        result.missing.push_back(a + "/" + m);
    });
    engine::Armature::setMissingDataHandler([&result](const std::string& name) { result.missing.push_back(name); });

    AssertionResult outcome = AssertionSuccess();
    {
        PlayDriver play;
        CampaignPlayer player(play, options.player);
        // The wall clock moves with the frames, and on by what the player waits.
        Tool::setClockForTest([&player] {
            return kStartClock + static_cast<int64_t>(engine::Director::getInstance()->getTotalFrames()) * 1000 / 60 +
                   player.waitedMs();
        });
        auto app = std::make_unique<Game_App>();
        if (!app->launch()) outcome = AssertionFailure() << "the game did not launch";
        if (outcome) outcome = player.startNewPlayer();
        while (outcome) {
            const StageRef next = CampaignPlayer::nextStage();
            if (next.id == 0 || (options.lastStage > 0 && (next.hard || next.id > options.lastStage))) break;
            StageRow row;
            outcome = player.playStage(next, row);
            if (row.tries > 0) result.rows.push_back(row);
            if (!outcome) break;
            if (!row.won) {
                outcome = AssertionFailure() << "stage " << (next.hard ? "hard " : "") << next.id << " was not won in "
                                             << row.tries << " tries";
                break;
            }
            outcome = sameProgress(folder);
            if (!outcome) outcome << "\nafter stage " << (next.hard ? "hard " : "") << next.id;
        }
        result.frames = play.framesRun();
        result.log = player.log();
        result.script = player.script();
        result.missingPiece = player.missingPiece();
        putAway();
        app.reset();
    }
    platform::PlatformLog::setMinLevel(level);
    result.leaked = engine::Ref::liveCount() - baseline;
    result.userDatabase = readFile(folder + "/USER.db");
    if (outcome && result.userDatabase.empty()) outcome = AssertionFailure() << "no USER.db in " << folder;
    record(options, result);
    return outcome;
}

} // namespace testsupport
