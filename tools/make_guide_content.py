#!/usr/bin/env python3
"""Writes the tutorials' content: the in-level guide steps and their dialogue
lines (config/gameplay_guide.csv, config/dialogue.csv), their English and
Chinese texts (content/language/language.xml, added when missing), the
narration window, the hand gesture and the target panel's highlight
(*.layout.xml beside the game's *.csb names), and the pictures they need
(the narration box, the gesture's hand, the map's pointing hand "hand2" and
the targets arrow). Python 3 standard library only; deterministic; the
output is committed.   python3 tools/make_guide_content.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402

CONTENT = art.CONTENT
SPEAKERS = ["Tiger", "Frog", "Owl", "Fox", "Bat"]

# Step id, dialogue ids, cells of the connection ("" for a step that only talks).
# The connections' pieces are placed by tools/make_level_maps.py.
STEPS = [
    ("Demo.1", ["DialogueDemo1", "DialogueDemo2"], "2,4|3,4|4,4"),
    ("Demo.2", ["DialogueDemo3"], "1,6|2,6|3,6|3,5"),
    ("Demo.3", ["DialogueDemo4"], ""),
    ("1.1", ["Dialogue1_1", "Dialogue1_3"], "3,3|3,4|3,5"),
    ("1.2", ["Dialogue1_2"], "6,6|6,7|6,8"),
    ("1.3", ["Dialogue1_4"], ""),
    ("2.1", ["Dialogue2_1", "Dialogue2_2"], "1,9|2,9|3,9|4,9"),
    ("2.2", ["Dialogue2_3"], ""),
    ("3.1", ["Dialogue3_1"], "4,15|5,15|5,16|4,16"),
    ("3.2", ["Dialogue3_2"], ""),
    ("6.1", ["Dialogue6_1", "Dialogue6_2"], "4,13|5,13|5,14"),
    ("6.2", ["Dialogue6_3"], ""),
    ("7.1", ["Dialogue7_1", "Dialogue7_2"], ""),
]

# Dialogue id, text id, speaker.
DIALOGUES = [
    ("DialogueDemo1", "GuideDemo1", "Tiger"), ("DialogueDemo2", "GuideDemo2", "Fox"),
    ("DialogueDemo3", "GuideDemo3", "Tiger"), ("DialogueDemo4", "GuideDemo4", "Owl"),
    ("Dialogue1_1", "Guide1_1", "Tiger"), ("Dialogue1_3", "Guide1_3", "Tiger"),
    ("Dialogue1_2", "Guide1_2", "Frog"), ("Dialogue1_4", "Guide1_4", "Owl"),
    ("Dialogue2_1", "Guide2_1", "Owl"), ("Dialogue2_2", "Guide2_2", "Frog"), ("Dialogue2_3", "Guide2_3", "Tiger"),
    ("Dialogue3_1", "Guide3_1", "Fox"), ("Dialogue3_2", "Guide3_2", "Bat"),
    ("Dialogue6_1", "Guide6_1", "Fox"), ("Dialogue6_2", "Guide6_2", "Owl"), ("Dialogue6_3", "Guide6_3", "Tiger"),
    ("Dialogue7_1", "Guide7_1", "Bat"), ("Dialogue7_2", "Guide7_2", "Tiger"),
]

# Key, note, English, Chinese (keys already in the workbook are kept).
TEXTS = [
    ("Guide1_3", "tutorial: Tiger", "Follow the hand: drag down the three red pieces.", "跟着手指：向下拖过三个红色棋子。"),
    ("Guide1_4", "tutorial: Owl", "Well done! Now join any pieces of one colour.", "做得好！现在连起任意同色的棋子吧。"),
    ("Guide2_1", "tutorial: Owl", "Up there are your targets. Beat them to win the level.", "上面是你的目标。击败它们就能过关。"),
    ("Guide2_2", "tutorial: Frog", "Join all four green pieces. Three will not do this time.", "连起全部四个绿色棋子。这次三个可不够。"),
    ("Guide2_3", "tutorial: Tiger", "Keep an eye on the targets and your steps.", "留意目标和剩余步数。"),
    ("Guide6_1", "tutorial: Fox", "Cushions break when you clear the pieces on them.", "消除上面的棋子，软垫就会破掉。"),
    ("Guide6_2", "tutorial: Owl", "Make any connection inside the lit block.", "在亮起的区域里任意连一次。"),
    ("Guide6_3", "tutorial: Tiger", "Clear the cushions the targets ask for before the steps run out.", "在步数用完前清除目标要求数量的软垫。"),
    ("Guide7_1", "tutorial: Bat", "Some pieces are locked. Clear next to them to free them.", "有些棋子被锁住了。在旁边消除就能解锁。"),
    ("Guide7_2", "tutorial: Tiger", "After this level, tap the hero button on the map to make us stronger.",
     "过关后，点击地图上的英雄按钮让我们变得更强。"),
]


# --- pictures ---------------------------------------------------------------
def narration_box():
    w, h = 660, 250
    c = art.Canvas(w, h)
    c.rrect(0, 8, w, h, 36, (60, 40, 30))
    c.rrect(0, 0, w, h - 8, 36, (255, 246, 224), art.vertical(0, h - 8, (255, 252, 240), (240, 222, 186)))
    c.rrect(12, 12, w - 12, h - 20, 28, (255, 250, 236))
    c.polygon([(w - 70, h - 48), (w - 40, h - 48), (w - 55, h - 30)], (200, 130, 70))
    return c


def gesture_hand():
    # A fingertip at the top left of the picture: the gesture node's position.
    # A dark edge keeps the hand readable on any piece.
    c = art.Canvas(120, 150)
    c.circle(26, 24, 24, (255, 255, 255, 150))
    edge, skin, shade = (90, 50, 30), (255, 224, 190), (250, 206, 168)
    for grow, colour in ((4, edge), (0, None)):
        c.capsule(30, 30, 30, 96, 14 + grow, colour or skin)
        c.capsule(52, 70, 52, 104, 13 + grow, colour or shade)
        c.capsule(72, 76, 72, 108, 12 + grow, colour or shade)
        c.capsule(90, 84, 90, 112, 11 + grow, colour or shade)
        c.rrect(22 - grow, 92 - grow, 102 + grow, 146 + grow, 26, colour or skin)
    c.ring(30, 30, 15, 3, (200, 80, 40))
    return c


def hand2():
    c = art.Canvas(90, 120)
    c.capsule(26, 14, 26, 70, 12, (255, 226, 196))
    c.capsule(46, 50, 46, 80, 11, (255, 214, 178))
    c.capsule(63, 56, 63, 84, 10, (255, 214, 178))
    c.rrect(16, 66, 80, 116, 22, (255, 226, 196))
    c.circle(26, 10, 8, (255, 255, 255, 140))
    return c


def arrow():
    c = art.Canvas(90, 90)
    # Points up and to the right, at the target panel.
    c.polygon([(86, 4), (40, 12), (78, 50)], (255, 200, 60))
    c.capsule(64, 26, 12, 78, 11, (255, 200, 60))
    c.capsule(64, 26, 16, 74, 6, (255, 236, 150))
    return c


PICTURES = {
    "pictures/guide/narration_box.png": narration_box,
    "pictures/guide/gesture_hand.png": gesture_hand,
    "pictures/guide/hand2.png": hand2,
    "pictures/guide/arrow.png": arrow,
}


# --- layouts ------------------------------------------------------------------
def narration():
    # The root sits at the centre of the screen; the box over the battle
    # stage, so the board the lesson talks about stays in sight.
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- The narration window (written by tools/make_guide_content.py). -->',
             '<layout>',
             '  <node type="Node" name="narration">',
             '    <node type="Panel" name="Mask" x="-800" y="-800" width="1600" height="1600" bgColor="#000000" '
             'bgOpacity="140"/>',
             '    <node type="Node" name="Panel" y="330">']
    for i, who in enumerate(SPEAKERS):
        lines.append(f'      <node type="Sprite" name="Speaker{who}" file="pictures/roles/{who.lower()}.png" '
                     f'x="-230" y="150" userData=\'Guide(Flag="{who}")\'/>')
    lines += [
        '      <node type="ImageView" name="Box" file="pictures/guide/narration_box.png"/>',
        '      <node type="Text" name="txt" text="" fontSize="30" x="0" y="0" areaWidth="580" areaHeight="180" '
        'hAlign="left" vAlign="center" textColor="#4a3020ff" userData=\'Lang(FontName="{Auto}")\'/>',
        '    </node>',
        '    <node type="Panel" name="ClickRegion" x="-800" y="-800" width="1600" height="1600" touchEnabled="true"/>',
        '  </node>',
        '</layout>', '']
    return "\n".join(lines)


def gesture():
    return """<?xml version="1.0" encoding="UTF-8"?>
