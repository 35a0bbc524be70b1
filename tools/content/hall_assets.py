#!/usr/bin/env python3
"""Writes the partner hall's resource descriptors under assets/DUV_QOV_RPG.

The hall figures NPC_<id>_HB of every hero type (camp 1) are made from the
unit table (assets/sql/game/*.sql): each plays "daiji", and the heroes that
own a unique weapon carry its bones L_NPC_<id>_HB_A_<i>, which the hall
re-skins with the frames Skin_<id>_Z_A_<i>.png of zsPlist (the battle
generator writes that sheet). Then the hall's own animations (the summon door
and the summoning, the flashes, the tier-up burst, the celebration), its
sprite sheets with every frame the hall, the summon dialog, the bonds picture,
the property page, the level-limit notice and the equipment pages show,
and its pictures (the strip's two backgrounds, the bonds list, the advice
picture, the evolution tip). Durations are
whole frames at 60 fps. The table in assets/CONTENT.md between the hall
markers is rewritten too.

Run from anywhere:  python3 tools/content/hall_assets.py
The output is committed; run the script again after changing the hero table.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_assets as ba  # noqa: E402  (the shared descriptor writers)

BEGIN_MARK = "<!-- hall animations: written by tools/content/hall_assets.py -->"
END_MARK = "<!-- end of hall animations -->"

# Names the English edition loads with "_en" (the tools' language list).
LANGUAGE_NAMES = {"ZhaoHuanMen", "ZhaoHuan", "Happy", "hbBGPlist", "hbGNPlist", "zhPlist"}

# Width of each of the strip's two backgrounds: the strip is 2 x this - 2
# wide, its summon door stands in the middle, between the seventh and the
# eighth hero, and the last pose (x 2530) keeps a figure's width to the edge.
STRIP_BACKGROUND = (1321, 640)


def save_picture(name, width, height, languages=False):
    for n in [name] + ([name + "_en"] if languages else []):
        ba.write(os.path.join(ba.PNG, n + ".png"), ba.png(width, height))


def button(name, w, h):
    return [(name + ".png", w, h), (name + "_t.png", w, h)]


# ---------------------------------------------------------------- figures


def hall_figure(t, weapon_bones):
    name = t["pic"] + "_HB"
    a = ba.Animation(name, 140, 200)
    a.bone("body", name + "_body.png", 140, 200, y=100)
    for i in range(1, weapon_bones + 1):
        a.bone("L_%s_A_%d" % (name, i), "%s_weapon_%d.png" % (name, i), 20, 60, parent="body", x=35, y=10 * i, z=2)
    a.move("daiji", 72, True)
    return a


# ---------------------------------------------------------------- sheets


def hall_frames():
    """The hall's strip and buttons and the bonds picture's frame."""
    return ([("huoban_dzm.png", 130, 40), ("huoban_dzm_ts.png", 130, 40), ("huoban_send_ce.png", 90, 36),
             ("tb_can_ts.png", 30, 30)]
            + button("huoban_menu_shj", 100, 100) + button("menu_bonds", 100, 100) + button("menu_hb_bg", 100, 100)
            + [("menu_bonds_Background.png", 780, 540), ("menu_bonds_border.png", 790, 550)])


def page_frames():
    """The property page and the level-limit notice; the frames the slot and
    reroll pages had on this sheet stay first, where they were."""
    kept = [("huoban_find_zb_bg.png", 396, 106), ("huoban_find_tb_lock.png", 30, 34)]
    kept += [("huoban_find_go.png", 100, 50), ("huoban_find_go_t.png", 100, 50), ("huoban_find_go_lock.png", 100, 50)]
    kept += [("huoban_xf_ld.png", 535, 70), ("huoban_xf_p_bg.png", 90, 30)]
    page = [("huoban_pro_bg.png", 860, 500), ("huoban_pro_bg_u.png", 400, 380)]
    page += [("huoban_pro_lvl_%d.png" % t, 46, 46) for t in range(1, 6)]
    page += [("huoban_pro_a_lvl.png", 136, 52), ("huoban_pro_a_lvl_c.png", 136, 52), ("huoban_pro_lvl_max.png", 136, 52)]
    page += [("huoban_c_jj.png", 60, 60), ("huoban_pro_lock.png", 110, 130), ("huoban_fx.png", 60, 110)]
    page += [("huoban_npc_star_%d.png" % s, 120, 24) for s in range(1, 6)]
    page += [("tb_gold_bg.png", 130, 36), ("tb_money_bg.png", 150, 36)]
    for name, w, h in (("huoban_unlock", 180, 64), ("huoban_ckxf", 110, 44), ("huoban_rwxx", 120, 48),
                       ("huoban_rwbb", 120, 48), ("huoban_add_wuqi", 150, 60), ("huoban_add_fangju", 150, 60),
                       ("huoban_add_jiezhi", 150, 60), ("huoban_max_lvl", 150, 60)):
        page += button(name, w, h)
    notice = [("huoban_limit_sp.png", 700, 300), ("huoban_small_limit_touch.png", 60, 40)]
    return kept + page + notice + equipment_frames()


def equipment_frames():
    """The bag, the slot page, the who-can-wear popup and the reroll page."""
    frames = [("huoban_goods_n_name.png", 400, 60), ("huoban_goods_list_bg.png", 420, 540),
              ("huoban_goods_bk.png", 420, 540), ("huoban_goods_zs.png", 60, 30), ("huoban_goods_e.png", 40, 40),
              ("huoban_goods_nzb.png", 150, 56), ("huoban_ts_npc_bg.png", 960, 200), ("huoban_xf_bg.png", 600, 560),
              ("huoban_xf_dhsg.png", 540, 80)]
    for name, w, h in (("huoban_menu_dz", 90, 60), ("huoban_goods_sell", 150, 56), ("huoban_goods_zb", 150, 56),
                       ("huoban_goods_xx", 150, 56), ("huoban_find_zb", 150, 56), ("huoban_xf_cz", 90, 50)):
        frames += button(name, w, h)
    return frames


def summon_frames():
    return ([("zh_bg.png", 1136, 640), ("zh_ran_menu_bg.png", 120, 48), ("zh_title.png", 300, 60)]
            + button("menu_zh_ran", 200, 70) + button("menu_zh_back", 200, 70)
            + [("zh_npc_star_%d.png" % s, 150, 30) for s in range(1, 6)])


# ---------------------------------------------------------------- main


def main():
    db = ba.load_tables()
    heroes = ba.rows(db, "select * from fight_npc where camp = 1 order by o_lvl, id")
    weapons = ba.rows(db, "select zs_nid, zs_res_num from npc_goods where isZs != 0 and type = 0")
    weapon_bones = {}
    for g in weapons:
        weapon_bones[g["zs_nid"]] = max(weapon_bones.get(g["zs_nid"], 0), g["zs_res_num"])

    written = []

    def save(animation):
        ba.save_animation(animation, written, LANGUAGE_NAMES)

    for t in heroes:
        figure = hall_figure(t, weapon_bones.get(t["id"], 0))
        save(figure)
        ba.write(os.path.join(ba.JSN, figure.name + ".png"), ba.sheet_picture(figure.sheet()))

    # The hall's own animations. The door's movements are taken by index:
    # 0 idle, 1 pressed.
    save(ba.effect("ZhaoHuanMen", 200, 220, [("daiji", 60, True), ("anxia", 30, True)]))
    save(ba.effect("ZhaoHuan", 500, 500, [("b", 60), ("b_1", 90), ("e_1", 60, True), ("e", 30)]))
    save(ba.effect("HB_Ref", 160, 220, [("b", 24)]))
    save(ba.effect("HuoBan_Guang", 600, 400, [("b", 120)]))
    save(ba.effect("ShengJi", 90, 90, [("b", 30)]))
    save(ba.effect("F_Ch_Arm", 200, 240, [("b", 24)]))
    save(ba.effect("HB_U_TS", 60, 60, [("b", 60, True)]))
    save(ba.effect("HB_XF_DH", 120, 60, [("b", 60, True)]))
    save(ba.effect("Happy", 600, 400, [("b", 60), ("e", 30)]))
    # The rating reward hero's figure, which the start screen preloads with
    # the hall's animations.
    save(ba.effect("ChangE", 140, 200, [("daiji", 72, True)]))

    ba.save_sheet("hbBGPlist", hall_frames(), LANGUAGE_NAMES, picture=True)
    ba.save_sheet("hbGNPlist", page_frames(), LANGUAGE_NAMES, picture=True)
    ba.save_sheet("zhPlist", summon_frames(), LANGUAGE_NAMES, picture=True)
    save_picture("huoban_bg_1", *STRIP_BACKGROUND)
    save_picture("huoban_bg_2", *STRIP_BACKGROUND)
    save_picture("bondslist", 720, 1400, languages=True)
    save_picture("huoban_lose_bg", 800, 480, languages=True)
    # The evolution tip is shown in the international edition only.
    save_picture("evolution_tip_bg_en", 700, 460)

    ba.write_content_table(written, BEGIN_MARK, END_MARK)


if __name__ == "__main__":
    main()
