#!/usr/bin/env python3
"""Writes the battle's resource descriptors under assets/DUV_QOV_RPG.

The unit types and their attack, skill and passive records are read from the
game tables (assets/sql/game/*.sql, applied in file-name order to an
in-memory SQLite database), so the animations follow the content: one body
animation NPC_<id> per unit type with every movement its kind and records
play, the attack, buff and effect animations the preload walk of a fighter
names, and the battle screen's own animations and sprite sheets. Durations are
whole frames at 60 fps. The table of animations and movements in
assets/CONTENT.md (between the battle-animation markers) is rewritten too.

Run from anywhere:  python3 tools/content/battle_assets.py
The output is committed; run the script again after changing the unit tables.
"""
import glob
import os
import sqlite3
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
JSN = os.path.join(ASSETS, "DUV_QOV_RPG", "JSN")
PNG = os.path.join(ASSETS, "DUV_QOV_RPG", "PNG")
CONTENT = os.path.join(ASSETS, "CONTENT.md")
BEGIN_MARK = "<!-- battle animations: written by tools/content/battle_assets.py -->"
END_MARK = "<!-- end of battle animations -->"

# Names that take the language suffix in the English edition (Tool's list).
LANGUAGE_NAMES = {"F_NQ", "F_ZhuZhan_1", "KaiShi", "GuaiChuXian", "LastOne", "DaJianZhu", "fPlist", "aPlist",
                  "F_ShenXian_G_1", "F_ShenXian_G_2", "F_ShenXian_G_3", "F_ShenXian_G_4", "JieSuan_ShengLi_1",
                  "ZhanDouShiBai_1"}

# ---------------------------------------------------------------- data


def load_tables():
    db = sqlite3.connect(":memory:")
    for path in sorted(glob.glob(os.path.join(ASSETS, "sql", "game", "*.sql"))):
        with open(path, encoding="utf-8") as f:
            db.executescript(f.read())
    db.row_factory = sqlite3.Row
    return db


def rows(db, sql):
    return [dict(r) for r in db.execute(sql)]


# ---------------------------------------------------------------- writers


def frames(n):
    """Seconds of n frames at 60 fps, as the descriptor writes them."""
    text = "%.6f" % (n / 60.0)
    return text.rstrip("0").rstrip(".")


