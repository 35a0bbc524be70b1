/*
 * Builds a horizontal strip that shows each prize as an icon with its count on it. createUI makes
 * the frame and the scroll list once, then updateUI fills the list; updateUI can run again later
 * because it empties the container first, but it needs initUI to have made that container.
 */
#include "shop/UI_PrizesForEggs.h"

#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "data/TextFormat.h"
#include "shop/ShopArt.h"

UI_PrizesForEggs* UI_PrizesForEggs::createUI(const std::vector<EggPrizes::Prize>& prizes) {
    return engine::createWith<UI_PrizesForEggs>([&](UI_PrizesForEggs& strip) {
        if (!strip.init()) return false;
        strip.initUI();
        strip.updateUI(prizes);
        return true;
    });
}

void UI_PrizesForEggs::initUI() {
    frame = ShopArt::frame("egg_award_bg.png");
    frame->setOpacity(0);
    addChild(frame);
    container = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kViewWidth, kViewHeight);
    list = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight), container);
    list->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    list->setSwallowTouches(true);
    const engine::Size f = frame->getContentSize();
    list->setPosition((f.width - kViewWidth) / 2, (f.height - kViewHeight) / 2);
    frame->addChild(list);
}

void UI_PrizesForEggs::updateUI(const std::vector<EggPrizes::Prize>& prizes) {
    container->removeAllChildren();
    int x = 0;
    const int gap = 10;
    for (const EggPrizes::Prize& p : prizes) {
        const std::string icon = EggPrizes::iconOf(p);
        // A prize without an icon name is skipped before x moves, so it leaves no hole in the row.
        if (icon.empty()) continue;
        engine::Sprite* sprite = ShopArt::frame(icon + ".png");
        const engine::Size s = sprite->getContentSize();
        const int w = static_cast<int>(s.width);
        // x is the right edge of the previous icon. With two icons 60 wide, the centres fall at 40
        // and 110.
        sprite->setPosition(static_cast<float>(x + gap + w / 2), 40);
        container->addChild(sprite);
        engine::Label* count =
            ShopArt::label(TextFormat::format("%i", {p.num}), 18, engine::Color3B::WHITE, true, 1.0f, 0.0f);
        count->setPosition(s.width - 9, 5);
        sprite->addChild(count);
        x += gap + w;
    }
    // The extra gap closes the row on the right: those two icons end at 140, giving a width of
    // 150.
    container->setContentSize(engine::Size(static_cast<float>(x + gap), kViewHeight));
}
