#!/usr/bin/env python3
"""Writes the descriptions of the sample roles, enemies, bullets, decorations,
the shared sprite layout and the combat displays:

- content/studio/animations/roles/<animal>/<animal>.skeleton.xml + .atlas   role skeletons, three skins each
- content/studio/animations/enemies/<enemy>/<enemy>.skeleton.xml + .atlas   enemy skeletons
- content/studio/animations/armatures/bullets.armature.xml                  role bullets ("fly")
- content/studio/animations/armatures/interface.armature.xml                board decorations
- content/studio/common/components/output_images.layout.xml                 icon templates (head, skill, prompt)
- content/studio/common/hp_bar/hp_bar.layout.xml                            enemy hit-point bar
- content/studio/scenes/game/layers/ui/AttackResistance/AttackResistance.layout.xml  resistance icons
- content/studio/particles/*.plist                                          particle descriptions the tables name

Clip lengths are seconds (skeletons) or frames at 60 fps (armatures), chosen
by hand so attacks read well at the stage's walking speed. Pictures come from
content/pictures (a missing one shows the engine's placeholder). Run from the
repository root; the output is committed."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STUDIO = os.path.join(ROOT, "content", "studio")

ROLES = {  # animal -> (width, height, bullet colour)
    "tiger": (96, 110, "red"),
    "frog": (84, 90, "green"),
    "owl": (84, 104, "blue"),
    "fox": (90, 100, "yellow"),
    "bat": (96, 88, "purple"),
}
# Seconds. Melee roles rush in and back; remote ones fire in place.
ROLE_CLIPS = [("idle", 1.2), ("run", 0.6), ("petty", 1.0), ("collect", 0.5), ("hurt", 0.4), ("die", 0.9),
              ("skill", 0.8), ("victory", 1.5),
              ("attack_ready", 0.25), ("attack_rush", 0.2), ("attack_hit", 0.35), ("attack_back", 0.2),
              ("attack", 0.5),
              ("attack_ready2", 0.3), ("attack_rush2", 0.2), ("attack_hit2", 0.45), ("attack_back2", 0.2),
              ("attack2", 0.6)]

ENEMIES = {  # name -> (width, height)
    "moss_slime": (90, 70),
    "ember_beetle": (100, 80),
    "tide_crab": (110, 90),
    "thorn_golem": (140, 160),
    "dusk_wraith": (110, 150),
    "mire_king": (200, 220),
}
ENEMY_CLIPS = [("idle", 1.4), ("walk", 0.8), ("attack", 0.7), ("hurt", 0.35), ("skill", 0.9), ("die", 1.0),
               ("petty", 0.6)]

BULLETS = {"BulletFrogBubble": "green", "BulletOwlFeather": "blue", "BulletFoxSpark": "yellow",
           "BulletBatEcho": "purple"}
DECORATIONS = {"DecorationFirefly": [("glow", 90, True)], "DecorationReed": [("sway", 120, True)]}

ANIMALS = ["tiger", "frog", "owl", "fox", "bat"]
COLOURS = ["Red", "Green", "Blue", "Yellow", "Purple"]

PARTICLES = {  # file -> (duration, count, life, speed, colour rgb, texture)
    "piece_burst": (0.3, 24, 0.4, 160, (1.0, 0.9, 0.6), "spark.png"),
    "sparkle": (0.4, 16, 0.5, 60, (1.0, 1.0, 0.7), "spark.png"),
    "bomb_smoke": (0.5, 30, 0.8, 90, (0.6, 0.6, 0.6), "blast.png"),
    "fire_trail": (-1, 20, 0.3, 20, (1.0, 0.5, 0.2), "spark.png"),
    "bubble_trail": (-1, 16, 0.35, 20, (0.5, 1.0, 0.6), "spark.png"),
    "feather_trail": (-1, 16, 0.35, 20, (0.6, 0.8, 1.0), "spark.png"),
    "spark_trail": (-1, 18, 0.3, 25, (1.0, 0.9, 0.3), "spark.png"),
    "echo_trail": (-1, 16, 0.4, 15, (0.8, 0.5, 1.0), "spark.png"),
    "bullet_hit": (0.2, 20, 0.3, 140, (1.0, 1.0, 1.0), "hit.png"),
    "diamond_shine": (0.6, 10, 0.6, 30, (0.7, 0.9, 1.0), "spark.png"),
    "stage_dust": (-1, 12, 2.0, 10, (0.9, 0.85, 0.7), "spark.png"),
    "prop_transform2": (0.3, 18, 0.45, 70, (1.0, 0.8, 1.0), "spark.png"),
}


def write(rel, text):
    path = os.path.join(STUDIO, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def skeleton(folder, name, size, clips, skins, picture):
    w, h = size
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<skeleton width="{w}" height="{h}" anchorX="0.5" anchorY="0" image="{picture}">']
    lines += [f'  <skin name="{s}"/>' for s in skins]
    lines += [f'  <animation name="{c}" duration="{d}"/>' for c, d in clips]
    lines.append("</skeleton>")
    write(f"animations/{folder}/{name}/{name}.skeleton.xml", "\n".join(lines) + "\n")
    write(f"animations/{folder}/{name}/{name}.atlas", f"{name}.png\nsize: {w},{h}\n")


def armatures(rel, entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<armatures>"]
    for name, (w, h, image, movements) in entries.items():
        img = f' image="{image}"' if image else ""
        lines.append(f'  <armature name="{name}" width="{w}" height="{h}"{img}>')
        for m, frames, loop in movements:
            lines.append(f'    <movement name="{m}" duration="{frames}" blend="2"' + (' loop="true"' if loop else "")
                         + "/>")
        lines.append("  </armature>")
    lines.append("</armatures>")
    write(rel, "\n".join(lines) + "\n")


def shared_sprites():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Templates only: the game copies these sprites by name or path; never shown as a layout. -->",
             "<layout>", '  <node type="Node" name="Root" width="720" height="1280">']
    groups = [("Heads", "icon_head_{}"), ("Skills", "icon_skill_{}"), ("SkillPrompts", "icon_skill_prompt_{}")]
    for row, (panel, pattern) in enumerate(groups):
        lines.append(f'    <node type="Node" name="{panel}" y="{1100 - row * 160}">')
        for i, animal in enumerate(ANIMALS):
            name = pattern.format(animal)
            scale = ' scaleX="0.8" scaleY="0.8"' if panel == "SkillPrompts" else ""
            lines.append(f'      <node type="Sprite" name="{name}" file="pictures/icons/{name}.png" '
                         f'x="{80 + i * 140}"{scale}/>')
        lines.append("    </node>")
    # The heroes' forms per grade band and the sketches of the later ones
    # (pictures by make_growth_content.py), named "<role>_lv<n>[_sketch]".
    lines.append('    <node type="Node" name="Forms" y="300">')
    for i, animal in enumerate(ANIMALS):
        role = "PlayerRole" + animal.capitalize()
        for n in (1, 2, 3):
            for suffix in ([""] if n == 1 else ["", "_sketch"]):
                lines.append(f'      <node type="Sprite" name="{role}_lv{n}{suffix}" '
                             f'file="pictures/growth/{animal}_lv{n}{suffix}.png" x="{80 + i * 140}" y="{n * 10}"/>')
    lines.append("    </node>")
    # The lessons' pointing hand (picture by make_guide_content.py).
    lines.append('    <node type="Sprite" name="hand2" file="pictures/guide/hand2.png" x="40" y="500" anchorX="0.3" anchorY="0.9"/>')
    lines += ["  </node>", "</layout>"]
    write("common/components/output_images.layout.xml", "\n".join(lines) + "\n")


def hp_bar():
    write("common/hp_bar/hp_bar.layout.xml", """<?xml version="1.0" encoding="UTF-8"?>