class Animation:
    def __init__(self, name, width, height, origin_y=0):
        self.name = name
        self.width = width
        self.height = height
        self.origin_y = origin_y
        self.bones = []  # (name, parent, x, y, z, frame, w, h)
        self.extra_frames = []  # (frame, w, h) loaded with the sheet, on no bone
        self.movements = []  # (name, frames, loop)

    def bone(self, name, frame, w, h, parent="", x=0, y=0, z=1):
        self.bones.append((name, parent, x, y, z, frame, w, h))
        return self

    def move(self, name, n, loop=False):
        if all(m[0] != name for m in self.movements):
            self.movements.append((name, n, loop))
        return self

    def xml(self):
        out = ['<skeleton width="%d" height="%d" originX="%d" originY="%d">'
               % (self.width, self.height, self.width // 2, self.origin_y)]
        for (name, parent, x, y, z, frame, _, _) in self.bones:
            p = ' parent="%s"' % parent if parent else ""
            out.append('  <bone name="%s"%s x="%d" y="%d" z="%d"><display frame="%s"/></bone>'
                       % (name, p, x, y, z, frame))
        for (name, n, loop) in self.movements:
            out.append('  <movement name="%s" duration="%s" loop="%d"/>' % (name, frames(n), 1 if loop else 0))
        out.append("</skeleton>")
        return "\n".join(out) + "\n"

    def sheet(self):
        entries = [(b[5], b[6], b[7]) for b in self.bones] + self.extra_frames
        return plist(entries, self.name + ".png")


def plist(entries, texture):
    """A sprite sheet of frames laid out in rows on a picture of known size
    (1024 wide, or as wide as its widest frame)."""
    x = y = row_h = 0
    width = max([1024] + [w for (_, w, _) in entries])
    lines = []
    for (frame, w, h) in entries:
        if x + w > width:
            x, y, row_h = 0, y + row_h, 0
        lines.append("        <key>%s</key>\n        <dict><key>x</key><integer>%d</integer><key>y</key>"
                     "<integer>%d</integer><key>w</key><integer>%d</integer><key>h</key><integer>%d</integer>"
                     "</dict>" % (frame, x, y, w, h))
        x += w
        row_h = max(row_h, h)
    height = max(32, y + row_h)
    body = "\n".join(lines)
    frames_dict = "    <dict>\n%s\n    </dict>" % body if lines else "    <dict></dict>"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            "    <key>texture</key><string>%s</string>\n"
            "    <key>textureWidth</key><integer>%d</integer>\n"
            "    <key>textureHeight</key><integer>%d</integer>\n"
            "    <key>frames</key>\n%s\n</dict>\n</plist>\n" % (texture, width, height, frames_dict))


def png(width, height):
    """A blank 1-bit grey picture of that size."""
    row = b"\x00" + b"\x00" * ((width + 7) // 8)
    raw = zlib.compress(row * height, 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def write(path, text):
    data = text.encode("utf-8") if isinstance(text, str) else text
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def save_animation(a, written, languages=None):
    names = [a.name]
    base = a.name
    if base in (LANGUAGE_NAMES if languages is None else languages):
        names.append(base + "_en")
    for name in names:
        write(os.path.join(JSN, name + ".xml"), a.xml())
        sheet = a.sheet().replace("<string>%s.png</string>" % base, "<string>%s.png</string>" % name)
        write(os.path.join(JSN, name + ".plist"), sheet)
    written.append(a)


def save_sheet(name, entries, languages=None, picture=False):
    """With picture, a blank picture of the sheet's size is written beside it."""
    names = [name] + ([name + "_en"] if name in (LANGUAGE_NAMES if languages is None else languages) else [])
    for n in names:
        text = plist(entries, n + ".png")
        write(os.path.join(PNG, n + ".plist"), text)
        if picture:
            write(os.path.join(PNG, n + ".png"), sheet_picture(text))


def sheet_picture(sheet_text):
    """A blank picture of the size a sheet written by plist() declares."""
    width = int(sheet_text.split("<key>textureWidth</key><integer>")[1].split("<")[0])
    height = int(sheet_text.split("<key>textureHeight</key><integer>")[1].split("<")[0])
    return png(width, height)


# ---------------------------------------------------------------- unit bodies

STRIKE_B, STRIKE_E = 12, 6   # a strike hit: 300 ms, so three hits fit any attack interval
SHOT_B, SHOT_E = 12, 6


def attack_name(base, variant, combo):
    if combo and variant:
        return "%s%d_%d" % (base, variant, combo)
    if combo:
        return "%s_%d" % (base, combo)
    if variant:
        return "%s%d" % (base, variant)
    return base


def body_size(t):
    if t["camp"] == 1:
        return 120, 160
    if t["camp"] == 2:
        return 80, 100
    if t["camp"] == 3:
        return 80, 120
    if t["camp"] == 5:
        return 90, 170
    return (200, 240) if t["id"] >= 640 and t["id"] < 700 else (110, 140)


MS_PER_FRAME = 16  # a battle timer counts int(1000 / 60) ms a frame
HIT_MARGIN = 6    # frames between the last timed hit and the skill's end


def last_timed_hit(bs):
    """ms after the start of the timed hits at which the last one falls."""
    n = bs["atk_num"]
    if n >= 2:
        return bs["b_time"] + (n - 2) * bs["n_time"] + bs["en_time"]
    return bs["b_time"]


def skill_phases(bs):
    """Frames of "gongji_jn_b" and "gongji_jn_e": long enough that every
    timed hit lands before the end movement clears them. Timed hits start
    when the wind-up ends (thread_t 2, 6) or the main movement (3, 5)."""
    main, end = 30, 18
    need = -(-last_timed_hit(bs) // MS_PER_FRAME) + HIT_MARGIN
    if bs["thread_t"] in (2, 6):
        main = max(main, need - end)
    elif bs["thread_t"] in (3, 5):
        end = max(end, need)
    return main, end


def unit_body(t, atk, bs, tx, weapon_bones, transformed_into):
    w, h = body_size(t)
    name = t["pic"]
    a = Animation(name, w, h)
    a.bone("body", name + "_body.png", w, h, y=h // 2)
    for i in range(1, weapon_bones + 1):
        a.bone("L_%s_A_%d" % (name, i), "%s_weapon_%d.png" % (name, i), 20, 60, parent="body", x=30, y=10 * i, z=2)
        a.extra_frames.append(("Skin_%d_Z_A_%d.png" % (t["id"], i), 20, 60))
    a.move("daiji", 60, True).move("siwang", 60).move("shouji", 18)
    if t["camp"] == 5:
        return a
    a.move("zou", 36, True).move("chongci", 24, True).move("tiao", 30, True)
    a.move("dun_b", 12).move("dun_e", 12)
    if t["camp"] == 3:
        a.move("doudong", 24, True).move("dun", 24, True)
        return a
    rtype, atype = t["rtype"], t["atype"]
    variants = max(1, t["r_atk_ani"])
    combos = max(1, t["atk_n"])
    if rtype == 0:
        for v in range(variants):
            for c in range(combos):
                a.move(attack_name("gongji_b", v, c), STRIKE_B).move(attack_name("gongji_e", v, c), STRIKE_E)
    else:
        a.move("gongji_b", STRIKE_B).move("gongji_e", STRIKE_E)
        extra = [combos] if (rtype == 2 and atype == 4) else []
        for v in range(variants):
            for c in list(range(combos)) + extra:
                a.move(attack_name("l_gongji_b", v, c), SHOT_B).move(attack_name("l_gongji_e", v, c), SHOT_E)
    if rtype == 1 and atype == 1:
        a.move("xuli_b", 18).move("xuli_e", 12).move("xuli", 18)
    if bs:
        main, end = skill_phases(bs)
        a.move("gongji_jn_xl", 24).move("gongji_jn_b", main).move("gongji_jn_e", end)
    if tx and tx["c_time"] == 2 and tx["eff"] == 1:
        a.move("gedang", 18)
    if tx and tx["c_time"] == 6 and tx["eff"] == 400:
        a.move("fuhuo", 48)
    if t["id"] in transformed_into:
        a.move("zhuanhuan", 42)
    return a


# ---------------------------------------------------------------- effects


def effect(name, w, h, moves):
    a = Animation(name, w, h, origin_y=h // 2)
    a.bone("fx", name + "_fx.png", w, h)
    for m in moves:
        a.move(*m)
    return a


def opening_then_end(name, w=80, h=80):
    return effect(name, w, h, [("b", 12), ("e", 12)])


def projectile(name):
    return effect(name, 60, 30, [("b", 24, True), ("e", 12)])


def skill_extra(name, bs_type):
    """A skill's extra animation: "b", then a second movement. Effect ids 1005
    and 1006 hit again at each finished loop of the second movement until the
    skill's hits are done; 1010 strikes at the end of "b" and moves on to the
    next enemy at the end of its second movement."""
    return effect(name, 200, 160, [("b", 12), ("e", 12, bs_type in (1005, 1006))])


def fight_numbers():
    """The floating numbers' pictures: a label, then digits <numbers>_0 .. _9.

    Small heal and damage numbers, big heal and critical numbers, the skill and
    miss labels (no digits). They live in fPlist, the only texture the battle's
    number batch takes."""
    labels = [("f_hp_a.png", 16, 18), ("f_b_hp_a.png", 22, 26), ("f_hp_d.png", 16, 18),
              ("f_b_hp_d_bj.png", 52, 26), ("f_b_hp_d_zs.png", 64, 30), ("f_hp_d_miss.png", 52, 20)]
    digits = []
    for numbers, (w, h) in (("f_hp_a", (14, 18)), ("f_b_hp_a", (20, 26)), ("f_hp_d", (14, 18)),
                            ("f_b_hp_d", (20, 26))):
        digits += [("%s_%d.png" % (numbers, d), w, h) for d in range(10)]
    return labels + digits


def main():
    db = load_tables()
    types = rows(db, "select * from fight_npc order by o_lvl, id")
    atks = {r["id"]: r for r in rows(db, "select * from fight_npc_atk")}
    bss = {r["id"]: r for r in rows(db, "select * from fight_npc_bs")}
    txs = {r["id"]: r for r in rows(db, "select * from fight_npc_tx")}
    goods = rows(db, "select * from npc_goods where isZs != 0")
    decorations = rows(db, "select * from ck_armature order by id")
    maps = rows(db, "select id from map order by id")

    # Weapon bones: heroes with their exclusive weapon, bosses' true forms with the boss's.
    weapon_bones = {}
    by_id = {t["id"]: t for t in types}
    for g in goods:
        if g["type"] != 0 or g["zs_res_num"] <= 0:
            continue
        owner = g["zs_nid"]
        weapon_bones[owner] = max(weapon_bones.get(owner, 0), g["zs_res_num"])
        for t in types:
            if t["base_id"] == owner and t["camp"] == 0:
                weapon_bones[t["id"]] = max(weapon_bones.get(t["id"], 0), g["zs_res_num"])
    transformed_into = {tx["pid"] for tx in txs.values() if tx["c_time"] == 6 and tx["eff"] == 402}

    written = []
    for t in types:
        save_animation(unit_body(t, atks.get(t["id"]), bss.get(t["id"]), txs.get(t["id"]),
                                 weapon_bones.get(t["id"], 0), transformed_into), written)

    # Attack, buff and passive animations the preload walk names.
    atk_names, buff_names, tx_names, extra_names = {}, set(), set(), {}
    for t in types:
        atk, bs, tx = atks.get(t["id"]), bss.get(t["id"]), txs.get(t["id"])
        if atk and atk["pid"] > 0:
            if t["rtype"] == 2 and t["atype"] in (1, 2):
                buff_names.add(atk["pid"])
            else:
                flies = t["rtype"] == 1 and t["atype"] == 0
                atk_names[atk["pid"]] = atk_names.get(atk["pid"], False) or flies
        if bs and bs["bs_type"] > 1000 and bs["pid"] > 0:
            if bs["bs_type"] in (1021, 1022, 1050, 1051, 1052, 1060):
                buff_names.add(bs["pid"])
            elif bs["bs_type"] in (1005, 1006, 1010):
                extra_names[bs["pid"]] = bs["bs_type"]
            else:
                atk_names[bs["pid"]] = atk_names.get(bs["pid"], False) or bs["bs_type"] == 1100
        if tx and tx["pid"] > 0:
            if tx["c_time"] in (4, 9):
                buff_names.add(tx["pid"])
            elif tx["c_time"] == 5:
                tx_names.add(tx["pid"])
            elif tx["c_time"] == 1 and tx["eff"] == 600:
                atk_names[tx["pid"]] = atk_names.get(tx["pid"], False)
            elif tx["c_time"] == 10 and tx["eff"] == 700:
                atk_names[tx["pid"]] = True
    for pid in sorted(atk_names):
        if pid in extra_names:
            continue
        save_animation(projectile("Atk_%d" % pid) if atk_names[pid] else opening_then_end("Atk_%d" % pid), written)
    for pid in sorted(extra_names):
        save_animation(skill_extra("Atk_%d" % pid, extra_names[pid]), written)
    for pid in sorted(buff_names):
        save_animation(opening_then_end("Fight_Buff_%d" % pid, 60, 60), written)
    for pid in sorted(tx_names):
        save_animation(effect("Fight_Tx_%d" % pid, 100, 100, [("b", 12), ("b_1", 30, True), ("e_1", 12)]), written)
    save_animation(effect("Atk_Cloud", 120, 60, [("chuxian", 18), ("xiaoshi", 18), ("gongji_b", 12),
                                                 ("gongji_e", 12), ("daiji", 30, True)]), written)

    # A fighter's own effect animations.
    # The hit flash plays one of its first four movements at random.
    save_animation(effect("F_DaJi", 60, 60, [("b", 9), ("b_1", 9), ("b_2", 9), ("b_3", 9)]), written)
    hs_bones = {1: 4, 2: 1, 3: 2, 4: 2, 5: 2, 6: 3}
    for kind in range(1, 7):
        a = effect("F_HS_%d" % kind, 100, 120, [("b", 24), ("e", 36)])
        for i in range(1, hs_bones[kind] + 1):
            bone = "L_F_HS_%d_A_%d" % (kind, i)
            a.bone(bone, "F_HS_%d_piece_%d.png" % (kind, i), 30, 30, parent="fx", x=10 * i, z=2)
            for variant in range(1, 7):
                a.extra_frames.append(("HS_Skin_F_HS_%d_%d_%d.png" % (kind, variant, i), 30, 30))
        save_animation(a, written)
    save_animation(effect("F_NQ", 120, 160, [("b", 18), ("e", 30, True), ("e_1", 12)]), written)
    save_animation(effect("F_ZhuZhan_1", 60, 40, [("b", 18), ("e", 30, True)]), written)
    save_animation(effect("Boss_Ring", 200, 60, [("e", 60, True)]), written)
    save_animation(effect("Elit_Ring", 160, 50, [("e", 60, True)]), written)

    # The battle screen's animations.
    save_animation(effect("ShanDongPoSui", 180, 120, [("1", 18), ("2", 18), ("3", 18), ("4", 30)]), written)
    save_animation(effect("ChuGuai_JT", 60, 40, [("b", 18)]), written)
    save_animation(effect("FengYin", 180, 120, [("e", 60, True), ("e_1", 24), ("b", 24)]), written)
    for name in ("SuoDing", "SuoDing_2", "SuoDing_3", "RWXuanDing"):
        save_animation(effect(name, 90, 90, [("b", 12), ("e", 30, True)]), written)
    save_animation(effect("Fight_N_In", 120, 120, [("b", 18), ("e", 18)]), written)
    save_animation(effect("KaiShi", 400, 200, [("b", 60)]), written)
    save_animation(effect("F_DiXian", 900, 40, [("b", 24)]), written)
    save_animation(effect("ShanGuang_jn", 200, 200, [("b", 18)]), written)
    # A portrait button's glow: the ready glow (looping), then the firing flash "e".
    save_animation(effect("F_TXBS_Guang", 130, 130, [("b", 30, True), ("e", 18)]), written)
    save_animation(effect("GuaiChuXian", 400, 200, [("b", 60), ("e", 48)]), written)
    save_animation(effect("LastOne", 400, 200, [("b", 60)]), written)
    save_animation(effect("DaJianZhu", 600, 400, [("b", 60)]), written)
    save_animation(effect("ShaZhong", 300, 80, [("b", 30), ("e", 12), ("b_1", 30), ("e_1", 12)]), written)
    save_animation(effect("HuiChen", 600, 400, [("b", 18)]), written)
    # The flying immortal's goods, the monk and his hint, the pause panel's decorations.
    for kind in (1, 2, 4):
        save_animation(effect("F_ShenXian_G_%d" % kind, 55, 55, [("b", 30), ("e", 24)]), written)
    save_animation(effect("F_Ossiv", 80, 100, [("pao", 24, True), ("shuai_b", 30), ("shuai_e", 30)]), written)
    save_animation(effect("F_Ossiv_1", 80, 80, [("b", 30), ("e", 18)]), written)
    save_animation(effect("ZanTing", 160, 160, [("b", 60, True)]), written)
    save_animation(effect("ZanTing_1", 160, 160, [("b", 60, True)]), written)
    # The result screen: title, light, the cheering hero, stars, the box and its rewards,
    # the defeat, and the heroes button's face. None the result waits for loops.
    save_animation(effect("JieSuan_ShengLi_1", 500, 200, [("JieSuan_ShengLi_1", 60)]), written)
    save_animation(effect("JieSuan_ShengLi_2", 600, 600,
                          [("JieSuan_ShengLi_2_b", 30), ("JieSuan_ShengLi_2_e", 120)]), written)
    save_animation(effect("JieSuan_RenWu", 300, 300,
                          [("JieSuan_RenWu_b_1", 30), ("JieSuan_RenWu_b_2", 48), ("JieSuan_RenWu_e_1", 60, True)]),
                   written)
    save_animation(effect("JXingXing", 120, 120, [("b", 18)]), written)
    save_animation(effect("ZhanDouShiBai", 500, 200, [("ZhanDouShiBai", 60)]), written)
    save_animation(effect("ZhanDouShiBai_1", 900, 500, [("ZhanDouShiBai_1", 60)]), written)
    save_animation(effect("F_R_Baoxiang", 200, 200, [("b", 30), ("e", 60, True)]), written)
    save_animation(effect("F_R_G_Xing", 120, 120, [("b", 18)]), written)
    save_animation(effect("ZengQiang", 150, 150, [("b", 60, True)]), written)
    for d in decorations:
        name = "CK_A_%d" % d["pid"]
        if any(a.name == name for a in written):
            continue
        n = max(1, d["anum"])
        save_animation(effect(name, 120, 120, [(str(i + 1), 60 + 30 * i) for i in range(n)]), written)

    # Sprite sheets of the battle screen and the curtain.
    bar = [("f_n_hp_nm_bg.png", 70, 10), ("f_n_hp_bg.png", 70, 10), ("f_n_b_hp_bg.png", 120, 16),
           ("f_n_e_hp_bg.png", 90, 12), ("f_n_hp_m.png", 62, 6), ("f_n_hp_m_m.png", 62, 6), ("f_n_hp_e.png", 62, 6),
           ("f_n_hp_b.png", 108, 8), ("f_n_hp_b_m.png", 108, 8), ("f_n_hp_e_e.png", 82, 7),
           ("f_n_hp_e_m.png", 82, 7), ("f_n_hp_ts.png", 24, 24), ("f_site_bg.png", 138, 121),
           ("f_em_ts.png", 128, 128)]
    # The bottom bar: its strip and a portrait button's frame, rage bar and ready tip.
    bottom = [("f_all_npc_nq_bg.png", 760, 100), ("f_npc_bk.png", 110, 110), ("f_npc_nq_bg.png", 100, 14),
              ("f_npc_nq.png", 96, 10), ("f_nq_ts.png", 70, 30)]
    # The top bar: the stage type's icons, the waves' bar and its icons, the coin
    # panel; the pause, speed and pause-panel buttons with their pressed twins.
    top = [("f_ts_nm.png", 60, 60), ("f_ts_ts.png", 60, 60), ("f_ts_nor.png", 60, 60), ("f_jd_bg.png", 420, 30),
           ("f_jd_ts.png", 400, 16), ("f_jd_head.png", 30, 30), ("f_ts_door.png", 24, 24),
           ("f_boss_head.png", 28, 28), ("f_elite_head.png", 24, 24), ("f_get_money_bg.png", 160, 44)]
    # The result panel and its star slots.
    top += [("f_over_bg.png", 520, 260), ("f_xing_bg.png", 110, 110)]
    for name, w, h in (("menu_stop", 70, 70), ("menu_kj", 70, 70), ("menu_resume", 150, 150),
                       ("menu_exit_fight", 150, 150), ("menu_resert_f", 150, 150)):
        top += [(name + ".png", w, h), (name + "_t.png", w, h)]
    caves = []
    for i in range(1, 4):
        caves += [("c_map_cave_%d.png" % i, 190, 170), ("c_map_cave_%d_t.png" % i, 190, 170)]
    save_sheet("fPlist", bar + bottom + top + caves + fight_numbers())
    # aPlist (with the back button "menu_back"/"menu_back_t") is the shop's sheet, kept by hand.
    # The unique weapons' skins of the heroes, for the partner hall's figures.
    skins = []
    for owner in sorted(o for o in weapon_bones if by_id.get(o, {}).get("camp") == 1):
        skins += [("Skin_%d_Z_A_%d.png" % (owner, i), 20, 60) for i in range(1, weapon_bones[owner] + 1)]
    save_sheet("zsPlist", skins)
    save_sheet("loadPlist", [("in_f_loading.png", 600, 640), ("in_f_loading_k.png", 40, 640)])
    for m in maps:
        save_sheet("cm%dPlist" % m["id"], [("c_map_b_%d.png" % m["id"], 1136, 640),
                                           ("c_map_d_%d.png" % m["id"], 1136, 120)])
    write(os.path.join(PNG, "F_Line.png"), png(100, 8))

    write_content_table(written)


def write_content_table(written, begin=BEGIN_MARK, end=END_MARK):
    lines = [begin, "", "| animation | movements (frames at 60 fps; L loops) |", "|---|---|"]
    for a in written:
        moves = ", ".join("%s %d%s" % (n, f, " L" if loop else "") for (n, f, loop) in a.movements)
        lines.append("| `%s` | %s |" % (a.name, moves))
    lines += ["", end]
    table = "\n".join(lines)
    with open(CONTENT, encoding="utf-8") as f:
        text = f.read()
    if begin in text:
        head = text[:text.index(begin)]
        tail = text[text.index(end) + len(end):]
        text = head + table + tail
    else:
        text = text.rstrip("\n") + "\n\n" + table + "\n"
    write(CONTENT, text)


if __name__ == "__main__":
    main()
