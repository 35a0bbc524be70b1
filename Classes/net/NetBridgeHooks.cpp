#include "net/NetBridgeHooks.h"

#include "net/BridgeSeams.h"
#include "net/CurlHttp.h"
#include "engine/Director.h"
#include "net/NetActTable.h"
#include "engine/Scene.h"
#include "net/OfferPopups.h"
#include "net/UI_Net_Main_Thread.h"

void NetBridgeHooks::install() {
    BridgeSeams::Hooks& hooks = BridgeSeams::hooks();
    hooks.sendBackupQuery = &NetBridgeHooks::sendBackupQuery;
    hooks.showShareResultNotice = &NetBridgeHooks::showShareResultNotice;
    hooks.showPayWaitNotice = &NetBridgeHooks::showPayWaitNotice;
    hooks.closeOfferPopups = &NetBridgeHooks::closeOfferPopups;
}

void NetBridgeHooks::sendBackupQuery(int uniquetype, const std::string& uniqueno) {
    CurlHttp* layer = CurlHttp::createCurlHttp();
    if (!layer) return;
    // A layer of its own, on the running scene so that its touch block and
    // boxes work; it leaves once the reply has been handled and its boxes
    // (a retry box, a server notice) are done.
    layer->setRemoveWhenReplied(true);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(layer, CurlHttp::kLayerZ);
    layer->sendData(NetAct::kBackupQuery, NetMode::kModal, uniquetype, 0, 0, 0, 0, uniqueno.c_str());
}

bool NetBridgeHooks::showShareResultNotice(bool success) {
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::getInstance();
    if (!worker) return false;
    worker->showShareResultLater(success);
    return true;
}

bool NetBridgeHooks::showPayWaitNotice() {
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::getInstance();
    if (!worker) return false;
    worker->showPayWaitLater();
    return true;
}

void NetBridgeHooks::closeOfferPopups() { OfferPopups::closeAll(); }
