#!/usr/bin/env python3
"""Writes the animation descriptions of the sample board pieces:

- content/studio/animations/armatures/pieces.armature.xml      coloured pieces, bombs, skill pieces, transformers
- content/studio/animations/armatures/mechanisms.armature.xml  breaker, eruptor, expansionist
- content/studio/animations/armatures/effects.armature.xml     one-shot effects the pieces launch
- content/studio/animations/game/entities/<name>/<name>.layout.xml  layout bodies of the obstacle pieces

Durations are frames at 60 fps, chosen by hand. Each armature draws one picture
from content/pictures (made by tools/make_art_and_sounds.py)."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STUDIO = os.path.join(ROOT, "content", "studio", "animations")

# (name, frames, loops)
PIECE = [("appear", 12, False), ("idle", 60, True), ("hint", 30, False), ("land", 10, False),
         ("active", 20, True), ("active2", 20, True), ("active3", 20, True), ("deactivate", 10, False),
         ("die", 24, False)]
MECHANISM = [("idle", 60, True), ("land", 10, False), ("attack", 24, False), ("hurt", 12, False),
             ("stop", 40, True), ("die", 30, False)]
EFFECTS = {
    "AttackResistanceShield": [("show", 30, False)],
    "EffectBombBlast": [("blast", 30, False), ("ring", 24, False)],
    "EffectBombPrompt": [("prompt", 40, True)],
    "EffectCollect": [("glow", 20, False)],
    "EffectHit": [("hit", 16, False), ("hit_big", 24, False), ("flash", 8, False), ("fade", 12, False)],
    "EffectPiece": [("shift", 14, False), ("vanish", 18, False)],
    "EffectSkill": [("charge", 36, False)],
    # Flashes where a skill piece is eliminated.
    "eliminatable_go_skill": [("Show", 24, False)],
    # Swirls over each piece the deadlock reshuffle moves.
    "sisuo_sn": [("Show", 30, False)],
    # Marks where a beaten enemy stood.
    "tombstone": [("ShowTombstone", 40, False)],
}
COLOURS = ["Red", "Green", "Blue", "Yellow", "Purple"]
PIECES = ([f"Elimination{c}" for c in COLOURS] + ["BombCross", "BombSquare"] +
          [f"Skill{r}" for r in ("TigerClaw", "FoxFlare", "FrogPond", "OwlGale", "BatNight")] +
          [f"Transform{c}" for c in COLOURS])
MECHANISMS = ["Breaker", "EruptorVolcano", "Expansionist"]
LAYOUT_PIECES = ["diamond", "gold_box", "locker", "cushion", "rock"]

SKILL_COLOUR = {"TigerClaw": "red", "FoxFlare": "yellow", "FrogPond": "green", "OwlGale": "blue", "BatNight": "purple"}
# The connection line plays "<Colour>_<n>" (n rising with the chain's length) and "Empty".
LINE_CLIPS = [("Empty", 1, False)] + [(f"{c}_{n}", 30, True) for c in COLOURS for n in (1, 2, 3)]
EFFECT_PICTURE = {"EffectConnectionLine": "effects/connection_line","AttackResistanceShield": "effects/shield", "EffectBombBlast": "effects/blast",
                  "EffectBombPrompt": "effects/spark", "EffectCollect": "effects/spark", "EffectHit": "effects/hit",
                  "EffectPiece": "effects/spark", "EffectSkill": "effects/blast",
                  "eliminatable_go_skill": "effects/spark", "sisuo_sn": "effects/spark",
                  "tombstone": "effects/tombstone"}


def picture_of(name):
    """The picture an armature draws, relative to content/pictures (without .png)."""
    if name.startswith("Elimination"):
        return "pieces/" + name[len("Elimination"):].lower()
    if name.startswith("Transform"):
        return "pieces/transform_" + name[len("Transform"):].lower()
    if name.startswith("Skill"):
        return "pieces/skill_" + SKILL_COLOUR[name[len("Skill"):]]
    if name == "BombCross":
        return "pieces/bomb_cross"
    if name == "BombSquare":
        return "pieces/bomb_square"
    if name in EFFECT_PICTURE:
        return EFFECT_PICTURE[name]
    return "entities/" + "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(name))


def armature_file(path, armatures, size):
    """size: the side of a square armature, or (width, height)."""
    w, h = size if isinstance(size, tuple) else (size, size)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<armatures>"]
    for name, movements in armatures:
        # Paths are relative to the armature file (content/studio/animations/armatures).
        image = f"../../../pictures/{picture_of(name)}.png"
        lines.append(f'  <armature name="{name}" width="{w}" height="{h}" image="{image}">')
        for m, frames, loops in movements:
            loop = ' loop="true"' if loops else ""
            lines.append(f'    <movement name="{m}" duration="{frames}" blend="2"{loop}/>')
        lines.append("  </armature>")
    lines.append("</armatures>")
    write(path, "\n".join(lines) + "\n")


def layout_file(path, name):
    root = "".join(p.capitalize() for p in name.split("_"))
    text = f'''<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <node type="Node" name="{root}" width="80" height="80">
    <node type="Sprite" name="Body" file="pictures/entities/{name}.png"/>
    <node type="Node" name="Crack"/>
  </node>
  <timeline>
    <clip name="Idle" start="0" end="59"/>
    <clip name="Hp2" start="60" end="71"/>
    <clip name="Hp1" start="72" end="83"/>
    <clip name="Die" start="84" end="107"/>
    <track node="Body">
      <key frame="0" scale="1"/>
      <key frame="30" scale="1.04"/>
      <key frame="59" scale="1"/>
      <key frame="60" rotation="0"/>
      <key frame="66" rotation="-6"/>
      <key frame="71" rotation="0"/>
      <key frame="72" rotation="0"/>
      <key frame="78" rotation="8"/>
      <key frame="83" rotation="0"/>
      <key frame="84" opacity="255" scale="1"/>
      <key frame="107" opacity="0" scale="1.3"/>
    </track>
    <track node="Crack">
      <key frame="0" visible="false"/>
      <key frame="72" visible="true"/>
    </track>
  </timeline>
</layout>
'''
    write(path, text)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    armature_file(os.path.join(STUDIO, "armatures", "pieces.armature.xml"), [(p, PIECE) for p in PIECES], 80)
    armature_file(os.path.join(STUDIO, "armatures", "mechanisms.armature.xml"),
                  [(m, MECHANISM) for m in MECHANISMS], 80)
    armature_file(os.path.join(STUDIO, "armatures", "effects.armature.xml"), sorted(EFFECTS.items()), 120)
    armature_file(os.path.join(STUDIO, "armatures", "connection_line.armature.xml"),
                  [("EffectConnectionLine", LINE_CLIPS)], (80, 16))
    for name in LAYOUT_PIECES:
        layout_file(os.path.join(STUDIO, "game", "entities", name, f"{name}.layout.xml"), name)
