/*
 * Lays out and fills the item panel of the equipment screens, together with the title bar, sliding
 * list panel and coin count around it. build() creates the labels and sprites once and keeps
 * pointers to them; showItem() and showDetails() then only change their contents. The icon is the
 * exception: it is made anew for each item and found again by its tag. build() has to come first,
 * since the other instance methods work on the nodes it stores.
 */
#include "hero/HeroItemPanel.h"

#include "engine/Colors.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include "data/GameRecords.h"
#include "data/TextFormat.h"
#include "hero/HeroButton.h"
#include "hero/HeroEquip.h"
#include "hero/UI_Goods_Content.h"
#include "tool/Tool.h"

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kShort(255, 72, 72);
const engine::Color3B kDescription(52, 37, 20);
// Offsets from the panel's centre for the four required tiers, in the order hp, atk, def, tx that
// showItem() fills them in.
const float kTierX[4] = {23, 72, 123, 170};

engine::Label* leftLabel(const std::string& text, float size, const engine::Color3B& colour) {
    engine::Label* label =
        Tool::getTxtLable(text, size, colour, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // Anchored at the left edge, so a longer text grows to the right and its start stays in place.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    return label;
}

} // namespace

void HeroItemPanel::build(engine::Node* into, const engine::Vec2& at, const engine::Vec2& uniqueOffset) {
    layer = into;
    background = HeroButton::frame("huoban_goods_bk");
    background->setPosition(at);
    layer->addChild(background, 0);
    for (int i = 0; i < 4; ++i) {
        tiers[i] = Tool::getTxtLable("", 22, kWhite, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
        tiers[i]->setPosition(at + engine::Vec2(kTierX[i], 143));
        layer->addChild(tiers[i], 2);
    }
    name = leftLabel("", 24, kWhite);
    name->setPosition(at + engine::Vec2(-50, 200));
    layer->addChild(name, 2);
    // The content block may be missing, so it is checked here and again in showDetails(); the rest
    // of the panel works without it.
    content = UI_Goods_Content::createContent(22, engine::Vec2(at.x - 164, 0), at.y + 80, 30, true);
    if (content) layer->addChild(content, 2);
    description = Tool::getTxtLableNoShaDow("", 22, kDescription, engine::TextHAlignment::LEFT,
                                            engine::TextVAlignment::TOP);
    // Anchored at the top left, so a description that wraps at 360 px grows downwards from a fixed
    // first line.
    description->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    description->setMaxLineWidth(360);
    description->setPosition(at + engine::Vec2(-175, -100));
    layer->addChild(description, 2);
    uniqueBadge = HeroButton::frame("huoban_goods_zs");
    uniqueBadge->setPosition(at + uniqueOffset);
    uniqueBadge->setVisible(false);
    layer->addChild(uniqueBadge, 3);
}

engine::Node* HeroItemPanel::getIcon() const { return layer ? layer->getChildByTag(kIconTag) : nullptr; }

engine::Sprite* HeroItemPanel::itemIcon(const USER_GOODS_INFO& item) {
    const NPC_GOODS_INFO* g = item.goods_info;
    if (!g) return nullptr;
    // Type 3, the pet slot, has its own picture call that takes the grade; the other types choose
    // a picture by pid and pass the item's level along.
    if (g->type == 3) return Tool::getGoodsBBSprite(g->pid, g->pz);
    return Tool::getGoodsSprite(TextFormat::format("gItem_tb_%i.png", {g->pid}), item.lvl);
}

void HeroItemPanel::showItem(const USER_GOODS_INFO& item, const FIGHT_NPC_INFO* hero) {
    const NPC_GOODS_INFO* g = item.goods_info;
    if (!layer || !g) return;
    // The old icon goes first, even when the new item turns out to have no picture. Otherwise two
    // children would share the tag and a lookup could return the outdated one.
    layer->removeChildByTag(kIconTag);
    if (engine::Sprite* icon = itemIcon(item)) {
        icon->setPosition(background->getPosition() + engine::Vec2(-128, 173));
        layer->addChild(icon, 2, kIconTag);
    }
    name->setString(g->name);
    description->setString(g->descr);
    uniqueBadge->setVisible(g->isZs != 0);
    // Both arrays keep the order hp, atk, def, tx, so index i means the same value in need, have
    // and tiers.
    const int need[4] = {g->n_hp, g->n_atk, g->n_def, g->n_tx};
    const int have[4] = {hero ? hero->hp_lvl : 0, hero ? hero->atk_lvl : 0, hero ? hero->def_lvl : 0,
                         hero ? hero->tx_lvl : 0};
    for (int i = 0; i < 4; ++i) {
        tiers[i]->setString(Tool::int2str(need[i]));
        // Red marks a tier the hero's level does not reach. Without a hero there is nothing to
        // compare, so all four stay white.
        tiers[i]->setColor(hero && !HeroEquip::meetsTier(have[i], need[i]) ? kShort : kWhite);
    }
}

void HeroItemPanel::showDetails(const USER_GOODS_INFO& item) {
    if (!content) return;
    // The lines of the item shown before are hidden first, then the base lines and those for the
    // item's own level are put up.
    content->hiddenContFont();
    content->showBaseCont(&item);
    content->showStarCont(&item, item.lvl);
}

// Removes only the icon and the badge; the name, description and tier texts keep their last values
// until the next showItem().
void HeroItemPanel::clear() {
    if (layer) layer->removeChildByTag(kIconTag);
    if (uniqueBadge) uniqueBadge->setVisible(false);
}

engine::Layer* HeroItemPanel::topBar(engine::Node* page, const engine::Size& win, int z, engine::Sprite** bar) {
    engine::Layer* top = engine::Layer::create();
    // The title is placed in this layer's coordinates, so the offset puts it 100 px higher on the
    // page than titleBar() alone would.
    top->setPosition(0, 100);
    page->addChild(top, z);
    engine::Sprite* title = titleBar(top, win);
    if (bar) *bar = title;
    return top;
}

engine::Sprite* HeroItemPanel::titleBar(engine::Node* layer, const engine::Size& win) {
    engine::Sprite* bar = HeroButton::frame("huoban_goods_n_name");
    bar->setPosition(win.width / 2, win.height - 12 - bar->getContentSize().height / 2);
    layer->addChild(bar, 0);
    return bar;
}

HeroItemPanel::ListPanel HeroItemPanel::listPanel(engine::Node* page, const engine::Size& win,
                                                 std::function<void(engine::Ref*)> onClose) {
    ListPanel panel;
    panel.layer = engine::Layer::create();
    // Starts the list out of view: on a page at x 0 the background's left edge lies at win.width +
    // 4, just past the right side. Moving the layer to x 0 brings that edge to win.width / 2 + 4,
    // so the list opens in the right half.
    panel.layer->setPosition(win.width / 2, 0);
    page->addChild(panel.layer, 1);
    panel.background = listBackground(panel.layer, win, false);
    const engine::Size s = panel.background->getContentSize();
    panel.menu = engine::Menu::create();
    panel.menu->setPosition(0, 0);
    panel.layer->addChild(panel.menu, 3);
    panel.close = HeroButton::make("menu_close", std::move(onClose));
    // Measured from the background's centre, this is 20 px inside its top right corner.
    panel.close->setPosition(panel.background->getPosition() + engine::Vec2(s.width / 2 - 20, s.height / 2 - 20));
    panel.menu->addChild(panel.close);
    return panel;
}

engine::Sprite* HeroItemPanel::listBackground(engine::Node* layer, const engine::Size& win, bool mirrored) {
    engine::Sprite* bg = HeroButton::frame("huoban_goods_list_bg");
    const engine::Size s = bg->getContentSize();
    const float dx = s.width / 2 + 4;
    // Leaves 4 px between the screen's middle and the list's near edge. For a picture 300 wide dx
    // is 154, so the plain list begins at middle + 4 and the mirrored one ends at middle - 4.
    bg->setPosition(mirrored ? win.width / 2 - dx : win.width / 2 + dx, win.height - s.height / 2 - 55.5f);
    if (mirrored) bg->setScaleX(-1.0f);
    layer->addChild(bg, 0);
    return bg;
}

engine::Label* HeroItemPanel::coinCount(engine::Node* layer, const engine::Sprite* bar, int coins) {
    engine::Sprite* icon = HeroButton::frame("tb_money");
    icon->setPosition(bar->getPosition() + engine::Vec2(-68, 2));
    layer->addChild(icon, 1);
    // The label holds the number passed in and does not follow later changes, so it is returned
    // for the caller to update.
    engine::Label* count = leftLabel(Tool::int2str(coins), 26, kWhite);
    count->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 + 4, icon->getPositionY() - 3);
    layer->addChild(count, 1);
    return count;
}
