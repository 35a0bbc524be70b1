#pragma once
// Downloads a user-database backup as a modal operation: a dim layer that
// swallows every touch and a waiting animation stay on the running scene
// until the reply has come. Only a complete status-200 body that opens as a
// user database with the database password replaces "USER.dl"; then the
// completion runs. Any other outcome keeps the old file and is only logged.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class HttpClient;
class HttpResponse;
class LayerColor;
}

class BackupDBhttp : public engine::Node {
public:
    // A downloader with its modal layer shown; it lives until its reply has
    // been handled.
    static BackupDBhttp* createHttp(const std::string& url, std::function<void()> done);
    ~BackupDBhttp() override;
    const char* typeName() const override { return "BackupDBhttp"; }

    bool initHttp(const std::string& url, std::function<void()> done);
    void sendDownLoadRequest();
    void onDownLoadCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The writable folder's "USER.dl".
    static std::string downloadPath();
    // Whether the file opens with the database password and has the user table.
    static bool isUserDatabase(const std::string& path);

private:
    friend class engine::FactoryAccess;
    BackupDBhttp() = default;
    void showModalLayer();
    void removeModalLayer();
    // Writes the body beside the target, verifies it and moves it into place.
    static bool storeVerified(const std::vector<char>& body);

    std::string downloadUrl;
    std::function<void()> doneCallBack;
    engine::Armature* waitArm = nullptr;                   // a child of dimLayer
    engine::RefPtr<engine::LayerColor> dimLayer;                      // while shown
    engine::RefPtr<engine::EventListenerTouchOneByOne> blockListener;  // while shown
};
