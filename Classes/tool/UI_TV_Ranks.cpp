// Grid list builders for achievements, rankings, the PVP log and the gate
// beasts.
#include "tool/UI_TV.h"

#include <cstdlib>
#include <type_traits>

#include "engine/Armature.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "data/TextFormat.h"
#include "tool/Tool.h"
#include "tool/UiKitSeams.h"

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kAchName(22, 17, 1);
const engine::Color3B kAchText(106, 27, 60);

// The flag picks the shadowed or the plain label; alignment is the same for both. The result may
// be null, which place accepts.
engine::Label* textLabel(const std::string& text, float size, const engine::Color3B& colour, bool shadow) {
    return shadow ? Tool::getTxtLable(text, size, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP)
                  : Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::TOP);
}

engine::Label* place(engine::Node* parent, engine::Label* label, float x, float y, int z, float ax = 0.5f,
                     float ay = 0.5f) {
    // Returning null for a missing label lets callers nest textLabel in the call. With ax 0 the
    // text starts at x, with ax 1 it ends there.
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(ax, ay));
    label->setPosition(x, y);
    parent->addChild(label, z);
    return label;
}

// A label with the thin shadow (0, 0, 0, 155) one point below.
engine::Label* thinShadowLabel(const std::string& text, float size, const engine::Color3B& colour) {
    // Starts from the label without a shadow, so that the one set here is the only one.
    engine::Label* label = textLabel(text, size, colour, false);
    if (label) label->enableShadow(engine::Color4B(0, 0, 0, 155), engine::Size(0, -1));
    return label;
}

// A hero frame of the sheet with the hero's portrait as child 1 (none when
// the hero type is unknown).
engine::Sprite* heroFrame(const std::string& frame, const NPC_INFO* type) {
    engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(frame);
    // An unknown frame name gives an empty sprite, so callers can scale and place the result
    // without a test.
    if (!cell) cell = engine::Sprite::create();
    if (type) {
        engine::Sprite* portrait = engine::Sprite::createWithSpriteFrameName(TextFormat::format("%s_STH.png", {type->pic}));
        if (portrait) {
            portrait->setPosition(cell->getContentSize().width / 2, portrait->getContentSize().height / 2 + 9);
            cell->addChild(portrait, 1, UI_TV::CHILD_PORTRAIT);
        }
    }
    return cell;
}

// The hero type of a ranking portrait; a head that names no hero becomes 1.
NPC_INFO* portraitType(int& head) {
    // head refers to the caller's record, so the fallback to 1 is written back there and later
    // reads of that record see 1. The second lookup can also give null, which heroFrame and
    // initPVPLog test for.
    NPC_INFO* type = Game_Unpack::getNPCInfo(head);
    if (!type) {
        head = 1;
        type = Game_Unpack::getNPCInfo(head);
    }
    return type;
}

// Place number i + 1 at the left of a ranking row.
void addRankPlace(engine::Node* row, int i, float x, float y) {
    // Indexes 0 to 2 show the medals a_phb_tb_1.png to a_phb_tb_3.png, and index 3 is the first to
    // show a number, 4. If a medal cannot be made the place stays empty, because the return
    // follows in either case.
    if (i < 3) {
        if (engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName(TextFormat::format("a_phb_tb_%i.png", {i + 1}))) {
            medal->setPosition(x, y);
            row->addChild(medal, 2);
        }
        return;
    }
    place(row, textLabel(TextFormat::format("%i", {i + 1}), 34, kWhite, true), x, y, 2);
}

}  // namespace

// ---------------------------------------------------------------- open achievements

int UI_TV::initUserDoIngAch(std::vector<USER_ACH_INFO*>& achs, TouchCallBack callback) {
    beginBuild(KIND_DOING_ACH, std::move(callback), static_cast<int>(achs.size()), true, "achPlist");
    // The row work is left to showUserDoIngAch, which can also redraw a single row later. replace
    // is false here because a new list has no old row to take away.
    for (size_t i = 0; i < achs.size(); ++i) showUserDoIngAch(static_cast<int>(i), achs[i], false);
    return static_cast<int>(achs.size());
}

