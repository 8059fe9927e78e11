#!/usr/bin/env python3
"""Writes the role-growth content of the sample game:

- content/pictures/growth/        hero forms per grade band (<animal>_lv1..3), grey sketches of the later
                                  forms (<animal>_lv2_sketch, _lv3_sketch), page backgrounds, grade
                                  stations, the bar frame, pedestals, the placeholder, the hint badge and
                                  the frames of the upgrade flare
- content/studio/scenes/player_role_growth/...     the growth scene, the role card sections, the change
                                                   prompt
- content/studio/animations/game/role_placeholder/, animations/miscellaneous/upgradeable_hint/
- content/studio/animations/armatures/role_growth.armature.xml   "juese_shengji_donghua"
- content/config/player_role_growth.csv, player_role_growth_exchange.csv   grades 1-20 per hero
- the growth texts of content/language/language.xml (added when missing)

The form sprites are named in the shared sprite layout by make_combat_content.py. Pictures reuse the
heroes drawn by make_art_and_sounds.py, so they stay the same animals. Run from anywhere; the output is
deterministic and committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art_and_sounds as art  # noqa: E402

ROOT = art.ROOT
CONTENT = art.CONTENT
STUDIO = os.path.join(CONTENT, "studio")
COLOURS = ["Red", "Green", "Blue", "Yellow", "Purple"]
HEROES = [("PlayerRoleTiger", "tiger", "Red"), ("PlayerRoleFrog", "frog", "Green"), ("PlayerRoleOwl", "owl", "Blue"),
          ("PlayerRoleFox", "fox", "Yellow"), ("PlayerRoleBat", "bat", "Purple")]
HEX = {c: "#%02x%02x%02x" % art.PALETTE[c] for c in COLOURS}
GRADES = 20
THRESHOLDS = [1, 5, 10, 15, 20]
GRADE_BAR_UNIT = 20  # points per grade between station 1 and station 20
FORM_W, FORM_H = 140, 170


# --------------------------------------------------------------- tables

def skin_of(grade):
    # Form 2 from grade 5 and form 3 from grade 10: the upgrade from 4 and
    # from 9 changes the hero's look (the button says so).
    return "Lv1" if grade <= 4 else ("Lv2" if grade <= 9 else "Lv3")


def material1(grade):
    # Level wins pay 5-16 of material 1 each: the first upgrades fall
    # around level 4; later grades ask for a few levels' worth each.
    return 10 + 7 * (grade - 1) + (grade - 1) ** 2


def material2(grade):
    # Material 2 drops from the later enemies only, so it gates grade 4 on.
    return 0 if grade < 4 else 2 * (grade - 3) + (grade - 4) ** 2 // 4


def attack(base, grade):
    # Grades 1-5 keep the values the levels were balanced with (+4 each).
    return base + 4 * (grade - 1) + max(0, grade - 5) * (grade - 5) // 6


def growth_table():
    skills = {"tiger": ("SkillTigerClaw", "Cross", 10), "frog": ("SkillFrogPond", "Square3", 11),
              "owl": ("SkillOwlGale", "Row", 10), "fox": ("SkillFoxFlare", "Around", 11),
              "bat": ("SkillBatNight", "Column", 10)}
    names = {"tiger": "Tiger", "frog": "Frog", "owl": "Owl", "fox": "Fox", "bat": "Bat"}
    lines = ["FieldOrientation=Landscape" + "," * 14,
             "string,int,string,int,int,int,string,string,int,string,list,string,int,text key,text key",
             "Id,Grade,Skin,Material1,Material2,AttackValue,IconId,SkillIconId,SkillNeed,SkillEntityId,"
             "SkillFormNames,SkillPromptIconId,SkillAdditionalAttackValue,SkillDescription,RoleDescription"]
    for role, animal, _ in HEROES:
        skill, form, base = skills[animal]
        for g in range(1, GRADES + 1):
            last = g == GRADES
            m1, m2 = (0, 0) if last else (material1(g), material2(g))
            need = max(6, 13 - (g - 1) // 2)
            lines.append(",".join(str(v) for v in [
                f"{role}_{g}", g, skin_of(g), m1, m2, attack(base, g), f"icon_head_{animal}", f"icon_skill_{animal}",
                need, skill, form, f"icon_skill_prompt_{animal}", 5 * g, f"SkillDescription{names[animal]}",
                f"RoleDescription{names[animal]}"]))
    write_text(os.path.join(CONTENT, "config", "player_role_growth.csv"), "\n".join(lines) + "\n")


def exchange_table():
    # Ranges of missing amounts and their price; the ranges together cover
    # every amount one upgrade can lack.
    rows = [(1, 1, 10, 10, 1, 5, 10), (2, 11, 40, 30, 6, 20, 30), (3, 41, 120, 80, 21, 60, 80),
            (4, 121, 300, 180, 61, 150, 180), (5, 301, 999, 400, 151, 999, 400)]
    lines = ["FieldOrientation=Landscape,,,,,,", "string (a number),int,int,int,int,int,int",
             "Id,Material1Range1,Material1Range2,DiamondsForMaterial1,Material2Range1,Material2Range2,"
             "DiamondsForMaterial2"]
    lines += [",".join(str(v) for v in row) for row in rows]
    write_text(os.path.join(CONTENT, "config", "player_role_growth_exchange.csv"), "\n".join(lines) + "\n")


# --------------------------------------------------------------- pictures

def blit(dst, src, ox, oy):
    for y in range(src.h):
        row = src.px[y]
        for x in range(src.w):
            a = row[x * 4 + 3]
            if a:
                dst.blend(x + ox, y + oy, tuple(row[x * 4:x * 4 + 4]), 1.0)


def hero(animal):
    return art.PICTURES["pictures/roles/%s.png" % animal]()


def form(animal, colour, level):
    c = art.Canvas(FORM_W, FORM_H)
    base = art.PALETTE[colour]
    if level >= 3:
        # A glow of the hero's colour behind the figure.
        c.circle(70, 100, 64, base + (60,))
        c.circle(70, 100, 48, art.lighter(base, 0.5) + (70,))
    if level >= 2:
        # A cape behind the body.
        c.polygon([(38, 96), (102, 96), (118, 160), (22, 160)], art.darker(base, 0.15),
                  art.vertical(96, 160, art.lighter(base, 0.2), art.darker(base, 0.35)))
    blit(c, hero(animal), 10, 28)
    if level >= 2:
        # A star badge on the chest.
        c.star(70, 128, 10, 4.5, 5, (255, 226, 90))
    if level >= 3:
        gold, dark = (255, 206, 60), (200, 140, 20)
        c.polygon([(44, 34), (52, 12), (61, 28), (70, 6), (79, 28), (88, 12), (96, 34)], gold,
                  art.vertical(6, 34, art.lighter(gold, 0.4), dark))
        c.rrect(44, 30, 96, 40, 3, dark)
        for x in (56, 70, 84):
            c.circle(x, 35, 3, (230, 60, 80))
    return c


def sketch(canvas):
    """A grey pencil version: the shape kept, the colour gone, half seen."""
    out = art.Canvas(canvas.w, canvas.h)
    for y in range(canvas.h):
        src, dst = canvas.px[y], out.px[y]
        for x in range(canvas.w):
            r, g, b, a = src[x * 4:x * 4 + 4]
            if not a:
                continue
            lum = (r * 30 + g * 59 + b * 11) // 100
            v = 150 + lum // 4
            dst[x * 4:x * 4 + 4] = [v, v, min(255, v + 8), a * 150 // 255]
    # Darker outline where the shape ends, as a pencil edge.
    edge = art.Canvas(canvas.w, canvas.h)
    for y in range(1, canvas.h - 1):
        for x in range(1, canvas.w - 1):
            a = canvas.px[y][x * 4 + 3]
            if a < 128:
                continue
            if any(canvas.px[y + dy][(x + dx) * 4 + 3] < 128 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                edge.px[y][x * 4:x * 4 + 4] = [90, 90, 100, 200]
    blit(out, edge, 0, 0)
    return out


def background(colour):
    base = art.PALETTE[colour]
    c = art.Canvas(360, 640)
    c.gradient(art.lighter(base, 0.55), art.darker(base, 0.35))
    for i in range(14):
        x = (i * 97) % 360
        y = (i * 173) % 640
        c.circle(x, y, 10 + (i * 7) % 26, art.lighter(base, 0.7) + (40,))
    c.ellipse(180, 470, 170, 36, art.darker(base, 0.2) + (90,))
    return c


def station(fill, edge):
    c = art.Canvas(44, 44)
    c.circle(22, 22, 20, edge)
    c.circle(22, 22, 15, fill, art.radial(18, 17, 18, art.lighter(fill, 0.4), fill))
    return c


def flag():
    c = art.Canvas(40, 44)
    c.capsule(10, 6, 10, 42, 2.5, (120, 80, 40))
    c.polygon([(12, 6), (36, 13), (12, 22)], (255, 210, 60))
    return c


def bar(fill, w=600, h=28):
    c = art.Canvas(w, h)
    c.rrect(0, 0, w, h, h / 2, fill)
    return c


def pedestal(top, side):
    c = art.Canvas(200, 70)
    c.ellipse(100, 44, 96, 24, side)
    c.ellipse(100, 34, 96, 24, top, art.radial(90, 28, 100, art.lighter(top, 0.35), top))
    return c


def placeholder():
    c = art.Canvas(120, 140)
    c.ellipse(60, 134, 40, 6, (0, 0, 0, 50))
    c.circle(60, 58, 40, (255, 255, 255, 70))
    c.ellipse(60, 108, 34, 28, (255, 255, 255, 70))
    c.ring(60, 46, 14, 7, (255, 255, 255, 200))
    c.rrect(50, 44, 70, 50, 2, (0, 0, 0, 0))
    c.capsule(60, 60, 60, 70, 4, (255, 255, 255, 200))
    c.circle(60, 84, 5, (255, 255, 255, 200))
    return c


def badge():
    c = art.Canvas(44, 44)
    c.circle(22, 22, 20, (255, 255, 255))
    c.circle(22, 22, 17, (220, 40, 50), art.radial(18, 16, 18, (255, 100, 100), (200, 30, 40)))
    return c


def flare(step, steps=4):
    c = art.Canvas(220, 220)
    t = (step + 1) / steps
    alpha = int(230 * (1.0 - t * 0.7))
    c.ring(110, 110, 30 + 70 * t, 10 * (1.2 - t), (255, 236, 140, alpha))
    for k in range(8):
        a = k * math.pi / 4 + t
        r0, r1 = 20 + 50 * t, 40 + 66 * t
        c.capsule(110 + r0 * math.cos(a), 110 + r0 * math.sin(a), 110 + r1 * math.cos(a), 110 + r1 * math.sin(a),
                  3, (255, 255, 220, alpha))
    c.circle(110, 110, 24 * (1.0 - t) + 4, (255, 255, 255, alpha))
    return c


def pictures():
    out = {}
    for role, animal, colour in HEROES:
        for level in (1, 2, 3):
            f = form(animal, colour, level)
            out["%s_lv%d" % (animal, level)] = f
            if level >= 2:
                out["%s_lv%d_sketch" % (animal, level)] = sketch(f)
        out["bg_%s" % colour.lower()] = background(colour)
        out["station_%s" % colour.lower()] = station(art.PALETTE[colour], (255, 255, 255))
        out["pedestal_%s" % colour.lower()] = pedestal(art.lighter(art.PALETTE[colour], 0.25),
                                                        art.darker(art.PALETTE[colour], 0.3))
    out["station_unreached"] = station((120, 120, 130), (200, 200, 210))
    out["station_flag"] = flag()
    out["grade_bar_back"] = bar((40, 30, 50, 200))
    out["grade_bar_stencil"] = bar((255, 255, 255))
    out["pedestal_off"] = pedestal((150, 150, 160), (90, 90, 100))
    out["placeholder"] = placeholder()
    out["hint_badge"] = badge()
    for i in range(4):
        out["upgrade_flare_%d" % (i + 1)] = flare(i)
    folder = os.path.join(CONTENT, "pictures", "growth")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in sorted(out.items()):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(canvas.png())
    return len(out)


# --------------------------------------------------------------- layouts

def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_studio(rel, text):
    write_text(os.path.join(STUDIO, rel), text)


def lang(key):
    return f' userData=\'Lang(LangKey="{key}", FontName="{{Auto}}")\''


P = "pictures/growth/"


def location_node(name, x, y, scale):
    marks = "\n".join(
        f'          <node type="Sprite" name="{c}" file="pictures/pieces/{c.lower()}.png" x="66" y="176" scale="0.45"'
        ' visible="false"/>' for c in COLOURS)
    return f'''        <node type="Node" name="{name}" x="{x}" y="{y}" scale="{scale}">
          <node type="Sprite" name="BgEnabled" file="{P}pedestal_{{colour}}.png" y="10" visible="false"/>
          <node type="Sprite" name="BgDisabled" file="{P}pedestal_off.png" y="10"/>
{marks}
          <node type="ProjectNode" name="PlayerRolePlaceholder" file="animations/game/role_placeholder/role_placeholder.csb" y="20"/>
          <node type="Node" name="PlayerRoleLoc" y="22"/>
          <node type="Panel" name="ClickRegion" x="-90" y="-10" width="180" height="210" bgOpacity="0" touchEnabled="false"/>
          <node type="Node" name="Hint" x="70" y="200" z="2"/>
          <node type="Text" name="txtGrade" text="" fontSize="30" textColor="#ffffffff" outlineColor="#202020ff"
                outlineSize="2" x="-62" y="176" z="2"/>
          <node type="Text" name="txtName" text="" fontSize="28" textColor="#ffffffff" outlineColor="#202020ff"
                outlineSize="2" y="-30" z="2"/>
        </node>'''


def main_scene():
    fades = "\n".join(f'    <node type="Sprite" name="Bg{c}" file="{P}bg_{c.lower()}.png" x="360" y="640" scale="2"/>'
                      for c in COLOURS)
    pages = []
    for c in COLOURS:
        locs = "\n".join([location_node("1", 360, 330, 1.3), location_node("2", 150, 60, 1.0),
                          location_node("3", 570, 60, 1.0)]).replace("{colour}", c.lower())
        pages.append(f'''      <node type="Panel" name="{c}" width="720" height="720" bgOpacity="0">
        <node type="Panel" name="Panel" width="720" height="720" bgOpacity="0" percentWidth="100"/>
        <node type="Text" name="txtPageTitle" text="{c}" fontSize="36" textColor="#ffffffff" outlineColor="#202020ff"
              outlineSize="3" x="360" y="660"{lang("ui_role_growth_page_" + c.lower())}/>
{locs}
      </node>''')
    buttons = "\n".join(f'''    <node type="Button" name="{c}" normal="pictures/pieces/{c.lower()}.png" x="{120 + 120 * i}" y="0">
      <node type="Node" name="Hint" x="62" y="62" z="2"/>
    </node>''' for i, c in enumerate(COLOURS))
    counters = [("Currency", "pictures/lottery/gold.png", 110), ("Diamond", "pictures/lottery/diamond.png", 280),
                ("GrowthMaterial1", "pictures/lottery/growth_material_1.png", 450),
                ("GrowthMaterial2", "pictures/lottery/growth_material_2.png", 620)]
    header = "\n".join(f'''      <node type="Node" name="{n}" x="{x}" y="45">
        <node type="Sprite" name="Icon" file="{f}" x="-40" scale="0.5"/>
        <node type="Text" name="txt" text="0" fontSize="30" textColor="#ffffffff" outlineColor="#202020ff"
              outlineSize="2" x="20"/>
      </node>''' for n, f, x in counters)
    text = f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The role-growth scene: a page per colour with its heroes, the colour buttons, the currencies and the
     role-detail window (hidden until a hero is tapped). Written by tools/make_growth_content.py. -->
<layout>
  <node type="Node" name="PlayerRoleGrowth" width="720" height="1280">
  <node type="Node" name="Fade" width="720" height="1280">
{fades}
  </node>
  <node type="Panel" name="HeaderLayout" y="1190" width="720" height="90" bgColor="#000000" bgOpacity="90" z="2">
{header}
  </node>
  <node type="Button" name="btnExit" normal="pictures/ui/button_round.png" title="&lt;" titleFontSize="40" x="70" y="1110" z="2"/>
  <node type="Text" name="txtTitle" text="Heroes" fontSize="44" textColor="#ffffffff" outlineColor="#202020ff"
        outlineSize="3" x="360" y="1110" z="2"{lang("ui_role_growth_title")}/>
  <node type="PageView" name="pvColor" x="0" y="300" width="720" height="720" threshold="72" z="1">
{chr(10).join(pages)}
  </node>
  <node type="Node" name="ColorButtons" y="190" z="2">
{buttons}
  </node>
{detail_window()}
  </node>
</layout>
'''
    write_studio("scenes/player_role_growth/main/player_role_growth.layout.xml", text)


def detail_window():
    colour_icons = "\n".join(f'          <node type="Sprite" name="{c}" file="pictures/pieces/{c.lower()}.png" scale="0.6"'
                             ' visible="false"/>' for c in COLOURS)
    glows = "\n".join(f'          <node type="Sprite" name="{c}" file="{P}pedestal_{c.lower()}.png" y="-10" scale="1.3"'
                      ' visible="false"/>' for c in COLOURS)
    bars = "\n".join(f'          <node type="Panel" name="GradeBar{c}" y="-14" width="60" height="28" bgColor="{HEX[c]}"/>'
                     for c in COLOURS)
    stations = []
    for t in THRESHOLDS:
        x = 50 + (t - 1) * GRADE_BAR_UNIT
        reached = "\n".join(f'            <node type="Sprite" name="{c}" file="{P}station_{c.lower()}.png"/>'
                            for c in COLOURS)
        stations.append(f'''        <node type="Node" name="GradeStation{t}" x="{x}" y="0">
          <node type="Sprite" name="BgUnreached" file="{P}station_unreached.png"/>
          <node type="Node" name="BgsReached" visible="false">
{reached}
          </node>
          <node type="Sprite" name="ReachedFlag" file="{P}station_flag.png" x="8" y="40" visible="false"/>
          <node type="Text" name="txt" text="{t}" fontSize="24" textColor="#ffffffff" outlineColor="#202020ff"
                outlineSize="2" y="-40"/>
        </node>''')
    forms = "\n".join(f'      <node type="Node" name="Form{i}" x="{x}" y="0" scale="{0.8 if i else 1}"/>'
                      for i, x in enumerate([30, 170, 360, 550]))
    return f'''  <node type="Panel" name="RoleDetal" x="360" y="640" width="720" height="1280" anchorX="0.5" anchorY="0.5"
        bgColor="#000000" bgOpacity="170" touchEnabled="true" visible="false" z="5">
    <node type="ImageView" name="Board" file="pictures/ui/panel.png" x="360" y="640" width="680" height="1060"/>
    <node type="Node" name="RoleOverview">
      <node type="Node" name="BgLevelColor" x="200" y="850" z="-1">
{glows}
      </node>
      <node type="Node" name="Location" x="200" y="860" scale="1.6"/>
      <node type="Text" name="txtName" text="" fontSize="40" textColor="#ffffffff" outlineColor="#202020ff"
            outlineSize="3" x="360" y="1110"/>
      <node type="Node" name="ColorIcons" x="110" y="1110">
{colour_icons}
      </node>
      <node type="Node" name="Header" x="470" y="1020">
        <node type="Text" name="txtLevelTitle" text="Grade" fontSize="28" x="0"{lang("ui_role_detal_grade")}/>
        <node type="Text" name="txtLevel" text="0" fontSize="36" textColor="#ffe08aff" x="110"/>
      </node>
      <node type="Node" name="Attack" x="470" y="950">
        <node type="Text" name="txtAttackTitle" text="Attack" fontSize="28" x="0"{lang("ui_role_detal_attack")}/>
        <node type="Text" name="txtAttackValue" text="0" fontSize="36" textColor="#ffb0a0ff" x="110"/>
      </node>
      <node type="Node" name="Skill" x="470" y="880">
        <node type="Node" name="IconSkill" x="-70" scale="0.6"/>
        <node type="Text" name="txtSkillTitle" text="Skill" fontSize="28" x="0"{lang("ui_role_detal_skill")}/>
        <node type="Text" name="txtSkillScope" text="0" fontSize="36" textColor="#a0e0ffff" x="110"/>
      </node>
    </node>
    <node type="Button" name="btnRoleDescription" normal="pictures/ui/button_round.png" title="?" titleFontSize="40"
          x="600" y="790"/>
    <node type="Node" name="GradeBar" x="60" y="680">
      <node type="Sprite" name="Back" file="{P}grade_bar_back.png" anchorX="0" anchorY="0.5" z="-2"/>
      <node type="Node" name="Progress">
        <node type="Sprite" name="ClippingStencil" file="{P}grade_bar_stencil.png" anchorX="0" anchorY="0.5"/>
{bars}
      </node>
      <node type="Node" name="Stations">
{chr(10).join(stations)}
      </node>
    </node>
    <node type="Node" name="RoleForms" y="430">
{forms}
    </node>
    <node type="Node" name="Cost" y="250">
      <node type="Text" name="txtCostTitle" text="Next grade needs" fontSize="28" x="360" y="50"{lang("ui_role_detal_cost")}/>
      <node type="Sprite" name="IconMaterial1" file="pictures/lottery/growth_material_1.png" x="250" scale="0.5"/>
      <node type="Text" name="txtMaterial1" text="0" fontSize="32" x="320"/>
      <node type="Sprite" name="IconMaterial2" file="pictures/lottery/growth_material_2.png" x="430" scale="0.5"/>
      <node type="Text" name="txtMaterial2" text="0" fontSize="32" x="500"/>
    </node>
    <node type="Button" name="btnUpgrade" normal="pictures/ui/button_green.png" x="360" y="130" width="260" height="90">
      <node type="Text" name="txt" text="Upgrade" fontSize="32" x="130" y="45"{lang("ui_role_detal_upgrade_btn_1")}/>
      <node type="Sprite" name="HintCantUpgrade" file="pictures/growth/hint_badge.png" x="250" y="82" scale="0.6"/>
    </node>
    <node type="Text" name="txtHighestGradePrompt" text="Highest grade reached" fontSize="32" textColor="#ffe08aff"
          x="360" y="130" visible="false"{lang("ui_role_detal_highest_grade")}/>
    <node type="Button" name="btnDegrade" normal="pictures/ui/button_grey.png" title="-1" titleFontSize="28"
          x="130" y="130" width="120" height="70"/>
    <node type="Button" name="btnClose" normal="pictures/ui/button_close.png" x="650" y="1130"/>
    <node type="Node" name="LocationUpgradeChangePrompt" x="360" y="780" z="3"/>
{exchange_window()}
{description_window()}
  </node>'''


def exchange_window():
    return f'''    <node type="Panel" name="Exchange" x="360" y="640" width="720" height="1280" anchorX="0.5" anchorY="0.5"
          bgColor="#000000" bgOpacity="120" touchEnabled="true" visible="false" z="1">
      <node type="ImageView" name="Panel" file="pictures/ui/panel_small.png" x="360" y="640" width="560" height="420">
        <node type="Text" name="txtTitle" text="Not enough materials" fontSize="34" x="280" y="360"{lang("ui_exchange_title")}/>
        <node type="Text" name="txtInfo" text="Buy what is missing?" fontSize="26" x="280" y="310"{lang("ui_exchange_text")}/>
        <node type="Node" name="RootMaterial1" x="170" y="240">
          <node type="Sprite" name="Icon" file="pictures/lottery/growth_material_1.png" scale="0.55"/>
          <node type="Text" name="txtMissingMaterial1" text="0" fontSize="32" x="70"/>
        </node>
        <node type="Node" name="RootMaterial2" x="370" y="240">
          <node type="Sprite" name="Icon" file="pictures/lottery/growth_material_2.png" scale="0.55"/>
          <node type="Text" name="txtMissingMaterial2" text="0" fontSize="32" x="70"/>
        </node>
        <node type="Sprite" name="IconDiamond" file="pictures/lottery/diamond.png" x="230" y="160" scale="0.5"/>
        <node type="Text" name="txtNeededDiamonds" text="0" fontSize="34" textColor="#a0e8ffff" x="300" y="160"/>
        <node type="Button" name="btnOK" normal="pictures/ui/button_green.png" title="Buy" titleFontSize="32"
              x="150" y="70" width="220" height="90"{lang("ui_exchange_ok")}/>
        <node type="Button" name="btnClose" normal="pictures/ui/button_grey.png" title="Cancel" titleFontSize="32"
              x="410" y="70" width="220" height="90"{lang("ui_cancel")}/>
      </node>
    </node>'''


def description_window():
    return f'''    <node type="Panel" name="RoleDescription" x="360" y="640" width="720" height="1280" anchorX="0.5" anchorY="0.5"
          bgOpacity="0" visible="false" z="1">
      <node type="Panel" name="Mask" width="720" height="1280" bgColor="#000000" bgOpacity="120" touchEnabled="true"/>
      <node type="ImageView" name="Panel" file="pictures/ui/panel_small.png" x="360" y="640" width="560" height="420">
        <node type="Text" name="txtSkillDescription" text="" fontSize="26" x="280" y="300" areaWidth="480"/>
        <node type="Text" name="txtRoleDescription" text="" fontSize="26" x="280" y="150" areaWidth="480"/>
      </node>
    </node>'''


def section(name, colour):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The {name.lower()} section of the role card; its "Upgrade" clip pulses it when the value grows. -->
<layout>
  <node type="Node" name="{name}"/>
  <timeline duration="30">
    <clip name="Upgrade" start="0" end="30"/>
    <track node="{name}">
      <key frame="0" scale="1" color="#ffffff" tween="easeOut"/>
      <key frame="10" scale="1.25" color="{colour}" tween="easeIn"/>
      <key frame="30" scale="1" color="#ffffff"/>
    </track>
  </timeline>
</layout>
'''


def small_layouts():
    base = "scenes/player_role_growth/role_detal/"
    for name, colour in (("Header", "#ffe08a"), ("Attack", "#ffb0a0"), ("Skill", "#a0e0ff")):
        write_studio(base + f"overview/role_detal_overview_{name.lower()}.layout.xml", section(name, colour))
    write_studio(base + "role_upgrade_change_prompt.layout.xml", '''<?xml version="1.0" encoding="UTF-8"?>
<!-- A change after an upgrade ("Grade +1", "Attack +4") rising and fading; removed when "Show" ends. -->
<layout>
  <node type="Node" name="Prompt">
    <node type="Text" name="txt" text="" fontSize="40" textColor="#ffe08aff" outlineColor="#402000ff" outlineSize="3"/>
  </node>
  <timeline duration="60">
    <clip name="Show" start="0" end="60"/>
    <track node="txt">
      <key frame="0" y="0" scale="0.6" opacity="0" tween="easeOut"/>
      <key frame="12" y="30" scale="1.1" opacity="255"/>
      <key frame="45" y="70" scale="1" opacity="255" tween="easeIn"/>
      <key frame="60" y="90" opacity="0"/>
    </track>
  </timeline>
</layout>
''')
    write_studio("animations/game/role_placeholder/role_placeholder.layout.xml", f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- An empty hero place; "Show" wobbles it when tapped. -->
<layout>
  <node type="Node" name="Placeholder">
    <node type="Sprite" name="Picture" file="{P}placeholder.png" anchorY="0"/>
  </node>
  <timeline duration="24">
    <clip name="Show" start="0" end="24"/>
    <track node="Picture">
      <key frame="0" scale="1" rotation="0"/>
      <key frame="6" scale="1.12" rotation="-8"/>
      <key frame="12" scale="1.05" rotation="8"/>
      <key frame="18" scale="1.02" rotation="-4"/>
      <key frame="24" scale="1" rotation="0"/>
    </track>
  </timeline>
</layout>
''')
    write_studio("animations/miscellaneous/upgradeable_hint/upgradeable_hint.layout.xml", f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The badge counting what can be upgraded; "Show" loops a gentle pulse. -->
<layout>
  <node type="Node" name="UpgradeableHint">
    <node type="Sprite" name="Badge" file="{P}hint_badge.png"/>
    <node type="Text" name="txt" text="" fontSize="24" textColor="#ffffffff"/>
  </node>
  <timeline duration="60">
    <clip name="Show" start="0" end="60"/>
    <track node="Badge">
      <key frame="0" scale="1" tween="easeInOut"/>
      <key frame="30" scale="1.18" tween="easeInOut"/>
      <key frame="60" scale="1"/>
    </track>
  </timeline>
</layout>
''')
    frames = "\n".join(f'      <frame image="../../../pictures/growth/upgrade_flare_{i}.png"/>' for i in range(1, 5))
    write_studio("animations/armatures/role_growth.armature.xml", f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- The upgrade flare: "shengji_01" on a value of the role card, "shengji_02" when the hero changes form,
     "shengji_03" on any other upgrade. Written by tools/make_growth_content.py. -->
<armatures>
  <armature name="juese_shengji_donghua" width="220" height="220">
    <movement name="shengji_01" duration="24">
{frames}
    </movement>
    <movement name="shengji_02" duration="72">
{frames}
{frames}
{frames}
    </movement>
    <movement name="shengji_03" duration="40">
{frames}
    </movement>
  </armature>
</armatures>
''')


# --------------------------------------------------------------- texts

TEXTS = [
    ("ui_role_growth_title", "growth scene title", "Heroes", "英雄"),
    ("ui_role_growth_page_red", "colour page", "Red", "红"),
    ("ui_role_growth_page_green", "colour page", "Green", "绿"),
    ("ui_role_growth_page_blue", "colour page", "Blue", "蓝"),
    ("ui_role_growth_page_yellow", "colour page", "Yellow", "黄"),
    ("ui_role_growth_page_purple", "colour page", "Purple", "紫"),
    ("ui_role_detal_grade", "role card", "Grade", "等级"),
    ("ui_role_detal_attack", "role card", "Attack", "攻击"),
    ("ui_role_detal_skill", "role card", "Skill", "技能"),
    ("ui_role_detal_cost", "role detail", "Next grade needs", "升级需要"),
    ("ui_role_detal_upgrade_btn_1", "upgrade button", "Upgrade", "升级"),
    ("ui_role_detal_upgrade_btn_2", "upgrade button before a new form", "Evolve", "进化"),
    ("ui_role_detal_highest_grade", "role detail", "Highest grade reached", "已达最高等级"),
    ("ui_role_detal_upgrade_add_grade", "upgrade change", "Grade +1", "等级 +1"),
    ("ui_role_detal_upgrade_add_attack", "upgrade change; {Value} is the gain", "Attack +{Value}", "攻击 +{Value}"),
    ("ui_exchange_title", "material exchange", "Not enough materials", "材料不足"),
    ("ui_exchange_text", "material exchange", "Buy what is missing?", "购买缺少的材料？"),
    ("ui_exchange_ok", "material exchange", "Buy", "购买"),
]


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
        write_text(path, text)
    return len(rows)


def main():
    growth_table()
    exchange_table()
    main_scene()
    small_layouts()
    added = texts()
    count = pictures() if "--no-pictures" not in sys.argv else 0
    print(f"wrote the growth tables, layouts, {count} pictures; {added} texts added")


if __name__ == "__main__":
    main()