<!-- The guide's hand: pressing, sliding and lifting (written by tools/make_guide_content.py). -->
<layout>
  <node type="Node" name="gesture">
    <node type="Sprite" name="hand" file="pictures/guide/gesture_hand.png" anchorX="0.25" anchorY="0.84"/>
  </node>
  <timeline duration="90">
    <clip name="TouchDown" start="0" end="30"/>
    <clip name="Slide" start="30" end="60"/>
    <clip name="TouchUp" start="60" end="90"/>
    <track node="hand">
      <key frame="0" scale="1.2" opacity="200"/>
      <key frame="30" scale="1" opacity="255"/>
      <key frame="60" scale="1" opacity="255"/>
      <key frame="90" scale="1.2" opacity="200"/>
    </track>
  </timeline>
</layout>
"""


def target_panel():
    return """<?xml version="1.0" encoding="UTF-8"?>
<!-- The target panel's highlight while the guide points at it (written by tools/make_guide_content.py). -->
<layout>
  <node type="Node" name="TargetPanel"/>
  <timeline duration="60">
    <clip name="Notice" start="0" end="60"/>
    <track node="TargetPanel">
      <key frame="0" scale="1"/>
      <key frame="30" scale="1.12"/>
      <key frame="60" scale="1"/>
    </track>
  </timeline>
