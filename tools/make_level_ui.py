#!/usr/bin/env python3
"""Writes the level HUD, the end-of-level windows and the lottery scene:
their layouts (*.layout.xml beside the game's *.csb names), the "Lottery"
and "Hammer" armatures, the "LotteryItemFly" trail and the few pictures they
need (boxes, hammer, keys, the finish tick). Deterministic; the output is
committed.   python3 tools/make_level_ui.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402

CONTENT = art.CONTENT
STUDIO = os.path.join(CONTENT, "studio")
TARGETS = "Targets_75643311-e782-42cc-957d-a835d3e99124"
COLOURS = ["Red", "Green", "Blue", "Yellow", "Purple"]


# --- pictures ---------------------------------------------------------------
def box(open_):
    c = art.Canvas(150, 150)
    body = (170, 96, 50)
    c.rrect(10, 56, 140, 144, 14, art.darker(body, 0.3))
    c.rrect(14, 60, 136, 138, 12, body, art.vertical(60, 138, art.lighter(body, 0.2), body))
    c.rrect(66, 60, 84, 138, 3, (250, 210, 90))
    if open_:
        c.rrect(6, 14, 144, 40, 10, art.darker(body, 0.2))
        c.star(75, 44, 30, 12, 5, (255, 236, 120))
    else:
        c.rrect(6, 36, 144, 66, 10, art.darker(body, 0.15), art.vertical(36, 66, art.lighter(body, 0.3), body))
        c.rrect(66, 36, 84, 66, 3, (250, 210, 90))
        c.circle(75, 80, 9, (250, 210, 90))
    return c


def hammer():
    c = art.Canvas(120, 120)
    c.capsule(30, 100, 78, 40, 7, (150, 100, 60))
    c.rrect(50, 10, 110, 50, 8, (120, 130, 150), art.vertical(10, 50, (200, 210, 230), (110, 120, 140)))
    return c


def key(empty):
    c = art.Canvas(90, 90)
    col = (120, 120, 130, 160) if empty else (250, 200, 60)
    c.ring(30, 45, 18, 7, col)
    c.capsule(46, 45, 82, 45, 6, col)
    c.capsule(72, 45, 72, 60, 5, col)
    c.capsule(82, 45, 82, 58, 5, col)
    return c


def tick():
    c = art.Canvas(56, 56)
    c.circle(28, 28, 26, (40, 150, 60))
    c.capsule(15, 29, 25, 39, 5, (255, 255, 255))
    c.capsule(25, 39, 42, 18, 5, (255, 255, 255))
    return c


PICTURES = {
    "pictures/lottery/box_closed.png": lambda: box(False),
    "pictures/lottery/box_open.png": lambda: box(True),
    "pictures/lottery/hammer.png": hammer,
    "pictures/lottery/key.png": lambda: key(False),
    "pictures/lottery/key_empty.png": lambda: key(True),
    "pictures/ui/finish_tick.png": tick,
}

# --- layouts ------------------------------------------------------------------
TARGET_ICONS = [
    ("EliminationRed", "pictures/pieces/red.png", 0.7), ("EliminationGreen", "pictures/pieces/green.png", 0.7),
    ("EliminationBlue", "pictures/pieces/blue.png", 0.7), ("EliminationYellow", "pictures/pieces/yellow.png", 0.7),
    ("EliminationPurple", "pictures/pieces/purple.png", 0.7), ("Enemy", "pictures/enemies/moss_slime.png", 0.4),
    ("GoldBox", "pictures/entities/gold_box.png", 0.6), ("Diamond", "pictures/entities/diamond.png", 0.6),
    ("Cushion", "pictures/entities/cushion.png", 0.6), ("Locker", "pictures/entities/locker.png", 0.6),
    ("Rock", "pictures/entities/rock.png", 0.6), ("Expansionist", "pictures/entities/expansionist.png", 0.6),
    ("EruptorVolcano", "pictures/entities/eruptor_volcano.png", 0.33), ("Breaker", "pictures/entities/breaker.png", 0.6),
]


def lang(key):
    return "userData='Lang(LangKey=\"%s\")'" % key


def text(name, x, y, size=30, key=None, value="", colour="#ffffffff", extra=""):
    k = " " + lang(key) if key else ""
    return ('<node type="Text" name="%s" text="%s" fontSize="%d" x="%s" y="%s" hAlign="center" textColor="%s" '
            'outlineColor="#2a1a10ff" outlineSize="2"%s%s/>' % (name, value, size, x, y, colour, k, extra))


def button(name, x, y, key, picture="pictures/ui/button_green.png", w=240, h=88, extra=""):
    return ('<node type="Button" name="%s" normal="%s" titleFontSize="30" x="%s" y="%s" width="%d" height="%d" %s%s/>'
            % (name, picture, x, y, w, h, lang(key), extra))


def mask():
    return '<node type="Panel" name="Mask" width="720" height="1280" bgColor="#000000" bgOpacity="150" touchEnabled="true"/>'


def panel(x, y, w, h, picture="pictures/ui/panel.png"):
    return '<node type="ImageView" name="Panel" file="%s" x="%s" y="%s" width="%d" height="%d"/>' % (picture, x, y, w, h)


def targets(x, y):
    return '<node type="ProjectNode" name="%s" file="studio/scenes/game/layers/ui/target/ui_target.csb" x="%s" y="%s"/>' % (TARGETS, x, y)


def collected(x, y):
    rows = [("Diamond", "pictures/lottery/diamond.png"), ("LotteryChance", "pictures/lottery/key.png"),
            ("GrowthMaterial1", "pictures/lottery/growth_material_1.png"),
            ("GrowthMaterial2", "pictures/lottery/growth_material_2.png")]
    out = ['<node type="Node" name="Collected" x="%s" y="%s">' % (x, y)]
    for i, (name, pic) in enumerate(rows):
        out.append('  <node type="Node" name="%s" x="%d" y="0">' % (name, -225 + 150 * i))
        out.append('    <node type="Sprite" name="Icon" file="%s" y="30" scale="0.8"/>' % pic)
        out.append('    ' + text("Count", 0, -40, 34, value="0"))
        out.append('  </node>')
    out.append('</node>')
    return "\n".join(out)


def header(y):
    return "\n".join([
        '<node type="Node" name="HeaderLayout" x="0" y="%s">' % y,
        '  <node type="Sprite" name="IconGold" file="pictures/lottery/gold.png" x="140" y="0" scale="0.5"/>',
        '  ' + text("txtGold", 220, 0, 28, value="0"),
        '  <node type="Sprite" name="IconDiamond" file="pictures/lottery/diamond.png" x="440" y="0" scale="0.5"/>',
        '  ' + text("txtDiamond", 520, 0, 28, value="0"),
        '</node>'])


def layout(root, body, timeline="", comment=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s Written by tools/make_level_ui.py. -->\n<layout>\n%s\n%s\n%s</layout>\n'
            % (comment, root, body, timeline))


def node(attrs, children):
    return "  <node %s>\n%s\n  </node>" % (attrs, "\n".join("    " + line for c in children for line in c.split("\n")))


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(data)


def ui_target():
    items = []
    for name, pic, scale in TARGET_ICONS:
        items.append("\n".join([
            '<node type="Node" name="%s" visible="false">' % name,
            '  <node type="Sprite" name="Icon" file="%s" scale="%s" y="8"/>' % (pic, scale),
            '  ' + text("Count", 0, -30, 28, value="0"),
            '  <node type="Sprite" name="FinishFlag" file="pictures/ui/finish_tick.png" x="18" y="-22" scale="0.6" visible="false"/>',
            '</node>']))
    return layout("", node('type="Node" name="%s"' % TARGETS, items), comment="One item per target a level can name.")


def ui_steps():
    body = node('type="Node" name="Steps"', [
        '<node type="Sprite" name="StepsBack" file="pictures/ui/steps.png"/>',
        text("txtSteps", 0, 0, 46, value="0"),
        text("txtStepsTitle", 0, -58, 22, key="ui_steps"),
    ])
    tl = """<timeline duration="70">
  <clip name="Normal" start="0" end="10"/>
  <clip name="Warn" start="10" end="70"/>
  <track node="txtSteps">
    <key frame="0" scale="1" color="#ffffff"/>
    <key frame="10" scale="1" color="#ffffff"/>
    <key frame="25" scale="1.35" color="#ff5040" tween="easeOut"/>
    <key frame="40" scale="1" color="#ff8070"/>
    <key frame="70" scale="1" color="#ffffff"/>
  </track>
