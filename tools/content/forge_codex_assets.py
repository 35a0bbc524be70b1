#!/usr/bin/env python3
"""Writes the forge's and the hero codex's resource descriptors under
assets/DUV_QOV_RPG.

The forge: its sheet dzPlist (with the English variant) holding the anvil,
stars, buttons, experience bars, panel and picker frames; the blacksmith
TieJiang with the movements the forge plays (the ones it waits for do not
loop); the bar's forging effect DZ_SJ_1 and the star effect DZ_SJ_2; the
help picture. The codex: its sheet shjPlist (with the English variant) with
the backdrop, tabs, stages, panels, buttons and clouds, and the two training
dummies ShaDai_1 and ShaDai_2 (movement 0 and 1). The preview's figures are
the battle bodies NPC_<id> and its attack animations those of the battle
(tools/content/battle_assets.py). Durations are whole frames at 60 fps. The
table in assets/CONTENT.md between the forge-and-codex markers is rewritten
too.

Run from anywhere:  python3 tools/content/forge_codex_assets.py
The output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_assets as ba  # noqa: E402  (the shared descriptor writers)

BEGIN_MARK = "<!-- forge and codex animations: written by tools/content/forge_codex_assets.py -->"
END_MARK = "<!-- end of forge and codex animations -->"

LANGUAGE_NAMES = {"dzPlist", "shjPlist"}


def button(name, w, h):
    return [(name + ".png", w, h), (name + "_t.png", w, h)]


def forge_frames():
    frames = [("dz_bg.png", 1024, 640), ("dz_d_bk.png", 1024, 200), ("dz_g_bg.png", 150, 150),
              ("dz_g_bg_ts.png", 160, 160), ("dz_cho_g_ts.png", 300, 60), ("dz_cho_g_ts_null.png", 300, 60),
              ("dz_g_star.png", 22, 22), ("dz_g_tmp_star.png", 22, 22), ("dz_c_bg.png", 560, 330),
              ("dz_tsj_dz_sg.png", 190, 90), ("dz_exp_bk.png", 400, 24), ("dz_tmp_exp_bk.png", 400, 24),
              ("dz_exp_max.png", 120, 30), ("dz_cho_armlist_bg.png", 580, 540)]
    frames += button("dz_add_arm", 120, 44) + button("dz_change_arm", 120, 44)
    frames += button("dz_pt_dz", 170, 70) + button("dz_tsj_dz", 170, 70) + button("dz_help_menu", 60, 60)
    return frames


def codex_frames():
    frames = [("n_bg.png", 1024, 640), ("n_ts_bg.png", 300, 40), ("n_my_f_bg.png", 520, 250),
              ("n_en_f_bg.png", 520, 250), ("n_m.png", 170, 60), ("n_m_t.png", 170, 60), ("n_e.png", 170, 60),
              ("n_e_t.png", 170, 60), ("n_pro_data.png", 440, 230), ("n_n_chos_bg.png", 440, 230),
              ("n_unlock_d_bg.png", 400, 40), ("n_cloud_1.png", 260, 90), ("n_cloud_2.png", 220, 80)]
    frames += button("menu_n_name", 90, 40) + button("menu_n_unlock", 150, 56)
    return frames


def main():
    written = []

    def save(animation):
        ba.save_animation(animation, written, LANGUAGE_NAMES)
        ba.write(os.path.join(ba.JSN, animation.name + ".png"), ba.sheet_picture(animation.sheet()))

    # The blacksmith: idle, the shake and the nod, both forgings, the looks
    # at an empty and a filled anvil, getting ready and ready.
    save(ba.effect("TieJiang", 300, 360, [("z_daiji", 60, True), ("z_yt", 30), ("z_dt", 30), ("z_ptdz_b", 48),
                                          ("z_dsdz_b", 48), ("z_l", 60, True), ("z_d", 60, True),
                                          ("z_zbdz_b", 24), ("z_zbdz_e", 60, True)]))
    save(ba.effect("DZ_SJ_1", 420, 80, [("b", 36), ("e", 18), ("b_1", 30), ("e_1", 18)]))
    save(ba.effect("DZ_SJ_2", 60, 60, [("b", 18), ("e", 12)]))
    # The dummies: ShaDai_1 (heroes) lands a blow with 1 and a landing with
    # 0; ShaDai_2 (enemies) takes a blow with 0.
    save(ba.effect("ShaDai_1", 90, 150, [("zhendong", 18), ("shouji", 18)]))
    save(ba.effect("ShaDai_2", 90, 150, [("shouji", 18), ("zhendong", 18)]))

    ba.save_sheet("dzPlist", forge_frames(), LANGUAGE_NAMES, picture=True)
    ba.save_sheet("shjPlist", codex_frames(), LANGUAGE_NAMES, picture=True)
    for name in ("dz_help", "dz_help_en"):
        ba.write(os.path.join(ba.PNG, name + ".png"), ba.png(800, 520))

    ba.write_content_table(written, BEGIN_MARK, END_MARK)


if __name__ == "__main__":
    main()
