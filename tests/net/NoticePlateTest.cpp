// Notice plates: queued on the worker, shown one at a time, rising while
// fading in, holding, rising further while fading out.
#include "net/Data_OCCB.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "NetFixture.h"
#include "shop/UI_LiBao.h"
#include "net/UI_Net_Pay_SP.h"

using namespace nettest;

namespace {

// Fixture for plates handled by a live worker. The tables and the plate sheet are loaded up front,
// so a notice that queues nothing in these tests was refused for its own content, not for missing
// data.
class NoticePlates : public NetFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: it opens the databases that the tables are read from
        // and creates the scene the worker is added to.
        NetFixture::SetUp();
        loadHeroTables();
        loadPlateSheet();
        worker_ = UI_Net_Main_Thread::createNetMainThread(nullptr, {});
        scene_->addChild(worker_, UI_Net_Main_Thread::kWorkerZ);
    }

    // Index 0 is the oldest plate. A finished plate leaves the queue and shifts the rest down, so
    // tests that outlive a plate keep pointers instead of indexes.
    UI_Net_Pay_SP* plate(size_t i) const { return worker_->getNoticeQueue().at(i); }
    size_t queued() const { return worker_->getNoticeQueue().size(); }
    float centre() const { return engine::Director::getInstance()->getWinSize().height / 2.0f; }

    // Gives the text of the first label among the plate's children, or an empty string for a plate
    // that is only a picture.
    static std::string labelOf(UI_Net_Pay_SP* p) {
        for (engine::Node* child : p->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return std::string();
    }

    UI_Net_Main_Thread* worker_ = nullptr;
};

} // namespace

// No screen loads the plates' sheet: the first plate loads it.
TEST_F(NetFixture, APlateLoadsTheSheetOfItsPicture) {
    // Holds only because this test uses the plain NetFixture; the NoticePlates set-up would
    // already have loaded the sheet.
    ASSERT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tb_ts_pay_ok.png"), nullptr);
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(nullptr, {});
    scene_->addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    worker->addSend("tb_ts_pay_ok.png", nullptr, 0.3f);
    ASSERT_EQ(worker->getNoticeQueue().size(), 1u);
    step();
    EXPECT_TRUE(worker->getNoticeQueue().front()->isVisible());
    // The queue still holds just the first plate afterwards, so a failed picture lookup adds
    // nothing.
    worker->addSend("tb_ts_pay_missing.png", nullptr, 0.3f);  // a picture no sheet has
    EXPECT_EQ(worker->getNoticeQueue().size(), 1u);
}

TEST_F(NoticePlates, ThreePlatesAppearOneAfterAnother) {
    worker_->addSend("tb_ts_pay_ok.png", nullptr, 0.3f);
    worker_->addSend("tb_ts_pay_ok.png", nullptr, 0.3f);
    worker_->addSend("tb_ts_pay_ok.png", nullptr, 0.3f);
    ASSERT_EQ(queued(), 3u);
    // The z order rises with the place in the queue, 1000, 1001, 1002, so a later plate is drawn
    // over an earlier one that is still fading.
    EXPECT_EQ(plate(0)->getLocalZOrder(), 1000);
    EXPECT_EQ(plate(2)->getLocalZOrder(), 1002);
    UI_Net_Pay_SP* first = plate(0);
    UI_Net_Pay_SP* second = plate(1);
    UI_Net_Pay_SP* third = plate(2);
    int frames = 0;
    // Both checks run after the step, so they also cover the frame in which the first plate starts
    // to leave: the second one is still waiting and hidden then. The limit of 100 frames, 5 s of
    // game time, keeps a stuck plate from hanging the test.
    while (first->plateState != UI_Net_Pay_SP::Leaving && frames < 100) {
        step(0.05f);
        ++frames;
        EXPECT_EQ(second->plateState, UI_Net_Pay_SP::Waiting);
        EXPECT_FALSE(second->isVisible());
    }
    ASSERT_EQ(first->plateState, UI_Net_Pay_SP::Leaving);
    // The next plate starts one frame after its predecessor begins to leave, not after it has
    // gone. The third has to wait for the second in the same way.
    step(0.05f);
    EXPECT_EQ(second->plateState, UI_Net_Pay_SP::Rising);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(third->plateState, UI_Net_Pay_SP::Waiting);
    for (int i = 0; i < 200 && queued() > 0; ++i) step(0.05f);
    EXPECT_EQ(queued(), 0u);
    // Finished plates must leave the worker's children as well as its queue, or they would pile up
    // in the scene.
    for (engine::Node* child : worker_->getChildren()) EXPECT_EQ(dynamic_cast<UI_Net_Pay_SP*>(child), nullptr);
}

