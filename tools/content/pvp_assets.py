#!/usr/bin/env python3
"""Writes the resource descriptors of the PVP battle.

The gates' wall and tower "P_F_Jz" and "P_F_Jzt" (damage stages "0" to "4",
played by index), the six gate beasts "XC_*" (movement "b", looping) with the
bones their grades re-skin, the sheet "xcPlist" with the beasts' skin frames
XC_Skin_<name>_Z_A_<grade + 1>_<part>.png for the six grades, and the grid
site's frame "f_pvp_site_bg.png" in "pvpPlist" (both editions). The battle
screen's field pictures and top bar in "cmPVPPlist", the lobby's challenge,
refresh and site-editor buttons in "pvpPlist", the outcome figures "P_F_Win"
and "P_F_Lose" and the marker "P_F_JT" (both editions where the name takes a
suffix), and the English "ZengQiang_en". The table of these animations in
assets/CONTENT.md (between the PVP markers) is rewritten.

Run from anywhere:  python3 tools/content/pvp_assets.py
Adding frames keeps a sheet's frames and is idempotent.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import battle_assets as ba  # noqa: E402
import mode_assets as ma  # noqa: E402

BEGIN_MARK = "<!-- PVP battle animations: written by tools/content/pvp_assets.py -->"
END_MARK = "<!-- end of PVP battle animations -->"

# Beast kind -> (animation, body parts its grade re-skins), as the battle screen names them.
BEASTS = [("XC_QingShi", 11), ("XC_QiLin", 9), ("XC_TianGou", 7), ("XC_HouZi", 14), ("XC_WuGui", 7),
          ("XC_BaiHu", 12)]
GRADES = 6

# Frames added to the PVP sheet of both editions: the grid site, and the
# lobby's buttons with their pressed twins.
FRAMES = {"pvpPlist": [("f_pvp_site_bg", 138, 121)] + [
    (name + suffix, 140, 60) for name in ("pvp_menu_tz", "pvp_menu_ref_user", "pvp_menu_edit_site",
                                          "pvp_menu_edit_site_ok") for suffix in ("", "_t")]}

# The field and the top bar: the map and its foreground, the time plate, the
# HP frame and its background, both gates' bars and trails.
FIELD = [("c_map_b_pvp.png", 1136, 640), ("c_map_d_pvp.png", 1136, 120), ("c_map_p_time_bg.png", 150, 64),
         ("c_map_p_h_bg.png", 560, 60), ("c_map_p_h_dbg.png", 560, 60), ("c_map_p_h_mhp.png", 240, 22),
         ("c_map_p_h_mhp_d.png", 240, 22), ("c_map_p_h_ehp.png", 240, 22), ("c_map_p_h_ehp_d.png", 240, 22)]

# Names that take the edition's suffix (Tool::getResNameWithLanguage).
LANGUAGE_NAMES = {"P_F_Win", "P_F_Lose", "ZengQiang"}


def beast(name, parts):
    a = ba.Animation(name, 160, 160, origin_y=0)
    a.bone("body", name + "_body.png", 160, 160, y=80)
    for i in range(1, parts + 1):
        a.bone("L_%s_A_%d" % (name, i), "%s_part_%d.png" % (name, i), 30, 30, parent="body", x=8 * i, y=6 * i, z=2)
    a.move("b", 60, True)
    return a


def gate_piece(name, w, h):
    return ba.effect(name, w, h, [(str(stage), 18) for stage in range(5)])


def main():
    written = []
    ba.save_animation(gate_piece("P_F_Jz", 150, 120), written)
    ba.save_animation(gate_piece("P_F_Jzt", 120, 260), written)
    skins = []
    for name, parts in BEASTS:
        ba.save_animation(beast(name, parts), written)
        for grade in range(GRADES):
            skins += [("XC_Skin_%s_Z_A_%d_%d.png" % (name, grade + 1, i), 30, 30) for i in range(1, parts + 1)]
    ba.save_sheet("xcPlist", skins)
    ba.save_sheet("cmPVPPlist", FIELD)
    for name in ("P_F_Win", "P_F_Lose"):
        ba.save_animation(ba.effect(name, 500, 200, [("b", 60)]), written, LANGUAGE_NAMES)
    ba.save_animation(ba.effect("P_F_JT", 60, 40, [("b", 18)]), written, LANGUAGE_NAMES)
    ba.save_animation(ba.effect("ZengQiang", 150, 150, [("b", 60, True)]), [], LANGUAGE_NAMES)
    for sheet, frames in FRAMES.items():
        for suffix in ("", "_en"):
            ma.add_frames(sheet + suffix, frames)
    ba.write_content_table(written, BEGIN_MARK, END_MARK)


if __name__ == "__main__":
    main()