// Builds one row or, with replace, swaps it for a fresh one at the same index. A row is two nodes:
// the sprite in cellBatch, tagged with the index, and its companion in contentLayer. Both old
// nodes go first, otherwise two would answer to the same tag.
void UI_TV::showUserDoIngAch(int index, USER_ACH_INFO* ach, bool replace) {
    if (replace && index >= 0) {
        if (engine::Sprite* old = getCell(index)) cellBatch->removeChild(old, true);
        if (engine::Node* old = getCompanion(index)) contentLayer->removeChild(old, true);
    }
    engine::Sprite* row = sheetSprite("ach_m_bg.png");
    row->setPosition(getPoint(index));
    row->setTag(index);
    engine::Layer* companion = addCompanionLayer(row, index, 1);
    const float w = row->getContentSize().width, h = row->getContentSize().height;
    const ACH_INFO* def = ach ? ach->ach : nullptr;
    // Without a definition the bare background still takes its position and tag, so the row can be
    // replaced later.
    if (def) {
        const bool edition1 = languageType == 1;
        if (engine::Sprite* group = engine::Sprite::createWithSpriteFrameName(TextFormat::format("achJB_%i.png", {def->pid}))) {
            group->setPosition(group->getContentSize().width / 2 + 18, h / 2 + 5);
            companion->addChild(group, 2);
        }
        place(companion, textLabel(def->name, edition1 ? 32.0f : 40.0f, kAchName, true), 148, edition1 ? 92 : 80, 1,
              0.0f, 0.5f);
        place(companion, textLabel(def->descr, 24, kAchText, false), 148, edition1 ? 28 : 35, 1, 0.0f, 0.5f);
        // Read once for both the progress text and the claim test at the end, so the two go by the
        // same number.
        const int progress = Game_Unpack::getUserAchNum(ach);
        if (Game_Unpack::checkShowUserAchNum(ach))
            place(companion, thinShadowLabel(TextFormat::format("%i/%i", {progress, def->num}), 26, kAchText), 460, 55,
                  1, 0.0f, 0.5f);
        // btype decides how bnum is read: as an amount for 0, 1 and 4, as a hero id for 2, and as
        // a key of npcGoodsInfoMap for 3. Another value draws no reward.
        const float rewardX = w - 90;
        if (def->btype == 0 || def->btype == 1 || def->btype == 4) {
            const char* icon = def->btype == 0 ? "ach_money.png" : def->btype == 1 ? "ach_gold.png" : "ach_tlz.png";
            engine::Sprite* sprite = sheetSprite(icon);
            sprite->setPosition(rewardX, h / 2);
            row->addChild(sprite, 2);
            // The amount starts 4 points right of the icon, whatever the icon's width. On a row
            // 700 wide with an icon 60 wide that is 610 + 30 + 4 = 644.
            place(companion, textLabel(TextFormat::format("%i", {def->bnum}), 35, kWhite, true),
                  rewardX + sprite->getContentSize().width / 2 + 4, h / 2, 1, 0.0f, 0.5f);
        } else if (def->btype == 2) {
            if (NPC_INFO* hero = Game_Unpack::getNPCInfo(def->bnum)) {
                engine::Sprite* frame = heroFrame("STH_BK.png", hero);
                frame->setScale(0.9f);
                frame->setPosition(rewardX, h / 2);
                companion->addChild(frame, 5);
            }
        } else if (def->btype == 3) {
            // find leaves the map unchanged when the key is unknown, where operator[] would add an
            // empty entry.
            auto it = npcGoodsInfoMap.find(def->bnum);
            if (it != npcGoodsInfoMap.end()) {
                if (engine::Sprite* item = engine::Sprite::createWithSpriteFrameName(
                        TextFormat::format("gItem_tb_%i.png", {it->second.pid}))) {
                    item->setPosition(rewardX, h / 2);
                    companion->addChild(item, 5);
                }
            }
        }
        // The version that takes a node is used because the row is not in the batch yet, so a
        // lookup by tag would come too early.
        if (Game_Unpack::checkUserAch(ach, progress)) updateDoIngAchCanGet(row, 1);
    }
    if (cellBatch) cellBatch->addChild(row, 0, index);
}

void UI_TV::updateDoIngAchCanGet(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateDoIngAchCanGet(cell, state);
}

