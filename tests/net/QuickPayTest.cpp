// The shortage popup: the not-enough box before any premium purchase, the
// quick top-up offer after one.
#include "NetFixture.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "shop/UI_LiBao.h"

using namespace nettest;

namespace {

// Books purchases in the pay records and then asks for the shortage popup, to see which of two
// nodes appears on the scene. Without a delivered premium purchase it is a message box carrying
// the second tag argument; with one it is the top-up offer carrying the first. The purchase has to
// be booked before showQuickPayUI runs, since the choice depends on it.
class QuickPay : public NetFixture {
protected:
    void deliveredPurchase(int64_t id, int payId) {
        const PAY_INFO* product = Game_Unpack::getPayInfo(payId);
        // A fatal assertion leaves only this helper, so the calling test would carry on without a
        // purchase.
        ASSERT_NE(product, nullptr);
        USER_NET_PAY_INFO r;
        r.id = id;
        r.bidx = payId;
        Game_Unpack::insertUserNetPay(r);
        r.state = 1;
        // The paid amount is a hundred times the product's price, so a price of 6 is stored as
        // 600.
        r.rmb = product->price * 100;
        r.pt = product->kind;
        Game_Unpack::updateUserNetPay(r);
    }
};

} // namespace

TEST_F(QuickPay, NeverPaidGetsTheNotEnoughBox) {
    QuickPayTool::showQuickPayUI(scene_, 1, SceneId::kWorld, 118880, 118881);
    auto boxes = boxesOf(scene_);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getKind(), UI_MsgBox::KIND_NO_DATA);
    EXPECT_EQ(boxes.front()->getPayCurrency(), 1);
    EXPECT_EQ(boxes.front()->getPayBackScene(), SceneId::kWorld);
    EXPECT_EQ(boxes.front()->getTag(), 118881);
    EXPECT_EQ(boxes.front()->getLocalZOrder(), QuickPayTool::kPopupZ);
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
}

// Both purchases are delivered, yet the box still comes up. A tag argument of -1 leaves the node
// without a tag.
TEST_F(QuickPay, OnlyPremiumPurchasesCount) {
    deliveredPurchase(1, 110);  // coins
    deliveredPurchase(2, 70);   // gift pack
    QuickPayTool::showQuickPayUI(scene_, 0, SceneId::kPartnerHall, -1, -1);
    auto boxes = boxesOf(scene_);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getTag(), engine::Node::INVALID_TAG);
}

struct OfferCase {
    const char* name;
    int currency;
    int payId;
};

class QuickPayOffer : public QuickPay, public ::testing::WithParamInterface<OfferCase> {};

// The currency picks the product: 1 offers pay id 100 and 0 offers 110.
TEST_P(QuickPayOffer, PaidBeforeGetsTheTopUpOffer) {
    deliveredPurchase(1, 0);
    QuickPayTool::showQuickPayUI(scene_, GetParam().currency, SceneId::kCodex, 118880, 118881);
    UI_LiBao* offer = UI_LiBao::getInstance();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getParent(), scene_);
    EXPECT_EQ(offer->getPayId(), GetParam().payId);
    EXPECT_EQ(offer->getBgFrame(), "lib_spd_pay_bg.png");
    EXPECT_EQ(offer->getOpenedByPlayer(), 1);
    EXPECT_EQ(offer->getTag(), 118880);
    EXPECT_EQ(offer->getLocalZOrder(), QuickPayTool::kPopupZ);
    EXPECT_TRUE(boxesOf(scene_).empty());
}

INSTANTIATE_TEST_SUITE_P(Currencies, QuickPayOffer,
                         ::testing::Values(OfferCase{"Premium", 1, 100}, OfferCase{"Coins", 0, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickPay, OfferWithoutTagKeepsNone) {
    deliveredPurchase(1, 0);
    QuickPayTool::showQuickPayUI(scene_, 1, SceneId::kWorld, -1, -1);
    ASSERT_NE(UI_LiBao::getInstance(), nullptr);
    EXPECT_EQ(UI_LiBao::getInstance()->getTag(), engine::Node::INVALID_TAG);
}
