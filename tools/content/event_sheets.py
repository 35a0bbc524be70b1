#!/usr/bin/env python3
"""Writes the sprite sheets and animations of the server-run event screens.

The sheets of the mystery merchant, the video dialog, the festival window and
its egg and lottery panels (both editions), the payment-channel and advert
frames added to "aPlist", the prize icons added to "gPlist", and the
skeletal animations TB_FHJ, FHJ_Egg and TB_Event. Frames are packed in rows;
the new sheets carry their texture size, so no picture is needed.

Run from anywhere: python3 tools/content/event_sheets.py
Adding frames to an existing sheet keeps its frames and is idempotent.
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "DUV_QOV_RPG")
PNG = os.path.join(ROOT, "PNG")
JSN = os.path.join(ROOT, "JSN")


def pair(name, w, h):
    """A button's two frames."""
    return [(name, w, h), (name + "_t", w, h)]


SHEETS = {
    "mysteryPlist": (2048, 2048, [
        ("mystery_bg", 960, 640), ("mystery_man", 300, 420), ("mystery_shop_bg", 680, 540),
        *pair("mystery_button_refresh", 200, 70), ("mystery_tip_time", 120, 40), ("mystery_tip_price", 110, 34),
        *[("mystery_tip_discount_%d" % d, 130, 36) for d in (50, 70, 80, 90)],
        ("mystery_item_tips", 120, 80), ("tb_money_bg", 170, 40), ("tb_gold_bg", 150, 40),
        *pair("menu_pay", 36, 36),
    ]),
    "video_awardPlist": (2048, 1024, [
        ("video_bg", 900, 420), ("video_tip_main", 400, 60), ("video_gold", 120, 120), ("video_tip_or", 60, 40),
        ("video_jade", 120, 120), *pair("video_play", 220, 80), ("video_button_disabled", 220, 80),
        ("video_tip_award", 360, 60), *pair("video_award", 220, 80),
    ]),
    "activityPlist": (2048, 1024, [
        ("activity_bg", 840, 520), ("activity_title", 300, 60), *pair("activity_egg_tip", 90, 90),
        *pair("activity_lottery_tip", 90, 90), ("activity_tab", 110, 100), ("activity_tab_selected", 110, 100),
    ]),
    "coloreggPlist": (1024, 1024, [
        ("egg_bg", 700, 460), ("egg_coin", 120, 120), ("egg_charge_tip", 100, 40), *pair("egg_button_open", 200, 70),
        *pair("egg_button_sub", 60, 60), *pair("egg_button_plus", 60, 60), *pair("egg_button_max", 60, 60),
        ("egg_line_bg", 300, 110), *pair("egg_button", 140, 50), ("egg_award_bg", 320, 100),
    ]),
    "lotteryPlist": (1024, 1024, [
        ("lottery_bg", 380, 400), ("lottery_frame_blank", 84, 84), ("lottery_frame_hightlight", 84, 84),
        ("lottery_layer_open", 300, 60), ("lottery_layer_locked", 300, 60),
        *[("lottery_award_%d" % i, 40, 40) for i in (1, 2, 3)], ("lottery_layer_draw", 160, 40),
        ("lottery_layer_scrath", 30, 30), ("a_edit_name_bg", 460, 260), ("a_edit_name_eb_bg", 300, 60),
        *pair("a_menu_qd", 160, 60),
    ]),
}

# Frames added to existing sheets, placed in their free strip (the pictures
# keep their size): sheet -> frames as (name, x, y, w, h).
ADDED = {
    "aPlist": [
        ("a_opay_cho_menu_bg", 0, 2784, 960, 200), ("a_yibao_bg", 962, 2784, 620, 286),
        ("a_opay_zfb_menu", 1584, 2784, 220, 90), ("a_opay_zfb_menu_t", 1806, 2784, 220, 90),
        ("a_opay_yibao_menu", 1584, 2876, 220, 90), ("a_opay_yibao_menu_t", 1806, 2876, 220, 90),
        ("a_yibao_pay_menu", 1584, 2968, 220, 80), ("a_yibao_pay_menu_t", 1806, 2968, 220, 80),
        ("a_yibao_srk", 0, 2986, 382, 43), ("a_opay_menu_close", 384, 2986, 60, 60),
        ("a_opay_menu_close_t", 446, 2986, 60, 60), ("a_yibao_dh", 508, 2986, 40, 40),
        ("a_menu_exit", 550, 2986, 80, 80), ("a_menu_exit_t", 632, 2986, 80, 80),
    ],
    # The toast plate of Tool::createMsgLabel, beside the message frames in the
    # shared sheet every screen has loaded (one sheet for both editions).
    "sthPlist": [("w_tccd_bg", 0, 922, 700, 80)],
    "gPlist": [
        ("gItem_tb_money", 0, 752, 90, 90), ("gItem_tb_gold", 92, 752, 90, 90),
        ("gItem_tb_null", 184, 752, 90, 90), ("gItem_tb_tlz", 276, 752, 90, 90),
    ],
}

