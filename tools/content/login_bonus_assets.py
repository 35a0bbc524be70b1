#!/usr/bin/env python3
"""Writes the login bonus's resource descriptors under assets/DUV_QOV_RPG.

The login-bonus screen and its seven-day popup: the sprite sheet lbPlist (and
lbPlist_en) with every frame the screen, the prize slots, the tries plate, the
gauge, the seven-day popup and the evolution tip show; the skeletal animations
of the cannon (DL_Pao), the monkeys (DL_Monkey), the result flash
(DL_MK_Guang), the try icons (DL_CiJian), the begin button's glow
(DL_AnNiuGuang) and the seven-day glow (DL_GuangHuan), each with its own
sheet; the gauge's sweep picture and the help pictures (its music and sound
effects are written at build time from assets/sounds.txt). Durations are whole frames at 60 fps. Every movement a flow waits for
ends; the idle and glow movements loop.

Run from anywhere:  python3 tools/content/login_bonus_assets.py
The output is committed; run the script again after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_assets as ba  # noqa: E402  (the shared descriptor writers)


def button(name, w, h):
    return [(name + ".png", w, h), (name + "_t.png", w, h)]


SHEET = (
    [("lb_bg.png", 960, 640), ("lb_p_bg.png", 960, 120), ("lb_p_ts_num_bg.png", 220, 50),
     ("lb_p_pro_bg.png", 300, 150), ("tb_tlz_bg.png", 130, 40), ("tb_gold_bg.png", 130, 40),
     ("tb_money_bg.png", 150, 40), ("lb_b_gold.png", 90, 70), ("lb_b_small_box.png", 90, 80),
     ("lb_b_big_box.png", 110, 90), ("lb_b_tlz.png", 90, 70), ("lb_b_money.png", 90, 70),
     ("lb_7d_bg.png", 860, 420), ("lb_7d_load.png", 700, 24), ("lb_7d_load_bk.png", 712, 32),
     ("lb_7d_load_tb.png", 30, 30), ("evolution_tip_bg_en.png", 700, 460)]
    + button("lb_p_begin", 220, 90) + button("lb_p_stop", 220, 90) + button("lb_7d_menu", 100, 100)
    + button("lb_help_menu", 80, 80) + button("lb_7d_gb_menu", 200, 80))


def animation(name, w, h, moves, origin_y=None):
    a = ba.Animation(name, w, h, h // 2 if origin_y is None else origin_y)
    a.bone("body", name + "_body.png", w, h, y=h // 2 if origin_y == 0 else 0)
    for (movement, n, loop) in moves:
        a.move(movement, n, loop)
    return a


ANIMATIONS = [
    # The cannon: appears, idles, aims, swings, fires 1-3 and lands 1-3.
    animation("DL_Pao", 200, 200, [("chuxian", 30, False), ("daiji_1", 60, True), ("daiji_2", 24, False),
                                   ("gundong", 36, True), ("1_b", 18, False), ("2_b", 18, False),
                                   ("3_b", 18, False), ("1_e", 30, False), ("2_e", 30, False),
                                   ("3_e", 30, False)]),
    # The monkey stands on its slot (its origin at its feet).
    animation("DL_Monkey", 80, 100, [("tiao", 30, True), ("gun", 24, True), ("shuai", 30, False),
                                     ("dun_e", 24, False), ("gaoxing_2", 36, False), ("gaoxing_1", 48, True)],
              origin_y=0),
    animation("DL_MK_Guang", 400, 400, [("b", 48, False)]),
    animation("DL_CiJian", 50, 50, [("e", 18, False), ("e_1", 18, False), ("e_2", 18, False), ("b", 24, False)]),
    animation("DL_AnNiuGuang", 240, 110, [("b", 60, True)]),
    animation("DL_GuangHuan", 120, 120, [("b", 60, True)]),
]


def main():
    for suffix in ("", "_en"):
        ba.write(os.path.join(ba.PNG, "lbPlist%s.plist" % suffix), ba.plist(SHEET, "lbPlist%s.png" % suffix))
    written = []
    for a in ANIMATIONS:
        ba.save_animation(a, written)
    ba.write(os.path.join(ba.PNG, "LB_Pao_Loading_BG.png"), ba.png(300, 300))
    for suffix in ("", "_en"):
        ba.write(os.path.join(ba.PNG, "lb_help%s.png" % suffix), ba.png(800, 560))


if __name__ == "__main__":
    main()
