/*
 * Shows a dimmed, touch-blocking layer, fetches one backup by HTTP GET and puts it in place of the
 * old download only once it has proved usable. createHttp brings up the layer, but the transfer
 * starts only with a separate sendDownLoadRequest call. The reply enters onDownLoadCompleted,
 * which takes the layer down and hands the body to storeVerified. There the body goes to a
 * temporary file, isUserDatabase tests that file, and a rename gives it the final name.
 */
#include "net/BackupDBhttp.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "dbcodec/DbCodec.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/LayerColor.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "BackupDBhttp";
const char* const kWaitAnimation = "Loading_TS";

// The empty suffix removes the file itself, the others what SQLite may have left beside it. A name
// that does not exist is no error here, since the result of std::remove is ignored.
void removeWithJournals(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

} // namespace

BackupDBhttp* BackupDBhttp::createHttp(const std::string& url, std::function<void()> done) {
    return engine::createWith<BackupDBhttp>(
        [&](BackupDBhttp& downloader) { return downloader.init() && downloader.initHttp(url, std::move(done)); });
}

BackupDBhttp::~BackupDBhttp() { removeModalLayer(); }

bool BackupDBhttp::initHttp(const std::string& url, std::function<void()> done) {
    downloadUrl = url;
    doneCallBack = std::move(done);
    showModalLayer();
    return true;
}

void BackupDBhttp::showModalLayer() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 120), win.width, win.height);

    blockListener = TouchListeners::blocker(dimLayer.get());

    // The request layers load the animation data; without it there is no animation.
    waitArm = engine::Armature::create(kWaitAnimation);
    if (waitArm) {
        waitArm->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        dimLayer->addChild(waitArm, 10);
        waitArm->getAnimation()->playWithIndex(0);
    }
    if (engine::Scene* scene = director->getRunningScene()) scene->addChild(dimLayer.get(), 0);
}

// Runs both when the reply arrives and from the destructor, so the null test makes the second run
// do nothing. waitArm is a plain pointer to a child of dimLayer and has to be stopped and cleared
// before that layer is released.
void BackupDBhttp::removeModalLayer() {
    if (!dimLayer) return;
    if (waitArm) {
        waitArm->stopAllActions();
        waitArm->getAnimation()->stop();
        waitArm = nullptr;
    }
    TouchListeners::remove(blockListener);
    dimLayer->removeFromParent();
    dimLayer = nullptr;
}

void BackupDBhttp::sendDownLoadRequest() {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(downloadUrl);
    request->setTag("GET test1");
    request->setResponseCallback(this, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        onDownLoadCompleted(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
}

void BackupDBhttp::onDownLoadCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    // Comes before any check, so a failed download frees the screen just as a good one does.
    removeModalLayer();
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        // The address may carry account data: only the status is logged.
        PLOG_W(kTag, "backup download failed (status %ld)", response ? response->getResponseCode() : 0L);
        return;
    }
    if (!storeVerified(response->getResponseDataBytes())) return;
    if (doneCallBack) doneCallBack();
}

std::string BackupDBhttp::downloadPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + DBTool::userFileName(".dl");
}

bool BackupDBhttp::storeVerified(const std::vector<char>& body) {
    const std::string target = downloadPath();
    // A new file of its own, never an existing name or a link planted there.
    const std::string part = engine::FileUtils::getInstance()->writeTemporaryFile(target, body.data(), body.size());
    if (part.empty()) {
        PLOG_E(kTag, "backup download could not be written");
        return false;
    }
    if (!isUserDatabase(part)) {
        PLOG_W(kTag, "backup download is not a user database (%zu bytes); old file kept", body.size());
        removeWithJournals(part);
        return false;
    }
    // A journal of the old file must not be rolled into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::remove((target + suffix).c_str());
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        PLOG_E(kTag, "backup download could not be moved into place");
        removeWithJournals(part);
        return false;
    }
    return true;
}

// Opening a database does not yet read its contents, so a file of another kind can pass the open
// and is caught when the query is prepared. The key has to be set before that first statement.
bool BackupDBhttp::isUserDatabase(const std::string& path) {
    dbcodec_install();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return false;
    }
    const std::string password = GameSettings::getInstance()->dbPassword();
    bool found = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_key(db, password.data(), static_cast<int>(password.size())) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='user'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        found = sqlite3_column_int(stmt, 0) == 1;
    // The statement goes before the connection, which SQLite will not close while a statement is
    // open. Finalizing null does nothing, so the failed paths can share this line.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}