</timeline>
"""
    return layout("", body, tl, "The step counter: \"Normal\", and \"Warn\" while few steps remain.")


def role_info_item():
    return layout("", node('type="Node" name="Item"', [
        '<node type="ImageView" name="Back" file="pictures/ui/panel_small.png" width="460" height="130"/>',
        '<node type="Node" name="PlayerRoleIcon" x="-170" y="0" width="100" height="100" anchorX="0.5" anchorY="0.5"/>',
        text("txtLevelTitle", -60, 30, 22, key="ui_role_info_grade"), text("txtLevel", -60, -10, 34, value="1"),
        text("txtAttackTitle", 40, 30, 22, key="ui_role_info_attack"), text("txtAttackValue", 40, -10, 34, value="0"),
        text("txtSkillTitle", 150, 30, 22, key="ui_role_info_skill"), text("txtSkill", 150, -10, 30, value="0/0"),
        '<node type="Sprite" name="SkillIcon" file="pictures/icons/icon_skill_tiger.png" x="210" y="-10" scale="0.5"/>',
    ]), comment="One role of the role information panel.")


def ui_game():
    items = ['<node type="ProjectNode" name="%s" file="studio/scenes/game/layers/ui/player_role_info/role_info_item.csb" x="0" y="0"/>' % c
             for c in COLOURS]
    return layout("", node('type="Node" name="UiGameLayout" width="720" height="1280"', [
        '<node type="Button" name="btnPause" normal="pictures/ui/button_pause.png" x="660" y="1225"/>',
        '<node type="ProjectNode" name="Steps" file="studio/scenes/game/layers/ui/steps/ui_steps.csb" x="80" y="1215"/>',
        "\n".join(['<node type="Node" name="TargetPanel" x="370" y="1215">',
                   '  <node type="ImageView" name="TargetBack" file="pictures/ui/panel_dark.png" width="420" height="110" opacity="200"/>',
                   '  ' + targets(0, 0), '</node>']),
        "\n".join(['<node type="Node" name="PlayerRoleInfo" width="720" height="1280">',
                   '  <node type="Panel" name="Panel" width="720" height="1280" bgColor="#000000" bgOpacity="120" touchEnabled="true"/>',
                   '  ' + text("txtRoleInfoTitle", 360, 1120, 34, key="ui_role_info_title"),
                   '  <node type="Node" name="Items" x="360" y="1020">'] +
                  ['    ' + i for i in items] + ['  </node>', '</node>']),
        "\n".join(['<node type="Node" name="TargetPrompt" x="360" y="700">',
                   '  <node type="ImageView" name="PromptBack" file="pictures/ui/panel.png" width="560" height="220"/>',
                   '  ' + text("txtPromptTitle", 0, 60, 34, key="ui_target_prompt"),
                   '  ' + targets(0, -20), '</node>']),
    ]), comment="The level HUD.")


def pause():
    return layout("", node('type="Node" name="UiPause" width="720" height="1280" anchorX="0.5" anchorY="0.5"', [
        mask(), panel(360, 660, 540, 620),
        text("txtTitle", 360, 900, 46, key="ui_pause_title"),
        text("txtLevel", 360, 830, 32, value=""),
        '<node type="Sprite" name="IconEnergy" file="pictures/ui/energy.png" x="320" y="770" scale="0.6"/>',
        text("txtEnergy", 390, 770, 30, value="0"),
        button("btnContinue", 360, 660, "ui_pause_continue"),
        button("btnRestart", 360, 560, "ui_pause_restart", "pictures/ui/button_orange.png"),
        button("btnBack", 360, 460, "ui_pause_back", "pictures/ui/button_blue.png"),
    ]), comment="The pause window.")


def win():
    exit_entry = '<node type="ProjectNode" name="ExitEntry" file="studio/scenes/game/layers/ui/game_end/win/btn_exit.csb" x="360" y="360"/>'
    body = node('type="Node" name="UiWin" width="720" height="1280" anchorX="0.5" anchorY="0.5"', [
        mask(), panel(360, 640, 600, 720), header(1180),
        '<node type="Sprite" name="Star" file="pictures/ui/star.png" x="360" y="930"/>',
        text("txtTitle", 360, 840, 52, key="ui_win_title", colour="#ffe070ff"),
        text("txtLevel", 360, 770, 32, key="ui_level_name"),
        text("txtCollectedTitle", 360, 690, 26, key="ui_collected_title"),
        collected(360, 560), exit_entry,
    ])
    tl = """<timeline duration="120">
  <clip name="Show" start="0" end="30"/>
  <clip name="ShowLoop" start="30" end="120"/>
  <track node="Panel">
    <key frame="0" scale="0.4" opacity="0" tween="easeOut"/>
    <key frame="30" scale="1" opacity="255"/>
  </track>
  <track node="Star">
    <key frame="0" scale="0" rotation="0" tween="easeOut"/>
    <key frame="30" scale="1" rotation="0"/>
    <key frame="75" scale="1.15" rotation="8"/>
    <key frame="120" scale="1" rotation="0"/>
  </track>
