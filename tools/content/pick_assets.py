#!/usr/bin/env python3
"""Writes the resource descriptors of the pre-battle screens.

The team pick's sheets "choPlist" and "jbPlist" (both editions), the story
dialogue's sheet "dPlist" (both editions), and their skeletal animations:
the start button's glow "kaishiguang", the fifth slot's lock "UL_Five"
(idle, "e" unlocks, "e_1" fades), the storyteller "ShuoShuRen" (a looping
"ShuoShuRen_b" while he talks, "ShuoShuRen_e" his bow), the more-lines mark
"JuQingJiXu" and the table's glow "F_Dialog_Guang". The table of these
animations in assets/CONTENT.md (between the pre-battle markers) is
rewritten too. Durations are whole frames at 60 fps.

Run from anywhere:  python3 tools/content/pick_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import battle_assets as ba  # noqa: E402

BEGIN_MARK = "<!-- pre-battle animations: written by tools/content/pick_assets.py -->"
END_MARK = "<!-- end of pre-battle animations -->"
EDITIONS = {"choPlist", "jbPlist", "dPlist"}


def pick_sheet():
    frames = [("c_cho_s_bg.png", 520, 440), ("c_cho_s_ebg.png", 520, 440), ("c_cho_jp_tit.png", 320, 64),
              ("c_cho_ck_tit.png", 320, 64), ("c_cho_in_num.png", 130, 44), ("c_cho_s_boss.png", 48, 32)]
    for i in range(1, 5):
        frames.append(("c_cho_s_v_%d.png" % i, 84, 40))
    for name, w, h in (("c_cho_mts", 96, 60), ("c_cho_msh", 96, 60), ("menu_f_sub", 200, 90), ("skip", 200, 90)):
        frames += [(name + ".png", w, h), (name + "_t.png", w, h)]
    frames.append(("menu_f_sub_n.png", 200, 90))
    return frames


def dialog_sheet():
    frames = [("d_mubu.png", 1020, 220), ("d_zuozi.png", 1000, 460), ("d_book.png", 180, 140),
              ("d_dh.png", 330, 190), ("d_drop_ts.png", 110, 34)]
    for k in range(1, 4):
        frames += [("d_x_%d.png" % k, 64, 64), ("d_x_t_%d.png" % k, 64, 64)]
    return frames


def main():
    written = []
    anims = [
        ba.effect("kaishiguang", 220, 110, [("b", 40, True)]),
        ba.effect("UL_Five", 60, 60, [("b", 40, True), ("e", 24), ("e_1", 18)]),
        ba.effect("ShuoShuRen", 200, 260, [("ShuoShuRen_b", 60, True), ("ShuoShuRen_e", 30)]),
        ba.effect("JuQingJiXu", 40, 40, [("b", 30, True)]),
        ba.effect("F_Dialog_Guang", 120, 120, [("b", 60, True)]),
    ]
    for a in anims:
        ba.save_animation(a, written, languages=set())
    ba.save_sheet("choPlist", pick_sheet(), languages=EDITIONS)
    ba.save_sheet("jbPlist", [("jbItem_tb_%d.png" % i, 200, 200) for i in range(1, 10)], languages=EDITIONS)
    ba.save_sheet("dPlist", dialog_sheet(), languages=EDITIONS)
    ba.write_content_table(written, BEGIN_MARK, END_MARK)


if __name__ == "__main__":
    main()