# Skeletal animations: name -> (size, movements as (name, seconds, loop)).
ANIMATIONS = {
    "TB_FHJ": ((110, 110), [("loop", 1.5, True)]),
    "TB_Event": ((110, 110), [("loop", 1.5, True)]),
    "FHJ_Egg": ((220, 220), [("open", 0.8, False)]),
}


def pack(frames, width, top=0):
    """Rows left to right; a frame that does not fit starts the next row."""
    x, y, row = 0, top, 0
    out = []
    for name, w, h in frames:
        if x + w > width:
            x, y, row = 0, y + row + 2, 0
        out.append((name + ".png", x, y, w, h))
        x += w + 2
        row = max(row, h)
    return out, y + row


def frame_xml(name, x, y, w, h):
    return ("        <key>%s</key>\n        <dict><key>x</key><integer>%d</integer><key>y</key><integer>%d</integer>"
            "<key>w</key><integer>%d</integer><key>h</key><integer>%d</integer></dict>\n" % (name, x, y, w, h))


def sheet_xml(texture, width, height, frames):
    body = "".join(frame_xml(*f) for f in frames)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            "    <key>texture</key><string>%s</string>\n"
            "    <key>textureWidth</key><integer>%d</integer>\n"
            "    <key>textureHeight</key><integer>%d</integer>\n"
            "    <key>frames</key>\n    <dict>\n%s    </dict>\n</dict>\n</plist>\n" % (texture, width, height, body))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_sheets():
    for name, (width, height, frames) in SHEETS.items():
        packed, bottom = pack(frames, width)
        assert bottom <= height, name
        for suffix in ("", "_en"):
            write(os.path.join(PNG, name + suffix + ".plist"), sheet_xml(name + suffix + ".png", width, height, packed))


def add_frames():
    for name, frames in ADDED.items():
        for suffix in ("", "_en"):
            path = os.path.join(PNG, name + suffix + ".plist")
            if not os.path.exists(path):
                continue
            text = open(path, encoding="utf-8").read()
            width = int(re.search(r"textureWidth</key><integer>(\d+)", text).group(1))
            height = int(re.search(r"textureHeight</key><integer>(\d+)", text).group(1))
            missing = [f for f in frames if "<key>%s.png</key>" % f[0] not in text]
            for _, x, y, w, h in missing:
                assert x + w <= width and y + h <= height, name
            if missing:
                at = text.rindex("    </dict>\n</dict>")
                text = text[:at] + "".join(frame_xml(n + ".png", x, y, w, h) for n, x, y, w, h in missing) + text[at:]
                write(path, text)


def write_animations():
    for name, ((w, h), movements) in ANIMATIONS.items():
        body = '    <bone name="body" x="0" y="0" z="1"><display frame="%s_body.png"/></bone>\n' % name
        body += "".join('    <movement name="%s" duration="%s" loop="%d"/>\n' % (m, d, 1 if loop else 0)
                        for m, d, loop in movements)
        write(os.path.join(JSN, name + ".xml"),
              '<?xml version="1.0" encoding="UTF-8"?>\n<skeleton width="%d" height="%d" originX="%d" originY="%d">\n'
              "%s</skeleton>\n" % (w, h, w // 2, h // 2, body))
        size = 1 << (max(w, h) - 1).bit_length()
        write(os.path.join(JSN, name + ".plist"), sheet_xml(name + ".png", size, size, [(name + "_body.png", 0, 0, w, h)]))


if __name__ == "__main__":
    write_sheets()
    add_frames()
    write_animations()
