#!/usr/bin/env python3
"""Writes the daily reward and the slot machine: their layouts (*.layout.xml
beside the game's *.csb names), the day cards' timeline, the two claim
effects with their particles, the map entry's timeline, the machine's
decoration lights and the few pictures they need. The prize amounts on the
day cards come from config/daily_reward.csv, so the cards always show what a
claim gives. Python 3 standard library only; deterministic; the output is
committed.   python3 tools/make_rewards_ui.py
"""
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402

CONTENT = art.CONTENT
DAY_ITEM = "studio/common/ui/daily_reward/day_item"

# The slot machine's tape, bottom first: (Type, Num, picture).
TAPE = [
    ("Gold", 100, "pictures/lottery/gold.png"),
    ("Diamond", 5, "pictures/lottery/diamond.png"),
    ("GrowupMaterial1", 5, "pictures/lottery/growth_material_1.png"),
    ("Energy", 10, "pictures/ui/energy.png"),
    ("Gold", 300, "pictures/lottery/gold.png"),
    ("GrowupMaterial2", 3, "pictures/lottery/growth_material_2.png"),
    ("Diamond", 20, "pictures/lottery/diamond.png"),
    ("Energy", 5, "pictures/ui/energy.png"),
]


# --- pictures ---------------------------------------------------------------
def day_card(w, h):
    c = art.Canvas(w, h)
    c.rrect(0, 4, w, h, 22, (90, 50, 30))
    c.rrect(0, 0, w, h - 4, 22, (250, 226, 170), art.vertical(0, h - 4, (255, 244, 210), (236, 196, 128)))
    c.rrect(8, 8, w - 8, 46, 14, (200, 120, 60), art.vertical(8, 46, (232, 150, 80), (190, 100, 50)))
    return c


def slot_body():
    w, h = 560, 820
    c = art.Canvas(w, h)
    c.rrect(0, 10, w, h, 60, (70, 20, 40))
    c.rrect(0, 0, w, h - 10, 60, (200, 50, 70), art.vertical(0, h - 10, (240, 90, 100), (150, 30, 60)))
    c.rrect(24, 24, w - 24, 150, 40, (255, 210, 90), art.vertical(24, 150, (255, 236, 150), (230, 160, 50)))
    # The window frame around the tape.
    c.rrect(130, 215, w - 130, 635, 24, (60, 30, 30))
    c.rrect(140, 225, w - 140, 625, 18, (255, 248, 232))
    c.rrect(40, 690, w - 40, 790, 30, (110, 25, 50))
    return c


def bulb(on):
    c = art.Canvas(40, 40)
    if on:
        c.circle(20, 20, 19, (255, 240, 150, 120))
        c.circle(20, 20, 12, (255, 250, 200), art.radial(16, 16, 14, (255, 255, 255), (255, 210, 80)))
    else:
        c.circle(20, 20, 12, (150, 110, 60))
    return c


def win_arrow(left):
    c = art.Canvas(40, 56)
    pts = [(6, 28), (34, 6), (34, 50)] if not left else [(34, 28), (6, 6), (6, 50)]
    c.polygon(pts, (255, 220, 80))
    return c


def gift():
    c = art.Canvas(80, 80)
    c.rrect(10, 30, 70, 74, 6, (230, 70, 90))
    c.rrect(6, 20, 74, 36, 6, (250, 100, 110))
    c.rrect(34, 20, 46, 74, 2, (255, 220, 90))
    c.circle(30, 16, 9, (255, 220, 90))
    c.circle(50, 16, 9, (255, 220, 90))
    return c


PICTURES = {
    "pictures/rewards/day_card.png": lambda: day_card(190, 240),
    "pictures/rewards/day_card_wide.png": lambda: day_card(600, 200),
    "pictures/rewards/slot_machine.png": slot_body,
    "pictures/rewards/bulb_on.png": lambda: bulb(True),
    "pictures/rewards/bulb_off.png": lambda: bulb(False),
    "pictures/rewards/win_left.png": lambda: win_arrow(True),
    "pictures/rewards/win_right.png": lambda: win_arrow(False),
    "pictures/rewards/gift.png": gift,
}


# --- layout helpers -----------------------------------------------------------
def lang(key):
    return "userData='Lang(LangKey=\"%s\")'" % key


def text(name, x, y, size=30, key=None, value="", colour="#ffffffff", extra="", outline="#2a1a10ff"):
    k = " " + lang(key) if key else ""
    return ('<node type="Text" name="%s" text="%s" fontSize="%d" x="%s" y="%s" hAlign="center" textColor="%s" '
            'outlineColor="%s" outlineSize="2"%s%s/>' % (name, value, size, x, y, colour, outline, k, extra))