TEST_F(NoticePlates, RisesFadingInHoldsThenFadesOut) {
    worker_->addSend("tb_ts_pay_ok.png", nullptr, 1.0f);
    UI_Net_Pay_SP* p = plate(0);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->getOpacity(), 0);
    // 45 points in 0.25 s is a speed of 180 points per second. With 55 points still to go the
    // opacity is 0.45 * 255 = 114.75, cut to 114.
    step(0.25f);  // rises 45 of 100 points
    EXPECT_EQ(p->plateState, UI_Net_Pay_SP::Rising);
    EXPECT_FLOAT_EQ(p->getPositionY(), centre() + 45.0f);
    EXPECT_EQ(p->getOpacity(), static_cast<int>((1.0f - 55.0f / 100.0f) * 255.0f));
    // Another 0.5 s at that speed would be 90 points, 135 in all, so the plate has to be stopped
    // exactly on the rise line.
    step(0.5f);
    EXPECT_EQ(p->plateState, UI_Net_Pay_SP::Holding);
    EXPECT_FLOAT_EQ(p->getPositionY(), worker_->getRiseLine());
    EXPECT_EQ(p->getOpacity(), 255);
    // Two frames of 0.5 s use up the 1.0 s given to addSend as holding time.
    step(0.5f, 2);
    EXPECT_EQ(p->plateState, UI_Net_Pay_SP::Leaving);
    // A frame this short hardly moves the plate, so 148 is the opacity at which the fade-out
    // begins, a step down from the 255 of the holding phase.
    step(0.0001f);
    EXPECT_EQ(p->getOpacity(), 148);
}

TEST_F(NoticePlates, PlateQueuedWhileAnotherLeavesStartsAtOnce) {
    worker_->addSend("tb_ts_pay_ok.png", nullptr, 0.1f);
    for (int i = 0; i < 50 && plate(0)->plateState != UI_Net_Pay_SP::Leaving; ++i) step(0.05f);
    ASSERT_EQ(plate(0)->plateState, UI_Net_Pay_SP::Leaving);
    worker_->addSend("tb_ts_pay_bg.png", nullptr, 0.1f);
    step(0.05f);
    // The leaving plate is still in the queue at index 0, so the new one is found at index 1 and
    // both are on screen together.
    EXPECT_EQ(plate(1)->plateState, UI_Net_Pay_SP::Rising);
    EXPECT_EQ(plate(0)->plateState, UI_Net_Pay_SP::Leaving);
}

TEST_F(NoticePlates, PlateKeepsItsWidthAndGrowsOnlyInHeight) {
    worker_->addSendTS("short");
    const engine::Size own = plate(0)->getOriginalSize();
    EXPECT_FLOAT_EQ(plate(0)->getContentSize().width, own.width);
    EXPECT_FLOAT_EQ(plate(0)->getContentSize().height, own.height);

    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "a long line of notice text ";
    worker_->addSendTS(longText);
    const engine::Size grown = plate(1)->getContentSize();
    EXPECT_FLOAT_EQ(grown.width, own.width);
    EXPECT_GT(grown.height, own.height);
    engine::Node* label = plate(1)->getChildren().front();
    // The height follows the wrapped label plus 40 points, and the label is centred again in the
    // grown plate.
    EXPECT_FLOAT_EQ(grown.height, label->getBoundingBox().size.height + 40.0f);
    EXPECT_FLOAT_EQ(label->getPositionX(), grown.width / 2.0f);
    EXPECT_FLOAT_EQ(label->getPositionY(), grown.height / 2.0f);
}

