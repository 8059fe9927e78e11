#!/usr/bin/env python3
"""Writes the world map's layouts and the few pictures they add under content/.

The map is one long vertical picture (pictures/world_map/world_map.png, drawn by
make_art_and_sounds.py) with a node for every numbered level of
config/level.csv along its path, the avatar, a cloud layer in parallax, a colour
gradient and a colour mask, and the map's windows: the menu with the header,
the level-start window (a page row per colour), the enter-condition window and
the boss entry. Python 3 standard library only; deterministic.
Run from anywhere:  python3 tools/make_world_map.py
"""
import csv
import math
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402

ROOT = art.ROOT
CONTENT = art.CONTENT
MAP_W, MAP_H = 720, 6000
FIRST_Y, SPACING = 170, 190


def path_x(layout_y):
    """The path's centre at a layout height (y up), as the map picture draws it."""
    img_y = MAP_H - layout_y
    return 360 + 200 * math.sin(img_y / 300.0)


def level_ids():
    with open(os.path.join(CONTENT, "config", "level.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header = rows[2]
    col = header.index("Id")
    ids = [r[col] for r in rows[3:] if r and r[col].isdigit()]
    return sorted(ids, key=int)


# --- pictures -------------------------------------------------------------
def level_node_current():
    c = art.Canvas(96, 96)
    c.circle(48, 52, 40, (90, 60, 30, 120))
    c.circle(48, 48, 42, (255, 255, 255))
    c.circle(48, 48, 36, (90, 170, 255), art.radial(40, 38, 40, (170, 220, 255), (50, 120, 220)))
    c.ring(48, 48, 28, 3, (255, 255, 255))
    return c


def indicator():
    c = art.Canvas(56, 56)
    c.polygon([(28, 52), (6, 20), (50, 20)], (255, 210, 60))
    c.polygon([(28, 44), (14, 24), (42, 24)], (255, 240, 150))
    return c


def cloud():
    c = art.Canvas(260, 120)
    for cx, cy, r in [(70, 70, 40), (120, 55, 52), (180, 68, 42), (215, 80, 28), (40, 84, 26)]:
        c.circle(cx, cy, r, (255, 255, 255, 210))
    return c


def flag():
    c = art.Canvas(60, 90)
    c.rrect(8, 4, 14, 88, 2, (110, 80, 50))
    c.polygon([(14, 8), (56, 20), (14, 34)], (226, 64, 58))
    return c


def bird():
    c = art.Canvas(48, 24)
    c.capsule(4, 8, 24, 18, 3, (60, 60, 70))
    c.capsule(24, 18, 44, 8, 3, (60, 60, 70))
    return c


def infinity():
    c = art.Canvas(64, 36)
    c.ring(18, 18, 11, 6, (255, 230, 90))
    c.ring(46, 18, 11, 6, (255, 230, 90))
    return c


def header_bar():
    c = art.Canvas(200, 56)
    c.rrect(0, 0, 200, 56, 28, (40, 40, 60, 200))
    c.rrect(4, 4, 196, 52, 24, (70, 70, 100, 220))
    return c


def menu_button(colour):
    c = art.Canvas(110, 110)
    c.circle(55, 58, 48, (0, 0, 0, 90))
    c.circle(55, 55, 48, art.darker(colour, 0.3))
    c.circle(55, 55, 42, colour, art.radial(45, 42, 50, art.lighter(colour), colour))
    return c


def boss_button():
    c = art.Canvas(120, 120)
    c.circle(60, 60, 54, (60, 20, 30))
    c.circle(60, 60, 48, (180, 40, 50), art.radial(50, 48, 56, (240, 90, 90), (150, 30, 40)))
    c.star(60, 62, 30, 14, 5, (255, 220, 80))
    return c


def check_mark():
    c = art.Canvas(48, 48)
    c.circle(24, 24, 22, (86, 186, 74))
    c.capsule(12, 25, 21, 34, 4, (255, 255, 255))
    c.capsule(21, 34, 37, 14, 4, (255, 255, 255))
    return c


def arrow(left):
    c = art.Canvas(48, 64)
    pts = [(40, 6), (8, 32), (40, 58)] if left else [(8, 6), (40, 32), (8, 58)]
    c.polygon(pts, (255, 230, 120))
    return c


def mark(colour):
    c = art.Canvas(36, 36)
    c.circle(18, 18, 16, art.darker(art.PALETTE[colour], 0.3))
    c.circle(18, 18, 12, art.PALETTE[colour])
    return c


PICTURES = {
    "pictures/world_map/level_node_current.png": level_node_current,
    "pictures/world_map/indicator.png": indicator,
    "pictures/world_map/cloud.png": cloud,
    "pictures/world_map/flag.png": flag,
    "pictures/world_map/bird.png": bird,
    "pictures/world_map/infinity.png": infinity,
    "pictures/world_map/header_bar.png": header_bar,
    "pictures/world_map/button_menu_orange.png": lambda: menu_button((240, 150, 50)),
    "pictures/world_map/button_menu_blue.png": lambda: menu_button((70, 140, 230)),
    "pictures/world_map/button_menu_green.png": lambda: menu_button((90, 190, 90)),
    "pictures/world_map/button_menu_purple.png": lambda: menu_button((150, 90, 210)),
    "pictures/world_map/button_boss.png": boss_button,
    "pictures/world_map/check.png": check_mark,
    "pictures/world_map/arrow_left.png": lambda: arrow(True),
    "pictures/world_map/arrow_right.png": lambda: arrow(False),
}
for _c in art.PALETTE:
    PICTURES["pictures/world_map/mark_%s.png" % _c.lower()] = (lambda c: (lambda: mark(c)))(_c)


# --- layouts --------------------------------------------------------------
class X:
    """A tiny XML writer for our layout format."""

    def __init__(self):
        self.lines = []
        self.depth = 1

    def open(self, kind, name, **attrs):
        self.lines.append("  " * self.depth + "<node %s>" % self._attrs(kind, name, attrs))
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.lines.append("  " * self.depth + "</node>")

    def leaf(self, kind, name, **attrs):
        self.lines.append("  " * self.depth + "<node %s/>" % self._attrs(kind, name, attrs))

    @staticmethod
    def _attrs(kind, name, attrs):
        out = ["type=%s" % quoteattr(kind), "name=%s" % quoteattr(name)]
        for k, v in attrs.items():
            k = k.rstrip("_")
            if isinstance(v, bool):
                v = "true" if v else "false"
            elif isinstance(v, float):
                v = ("%.1f" % v).rstrip("0").rstrip(".")
            out.append("%s=%s" % (k, quoteattr(str(v))))
        return " ".join(out)


def write_layout(path, comment, body, timeline=""):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s (written by tools/make_world_map.py) -->\n<layout>\n' % comment)
        f.write("\n".join(body.lines) + "\n")
        if timeline:
            f.write(timeline)
        f.write("</layout>\n")


def world_map(ids):
    x = X()
    x.open("Node", "WorldMap", width=720, height=1280)
    x.open("ScrollView", "ScrollView", width=720, height=1280, innerWidth=MAP_W, innerHeight=MAP_H,
           direction="vertical", inertia=True)
    x.open("Node", "PanelMap", width=MAP_W, height=MAP_H)
    x.leaf("Sprite", "Ground", file="pictures/world_map/world_map.png", x=360, y=MAP_H / 2,
           userData='Tint(ColorGradualLocation="Daylight")')
    # The light warms towards the top of the map.
    x.open("Node", "<ColorGradual>")
    x.leaf("Node", "<Color>", color="#ffffff")
    x.leaf("Node", "Daylight", y=MAP_H / 2)
    x.leaf("Node", "<Color>", color="#ffd2a8")
    x.close()
    # Evening mask: clear at the bottom, a violet veil at the top.
    x.open("Node", "<MapMask>")
    x.leaf("Panel", "MaskLow", width=MAP_W, height=MAP_H / 2, bgColor="#203060", bgOpacity=255, opacity=0)
    x.leaf("Node", "<Seperator>", x=360, y=MAP_H / 2)
    x.leaf("Panel", "MaskHigh", y=MAP_H / 2, width=MAP_W, height=MAP_H / 2, bgColor="#402060", bgOpacity=255, opacity=40)
    x.close()
    x.open("Node", "Clouds", userData='Layer(ParallaxValue="0.6")')
    for i, (cx, cy) in enumerate([(140 + 420 * (k % 2) + 80 * (k % 3), 400 + 490 * k) for k in range(12)]):
        x.leaf("Sprite", "Cloud%d" % (i + 1), file="pictures/world_map/cloud.png", x=cx, y=cy, opacity=200)
    x.close()
    # Flags along the path wave; a flock of birds is made from its own layout.
    for i, y in enumerate(range(520, MAP_H - 300, 720)):
        px = path_x(y) + (120 if i % 2 == 0 else -120)
        x.open("Node", "Flag%d" % (i + 1), x=round(px), y=y,
               userData='Anim(CsbFilePath="studio/animations/world_map/decorations/flag")')
        x.leaf("Sprite", "FlagPicture", file="pictures/world_map/flag.png", anchorY=0.0)
        x.close()
    x.leaf("Node", "Birds", x=200, y=1500,
           userData='Anim(CsbFilePathNew="studio/animations/world_map/decorations/birds")')
    for n, level in enumerate(ids):
        y = FIRST_Y + n * SPACING
        px = round(path_x(y))
        x.open("Node", "Level%s" % level, x=px, y=y,
               userData='Level(LevelId="%s", Order="%s")' % (level, level))
        x.leaf("Sprite", "Nonpassed", file="pictures/world_map/level_node_locked.png")
        x.leaf("Sprite", "Passed", file="pictures/world_map/level_node.png", visible=False)
        x.leaf("Sprite", "Current", file="pictures/world_map/level_node_current.png", visible=False)
        x.leaf("Node", "Panel", x=-48, y=-48, width=96, height=96)
        x.leaf("Text", "Text", text=level, fontSize=34, textColor="#ffffffff", outlineColor="#503010ff",
               outlineSize=3, hAlign="center", y=-2, z=2)
        x.close()
    x.close()  # PanelMap
    x.close()  # ScrollView
    x.leaf("ProjectNode", "UiMain", file="studio/scenes/world_map/layers/ui/ui_main/ui_main.csb", z=10)
    x.leaf("ProjectNode", "LevelStart", file="studio/scenes/world_map/layers/ui/level_start/level_start.csb", z=20,
           visible=False)
    x.close()
    write_layout("studio/scenes/world_map/scenes/world_map.layout.xml",
                 "The world map: the scrolling map with a node for every level, the menu and the level-start window",
                 x)


def counter(x, name, icon, px, text):
    x.open("Node", name, x=px, y=40, width=200, height=56)
    x.leaf("Sprite", "Back", file="pictures/world_map/header_bar.png", x=100, y=28)
    x.leaf("Sprite", "Icon", file=icon, x=28, y=28, scale=0.8)
    x.leaf("Text", "txt", text=text, fontSize=30, textColor="#ffffffff", outlineColor="#202030ff", outlineSize=2,
           hAlign="center", x=115, y=28)
    return x


def ui_main():
    x = X()
    x.open("Node", "UiMain", width=720, height=1280)
    x.open("Panel", "HeaderLayout", y=1180, width=720, height=100)
    counter(x, "Energy", "pictures/ui/energy.png", 20, "30/30")
    x.leaf("Sprite", "Infinity", file="pictures/world_map/infinity.png", x=115, y=28, visible=False)
    x.leaf("Text", "txtTime", text="10:00", fontSize=22, textColor="#fff0a0ff", outlineColor="#202030ff",
           outlineSize=2, hAlign="center", x=115, y=-8, visible=False)
    x.close()
    counter(x, "Currency", "pictures/lottery/gold.png", 260, "0")
    x.close()
    counter(x, "Diamond", "pictures/lottery/diamond.png", 500, "0")
    x.close()
    counter(x, "GrowthMaterial1", "pictures/lottery/growth_material_1.png", 260, "0").close()
    counter(x, "GrowthMaterial2", "pictures/lottery/growth_material_2.png", 500, "0").close()
    x.close()  # HeaderLayout

    def button(name, picture, px, py, title, visible=True):
        x.open("Button", name, normal=picture, x=px, y=py, visible=visible)
        x.leaf("Text", "Title", text=title, fontSize=22, textColor="#ffffffff", outlineColor="#202030ff",
               outlineSize=2, hAlign="center", x=55, y=-8)
        return x

    button("btnSettings", "pictures/world_map/button_menu_blue.png", 650, 1080, "Settings").close()
    button("btnConsole", "pictures/world_map/button_menu_purple.png", 650, 960, "Console", visible=False).close()
    button("btnLottery", "pictures/world_map/button_menu_orange.png", 80, 90, "Lottery").close()
    button("btnPlayerRole", "pictures/world_map/button_menu_green.png", 220, 90, "Heroes")
    x.open("Node", "Hint", x=95, y=95, visible=False)
    x.leaf("Text", "txt", text="0", fontSize=22, hAlign="center")
    x.close()
    x.close()
    button("btnSlotMachine", "pictures/world_map/button_menu_purple.png", 500, 90, "Slots")
    x.leaf("Text", "txt", text="", fontSize=20, textColor="#fff0a0ff", hAlign="center", x=55, y=55, visible=False)
    x.close()
    # The daily reward's entry: its button with a glow behind and a tick once
    # today's prize is claimed (timeline daily_reward_entry, by make_rewards_ui.py).
    x.open("Node", "EntryDailyReward", x=640, y=90)
    x.leaf("Sprite", "Glow", file="pictures/effects/spark.png", scale=2.2, opacity=60, blend="additive")
    button("btnLoginAward", "pictures/world_map/button_menu_orange.png", 0, 0, "Daily").close()
    x.leaf("Sprite", "GotMark", file="pictures/world_map/check.png", x=35, y=35, visible=False)
    x.close()
    button("btnLogin", "pictures/world_map/button_menu_blue.png", 80, 1080, "Share").close()
    button("btnBulletin", "pictures/world_map/button_menu_blue.png", 80, 960, "News", visible=False).close()
    button("btnMoreGames", "pictures/world_map/button_menu_blue.png", 80, 840, "More", visible=False).close()
    x.open("Node", "btnLevelBoss", x=640, y=260)
    x.leaf("Sprite", "BossPicture", file="pictures/world_map/button_boss.png")
    x.leaf("Panel", "ClickRegion", x=-60, y=-60, width=120, height=120, touchEnabled=True)
    x.close()
    x.close()
    write_layout("studio/scenes/world_map/layers/ui/ui_main/ui_main.layout.xml",
                 "The map's menu: header with energy and currencies, buttons to the other scenes, the boss entry", x)


def level_start():
    x = X()
    x.open("Node", "LevelStart", width=720, height=1280)
    x.leaf("Panel", "Mask", width=720, height=1280, bgColor="#000000a0", touchEnabled=True)
    x.open("ImageView", "Panel", file="pictures/ui/panel.png", x=360, y=640, width=600, height=900)
    x.leaf("Text", "txtTitle", text="Level {LevelId}", fontSize=44, textColor="#ffe08aff", outlineColor="#402000ff",
           outlineSize=3, hAlign="center", x=300, y=840)
    x.open("Node", "Steps", x=150, y=760)
    x.leaf("Sprite", "StepsIcon", file="pictures/ui/steps.png", x=-40)
    x.leaf("Text", "txtSteps", text="0", fontSize=32, textColor="#503010ff", hAlign="center", x=20)
    x.close()
    x.leaf("Sprite", "EnergyIcon", file="pictures/ui/energy.png", x=410, y=760)
    x.leaf("Text", "txtEnergy", text="0", fontSize=32, textColor="#503010ff", hAlign="center", x=470, y=760)
    x.open("Node", "loInfo", x=300, y=700)
    x.leaf("Text", "txtPlayerRoleInfo", text="", fontSize=26, textColor="#503010ff", hAlign="center", x=20,
           visible=False)
    for i, c in enumerate(art.PALETTE):
        x.leaf("Sprite", c, file="pictures/world_map/mark_%s.png" % c.lower(), x=-250, visible=False)
    x.close()
    x.open("Node", "loPlayerRoleSelection", x=0, y=150)
    for i, c in enumerate(art.PALETTE):
        y = 460 - i * 105
        x.open("Node", c, x=0, y=y)
        x.leaf("Sprite", "ColourMark", file="pictures/world_map/mark_%s.png" % c.lower(), x=50, y=50)
        x.leaf("Button", "btnLeft", normal="pictures/world_map/arrow_left.png", x=110, y=50)
        x.leaf("PageView", "PageView", x=150, y=0, width=300, height=100, threshold=50)
        x.leaf("Button", "btnRight", normal="pictures/world_map/arrow_right.png", x=490, y=50)
        x.close()
    x.close()
    x.leaf("Sprite", "unknown_player_role", file="pictures/world_map/level_node_locked.png", x=300, y=60,
           scale=0.8, visible=False)
    x.leaf("Text", "txtMessage", text="", fontSize=28, textColor="#ff6060ff", hAlign="center", x=300, y=150,
           visible=False)
    x.leaf("Button", "btnClose", normal="pictures/ui/button_close.png", x=570, y=870)
    x.open("Button", "btnStart", normal="pictures/ui/button_green.png", x=300, y=70)
    x.open("Node", "level_start_button", x=120, y=44)
    x.leaf("Text", "txtStart", text="Start", fontSize=36, textColor="#ffffffff", outlineColor="#205020ff",
           outlineSize=3, hAlign="center")
    x.close()
    x.close()
    x.close()  # Panel
    x.close()
    write_layout("studio/scenes/world_map/layers/ui/level_start/level_start.layout.xml",
                 "The level-start window: steps, energy, one role per colour, start", x)
    b = X()
    b.open("Node", "level_start_button")
    b.leaf("Text", "txtStart", text="Start", fontSize=36, hAlign="center")
    b.close()
    timeline = """  <timeline duration="90">
    <clip name="Idle" start="0" end="60"/>
    <clip name="CostEnergy" start="60" end="90"/>
    <track node="txtStart">
      <key frame="0" scale="1" tween="easeInOut"/>
      <key frame="30" scale="1.08" tween="easeInOut"/>
      <key frame="60" scale="1"/>
      <key frame="75" scale="1.3" opacity="255"/>
      <key frame="90" scale="1" opacity="160"/>
    </track>
  </timeline>
"""
    write_layout("studio/scenes/world_map/layers/ui/level_start/level_start_button.layout.xml",
                 "The start button's animation (Idle, CostEnergy)", b, timeline)


def level_enter_condition():
    x = X()
    x.open("Node", "LevelEnterCondition", width=720, height=1280, anchorX=0.5, anchorY=0.5)
    x.leaf("Panel", "Mask", width=720, height=1280, bgColor="#000000a0", touchEnabled=True)
    x.open("ImageView", "Panel", file="pictures/ui/panel_dark.png", x=360, y=640, width=600, height=560)
    x.leaf("Text", "txtTitleUnlocked", text="Unlock this level", fontSize=40, textColor="#ffe08aff",
           outlineColor="#402000ff", outlineSize=3, hAlign="center", x=300, y=500)
    x.leaf("Text", "txtTitleLocked", text="Locked", fontSize=40, hAlign="center", x=300, y=500, visible=False)
    x.leaf("Text", "txtCondition1", text="Own %d heroes", fontSize=28, hAlign="left", x=60, y=400, anchorX=0)
    x.leaf("Sprite", "Condition1Finish", file="pictures/world_map/check.png", x=500, y=400)
    x.leaf("Button", "btnLottery", normal="pictures/world_map/button_menu_orange.png", x=500, y=400, scale=0.5)
    x.leaf("Text", "txtCondition2", text="Own %d heroes of grade %d", fontSize=28, hAlign="left", x=60, y=320,
           anchorX=0)
    x.leaf("Sprite", "Condition2Finish", file="pictures/world_map/check.png", x=500, y=320)
    x.leaf("Button", "btnGrowup", normal="pictures/world_map/button_menu_green.png", x=500, y=320, scale=0.5)
    x.open("Node", "Diamond", x=300, y=220)
    x.leaf("Sprite", "DiamondIcon", file="pictures/lottery/diamond.png", x=-40)
    x.leaf("Text", "txtDiamond", text="0", fontSize=32, hAlign="center", x=30)
    x.close()
    x.leaf("Button", "btnUnlock", normal="pictures/ui/button_orange.png", title="Unlock", titleFontSize=32,
           x=300, y=90)
    x.leaf("Button", "btnClose", normal="pictures/ui/button_close.png", x=560, y=530)
    x.close()
    x.close()
    write_layout("studio/scenes/world_map/layers/ui/level_enter_condition/level_enter_condition.layout.xml",
                 "The window in front of a gated level", x)


def animations():
    a = X()
    a.open("Node", "Avatar")
    a.leaf("Sprite", "Body", file="pictures/world_map/avatar.png", anchorY=0.0, y=10)
    a.close()
    tl = """  <timeline duration="110">
    <clip name="Idle" start="0" end="60"/>
    <clip name="ReadyToMove" start="60" end="70"/>
    <clip name="Jump" start="70" end="100"/>
    <clip name="Arrive" start="100" end="110"/>
    <track node="Body">
      <key frame="0" y="10" tween="easeInOut"/>
      <key frame="30" y="18" tween="easeInOut"/>
      <key frame="60" y="10" scaleY="1"/>
      <key frame="70" y="4" scaleY="0.8" tween="easeOut"/>
      <key frame="85" y="70" scaleY="1.1" tween="easeIn"/>
      <key frame="100" y="10" scaleY="1"/>
      <key frame="105" scaleY="0.85"/>
      <key frame="110" y="10" scaleY="1"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/world_map/avatar/avatar.layout.xml",
                 "The player's avatar (Idle, ReadyToMove, Jump, Arrive)", a, tl)
    i = X()
    i.open("Node", "CurrentLevelIndicator")
    i.leaf("Sprite", "Arrow", file="pictures/world_map/indicator.png", y=80)
    i.close()
    tl = """  <timeline duration="40">
    <clip name="Show" start="0" end="40"/>
    <track node="Arrow">
      <key frame="0" y="80" tween="easeInOut"/>
      <key frame="20" y="95" tween="easeInOut"/>
      <key frame="40" y="80"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/world_map/current_level_indicator/current_level_indicator.layout.xml",
                 "The current level's indicator (Show)", i, tl)
    f = X()
    f.open("Node", "Flag")
    f.leaf("Sprite", "FlagPicture", file="pictures/world_map/flag.png", anchorY=0.0)
    f.close()
    tl = """  <timeline duration="60">
    <clip name="Show" start="0" end="60"/>
    <track node="FlagPicture">
      <key frame="0" scaleX="1" tween="easeInOut"/>
      <key frame="30" scaleX="0.85" tween="easeInOut"/>
      <key frame="60" scaleX="1"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/world_map/decorations/flag.layout.xml", "A waving flag (Show)", f, tl)
    b = X()
    b.open("Node", "Birds")
    for n, (bx, by) in enumerate([(0, 0), (50, 20), (95, -10)]):
        b.leaf("Sprite", "Bird%d" % (n + 1), file="pictures/world_map/bird.png", x=bx, y=by)
    b.close()
    tl = """  <timeline duration="240">
    <clip name="Show" start="0" end="240"/>
    <track node="Birds">
      <key frame="0" x="0" y="0" tween="easeInOut"/>
      <key frame="120" x="300" y="60" tween="easeInOut"/>
      <key frame="240" x="0" y="0"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/world_map/decorations/birds.layout.xml", "A flock of birds (Show)", b, tl)
    boss = X()
    boss.open("Node", "btnLevelBoss")
    boss.leaf("Sprite", "BossPicture", file="pictures/world_map/button_boss.png")
    boss.close()
    tl = """  <timeline duration="80">
    <clip name="Show" start="0" end="60"/>
    <clip name="Click" start="60" end="80"/>
    <track node="BossPicture">
      <key frame="0" scale="1" tween="easeInOut"/>
      <key frame="30" scale="1.06" tween="easeInOut"/>
      <key frame="60" scale="1"/>
      <key frame="70" scale="0.85"/>
      <key frame="80" scale="1"/>
    </track>
  </timeline>
"""
    write_layout("studio/common/ui/level_boss/level_boss.layout.xml", "The boss entry's animation (Show, Click)",
                 boss, tl)


def main():
    for path, make in sorted(PICTURES.items()):
        full = os.path.join(CONTENT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(make().png())
    ids = level_ids()
    world_map(ids)
    ui_main()
    level_start()
    level_enter_condition()
    animations()
    print("wrote %d pictures and the world map with %d level nodes under %s" % (len(PICTURES), len(ids), CONTENT))


if __name__ == "__main__":
    main()
