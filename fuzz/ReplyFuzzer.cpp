// A server reply body as the request layer receives it: read with the
// reply limits, every child through its handler and the listeners, and
// each child through the readers the screens use on theirs (rankings,
// opponents, merchant answers, redeem rewards, prize lists), on the
// package databases loaded as the start-up loads them.
#include "FuzzSupport.h"
#include "StageSession.h"

#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "data/GameGlobal.h"
#include "endless/EndlessLobby.h"
#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/JsonDocument.h"
#include "engine/JsonReader.h"
#include "engine/Scene.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/PvpOpponentReader.h"
#include "pvp/PvpLobby.h"
#include "sdk/AnalyticsRecorder.h"
#include "sdk/AnalyticsService.h"
#include "shop/EggPrizes.h"
#include "shop/MerchantAnswer.h"
#include "shop/MySteryGood.h"
#include "shop/RedeemCodeReward.h"
#include "tool/Tool.h"

#include <cstdlib>

namespace {

CurlHttp* layer = nullptr;

// The start-up's data half, as the game runs it: the package databases
// copied, opened and loaded.
void startGameData() {
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
}

// What the screens read from a reply child of theirs.
void readAsTheScreensDo(const engine::JsonValue& child) {
    using engine::JsonReader;
    for (const char* key : {"userList", "logList"}) {
        const engine::JsonValue* rows = JsonReader::getArray(child, key);
        if (!rows) continue;
        size_t beyond = 0;
        for (const engine::JsonValue* row : JsonReader::elements(*rows, 100, &beyond)) {
            EndlessLobby::readRankingRow(*row);
            PvpLobby::readRankingRow(*row);
            PvpOpponentReader::readOpponent(*row);
        }
    }
    MerchantAnswer::purchase(child);
    MerchantAnswer::refresh(child);
    RedeemCodeReward::read(child);
    EggPrizes::read(JsonReader::getMember(child, "prizes"));
    if (const engine::JsonValue* goods = JsonReader::getArray(child, "goods"))
        for (const engine::JsonValue* good : JsonReader::elements(*goods, 100, nullptr))
            if (good->IsObject()) MySteryGood::read(*good);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    testsupport::StageSession::useFolders(fuzzsupport::scratchFolder() + "/", fuzzsupport::assetsDir());
    Tool::seedRandom(7);
    Tool::setClockForTest([] { return static_cast<int64_t>(1700000000000LL); });
    sdk::AnalyticsService::setCurrent(&sdk::AnalyticsRecorder::standIn());
    startGameData();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    layer = CurlHttp::createCurlHttp();
    scene->addChild(layer, CurlHttp::kLayerZ);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->retain();
    request->setTag("0|" + std::to_string(NetMode::kSilent) + "|0");
    engine::HttpResponse* response = new engine::HttpResponse(request);
    response->setSucceed(true);
    response->setResponseCode(200);
    response->setResponseData(std::vector<char>(data, data + size));
    layer->onHttpRequestCompleted(nullptr, response);
    response->release();
    request->release();

    engine::JsonDocument doc;
    if (doc.parse(reinterpret_cast<const char*>(data), size) && doc.root().IsObject())
        for (const auto& child : engine::JsonReader::members(doc.root())) readAsTheScreensDo(*child.second);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}
