#!/usr/bin/env python3
"""Writes the start-up screens' layouts and the few pictures they add under content/.

The loading screen (background, title, progress bar with its text, version,
start prompt, the tap region), the animations run on it (the start prompt's
pulse, the background's "home" sway), the first run's animated titles with
their hint, and the change-scene cover every scene change plays ("Close",
then "Open"), with room for a loading tip. Python 3 standard library only;
deterministic.  Run from anywhere:  python3 tools/make_startup_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402
from make_world_map import X  # noqa: E402

CONTENT = art.CONTENT
TOOL = "tools/make_startup_screens.py"


def write_layout(path, comment, body, timeline=""):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s (written by %s) -->\n<layout>\n' % (comment, TOOL))
        f.write("\n".join(body.lines) + "\n")
        if timeline:
            f.write(timeline)
        f.write("</layout>\n")


# --- pictures -------------------------------------------------------------
def title_banner():
    c = art.Canvas(560, 170)
    c.rrect(8, 20, 552, 160, 40, (60, 30, 20, 110))
    c.rrect(0, 8, 552, 150, 40, (250, 220, 140), art.vertical(8, 150, (255, 236, 170), (230, 170, 80)))
    c.rrect(14, 22, 538, 136, 30, (150, 80, 40))
    c.rrect(20, 28, 532, 130, 26, (120, 60, 150), art.vertical(28, 130, (160, 100, 200), (90, 40, 120)))
    for i, col in enumerate([(230, 70, 60), (90, 190, 80), (60, 140, 230), (250, 200, 60), (160, 90, 210)]):
        c.circle(60 + i * 110, 150, 14, col)
    return c


def card_frame():
    c = art.Canvas(600, 760)
    c.rrect(10, 16, 596, 756, 36, (20, 20, 40, 120))
    c.rrect(0, 0, 588, 744, 36, (255, 240, 200), art.vertical(0, 744, (255, 246, 220), (235, 205, 150)))
    c.rrect(18, 18, 570, 726, 26, (180, 130, 70))
    c.rrect(24, 24, 564, 720, 22, (250, 236, 200), art.vertical(24, 720, (252, 244, 222), (240, 220, 176)))
    return c


def hills():
    c = art.Canvas(520, 260)
    c.gradient((120, 190, 250), (220, 240, 255))
    c.ellipse(130, 300, 260, 140, (100, 180, 90))
    c.ellipse(420, 320, 240, 150, (70, 150, 70))
    c.circle(430, 70, 36, (255, 220, 90))
    return c


def dusk():
    c = art.Canvas(520, 260)
    c.gradient((60, 40, 110), (230, 120, 90))
    c.ellipse(260, 330, 360, 150, (50, 40, 70))
    c.circle(110, 70, 30, (255, 240, 210))
    return c


def cover_emblem():
    c = art.Canvas(200, 200)
    c.circle(100, 104, 92, (20, 20, 40, 90))
    c.circle(100, 100, 90, (255, 236, 170), art.radial(80, 80, 110, (255, 246, 200), (230, 170, 80)))
    c.circle(100, 100, 72, (120, 60, 150), art.radial(85, 85, 80, (170, 110, 210), (90, 40, 120)))
    c.star(100, 100, 50, 22, 5, (255, 230, 120))
    return c


PICTURES = {
    "pictures/startup/title_banner.png": title_banner,
    "pictures/startup/card_frame.png": card_frame,
    "pictures/startup/hills.png": hills,
    "pictures/startup/dusk.png": dusk,
    "pictures/startup/cover_emblem.png": cover_emblem,
}

WHITE = "#ffffffff"
INK = "#3a2410ff"
OUTLINE = "#202040ff"


# --- layouts --------------------------------------------------------------
def game_loading():
    x = X()
    x.open("Node", "GameLoading", width=720, height=1280)
    x.leaf("Sprite", "bg", file="pictures/common/loading_background.png", x=360, y=640, percentX=50, percentY=50)
    x.open("Node", "Title", x=360, y=900)
    x.leaf("Sprite", "Banner", file="pictures/startup/title_banner.png")
    x.leaf("Text", "txtTitle", text="Quillmere", fontSize=72, textColor=WHITE, outlineColor=OUTLINE, outlineSize=4,
           hAlign="center", y=8)
    x.close()
    x.open("Node", "LoadingProgress", x=360, y=170)
    x.leaf("Sprite", "BarBack", file="pictures/ui/progress_bar_back.png")
    x.leaf("LoadingBar", "LoadingBar", file="pictures/ui/progress_bar.png", percent=0, direction="left")
    x.leaf("Text", "txtProgress", text="0 %", fontSize=30, textColor=WHITE, outlineColor=OUTLINE, outlineSize=2,
           hAlign="center", y=-52)
    x.close()
    x.open("Node", "StartGamePrompt", x=360, y=170, visible=False)
    x.leaf("Text", "txtPrompt", text="Tap to start", fontSize=46, textColor="#fff4b0ff", outlineColor=OUTLINE,
           outlineSize=3, hAlign="center", userData='Text(LangKey="loading_start", FontName="{Auto}")')
    x.close()
    x.leaf("Text", "txtVersion", text="Version {VersionName}", fontSize=22, textColor="#dde6ffff", hAlign="right",
           anchorX=1.0, x=700, y=36, areaWidth=360, areaHeight=36, alignH="right", marginRight=20,
           userData='Text(LangKey="loading_version")')
    x.leaf("Text", "txtInfo", text="", fontSize=28, textColor="#ffd0d0ff", outlineColor=OUTLINE, outlineSize=2,
           hAlign="center", x=360, y=640, areaWidth=640, visible=False)
    x.leaf("Panel", "ClickRegion", width=720, height=1280, percentWidth=100, percentHeight=100, touchEnabled=True,
           z=10)
    x.close()
    write_layout("studio/scenes/game_loading/game_loading.layout.xml",
                 "The loading screen: background, title, progress bar and text, start prompt, version", x)


def prompt_and_home():
    p = X()
    p.open("Node", "StartGamePrompt")
    p.leaf("Text", "txtPrompt", text="Tap to start", fontSize=46, hAlign="center")
    p.close()
    tl = """  <timeline duration="60">
    <clip name="Show" start="0" end="60"/>
    <track node="StartGamePrompt">
      <key frame="0" scale="1" opacity="255" tween="easeInOut"/>
      <key frame="30" scale="1.08" opacity="190" tween="easeInOut"/>
      <key frame="60" scale="1" opacity="255"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/world_map/start_game_prompt/start_game_prompt.layout.xml",
                 "The start prompt's pulse (Show)", p, tl)
    h = X()
    h.open("Node", "Home")
    h.leaf("Sprite", "bg", file="pictures/common/loading_background.png")
    h.close()
    tl = """  <timeline duration="240">
    <clip name="Show" start="0" end="240"/>
    <track node="bg">
      <key frame="0" scale="1" tween="easeInOut"/>
      <key frame="120" scale="1.03" tween="easeInOut"/>
      <key frame="240" scale="1"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/home/home.layout.xml", "The loading screen's background once loaded (Show)", h, tl)


def card(x, name, picture, head_key, head, body_key, body, sprites):
    x.open("Node", name, opacity=0)
    x.leaf("Sprite", "Frame", file="pictures/startup/card_frame.png")
    x.leaf("Sprite", "Picture", file=picture, y=150)
    for file, sx, sy in sprites:
        x.leaf("Sprite", os.path.splitext(os.path.basename(file))[0], file=file, x=sx, y=sy, scale=0.9)
    x.leaf("Text", "txtHead", text=head, fontSize=42, textColor=INK, hAlign="center", y=-40, areaWidth=520,
           areaHeight=60,
           userData='Text(LangKey="%s", FontName="{Auto}")' % head_key)
    x.leaf("Text", "txtBody", text=body, fontSize=30, textColor=INK, hAlign="center", vAlign="top", y=-230,
           areaWidth=500, areaHeight=200, userData='Text(LangKey="%s", FontName="{Auto}")' % body_key)
    x.close()


def animated_titles():
    x = X()
    x.open("Node", "AnimatedTitles")
    x.leaf("Panel", "Backdrop", x=-1200, y=-700, width=2400, height=1400, bgColor="#141028", bgOpacity=235)
    card(x, "Card1", "pictures/startup/hills.png", "titles_1_head", "The Quiet Valley",
         "titles_1_body", "Five animal heroes keep the valley's coloured gems.",
         [("pictures/roles/tiger.png", -170, 110), ("pictures/roles/frog.png", -60, 90),
          ("pictures/roles/owl.png", 60, 90), ("pictures/roles/fox.png", 170, 110)])
    card(x, "Card2", "pictures/startup/dusk.png", "titles_2_head", "The Mire Rises",
         "titles_2_body", "Link gems of one colour to charge the heroes and drive the mire back!",
         [("pictures/enemies/moss_slime.png", -150, 100), ("pictures/enemies/mire_king.png", 20, 120),
          ("pictures/enemies/dusk_wraith.png", 170, 100)])
    x.open("Node", "Hint", y=-500)
    x.leaf("Text", "txtHint", text="Tap to continue", fontSize=36, textColor="#fff4b0ff", outlineColor=OUTLINE,
           outlineSize=2, hAlign="center", userData='Text(LangKey="titles_hint", FontName="{Auto}")')
    x.close()
    x.leaf("Panel", "ClickRegion", x=-1200, y=-700, width=2400, height=1400, touchEnabled=True, z=10)
    x.close()
    tl = """  <timeline duration="150">
    <clip name="Show" start="0" end="60"/>
    <clip name="Show2" start="60" end="150"/>
    <track node="Card1">
      <key frame="0" opacity="0" scale="0.9" tween="easeOut"/>
      <key frame="40" opacity="255" scale="1"/>
      <key frame="60" opacity="255" scale="1" tween="easeIn"/>
      <key frame="85" opacity="0" scale="1.05"/>
    </track>
    <track node="Card2">
      <key frame="0" opacity="0"/>
      <key frame="80" opacity="0" scale="0.9" tween="easeOut"/>
      <key frame="130" opacity="255" scale="1"/>
      <key frame="150" opacity="255" scale="1"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/cg/animated_titles/animated_titles.layout.xml",
                 "The first run's intro: two title cards (Show, Show2), the hint and the tap region", x, tl)
    h = X()
    h.open("Node", "Hint")
    h.leaf("Text", "txtHint", text="Tap to continue", fontSize=36, hAlign="center")
    h.close()
    tl = """  <timeline duration="60">
    <clip name="Show" start="0" end="60"/>
    <track node="Hint">
      <key frame="0" opacity="255" tween="easeInOut"/>
      <key frame="30" opacity="90" tween="easeInOut"/>
      <key frame="60" opacity="255"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/cg/animated_titles/hint.layout.xml", "The intro's blinking hint (Show)", h, tl)


def change_scene():
    x = X()
    x.open("Node", "ChangeScene")
    x.leaf("Panel", "Left", x=-2300, y=-700, width=1150, height=1400, bgColor="#3c2a64", bgOpacity=255)
    x.leaf("Panel", "Right", x=1150, y=-700, width=1150, height=1400, bgColor="#3c2a64", bgOpacity=255)
    x.leaf("Sprite", "Emblem", file="pictures/startup/cover_emblem.png", y=40, opacity=0)
    x.leaf("Text", "txtTips", text="", fontSize=30, textColor="#fff4d8ff", hAlign="center", y=-140, areaWidth=600,
           opacity=0, userData='Text(FontName="{Auto}")')
    x.close()
    tl = """  <timeline duration="50">
    <clip name="Close" start="0" end="18"/>
    <clip name="Open" start="30" end="50"/>
    <track node="Left">
      <key frame="0" x="-2300" tween="easeOut"/>
      <key frame="18" x="-1150"/>
      <key frame="30" x="-1150" tween="easeIn"/>
      <key frame="50" x="-2300"/>
    </track>
    <track node="Right">
      <key frame="0" x="1150" tween="easeOut"/>
      <key frame="18" x="0"/>
      <key frame="30" x="0" tween="easeIn"/>
      <key frame="50" x="1150"/>
    </track>
    <track node="Emblem">
      <key frame="0" opacity="0" scale="0.6"/>
      <key frame="18" opacity="255" scale="1"/>
      <key frame="30" opacity="255" scale="1"/>
      <key frame="42" opacity="0" scale="0.6"/>
    </track>
    <track node="txtTips">
      <key frame="6" opacity="0"/>
      <key frame="18" opacity="255"/>
      <key frame="30" opacity="255"/>
      <key frame="38" opacity="0"/>
    </track>
  </timeline>
"""
    write_layout("studio/animations/miscellaneous/change_scene/change_scene.layout.xml",
                 "The change-scene cover: two panels close (Close) and open again (Open), the emblem and a tip", x, tl)


def main():
    for path, make in sorted(PICTURES.items()):
        full = os.path.join(CONTENT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(make().png())
    game_loading()
    prompt_and_home()
    animated_titles()
    change_scene()
    print("wrote %d pictures and the start-up layouts under %s" % (len(PICTURES), CONTENT))


if __name__ == "__main__":
    main()