</layout>
"""


LAYOUTS = {
    "studio/common/ui/narration/narration.layout.xml": narration,
    "studio/animations/game/gesture/gesture.layout.xml": gesture,
    "studio/scenes/game/layers/ui/target_panel/target_panel.layout.xml": target_panel,
}


# --- tables -------------------------------------------------------------------
def quote(v):
    return '"%s"' % v if ("," in v or "|" in v) else v


def tables():
    lines = ["FieldOrientation=Landscape,,", 'level.step,list,"cells x,y joined by |"',
             "Id,DialogueIds,EliminatingSequence"]
    lines += [f"{sid},{quote(','.join(ids))},{quote(cells)}" for sid, ids, cells in STEPS]
    # The guide tables keep the workbook export's line ends (CR LF).
    write("config/gameplay_guide.csv", "\r\n".join(lines) + "\r\n")
    lines = ["FieldOrientation=Landscape,,", "string,text key,speaker", "Id,TextId,Type"]
    lines += [f"{did},{tid},{who}" for did, tid, who in DIALOGUES]
    write("config/dialogue.csv", "\r\n".join(lines) + "\r\n")
    # The targets arrow is a plain sprite of the Sprite table.
    path = os.path.join(CONTENT, "config/sprite.csv")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if "\narrow," not in text:
        text = text.rstrip("\n") + "\narrow,pictures/guide/arrow.png,\"0,0\",255,\"1,1\",0,0,\"0.5,0.5\",0\n"
        write("config/sprite.csv", text)


def texts():
    path = os.path.join(CONTENT, "language", "language.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rows = []
    for key, note, en, zh in TEXTS:
        if f'<Data ss:Type="String">{key}</Data>' in text:
            continue
        cells = "".join(f'<Cell><Data ss:Type="String">{v}</Data></Cell>' for v in (key, note, en, zh))
        rows.append(f"   <Row>{cells}</Row>\n")
    if rows:
        text = text.replace("  </Table>", "".join(rows) + "  </Table>", 1)
        write("language/language.xml", text)
    return len(rows)


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": ""})) as f:
        f.write(data)


def main():
    for path, make in sorted(PICTURES.items()):
        write(path, make().png())
    for path, make in sorted(LAYOUTS.items()):
        write(path, make())
    tables()
    added = texts()
    print("wrote %d pictures, %d layouts, the guide tables; %d texts added" % (len(PICTURES), len(LAYOUTS), added))


if __name__ == "__main__":
    main()
