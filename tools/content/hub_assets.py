#!/usr/bin/env python3
"""Writes the world hub's resource descriptors under assets/DUV_QOV_RPG.

The hub's sprite sheets (wgnPlist with the top bar, menus, drawer, hints and
offer plates; the small sheets of the shop popups it preloads), the skeletal
animations of its icons and of the chapter map it holds and the size
descriptors of the pictures it shows from files (its sounds are written at
build time from assets/sounds.txt).
Durations are whole frames at 60 fps. The table of hub animations in
assets/CONTENT.md (between the hub markers) is rewritten too.

Run from anywhere:  python3 tools/content/hub_assets.py
The output is committed; run the script again after changing the lists below.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_assets as ba  # noqa: E402  (shared writers)

BEGIN_MARK = "<!-- hub animations: written by tools/content/hub_assets.py -->"
END_MARK = "<!-- end of hub animations -->"

# Names that take the language suffix in the English edition (Tool's list).
LANGUAGE_NAMES = {
    "wgnPlist", "libPlist", "pawPlist", "TB_YJ", "TB_DL", "TB_PAYW", "TB_HHLB", "TB_CZLB", "W_FenXiang",
    "TB_MRFL", "TB_YK", "TB_ZGLB", "Sr",
}

# ---------------------------------------------------------------- sprite sheets

# wgnPlist: the mailbox and the share dialog (the shop's), then the hub's own frames.
WGN_FRAMES = [
    ("w_yj_t_bg.png", 440, 100), ("w_yj_tit_tb_0.png", 90, 80), ("w_yj_tit_tb_1.png", 90, 80),
    ("w_yj_read.png", 50, 50), ("w_yj_bg.png", 520, 480), ("w_fx_bg.png", 900, 420), ("w_yj_tj.png", 120, 50),
    ("w_yj_tj_t.png", 120, 50), ("w_yj_srk.png", 280, 40), ("w_fx_fx.png", 200, 70), ("w_fx_fx_t.png", 200, 70),
    ("w_fx_menu_fz.png", 90, 44), ("w_fx_menu_fz_t.png", 90, 44), ("w_fx_menu_dg.png", 90, 44),
    ("w_fx_menu_dg_t.png", 90, 44), ("w_fx_menu_help.png", 60, 60), ("w_fx_menu_help_t.png", 60, 60),
    ("w_fx_getd.png", 80, 40), ("w_fx_menu_get.png", 90, 44), ("w_fx_menu_get_t.png", 90, 44),
    ("w_fx_srk.png", 262, 41),
    # top bar
    ("tb_money_bg.png", 170, 40), ("tb_gold_bg.png", 150, 40), ("tb_tlz_bg.png", 150, 40),
    ("tb_star_bg.png", 150, 40), ("tb_money.png", 48, 48), ("tb_gold.png", 48, 48), ("tb_tlz.png", 48, 48),
    ("tb_star.png", 44, 44), ("menu_pay.png", 36, 36), ("menu_pay_t.png", 36, 36),
    # fixed entries (transparent plates under the icons have no twin)
    ("w_menu_ptms.png", 110, 50), ("w_menu_ptms_t.png", 110, 50), ("w_menu_knms.png", 110, 50),
    ("w_menu_knms_t.png", 110, 50), ("menu_back.png", 80, 80), ("menu_back_t.png", 80, 80),
    ("menu_huoban_t.png", 110, 110), ("menu_tccd_tc.png", 90, 90), ("menu_tccd_tc_t.png", 90, 90),
    ("menu_tccd_sh.png", 90, 90), ("menu_tccd_sh_t.png", 90, 90), ("menu_lb_t.png", 86, 86),
    ("menu_yj_t.png", 86, 86), ("menu_cz_t.png", 86, 86), ("menu_cx_t.png", 86, 86),
    # drawer
    ("w_tccd_bg.png", 700, 80),
    ("menu_shangren.png", 80, 80), ("menu_shangren_t.png", 80, 80), ("menu_ttt.png", 80, 80),
    ("menu_ttt_t.png", 80, 80), ("menu_wujin.png", 80, 80), ("menu_wujin_t.png", 80, 80),
    ("menu_pvp.png", 80, 80), ("menu_pvp_t.png", 80, 80), ("menu_shj.png", 80, 80), ("menu_shj_t.png", 80, 80),
    ("menu_ach.png", 80, 80), ("menu_ach_t.png", 80, 80), ("menu_dz.png", 80, 80), ("menu_dz_t.png", 80, 80),
    # hints and red dots
    ("w_menu_ts_bg.png", 500, 70), ("tb_can_ts.png", 24, 24),
    # offer plates
    ("menu_fx_t.png", 86, 86), ("lib_menu_fhj_bg.png", 90, 90), ("lib_menu_cz_bg.png", 110, 110),
    ("lib_menu_hh_bg.png", 110, 110), ("w_cx_time_bg.png", 100, 24),
    # the chapter map: stage icons (locked, plain, rescue, escort), stars, and the
    # backgrounds behind the strip (normal 0, hard 1), wider than any window
    ("m_ck_ntb.png", 96, 96), ("m_ck_nor_tb.png", 96, 96), ("m_ck_ts_tb.png", 96, 96), ("m_ck_w_tb.png", 96, 96),
    ("m_ck_star.png", 28, 28), ("m_ck_nstar.png", 28, 28),
    ("map_yj_1_0.png", 1600, 240), ("map_yj_1_1.png", 1600, 240),
    ("map_yj_2_0.png", 1400, 640), ("map_yj_2_1.png", 1400, 640),
]

# Sheets the hub and the start screen preload that no screen fills yet: one
# frame each, none for the start screen's shared hsPlist (the gift packs'
# backgrounds are in the shop's aPlist; the event screens' sheets are written
# by event_sheets.py).
SMALL_SHEETS = {
    "libPlist": [("lib_bg.png", 640, 440)],
    "pawPlist": [("paw_bg.png", 600, 400)],
    "hsPlist": [],
}

# Pictures shown from files (size descriptors): the drawer's help pictures
# and the chapter strip's pieces.
PICTURES = [("shangren_help.png", 900, 600), ("ttt_help.png", 900, 600)] + \
    [("map_%d.png" % n, 1000, 640) for n in range(1, 7)]

# ---------------------------------------------------------------- skeletal animations

L = True  # loops


def icon(name, w=90, h=90):
    """A menu icon: index 0 idle, index 1 attention."""
    return (name, w, h, [("b", 60, L), ("e", 40, L)])


def pack(name):
    """A gift-pack figure (the hub's offers row and the shop's pack column): idle, then a tap."""
    return (name, 110, 110, [("daiji", 72, L), ("dianji", 30, False)])


ANIMATIONS = [
    icon("TB_RW", 110, 110), icon("TB_YJ"), icon("TB_DL"), icon("TB_PAYW"), pack("TB_HHLB"), pack("TB_CZLB"),
    pack("TB_ZGLB"), icon("TB_MRFL"), icon("TB_YK"),
    # share: "b" idle, "e" attention
    ("W_FenXiang", 90, 90, [("b", 60, L), ("e", 40, L)]),
    # promotion: the intro "b" then "c", then "e" while it runs
    ("W_CuXiao", 120, 120, [("b", 60, False), ("c", 30, False), ("e", 60, L)]),
    # merchant: arrival "b", then waiting "e"
    ("Sr", 110, 120, [("b", 48, False), ("e", 60, L)]),
    # the chapter map's
    ("JuDian", 120, 120, [("b", 30, False), ("e", 24, False), ("e_1", 24, False), ("e_2", 24, False)]),
    ("C_Lock_Cloud", 300, 640, [("b", 30, False), ("b_1", 90, L), ("b_2", 60, False)]),
    # the player's figure: 0 idle, 1 walk (looping, so it never starts the arrival bonus,
    # which follows a "TS_YiDong_2" this figure does not have), 2 "TS_YiDong_3_b", then "TS_YiDong_3_e"
    ("TS_YiDong", 80, 110, [("TS_YiDong_1", 60, L), ("TS_YiDong_zou", 36, L), ("TS_YiDong_3_b", 30, False),
                            ("TS_YiDong_3_e", 18, False)]),
    ("JD_Boss", 140, 160, [("b", 48, False), ("e", 60, L)]),
    ("FanKui", 90, 90, [("b", 18, False)]),
    ("W_ZhiShi", 60, 80, [("b", 40, L)]),
    # hard mode's weather over the map
    ("W_A_Rain", 1136, 640, [("b", 60, L)]),
    ("W_A_Snow", 1136, 640, [("b", 90, L)]),
]


# Figures whose pictures are in the package (the shop's pack column shows them too).
PICTURED = {"TB_HHLB", "TB_CZLB", "TB_ZGLB"}


def save_animation(name, w, h, movements, written):
    a = ba.Animation(name, w, h)
    a.bone("body", name + "_body.png", w, h, y=h // 2)
    for (m, n, loop) in movements:
        a.move(m, n, loop)
    names = [name] + ([name + "_en"] if name in LANGUAGE_NAMES else [])
    for n in names:
        # Each edition's file has frames of its own name, so both can be loaded at once.
        xml = a.xml().replace(name + "_body.png", n + "_body.png")
        sheet = ba.plist([(n + "_body.png", w, h)], n + ".png")
        ba.write(os.path.join(ba.JSN, n + ".xml"), xml)
        ba.write(os.path.join(ba.JSN, n + ".plist"), sheet)
        if name in PICTURED:
            ba.write(os.path.join(ba.JSN, n + ".png"), ba.sheet_picture(sheet))
    written.append(a)


def main():
    ba.save_sheet("wgnPlist", WGN_FRAMES, LANGUAGE_NAMES, picture=True)
    for name, entries in SMALL_SHEETS.items():
        ba.save_sheet(name, entries, LANGUAGE_NAMES)
    for (picture, w, h) in PICTURES:
        ba.write(os.path.join(ba.PNG, picture + ".size"), "%d %d\n" % (w, h))
    written = []
    for (name, w, h, movements) in ANIMATIONS:
        save_animation(name, w, h, movements, written)
    ba.write_content_table(written, BEGIN_MARK, END_MARK)


if __name__ == "__main__":
    main()