</timeline>
"""
    return layout("", body, tl, "The win window.")


def btn_exit():
    tl = """<timeline duration="20">
  <clip name="Show" start="0" end="20"/>
  <track node="btnExit">
    <key frame="0" scale="0" tween="easeOut"/>
    <key frame="20" scale="1"/>
  </track>
</timeline>
"""
    return layout("", node('type="Node" name="ExitEntry"', [button("btnExit", 0, 0, "ui_win_continue")]), tl,
                  "The win window's exit.")


def fail():
    boxes = []
    for i, name in enumerate(["10", "11", "12"]):
        boxes.append("\n".join([
            '<node type="Button" name="%s" normal="pictures/lottery/box_closed.png" x="%d" y="0" width="150" height="150">' % (name, -170 + 170 * i),
            '  ' + text("txt", 75, 14, 22, value=""),
            '  <node type="Node" name="Location" x="75" y="75"/>',
            '</node>']))
    body = node('type="Node" name="UiFail" width="720" height="1280" anchorX="0.5" anchorY="0.5"', [
        mask(), panel(360, 640, 600, 800), header(1180),
        text("txtTitle", 360, 950, 50, key="ui_fail_title", colour="#ff9080ff"),
        text("txtLevel", 360, 885, 32, key="ui_level_name"),
        collected(360, 760),
        "\n".join(['<node type="Node" name="lottery" x="360" y="540">',
                   '  ' + text("txtLotteryTitle", 0, 110, 26, key="ui_fail_lottery"),
                   '  <node type="Node" name="ThreePatch">'] + ['    ' + l for b in boxes for l in b.split("\n")] +
                  ['  </node>', '</node>']),
        "\n".join(['<node type="Node" name="Buttons" visible="false">',
                   '  ' + button("btnRestart", 360, 370, "ui_fail_restart", "pictures/ui/button_orange.png"),
                   '  <node type="Sprite" name="IconEnergy" file="pictures/ui/energy.png" x="520" y="370" scale="0.45"/>',
                   '  ' + text("txtEnergy", 560, 370, 26, value="0"),
                   '  ' + button("btnLottery", 360, 280, "ui_fail_lottery_button", "pictures/ui/button_blue.png"),
                   '  ' + button("btnExit", 360, 190, "ui_fail_exit"),
                   '</node>']),
    ])
    tl = """<timeline duration="50">
  <clip name="Show" start="0" end="30"/>
  <clip name="ShowButtons" start="31" end="50"/>
  <track node="Panel">
    <key frame="0" scale="0.4" opacity="0" tween="easeOut"/>
    <key frame="30" scale="1" opacity="255"/>
  </track>
  <track node="Buttons">
    <key frame="0" visible="false" opacity="0"/>
    <key frame="31" visible="true" opacity="0"/>
    <key frame="50" opacity="255"/>
  </track>
