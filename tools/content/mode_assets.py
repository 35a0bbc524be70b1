#!/usr/bin/env python3
"""Writes the resource descriptors of the pieces the endless and PVP screens share.

The lobby frame's card, popups and fight buttons are added to the shared
sheet "aPlist" (both editions), the rankings' backgrounds to "wjPlist" and
"pvpPlist" (both editions), the endless fight's bar plates, ready panel and
result buttons to "wjPlist"; the help pictures "wj_help" and "pvp_help" (both
editions) get size descriptors. The door curtains use "loadPlist" and
"HuiChen" and the result frame "F_R_G_Xing" and the prize icons of "gPlist",
which come with the battle and event content.

New frames go in rows below a sheet's last frame; a sheet too short for them
grows, and its blank picture is written again at the new size.

Run from anywhere:  python3 tools/content/mode_assets.py
Adding frames keeps a sheet's frames and is idempotent.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import battle_assets as ba  # noqa: E402


def pair(name, w, h):
    """A button's two frames."""
    return [(name, w, h), (name + "_t", w, h)]


# sheet -> frames as (name, w, h)
FRAMES = {
    "aPlist": [
        ("a_user_tit_bg", 380, 90), *pair("a_menu_edit_n", 48, 48), ("a_def_head_black", 100, 100),
        ("a_edit_name_bg", 460, 260), ("a_edit_name_eb_bg", 300, 60), *pair("a_menu_qd", 160, 60),
        ("a_edit_header_bg", 560, 420), *pair("a_menu_add_pnum", 70, 70), ("a_menu_add_pnum_lock", 70, 70),
        *pair("a_menu_shelp", 70, 70),
    ],
    "wjPlist": [
        ("wj_phb_bg", 450, 520),
        # The endless fight's top bar, ready panel and result buttons.
        ("wj_f_t_pbg", 150, 56), ("wj_f_t_pjf", 220, 56), *pair("wj_phb_menu", 110, 90), ("wj_p_bg", 300, 480),
        ("wj_p_bg1", 300, 480), *pair("wj_menu_lkks", 230, 86), *pair("wj_menu_cxks", 230, 86),
        *pair("wj_menu_jxzd", 230, 86), ("wj_p_bo", 140, 40), *pair("wj_menu_r_bctc", 230, 86),
        *pair("wj_menu_r_jxzd", 230, 86),
    ],
    "pvpPlist": [("pvp_phb_bg", 420, 520)],
}

# Pictures shown from files, by size.
PICTURES = {"wj_help": (960, 640), "pvp_help": (960, 640)}

FRAME = re.compile(r"<key>([^<]+)</key>\s*<dict><key>x</key><integer>(\d+)</integer><key>y</key><integer>(\d+)"
                   r"</integer><key>w</key><integer>(\d+)</integer><key>h</key><integer>(\d+)</integer>")


def frame_xml(name, x, y, w, h):
    return ("        <key>%s</key>\n        <dict><key>x</key><integer>%d</integer><key>y</key><integer>%d</integer>"
            "<key>w</key><integer>%d</integer><key>h</key><integer>%d</integer></dict>\n" % (name, x, y, w, h))


def place(frames, width, top):
    """Rows left to right from y = top; the frames placed and the bottom."""
    x, y, row = 0, top, 0
    out = []
    for name, w, h in frames:
        if x + w > width:
            x, y, row = 0, y + row + 2, 0
        out.append((name + ".png", x, y, w, h))
        x += w + 2
        row = max(row, h)
    return out, y + row


def add_frames(sheet, frames):
    path = os.path.join(ba.PNG, sheet + ".plist")
    text = open(path, encoding="utf-8").read()
    missing = [f for f in frames if "<key>%s.png</key>" % f[0] not in text]
    if not missing:
        return
    width = int(re.search(r"textureWidth</key><integer>(\d+)", text).group(1))
    height = int(re.search(r"textureHeight</key><integer>(\d+)", text).group(1))
    bottom = max([int(y) + int(h) for _, _, y, _, h in FRAME.findall(text)] + [0])
    placed, end = place(missing, width, bottom + 2 if bottom else 0)
    at = text.rindex("    </dict>\n</dict>")
    text = text[:at] + "".join(frame_xml(*f) for f in placed) + text[at:]
    if end > height:
        grown = (end + 63) // 64 * 64
        text = text.replace("textureHeight</key><integer>%d<" % height, "textureHeight</key><integer>%d<" % grown)
        picture = os.path.join(ba.PNG, sheet + ".png")
        if os.path.exists(picture):
            ba.write(picture, ba.png(width, grown))
    ba.write(path, text)


def main():
    for sheet, frames in FRAMES.items():
        for suffix in ("", "_en"):
            add_frames(sheet + suffix, frames)
    for name, (w, h) in PICTURES.items():
        for suffix in ("", "_en"):
            ba.write(os.path.join(ba.PNG, name + suffix + ".png.size"), "%d %d\n" % (w, h))


if __name__ == "__main__":
    main()