TEST_F(NoticePlates, ItemPlatesOnlyForKnownThings) {
    worker_->addPaySend(2, 999999, false, false);  // no such goods
    worker_->addPaySend(3, 9999, false, false);    // no such type
    worker_->addPaySend(7, 1, false, false);       // no such kind
    int enemy = 0;
    // Looks up a type whose camp is not 1 in the loaded table rather than fixing an id. Such a
    // type exists but still gets no plate.
    for (const NPC_INFO& t : fightNPCBaseList) {
        if (t.camp != 1) {
            enemy = t.id;
            break;
        }
    }
    ASSERT_NE(enemy, 0);
    worker_->addPaySend(3, enemy, false, false);
    EXPECT_EQ(queued(), 0u);
    worker_->addPaySend(4, 6, false, false);
    ASSERT_EQ(queued(), 1u);
    EXPECT_EQ(labelOf(plate(0)), Tool::getString("TLZ_STR") + "+6");
    EXPECT_EQ(plate(0)->getResourceName(), "tb_ts_pay_bg.png");
}

TEST_F(NoticePlates, MissingFrameQueuesNothing) {
    worker_->addSend("no_such_frame.png", nullptr, 1.0f);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(NoticePlates, PayLogFromTheStoreShowsTheWaitNoticeClosesOffersAndUploads) {
    UI_LiBao* offer = UI_LiBao::createLiBao("x.png", 70);
    scene_->addChild(offer);
    // The same order is reported twice: the map and the table keep one entry, while the wait
    // notice is queued once for each call.
    Data_OCCB::insertPLog("GPA.1234", 5);
    Data_OCCB::insertPLog("GPA.1234", 5);
    EXPECT_EQ(userClientPLogMap.size(), 1u);
    EXPECT_EQ(firstInt("select count(*) from user_client_plog"), 1);
    EXPECT_TRUE(offer->getContentLayer()->getNumberOfRunningActions() > 0);  // closing
    // The notices come with a delay: none after 0.05 s, both after 0.11 s.
    step(0.05f);
    EXPECT_EQ(queued(), 0u);
    step(0.06f);
    ASSERT_EQ(queued(), 2u);
    EXPECT_EQ(plate(0)->getResourceName(), "tb_ts_pay_wait.png");
    EXPECT_EQ(labelOf(plate(0)), Tool::getStringFormat("TS_USER_PAY_WAIT_RESULT", {"\n\n"}));
    step(0.15f);  // the offer's close animation is over
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
    pumpIdle();
    const auto sent = server_->requestsOf(1065);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p_str1"), "GPA.1234");
    EXPECT_EQ(sent.front().field("p1"), "5");
}

TEST_F(NoticePlates, ClosePayUIShowsTheNoticeOnlyForFlagOne) {
    // Flag 0 gets the same 0.2 s that is enough for the notice of flag 1, so the empty queue is
    // not just a check made too early.
    Data_OCCB::closePayUI(0);
    step(0.2f);
    EXPECT_EQ(queued(), 0u);
    Data_OCCB::closePayUI(1);
    step(0.2f);
    EXPECT_EQ(queued(), 1u);
}

TEST_F(NoticePlates, ShareResultNotices) {
    // The return value tells whether a worker was there to take the notice; the plate itself only
    // appears in the queue some frames later.
    EXPECT_TRUE(BridgeSeams::showShareResultNotice(true));
    EXPECT_TRUE(BridgeSeams::showShareResultNotice(false));
    step(0.2f);
    ASSERT_EQ(queued(), 2u);
    EXPECT_EQ(labelOf(plate(0)), Tool::getStringFormat("FX_RESULT_SUCCESS", {"\n\n"}));
    EXPECT_EQ(labelOf(plate(1)), Tool::getStringFormat("FX_RESULT_FAIL", {"\n\n"}));
}

TEST_F(NoticePlates, NoWorkerNoNotice) {
    worker_->removeFromParent();
    step();
    EXPECT_FALSE(BridgeSeams::showPayWaitNotice());
    EXPECT_FALSE(BridgeSeams::showShareResultNotice(true));
}