// State 1 adds the claim sign and the glow, 2 adds only the other sign, 0 clears both tags, and
// another value does nothing. States 1 and 2 do not remove what is already there, so go through 0
// when a row changes from one to the other.
void UI_TV::updateDoIngAchCanGet(engine::Node* cell, int state) {
    if (!cell) return;
    const float w = cell->getContentSize().width, h = cell->getContentSize().height;
    // The loops are needed because repeated calls can leave several children under one tag, and
    // getChildByTag returns one at a time.
    if (state == 0) {
        while (engine::Node* sign = cell->getChildByTag(CHILD_CLAIM)) cell->removeChild(sign, true);
        while (engine::Node* glow = cell->getChildByTag(CHILD_GLOW)) cell->removeChild(glow, true);
        return;
    }
    if (state == 1) {
        engine::Sprite* sign = sheetSprite("ach_can_get.png");
        sign->setPosition(w / 2 + 156, h / 2);
        cell->addChild(sign, 10, CHILD_CLAIM);
        engine::Sprite* glow = sheetSprite("ach_m_bg_ts.png");
        glow->setScale(2.0f);
        glow->setPosition(w / 2, h / 2);
        cell->addChild(glow, 20, CHILD_GLOW);
    } else if (state == 2) {
        engine::Sprite* sign = sheetSprite("ach_o_get.png");
        sign->setPosition(w / 2 + 156, h / 2);
        cell->addChild(sign, 10, CHILD_CLAIM);
    }
}

// ---------------------------------------------------------------- badge wall

int UI_TV::initUserAchList(std::vector<USER_ACH_INFO>& achs) {
    beginBuild(KIND_ACH_LIST, nullptr, static_cast<int>(achs.size()), true, "achJBPlist", false);
    // The address of the vector's own element is passed; showUserAch reads it while drawing and
    // keeps no pointer to it.
    for (size_t i = 0; i < achs.size(); ++i) showUserAch(static_cast<int>(i), &achs[i], false);
    return static_cast<int>(achs.size());
}

// Follows the same replace order as showUserDoIngAch. Here the companion is not a layer but the
// caption label itself.
void UI_TV::showUserAch(int index, USER_ACH_INFO* ach, bool replace) {
    if (replace && index >= 0) {
        if (engine::Sprite* old = getCell(index)) cellBatch->removeChild(old, true);
        if (engine::Node* old = getCompanion(index)) contentLayer->removeChild(old, true);
    }
    engine::Sprite* frame = sheetSprite("achJB_BG.png");
    const engine::Vec2 at = getPoint(index);
    frame->setPosition(at);
    frame->setTag(index);
    const bool earned = ach && ach->state == 1 && ach->ach;
    engine::Sprite* picture =
        sheetSprite(earned ? TextFormat::format("achJB_%i.png", {ach->ach->pid}) : std::string("achJB_Lock.png"));
    picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2 + 18);
    frame->addChild(picture, 2);
    if (engine::Label* label = textLabel(earned ? ach->ach->name : std::string("???"), 18, kWhite, false)) {
        // The caption is in contentLayer, so it is placed from the list position, 52 below the
        // centre of the frame. It carries the companion tag so that a later replace finds it.
        label->setPosition(at.x, at.y - 52);
        contentLayer->addChild(label, 1, index + COMPANION_TAG);
    }
    if (cellBatch) cellBatch->addChild(frame, 0, index);
}

// ---------------------------------------------------------------- rankings and log

int UI_TV::initPVPPHB(std::vector<PVP_USER_INFO>& users) {
    beginBuild(KIND_PVP_PHB, nullptr, static_cast<int>(users.size()), true, "sthPlist", true, 2);
    for (size_t i = 0; i < users.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::Layer* row = engine::Layer::create();
        const engine::Vec2 at = getPoint(index);
        // Moves from the cell's centre to its lower left corner. With a 400 by 80 cell centred at
        // (200, 300) the row starts at (0, 260), and its children count from there.
        row->setPosition(at.x - cellSize.width / 2, at.y - cellSize.height / 2);
        contentLayer->addChild(row, 1, index + COMPANION_TAG);
        const float plateX = cellSize.width / 2 + 20, midY = cellSize.height / 2;
        if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("pvp_phb_info_bg.png")) {
            plate->setPosition(plateX, midY);
            row->addChild(plate, 1);
        }
        addRankPlace(row, index, 40, midY);
        place(row, textLabel(users[i].name, 23, kWhite, false), plateX - 37, midY, 2, 0.0f, 0.5f);
        engine::Sprite* portrait = heroFrame("STH_FULL_BK.png", portraitType(users[i].head));
        portrait->setScale(0.6f);
        // The portrait goes into cellBatch and not into row, so the row's origin is added by hand:
        // a row at (0, 260) puts it at (110, 296). In this list the portrait is the node the batch
        // holds for the index.
        portrait->setPosition(row->getPositionX() + 110, row->getPositionY() + 36);
        if (cellBatch) cellBatch->addChild(portrait, 0, index);
    }
    return static_cast<int>(users.size());
}