def button(name, x, y, key, picture="pictures/ui/button_green.png", w=240, h=88, extra=""):
    return ('<node type="Button" name="%s" normal="%s" titleFontSize="28" x="%s" y="%s" width="%d" height="%d" %s%s/>'
            % (name, picture, x, y, w, h, lang(key), extra))


def layout(body, timeline="", comment=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s Written by tools/make_rewards_ui.py. -->\n<layout>\n%s\n%s</layout>\n'
            % (comment, body, timeline))


def indent(lines, n=1):
    return ["  " * n + line for block in lines for line in block.split("\n")]


def node(open_tag, children):
    return "\n".join(["<node %s>" % open_tag] + indent(children) + ["</node>"])


# --- daily reward -----------------------------------------------------------------
def daily_rows():
    with open(os.path.join(CONTENT, "config/daily_reward.csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[2]
    return {r[0]: dict(zip(head, r)) for r in rows[3:] if r and r[0]}


def prize_lines(row):
    """(picture, text) for each part of a day's prize."""
    out = []
    for column, picture in (("Gold", "pictures/lottery/gold.png"), ("Diamond", "pictures/lottery/diamond.png"),
                            ("GrowthMaterial1", "pictures/lottery/growth_material_1.png"),
                            ("GrowthMaterial2", "pictures/lottery/growth_material_2.png")):
        n = int(row.get(column) or 0)
        if n > 0:
            out.append((picture, "x%d" % n))
    seconds = int(row.get("UnlimitedEnergy") or 0)
    if seconds > 0:
        span = "%dh" % (seconds // 3600) if seconds % 3600 == 0 else "%dm" % (seconds // 60)
        out.append(("pictures/ui/energy.png", span))
    return out


def day_card_node(day, row, x, y, wide):
    w, h = (600, 200) if wide else (190, 240)
    lines = prize_lines(row)
    children = [
        '<node type="Sprite" name="Glow" file="pictures/effects/spark.png" scale="3" opacity="0" blend="additive"/>',
        '<node type="ImageView" name="Card" file="pictures/rewards/%s.png"/>' % ("day_card_wide" if wide else "day_card"),
        text("txtDay", 0, h / 2 - 27, 24, key="ui_daily_reward_day_%d" % day),
    ]
    if wide:
        # The hero stands on the left, the currencies line up on the right.
        # A picture stands in until the role itself is put there; a role the
        # player owns takes the holder away, picture and all.
        role = (row.get("PlayerRoleId") or "").replace("PlayerRole", "").lower()
        children.append(node('type="Node" name="PlayerRole" x="-190" y="-80" scale="0.8"', [
            '<node type="Sprite" name="Portrait" file="pictures/lottery/role_%s.png" y="80"/>' % role]))
        for i, (picture, value) in enumerate(lines):
            px = 0 + 150 * i
            children.append('<node type="Sprite" name="Prize%d" file="%s" x="%d" y="10" scale="0.7"/>' % (i + 1, picture, px))
            children.append(text("txtPrize%d" % (i + 1), px, -40, 26, value=value))
        children.append(button("btnGet", 160, -70, "ui_daily_reward_get", w=170, h=60))
    else:
        step = 62 if len(lines) > 1 else 0
        top = 15 + step * (len(lines) - 1) / 2.0
        for i, (picture, value) in enumerate(lines):
            py = top - step * i
            children.append('<node type="Sprite" name="Prize%d" file="%s" x="-30" y="%g" scale="0.6"/>' % (i + 1, picture, py))
            children.append(text("txtPrize%d" % (i + 1), 40, py, 26, value=value))
        children.append(button("btnGet", 0, -88, "ui_daily_reward_get", w=150, h=56))
    children.append('<node type="Panel" name="Shade" x="%d" y="%d" width="%d" height="%d" bgColor="#302030" bgOpacity="255" '
                    'opacity="130" visible="false"/>' % (-w // 2, -h // 2, w, h))
    children.append('<node type="Sprite" name="GotMark" file="pictures/world_map/check.png" scale="1.6" visible="false"/>')
    return node('type="Node" name="Day_%d" x="%d" y="%d" userData=\'Day(CsbFilePath="%s")\'' % (day, x, y, DAY_ITEM), children)


def daily_reward():
    rows = daily_rows()
    days = []
    for i in range(7):
        row = rows.get(str(i), {})
        if i < 6:
            x, y = -205 + 205 * (i % 3), 230 - 265 * (i // 3)
            days.append(day_card_node(i + 1, row, x, y, False))
        else:
            days.append(day_card_node(7, row, 0, -300, True))
    body = node('type="Node" name="DailyReward"', [
        '<node type="Panel" name="Mask" x="-800" y="-800" width="1600" height="1600" bgColor="#000000" bgOpacity="150" '
        'touchEnabled="true"/>',
        '<node type="ImageView" name="Panel" file="pictures/ui/panel.png" width="680" height="1060" y="-10"/>',
        '<node type="Sprite" name="Gift" file="pictures/rewards/gift.png" x="-250" y="450"/>',
        text("txtTitle", 0, 450, 46, key="ui_daily_reward_title", colour="#ffe070ff"),
        text("txtHint", 0, 395, 24, key="ui_daily_reward_hint"),
        '<node type="Button" name="btnClose" normal="pictures/ui/button_close.png" x="300" y="480"/>',
    ] + days)
    return layout(body, comment="The seven-day daily reward window.")


def day_item():
    tl = """<timeline duration="125">
  <clip name="CanGet" start="0" end="60"/>
  <clip name="CannotGet" start="70" end="71"/>
  <clip name="Getting" start="80" end="110"/>
  <clip name="Got" start="120" end="121"/>
  <track node="Glow">
    <key frame="0" opacity="70" scale="2.6" tween="easeInOut"/>
    <key frame="30" opacity="170" scale="3" tween="easeInOut"/>
    <key frame="60" opacity="70" scale="2.6"/>
    <key frame="70" opacity="0"/>
    <key frame="80" opacity="255" scale="1" tween="easeOut"/>
    <key frame="110" opacity="0" scale="4"/>
    <key frame="120" opacity="0"/>
  </track>
  <track node="Card">
    <key frame="0" scale="1" tween="easeInOut"/>
    <key frame="30" scale="1.04" tween="easeInOut"/>
    <key frame="60" scale="1"/>
    <key frame="80" scale="1" tween="easeOut"/>
    <key frame="90" scale="1.12" tween="easeIn"/>
    <key frame="110" scale="1"/>
    <key frame="120" scale="1"/>
  </track>
  <track node="Shade">
    <key frame="0" visible="false"/>
    <key frame="70" visible="true" opacity="130"/>
    <key frame="80" visible="false"/>
    <key frame="120" visible="true" opacity="110"/>
  </track>
  <track node="GotMark">
    <key frame="0" visible="false"/>
    <key frame="80" visible="true" scale="4" opacity="0" tween="easeOut"/>
    <key frame="95" scale="1.4" opacity="255"/>
    <key frame="110" scale="1.6"/>
    <key frame="120" visible="true" scale="1.6" opacity="255"/>
  </track>
  <track node="btnGet">
    <key frame="0" visible="true"/>
    <key frame="70" visible="false"/>
    <key frame="120" visible="false"/>
  </track>
</timeline>
"""
    body = node('type="Node" name="DayItem"', [
        '<node type="Sprite" name="Glow" file="pictures/effects/spark.png" opacity="0" blend="additive"/>',
        '<node type="ImageView" name="Card" file="pictures/rewards/day_card.png"/>',
        '<node type="Panel" name="Shade" visible="false"/>',
        '<node type="Sprite" name="GotMark" file="pictures/world_map/check.png" visible="false"/>',
        button("btnGet", 0, -88, "ui_daily_reward_get", w=150, h=56),
    ])
    return layout(body, tl, "The timeline of a daily-reward day (CanGet, CannotGet, Getting, Got); the cards carry the nodes.")


def effect1():
    tl = """<timeline duration="40">
  <clip name="Show" start="0" end="40"/>
  <track node="Ring">
    <key frame="0" scale="0.4" opacity="255" tween="easeOut"/>
    <key frame="40" scale="2.2" opacity="0"/>
  </track>
</timeline>
"""
    body = node('type="Node" name="Effect1"', [
        '<node type="Sprite" name="Ring" file="pictures/effects/spark.png" opacity="0" blend="additive"/>',
        '<node type="Particle" name="Sparkle" file="particles/daily_reward_sparkle.plist" y="10"/>',
    ])
    return layout(body, tl, "The day that can be claimed: a ring, then sparkles until it is claimed (Show).")


def effect2():
    tl = """<timeline duration="45">
  <clip name="Show" start="0" end="45"/>
  <track node="Flash">
    <key frame="0" scale="0.5" opacity="255" tween="easeOut"/>
    <key frame="20" scale="3.5" opacity="180"/>
    <key frame="45" scale="4.5" opacity="0" visible="false"/>
  </track>
</timeline>
"""
    body = node('type="Node" name="Effect2"', [
        '<node type="Sprite" name="Flash" file="pictures/effects/spark.png" blend="additive"/>',
        '<node type="Particle" name="Burst" file="particles/daily_reward_burst.plist"/>',
    ])
    return layout(body, tl, "A claimed day: a flash and a burst of stars (Show).")


def entry():
    tl = """<timeline duration="75">
  <clip name="CanGet" start="0" end="60"/>
  <clip name="HaveGot" start="70" end="71"/>
  <track node="Glow">
    <key frame="0" visible="true" opacity="60" scale="2.2" tween="easeInOut"/>
    <key frame="30" opacity="200" scale="2.6" tween="easeInOut"/>
    <key frame="60" opacity="60" scale="2.2"/>
    <key frame="70" visible="false"/>
  </track>
  <track node="btnLoginAward">
    <key frame="0" scale="1" tween="easeInOut"/>
    <key frame="30" scale="1.08" tween="easeInOut"/>
    <key frame="60" scale="1"/>
    <key frame="70" scale="1"/>
  </track>
  <track node="GotMark">
    <key frame="0" visible="false"/>
    <key frame="70" visible="true"/>
  </track>
</timeline>
"""
    body = node('type="Node" name="EntryDailyReward"', [
        '<node type="Sprite" name="Glow" file="pictures/effects/spark.png" blend="additive"/>',
        '<node type="Button" name="btnLoginAward"/>',
        '<node type="Sprite" name="GotMark" file="pictures/world_map/check.png" visible="false"/>',
    ])
    return layout(body, tl, "The map's daily-reward entry: a glow while a prize waits (CanGet), a tick once claimed (HaveGot).")


# --- slot machine -------------------------------------------------------------------
LIGHTS = [(-230, 330), (-230, 150), (-230, -30), (-230, -210), (230, 330), (230, 150), (230, -30), (230, -210)]


def decoration_nodes():
    out = []
    for i, (x, y) in enumerate(LIGHTS):
        out.append('<node type="Sprite" name="Off%d" file="pictures/rewards/bulb_off.png" x="%d" y="%d"/>' % (i + 1, x, y))
        out.append('<node type="Sprite" name="Light%d" file="pictures/rewards/bulb_on.png" x="%d" y="%d" visible="false"/>'
                   % (i + 1, x, y))
    return out


def decoration():
    tracks = []
    for i in range(len(LIGHTS)):
        odd = i % 2 == 1
        keys = ['    <key frame="0" visible="%s"/>' % ("true" if odd else "false"),
                '    <key frame="10" visible="%s"/>' % ("false" if odd else "true"),
                '    <key frame="20" visible="%s"/>' % ("true" if odd else "false")]
        # End: every light flashes three times, then rests off.
        for k in range(3):
            keys.append('    <key frame="%d" visible="true"/>' % (30 + 20 * k))
            keys.append('    <key frame="%d" visible="false"/>' % (40 + 20 * k))
        tracks.append('  <track node="Light%d">\n%s\n  </track>' % (i + 1, "\n".join(keys)))
    tl = ('<timeline duration="90">\n  <clip name="Show" start="0" end="20"/>\n  <clip name="End" start="30" end="90"/>\n'
          + "\n".join(tracks) + "\n</timeline>\n")
    body = node('type="Node" name="Decoration"', decoration_nodes())
    return layout(body, tl, "The slot machine's lights: chasing while the tape rolls (Show), flashing on a win (End).")


def slot_machine():
    items = []
    for kind, num, picture in TAPE:
        items.append(node('type="Node" name="item" userData=\'Item(Type="%s", Num="%d")\'' % (kind, num), [
            '<node type="Sprite" name="icon" file="%s" x="-45" scale="0.8"/>' % picture,
            text("txt", 55, 0, 40, value=str(num), colour="#603010ff", outline="#ffffffff"),
        ]))
    # The win line (the tape's y 0) sits at y 5 of the window, in the middle
    # of the body picture's frame.
    tape = node('type="Panel" name="TapeWindow" x="-140" y="-190" width="280" height="390" clipping="true" '
                'bgColor="#fff8e8" bgOpacity="255"', [node('type="Node" name="Tape" x="140" y="195"', items)])
    body = node('type="Node" name="SlotMachine"', [
        '<node type="Panel" name="Mask" x="-800" y="-800" width="1600" height="1600" bgColor="#000000" bgOpacity="150" '
        'touchEnabled="true"/>',
        '<node type="Sprite" name="Body" file="pictures/rewards/slot_machine.png" y="20"/>',
        text("txtTitle", 0, 345, 46, key="ui_slot_machine_title", colour="#7a2010ff", outline="#fff4c0ff"),
        tape,
        '<node type="Sprite" name="WinLeft" file="pictures/rewards/win_left.png" x="-160" y="5"/>',
        '<node type="Sprite" name="WinRight" file="pictures/rewards/win_right.png" x="160" y="5"/>',
        '<node type="ProjectNode" name="Decoration" file="studio/scenes/world_map/layers/ui/slot_machine/slot_machine_decoration.csb"/>',
        text("txtTimeLimit", 0, -290, 44, value="00:00", colour="#fff0a0ff", extra=' visible="false"'),
        button("btnPush", 0, -290, "ui_slot_machine_push", "pictures/ui/button_orange.png", w=260, h=92),
        text("txtHint", 0, -380, 24, key="ui_slot_machine_hint"),
        '<node type="Button" name="btnClose" normal="pictures/ui/button_close.png" x="260" y="400"/>',
    ])
    return layout(body, comment="The slot machine: a tape of prizes behind its window, the push button and the cool-down.")


LAYOUTS = {
    "studio/common/ui/daily_reward/daily_reward.layout.xml": daily_reward,
    DAY_ITEM + ".layout.xml": day_item,
    "studio/common/ui/daily_reward/effect/effect1.layout.xml": effect1,
    "studio/common/ui/daily_reward/effect/effect2.layout.xml": effect2,
    "studio/animations/world_map/daily_reward_entry/daily_reward_entry.layout.xml": entry,
    "studio/scenes/world_map/layers/ui/slot_machine/slot_machine.layout.xml": slot_machine,
    "studio/scenes/world_map/layers/ui/slot_machine/slot_machine_decoration.layout.xml": decoration,
}


def plist(entries):
    body = []
    for key, value in entries:
        if isinstance(value, str):
            body.append("  <key>%s</key><string>%s</string>" % (key, value))
        elif isinstance(value, int):
            body.append("  <key>%s</key><integer>%d</integer>" % (key, value))
        else:
            body.append("  <key>%s</key><real>%g</real>" % (key, value))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n%s\n</dict>\n</plist>\n'
            % "\n".join(body))


PARTICLES = {
    # Sparkles drifting up over the card that waits to be claimed.
    "studio/particles/daily_reward_sparkle.plist": [
        ("duration", -1.0), ("maxParticles", 24), ("particleLifespan", 1.2), ("particleLifespanVariance", 0.4),
        ("angle", 90.0), ("angleVariance", 30.0), ("speed", 40.0), ("speedVariance", 15.0),
        ("sourcePositionVariancex", 80.0), ("sourcePositionVariancey", 100.0),
        ("startParticleSize", 16.0), ("finishParticleSize", 4.0),
        ("startColorRed", 1.0), ("startColorGreen", 0.95), ("startColorBlue", 0.6), ("startColorAlpha", 1.0),
        ("finishColorAlpha", 0.0), ("blendFuncDestination", 1), ("positionType", 1),
        ("textureFileName", "pictures/effects/spark.png")],
    # A burst of stars when a day is claimed.
    "studio/particles/daily_reward_burst.plist": [
        ("duration", 0.25), ("maxParticles", 40), ("particleLifespan", 0.7), ("particleLifespanVariance", 0.2),
        ("angle", 90.0), ("angleVariance", 180.0), ("speed", 260.0), ("speedVariance", 80.0),
        ("startParticleSize", 26.0), ("finishParticleSize", 6.0),
        ("startColorRed", 1.0), ("startColorGreen", 0.85), ("startColorBlue", 0.3), ("startColorAlpha", 1.0),
        ("finishColorAlpha", 0.0), ("blendFuncDestination", 1), ("positionType", 1),
        ("textureFileName", "pictures/effects/spark.png")],
}


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(data)


def main():
    for path, make in sorted(PICTURES.items()):
        write(path, make().png())
    for path, make in sorted(LAYOUTS.items()):
        write(path, make())
    for path, entries in sorted(PARTICLES.items()):
        write(path, plist(entries))
    print("wrote %d pictures, %d layouts and %d particles" % (len(PICTURES), len(LAYOUTS), len(PARTICLES)))


if __name__ == "__main__":
    main()