<!-- fg1 is the expected bar, fg2 the current one; the game clips both from their left edge. -->
<layout>
  <node type="Node" name="HpBar" width="200" height="24">
    <node type="Sprite" name="bg" file="pictures/ui/hp_bar_back.png" width="200" height="24"/>
    <node type="Sprite" name="fg1" file="pictures/ui/hp_bar.png" width="192" height="16" color="#ffe08a"/>
    <node type="Sprite" name="fg2" file="pictures/ui/hp_bar.png" width="192" height="16" color="#e8483a"/>
    <node type="Particle" name="Particle1" file="particles/sparkle.plist"/>
  </node>
</layout>
""")


def attack_resistance():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<layout>", '  <node type="Node" name="AttackResistance">']
    tints = {"Red": "#ff6a5a", "Green": "#7ad86a", "Blue": "#6aa8ff", "Yellow": "#ffd84a", "Purple": "#c07aff"}
    for colour in COLOURS:
        lines.append(f'    <node type="Sprite" name="{colour}" file="pictures/effects/shield.png" '
                     f'color="{tints[colour]}" scaleX="0.5" scaleY="0.5" visible="false"/>')
    lines += ["  </node>", "</layout>"]
    write("scenes/game/layers/ui/AttackResistance/AttackResistance.layout.xml", "\n".join(lines) + "\n")


def particles():
    for name, (duration, count, life, speed, (r, g, b), texture) in PARTICLES.items():
        write(f"particles/{name}.plist", f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>duration</key><real>{duration}</real>
  <key>maxParticles</key><integer>{count}</integer>
  <key>particleLifespan</key><real>{life}</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>180</real>
  <key>speed</key><real>{speed}</real>
  <key>startParticleSize</key><real>10</real>
  <key>finishParticleSize</key><real>2</real>
  <key>startColorRed</key><real>{r}</real>
  <key>startColorGreen</key><real>{g}</real>
  <key>startColorBlue</key><real>{b}</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>positionType</key><integer>1</integer>
  <key>textureFileName</key><string>pictures/effects/{texture}</string>
</dict>
</plist>
""")


def main():
    for animal, (w, h, _) in ROLES.items():
        skeleton("roles", animal, (w, h), ROLE_CLIPS, [f"{animal}_lv{g}" for g in (1, 2, 3)],
                 f"../../../../pictures/roles/{animal}.png")
    for enemy, size in ENEMIES.items():
        skeleton("enemies", enemy, size, ENEMY_CLIPS, [], f"../../../../pictures/enemies/{enemy}.png")
    armatures("animations/armatures/bullets.armature.xml",
              {name: (40, 40, f"../../../pictures/effects/bullet_{colour}.png", [("fly", 30, True)])
               for name, colour in BULLETS.items()})
    armatures("animations/armatures/interface.armature.xml",
              {name: (64, 64, "", moves) for name, moves in DECORATIONS.items()})
    shared_sprites()
    hp_bar()
    attack_resistance()
    particles()


if __name__ == "__main__":
    main()