</timeline>
"""
    return layout("", body, tl, "The fail window with its one-box lottery.")


def add_steps():
    return layout("", node('type="Node" name="UiAddSteps" width="720" height="1280" anchorX="0.5" anchorY="0.5"', [
        mask(), panel(360, 640, 580, 640),
        text("txtTitle", 360, 880, 44, key="ui_add_steps_title"),
        text("txtLevel", 360, 820, 30, key="ui_level_id"),
        text("txtTargetsTitle", 360, 760, 24, key="ui_add_steps_targets"),
        targets(360, 690),
        "\n".join(['<node type="Node" name="loAddSteps">',
                   '  ' + button("btnAddSteps", 360, 560, "ui_add_steps_buy", w=360, h=96),
                   '  ' + text("txtPrice", 360, 490, 26, key="ui_add_steps_price"),
                   '</node>']),
        "\n".join(['<node type="Node" name="loVideo" visible="false">',
                   '  <node type="Sprite" name="lbBack" file="pictures/ui/progress_bar_back.png" x="360" y="500"/>',
                   '  <node type="LoadingBar" name="lb" file="pictures/ui/progress_bar.png" percent="100" x="360" y="500"/>',
                   '  ' + button("btnPlayVideo", 360, 580, "ui_add_steps_video", "pictures/ui/button_orange.png", w=360, h=96),
                   '</node>']),
        button("btnExit", 360, 400, "ui_add_steps_exit", "pictures/ui/button_grey.png"),
    ]), comment="The offer of five more steps.")


def deadlock():
    return layout("", node('type="Node" name="UiDeadlockSolveFail" width="720" height="1280" anchorX="0.5" anchorY="0.5"', [
        mask(), panel(360, 640, 560, 520),
        text("txtTitle", 360, 820, 40, key="ui_deadlock_title"),
        text("txtLevel", 360, 760, 28, key="ui_level_id"),
        text("txtInfo", 360, 690, 26, key="ui_deadlock_text", extra=' areaWidth="480"'),
        targets(360, 600),
        button("btnOK", 360, 470, "ui_ok"),
    ]), comment="The board could not be unlocked.")


def obtain():
    tl = """<timeline duration="60">
  <clip name="Show" start="0" end="40"/>
  <clip name="Show02" start="40" end="60"/>
  <track node="Obtained">
    <key frame="0" scale="0" tween="easeOut"/>
    <key frame="15" scale="1.25"/>
    <key frame="25" scale="1"/>
    <key frame="40" scale="1"/>
  </track>
  <track node="Glow">
    <key frame="0" opacity="0" scale="0.5"/>
    <key frame="15" opacity="200" scale="1.4"/>
    <key frame="40" opacity="0" scale="1.6"/>
    <key frame="41" opacity="255" scale="0.6"/>
    <key frame="60" opacity="0" scale="1.8"/>
  </track>