int UI_TV::initWJPHB(std::vector<WJ_PAGE_INFO>& pages) {
    beginBuild(KIND_WJ_PHB, nullptr, static_cast<int>(pages.size()), true, "sthPlist", true, 2);
    for (size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::Layer* row = engine::Layer::create();
        const engine::Vec2 at = getPoint(index);
        row->setPosition(at.x - cellSize.width / 2, at.y - cellSize.height / 2);
        contentLayer->addChild(row, 1, index + COMPANION_TAG);
        // The layout follows initPVPPHB with the plate 20 points further right and a score column
        // added.
        const float plateX = cellSize.width / 2 + 40, midY = cellSize.height / 2;
        if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("wj_phb_item_bg.png")) {
            plate->setPosition(plateX, midY);
            row->addChild(plate, 1);
        }
        // A medal is centred 5 points further right than a number, so the test against 3 has to
        // match the one in addRankPlace.
        addRankPlace(row, index, index < 3 ? 45 : 40, midY);
        place(row, textLabel(pages[i].name, 23, kWhite, false), plateX - 75, midY, 2, 0.0f, 0.5f);
        const std::string score = TextFormat::format("%i%s", {pages[i].p_fen, Tool::getString("STR_FEN")});
        // Anchored at its right edge, so scores of different lengths, such as 95 and 1200, end on
        // the same line.
        place(row, textLabel(score, 23, kWhite, false), plateX + 138, midY, 2, 1.0f, 0.5f);
        engine::Sprite* portrait = heroFrame("STH_FULL_BK.png", portraitType(pages[i].head));
        portrait->setScale(0.6f);
        portrait->setPosition(row->getPositionX() + 115, row->getPositionY() + 36);
        if (cellBatch) cellBatch->addChild(portrait, 0, index);
    }
    return static_cast<int>(pages.size());
}

int UI_TV::initPVPLog(std::vector<PVP_USER_INFO>& entries) {
    beginBuild(KIND_PVP_LOG, nullptr, static_cast<int>(entries.size()), true, "pvpPlist", true, 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int index = static_cast<int>(i);
        // The reference is not const because portraitType may set entry.head to 1.
        PVP_USER_INFO& entry = entries[i];
        engine::Sprite* row = sheetSprite("pvp_info_user_bg.png");
        row->setPosition(getPoint(index));
        row->setTag(index);
        const float w = row->getContentSize().width, h = row->getContentSize().height;
        // A non-zero flag means the other player won: the player's defence lost.
        const bool lost = entry.iswin != 0;
        // The result picture and the arrow follow the flag alone; the size or sign of pm plays no
        // part in them.
        engine::Sprite* result = sheetSprite(lost ? "pvp_log_tb_lose.png" : "pvp_log_tb_win.png");
        result->setPosition(w / 2 + 60, h / 2);
        row->addChild(result, 1);
        engine::Sprite* arrow = sheetSprite(lost ? "pvp_log_tb_down.png" : "pvp_log_tb_up.png");
        arrow->setPosition(w / 2 + 110, h / 2);
        row->addChild(arrow, 1);
        engine::Layer* companion = addCompanionLayer(row, index, 2);
        // The row sits in a batch built for pvpPlist, and a sprite batch draws from one texture.
        // The hero picture, which the rankings use with sthPlist, therefore hangs on the
        // companion.
        engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("STH_FULL_BK.png");
        if (!frame) frame = engine::Sprite::create();
        frame->setScale(0.85f);
        frame->setPosition(60, h / 2);
        // When hero 1 is unknown too, the frame stays without a portrait.
        if (NPC_INFO* type = portraitType(entry.head)) {
            if (engine::Sprite* portrait =
                    engine::Sprite::createWithSpriteFrameName(TextFormat::format("%s_STH.png", {type->pic}))) {
                portrait->setPosition(frame->getContentSize().width / 2, portrait->getContentSize().height / 2 + 9);
                frame->addChild(portrait, 2, CHILD_PORTRAIT);
            }
        }
        companion->addChild(frame, 1);
        place(companion, textLabel(entry.name, 25, kBlack, false), 120, h / 2 + 20, 3, 0.0f, 0.5f);
        place(companion, textLabel(entry.pktime, 22, kWhite, false), 120, h / 2 - 20, 3, 0.0f, 0.5f);
        // Unsigned in 64 bits: a change of INT_MIN shows as 2147483648.
        const long long change = std::llabs(static_cast<long long>(entry.pm));
        // The number carries no sign: a pm of -12 reads 12. Direction is left to the arrow.
        place(companion, textLabel(TextFormat::format("%lld", {change}), 28, kBlack, false), w - 50, h / 2, 3);
        if (cellBatch) cellBatch->addChild(row, 0, index);
    }
    return static_cast<int>(entries.size());
}

// ---------------------------------------------------------------- gate beasts

int UI_TV::initXCList(int chosen, std::vector<PVP_XC_INFO>& beasts, TouchCallBack callback) {
    beginBuild(KIND_XC, std::move(callback), static_cast<int>(beasts.size()), false, "pvpPlist");
    for (size_t i = 0; i < beasts.size(); ++i) {
        const int index = static_cast<int>(i);
        const PVP_XC_INFO& beast = beasts[i];
        engine::Sprite* card = sheetSprite("pvp_xc_info_bg.png");
        const engine::Vec2 at = getPoint(index);
        // The card is raised 25 above its grid point. The position is set before addCompanionLayer
        // is given the card, an order the other builders keep as well.
        card->setPosition(at.x, at.y + 25);
        card->setTag(index);
        const float w = card->getContentSize().width, h = card->getContentSize().height;
        const float buttonY = h / 2 - 100;
        // The beast whose ot equals chosen gets the locked picture alone. Another beast gets the
        // button and, hidden in the same place, its pressed picture.
        if (beast.ot == chosen) {
            engine::Sprite* locked = sheetSprite("pvp_xc_info_cho_lock.png");
            locked->setPosition(w / 2, buttonY);
            card->addChild(locked, 2, CHILD_LOCKED_BUTTON);
        } else {
            engine::Sprite* button = sheetSprite("pvp_xc_info_cho.png");
            button->setPosition(w / 2, buttonY);
            card->addChild(button, 2, CHILD_BUTTON);
            engine::Sprite* pressed = sheetSprite("pvp_xc_info_cho_t.png");
            pressed->setPosition(w / 2, buttonY);
            pressed->setVisible(false);
            card->addChild(pressed, 2, CHILD_BUTTON_PRESSED);
        }
        // A picture is requested only for pz 0 to 5. Outside that range the spot stays empty,
        // while pz is still passed to the bonus and figure calls below.
        if (beast.pz >= 0 && beast.pz <= 5) {
            engine::Sprite* grade = sheetSprite(TextFormat::format("pvp_xc_pz_%i.png", {beast.pz}));
            grade->setPosition(w / 2 - 92, h / 2 + 16);
            card->addChild(grade, 3);
        }
        engine::Layer* companion = addCompanionLayer(card, index, 1);
        // The text key, the bonus and the figure go by the position in the list and not by a field
        // of the beast, so the order of the vector matters: the second card reads BB_TS_EFF_1.
        const std::string effKey = TextFormat::format("BB_TS_EFF_%i", {index});
        // The bonus is a fraction and is turned into a percentage: 0.125 becomes 12.5 and reads
        // +12.5%. The doubled percent sign in the format prints a single one.
        const float eff = UiKitSeams::gateBeastBonus(index, beast.pz) * 100.0f;
        const std::string effect = TextFormat::format("%s+%.1f%%", {Tool::getString(effKey.c_str()), eff});
        place(companion, textLabel(effect, 20, engine::Color3B(245, 245, 245), true), w / 2, 50, 3);
        // With a maxExp below 1, exp serves as its own target: exp 40 and maxExp 0 read 40/40.
        const int target = beast.maxExp < 1 ? beast.exp : beast.maxExp;
        place(companion, thinShadowLabel(TextFormat::format("%i/%i", {beast.exp, target}), 22, engine::Color3B(235, 219, 5)),
              w - 20, h - 24, 5, 1.0f, 0.5f);
        // The figure is optional, and a card without one keeps its texts. Its z of 2 keeps it
        // under the effect text at 3 and the exp text at 5.
        if (engine::Armature* figure = UiKitSeams::gateBeastFigure(index, beast.pz)) {
            figure->setScale(1.0f);
            figure->setPosition(w / 2, 80);
            companion->addChild(figure, 2);
        }
        if (cellBatch) cellBatch->addChild(card, 0, index);
    }
    return static_cast<int>(beasts.size());
}