</timeline>
"""
    return layout("", node('type="Node" name="Obtain"', [
        '<node type="Sprite" name="Glow" file="pictures/effects/spark.png" opacity="0" blend="additive"/>',
        '<node type="Node" name="Obtained"/>',
    ]), tl, "A prize appearing (Show) and arriving at its icon (Show02).")


def barrage():
    tl = """<timeline duration="300">
  <clip name="Show" start="0" end="300"/>
  <track node="txtBarrage">
    <key frame="0" x="700" opacity="255"/>
    <key frame="280" x="-700" opacity="255"/>
    <key frame="300" x="-700" opacity="0"/>
  </track>
</timeline>
"""
    return layout("", node('type="Node" name="Barrage"', [text("txtBarrage", 700, 300, 34, key="ui_barrage", colour="#fff0a0ff")]), tl,
                  "The demo level's barrage.")


def lottery():
    boxes = []
    for i in range(9):
        x, y = -200 + 200 * (i % 3), 200 - 200 * (i // 3)
        boxes.append("\n".join([
            '<node type="Button" name="%d" normal="pictures/lottery/box_closed.png" x="%d" y="%d" width="150" height="150">' % (i + 1, x, y),
            '  ' + text("txt", 75, 10, 22, value=""),
            '  <node type="Node" name="Location" x="75" y="75"/>',
            '</node>']))
    colour_icons = ['<node type="Sprite" name="%s" file="pictures/pieces/%s.png" scale="0.5" visible="false"/>' % (c, c.lower()) for c in COLOURS]
    bg = ['<node type="Panel" name="%s" width="520" height="90" bgColor="%s" bgOpacity="160" x="-260" y="-45" visible="false"/>'
          % (c, "#%02x%02x%02x" % art.PALETTE[c]) for c in COLOURS]
    role = "\n".join(
        ['<node type="Node" name="ObtainRole" width="720" height="1280" visible="false">', '  ' + mask(),
         '  ' + panel(360, 640, 600, 860).replace('name="Panel"', 'name="RolePanel"'),
         '  ' + text("txtTitle", 360, 1010, 44, key="ui_obtain_role_title", colour="#ffe070ff"),
         '  <node type="Node" name="RoleOverview" x="360" y="800">',
         '    <node type="Node" name="BgLevelColor" y="-140">'] + ['      ' + b for b in bg] + ['    </node>',
         '    <node type="Node" name="Location" y="-40"/>',
         '    ' + text("txtName", 0, 150, 36, value=""),
         '    <node type="Node" name="ColorIcons" x="-220" y="150">'] + ['      ' + ci for ci in colour_icons] + ['    </node>',
         '    <node type="Node" name="IconSkill" x="220" y="150" width="80" height="80" anchorX="0.5" anchorY="0.5"/>',
         '    <node type="Node" name="Header" x="-170" y="-140">', '      ' + text("txtGradeTitle", 0, 24, 20, key="ui_role_info_grade"),
         '      ' + text("txtLevel", 0, -14, 30, value="0"), '    </node>',
         '    <node type="Node" name="Attack" x="0" y="-140">', '      ' + text("txtAttackTitle", 0, 24, 20, key="ui_role_info_attack"),
         '      ' + text("txtAttackValue", 0, -14, 30, value="0"), '    </node>',
         '    <node type="Node" name="Skill" x="170" y="-140">', '      ' + text("txtSkillTitle", 0, 24, 20, key="ui_role_skill_scope"),
         '      ' + text("txtSkillScope", 0, -14, 30, value="0"), '    </node>',
         '  </node>',
         '  <node type="Node" name="RoleDescription" x="360" y="470">',
         '    ' + text("txtSkillDescription", 0, 60, 24, value="", extra=' areaWidth="520"'),
         '    ' + text("txtRoleDescription", 0, -30, 24, value="", extra=' areaWidth="520"'),
         '  </node>',
         '  ' + button("btnOK", 360, 300, "ui_ok"), '</node>'])
    chance = "\n".join([
        '<node type="Node" name="LotteryChance" x="360" y="250">',
        '  <node type="Sprite" name="Key" file="pictures/lottery/key.png" x="-40"/>',
        '  <node type="Sprite" name="KeyEmpty" file="pictures/lottery/key_empty.png" x="-40" visible="false"/>',
        '  ' + text("txtLotteryChance", 40, 0, 40, value="0"),
        '  <node type="Node" name="DiamondConvert" x="140" y="0" visible="false">',
        '    <node type="Sprite" name="IconDiamond" file="pictures/lottery/diamond.png" scale="0.5"/>',
        '    ' + text("txtNeededDiamonds", 50, 0, 30, value="0"),
        '  </node>',
        '  ' + button("btnAddLotteryChance", 0, -90, "ui_lottery_buy", "pictures/ui/button_orange.png", w=300, extra=' visible="false"'),
        '</node>'])
    body = node('type="Node" name="LotteryLayout" width="720" height="1280"', [
        '<node type="Panel" name="Background" width="720" height="1280" bgColor="#3a2a5a" percentWidth="100" percentHeight="100"/>',
        '<node type="Sprite" name="Glow" file="pictures/effects/spark.png" x="360" y="700" scale="6" opacity="70" '
        'userData=\'Parallax(ParallaxScale="7", Duration="1.5")\'/>',
        header(1230),
        text("txtTitle", 360, 1120, 50, key="ui_lottery_title", colour="#ffe070ff"),
        text("txtHint", 360, 1060, 26, key="ui_lottery_hint"),
        "\n".join(['<node type="Node" name="NinePatch" x="360" y="640">'] + ['  ' + l for b in boxes for l in b.split("\n")] + ['</node>']),
        chance,
        button("btnExit", 200, 100, "ui_lottery_exit", "pictures/ui/button_grey.png"),
        button("btnNextLevel", 520, 100, "ui_lottery_next"),
        role,
    ])
    return layout("", body, comment="The lottery scene.")


LAYOUTS = {
    "studio/scenes/game/layers/ui/target/ui_target.layout.xml": ui_target,
    "studio/scenes/game/layers/ui/steps/ui_steps.layout.xml": ui_steps,
    "studio/scenes/game/layers/ui/player_role_info/role_info_item.layout.xml": role_info_item,
    "studio/scenes/game/layers/ui/main/ui_game.layout.xml": ui_game,
    "studio/scenes/game/layers/ui/pause/pause.layout.xml": pause,
    "studio/scenes/game/layers/ui/game_end/win/win.layout.xml": win,
    "studio/scenes/game/layers/ui/game_end/win/btn_exit.layout.xml": btn_exit,
    "studio/scenes/game/layers/ui/game_end/fail/fail.layout.xml": fail,
    "studio/scenes/game/layers/ui/game_end/add_steps/add_steps.layout.xml": add_steps,
    "studio/scenes/game/layers/ui/deadlock_solve_fail/deadlock_solve_fail.layout.xml": deadlock,
    "studio/scenes/lottery/obtain/obtain.layout.xml": obtain,
    "studio/scenes/lottery/main/lottery.layout.xml": lottery,
    "studio/animations/game/barrage/barrage.layout.xml": barrage,
}

ARMATURES = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The lottery's box and hammer. Written by tools/make_level_ui.py. -->
<armatures>
  <armature name="Lottery" width="150" height="150" image="../../../pictures/lottery/box_closed.png">
    <movement name="Idle" duration="60" blend="2" loop="true"/>
    <movement name="CantOpen" duration="24" blend="2"/>
    <movement name="Open" duration="30" blend="2">
      <frame image="../../../pictures/lottery/box_closed.png"/>
      <frame image="../../../pictures/lottery/box_open.png"/>
      <frame image="../../../pictures/lottery/box_open.png"/>
    </movement>
  </armature>
  <armature name="Hammer" width="120" height="120" image="../../../pictures/lottery/hammer.png">
    <movement name="Down" duration="24" blend="2">
      <event frame="16" name="hit"/>
    </movement>
  </armature>
</armatures>
"""

TRAIL = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>duration</key><real>-1</real>
  <key>maxParticles</key><integer>40</integer>
  <key>particleLifespan</key><real>0.45</real>
  <key>angle</key><real>270</real>
  <key>angleVariance</key><real>40</real>
  <key>speed</key><real>30</real>
  <key>startParticleSize</key><real>22</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1.0</real>
  <key>startColorGreen</key><real>0.9</real>
  <key>startColorBlue</key><real>0.5</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>positionType</key><integer>0</integer>
  <key>textureFileName</key><string>pictures/effects/spark.png</string>
</dict>
</plist>
"""


def main():
    for path, make in sorted(PICTURES.items()):
        full = os.path.join(CONTENT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(make().png())
    for path, make in sorted(LAYOUTS.items()):
        write(path, make())
    write("studio/animations/armatures/lottery.armature.xml", ARMATURES)
    write("studio/particles/lottery_item_fly.plist", TRAIL)
    print("wrote %d pictures and %d layouts" % (len(PICTURES), len(LAYOUTS)))


if __name__ == "__main__":
    main()
