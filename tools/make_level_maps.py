#!/usr/bin/env python3
"""Writes the sample levels' maps: the boards content/maps/boards/*.tmx and
the stages content/maps/stages/*.tmx (Tiled's format; open and edit them in
Tiled), with their tileset pictures, and the small test maps under
tests/fixtures/level/.

A board is drawn as rows of characters (see BOARD_KEY); every data tile
carries its property-group text in the tileset tile property "Info", one
tile per distinct text, so what a cell holds can be read in Tiled's tile
properties. Run it again after changing a level: it rewrites every file.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOARD_TILE = 80
STAGE_TILE = 60
HP_RISE_LATE = 0.02
STAGE_ROWS = 8
ROLE_GAP = 420  # from the hindmost role's stand point to its wave's first enemy

# Board characters. Terrain: "." placeable, "#" block, "v" emission, " " not
# part of the board. Every other character is a placeable cell holding the
# named piece on the "<Ground>" layer ("." holds a random coloured piece).
PIECES = {
    "R": 'Cell(Type="EliminationRed")',
    "G": 'Cell(Type="EliminationGreen")',
    "B": 'Cell(Type="EliminationBlue")',
    "Y": 'Cell(Type="EliminationYellow")',
    "P": 'Cell(Type="EliminationPurple")',
    "X": 'Cell(Type="BombCross", FormNames="Cross")',
    "Q": 'Cell(Type="BombSquare", FormNames="Square3")',
    "D": 'Cell(Type="Diamond")',
    "O": 'Cell(Type="GoldBox", Hp="2", Gold="30", Diamond="1")',
    "K": 'Cell(Type="Rock", Hp="2")',
    "E": 'Cell(Type="Expansionist", FormNames="Around", ActionRoundCurrent="0", ActionRoundMax="3")',
    "V": ('Cell(Type="EruptorVolcano", Hp="3", EruptedEntityId="Rock", EruptedEntityFormNames="Around", '
          'EruptedEntityQuantity="2", EruptorEnabledCountMax="3", EruptingMode="InsideOut", '
          'ActionRoundCurrent="3", ActionRoundMax="3")'),
    "W": 'Cell(Type="Breaker", FormNames="Column")',
    "t": 'Cell(Type="TransformRed", FormNames="Around")',
    "u": 'Cell(Type="TransformBlue", FormNames="Around")',
    "a": 'Cell(Type="EliminationGreen", AdditionalAttackValue="5")',
    "m": 'Cell(Type="EliminationBlue", GrowthMaterial1="1", GrowthMaterial2="1")',
}
TERRAIN = {".": "Placeable", "#": "Block", "v": "Emission"}


def random_piece(weights):
    return f'Cell(EliminationAppearingProbabilities="{weights}")'


class Board:
    def __init__(self, name, rows, weights, surface=(), lockers=(), borders=(), decorations=(), attachments=()):
        self.name = name
        self.rows = rows
        self.weights = weights
        self.surface = list(surface)          # cells with a cushion under the piece
        self.lockers = list(lockers)          # cells whose piece is locked in
        self.borders = list(borders)          # (x, y, "LeftTop") triples
        self.decorations = list(decorations)  # (x, y, decoration id, layer or None)
        self.attachments = list(attachments)  # (x, y, "Info" text) of other attachments
        self.width = len(rows[0])
        self.height = len(rows)
        assert all(len(r) == self.width for r in rows), name


def playfield(width, rows, empty_above=0):
    """An emission row over `rows` placeable rows, below `empty_above` rows
    that are not part of the board."""
    return [" " * width] * empty_above + ["v" * width] + ["." * width] * rows


def paint(rows, cells):
    rows = [list(r) for r in rows]
    for (x, y), ch in cells.items():
        rows[y][x] = ch
    return ["".join(r) for r in rows]


def path_cells(text, ch):
    out = {}
    for part in text.split("|"):
        x, y = part.split(",")
        out[(int(x), int(y))] = ch
    return out


EVEN = "20,20,20,20,20"
# Explosions reach only rows 12 and below (the top rows of a board map have
# no explosion indicators): a board with bombs stands under 11 rows that are
# not part of it, so its emission row is row 11 and every placeable row can
# explode. Its drawn cells are those of a plain nine-row board.
BOMB_ROWS = 11


def bomb_board(width, rows, cells):
    """playfield(width, rows) with BOMB_ROWS empty rows above; `cells` are
    given as on the plain board and shifted down."""
    return paint(playfield(width, rows, empty_above=BOMB_ROWS), {(x, y + BOMB_ROWS): ch for (x, y), ch in cells.items()})


def shift(cells, dy=BOMB_ROWS):
    return [(c[0], c[1] + dy) + tuple(c[2:]) for c in cells]


def boards():
    levels = {}
    demo = paint(playfield(9, 9), {**path_cells("2,4|3,4|4,4", "R"), **path_cells("1,6|2,6|3,6|3,5", "R"),
                                   (0, 9): "#", (8, 9): "#"})
    levels["demo"] = Board("demo", demo, EVEN, decorations=[(0, 1, "DecorationReed", None)])

    l1 = paint(playfield(9, 9), {**path_cells("3,3|3,4|3,5", "R"), (6, 6): "G", (6, 7): "G", (6, 8): "G"})
    levels["level_01"] = Board("level_01", l1, "25,25,25,25,0")

    # Eight columns: 640 points wide, centred on the 720-point screen. The
    # first transformers.
    # The guide's first four-piece connection lies along the bottom row.
    l2 = paint(playfield(8, 9), {(0, 9): "#", (7, 9): "#", (2, 5): "t", (5, 7): "u", **path_cells("1,9|2,9|3,9|4,9", "G")})
    levels["level_02"] = Board("level_02", l2, "25,25,25,25,0")

    # Bombs one at a time: the cross first (level 3), the 3 x 3 square
    # (level 5), then a cross chained to a square (level 7).
    l3 = bomb_board(9, 9, {**path_cells("4,4|5,4|5,5|4,5", "B"), (1, 7): "X", (7, 2): "X"})
    levels["level_03"] = Board("level_03", l3, EVEN)

    # The first diamonds (the breaker waits for level 12, its own level).
    l4 = paint(playfield(9, 9), {(2, 3): "D", (6, 3): "D", (4, 6): "D", (0, 5): "#", (8, 5): "#", (4, 9): "#"})
    levels["level_04"] = Board("level_04", l4, EVEN, decorations=[(0, 5, "DecorationFirefly", None)])

    # Gold boxes, among cross bombs (the square comes with level 6).
    l5 = bomb_board(9, 9, {(2, 8): "O", (6, 8): "O", (4, 7): "O", (4, 4): "#", (3, 5): "#", (5, 5): "#", (1, 2): "X", (7, 6): "X"})
    levels["level_05"] = Board("level_05", l5, EVEN)

    # A tall, narrow board: the five rows above the emission row are not part
    # of the board, so the bottom rows (12 to 14) get explosion previews.
    # The guide's 3 x 3 block (x 4-6, y 12-14) always holds one connection.
    l6 = paint(playfield(7, 9, empty_above=5), {(0, 14): "#", (6, 14): "#", (3, 13): "Q",
                                                 **path_cells("4,13|5,13|5,14", "R")})
    cushions6 = [(1, 8), (2, 8), (4, 8), (5, 8), (1, 12), (2, 12), (4, 12), (5, 12)]
    levels["level_06"] = Board("level_06", l6, EVEN, surface=cushions6,
                               decorations=[(0, 6, "DecorationReed", "Background")])

    # A chained bomb: the cross at (4, 5) reaches the square below it.
    l7 = bomb_board(9, 9, {(0, 1): "#", (8, 1): "#", (4, 5): "X", (4, 6): "Q"})
    lockers7 = shift([(2, 3), (6, 3), (1, 6), (7, 6), (3, 8), (5, 8)])
    levels["level_07"] = Board("level_07", l7, "18,18,18,28,18", lockers=lockers7)

    l8 = paint(playfield(9, 9), {(1, 8): "E", (4, 8): "E", (7, 8): "E", (2, 5): "E", (6, 5): "E",
                                 (4, 3): "#", (0, 9): "#", (8, 9): "#"})
    levels["level_08"] = Board("level_08", l8, EVEN)

    l9 = bomb_board(9, 9, {(2, 7): "V", (6, 7): "V", (1, 3): "D", (4, 2): "D", (7, 3): "D",
                           (4, 9): "#", (4, 5): "Q"})
    levels["level_09"] = Board("level_09", l9, EVEN, decorations=shift([(8, 1, "DecorationFirefly", None)]))

    l10 = bomb_board(9, 9, {(1, 4): "K", (3, 4): "K", (5, 4): "K", (7, 4): "K", (2, 7): "K", (6, 7): "K",
                            (0, 9): "#", (8, 9): "#", (4, 8): "X", (2, 2): "Q"})
    levels["level_10"] = Board("level_10", l10, "18,18,18,18,28", lockers=shift([(4, 6)]))

    # The first borders.
    l11 = paint(playfield(9, 9), {(1, 8): "O", (4, 8): "O", (7, 8): "O", (2, 3): "D", (6, 3): "D",
                                  (0, 9): "#", (8, 9): "#"})
    borders11 = [(3, 6, "Right"), (4, 6, "LeftRightTopBottom"), (5, 6, "Left"), (1, 5, "Top"), (7, 5, "Top")]
    levels["level_11"] = Board("level_11", l11, EVEN, borders=borders11)

    # The largest board: nine columns, sixteen rows (six not part of the
    # board), the first breaker among every rule met so far.
    l12 = paint(playfield(9, 9, empty_above=6), {
        (0, 15): "#", (8, 15): "#", (4, 10): "#",
        (1, 14): "O", (7, 14): "O", (4, 13): "E", (2, 9): "W", (6, 9): "t",
        (1, 11): "D", (7, 11): "D", (3, 12): "X", (5, 12): "Q", (4, 15): "K"})
    levels["level_12"] = Board("level_12", l12, EVEN,
                               surface=[(2, 13), (6, 13), (3, 15), (5, 15)],
                               lockers=[(2, 11), (6, 11), (4, 14)],
                               borders=[(3, 8, "Bottom"), (5, 8, "Bottom"), (4, 12, "LeftTop"), (4, 11, "Bottom")],
                               decorations=[(0, 7, "DecorationReed", None), (8, 7, "DecorationFirefly", "Background")])
    for number, plan in CAMPAIGN.items():
        if number >= 13:
            levels[f"level_{number:02d}"] = plan_board(number, plan)
    return levels


# The campaign after level 12: each level's new rule (13 and 14) or the
# rules it combines, its steps, and the share of each obstacle kind its
# targets ask for (never all of them: a target leaves slack). Bosses close
# each ten levels (10, 20, 30).
BOSSES = (10, 20, 30)
CAMPAIGN = {
    13: {"a": 6, "colour": ("EliminationGreen", 18), "steps": 30},
    14: {"m": 6, "colour": ("EliminationBlue", 18), "steps": 41},
    15: {"D": 4, "cushion": 6, "steps": 39},
    16: {"K": 5, "locker": 5, "steps": 29},
    17: {"O": 4, "E": 3, "steps": 32},
    18: {"V": 2, "D": 4, "borders": 4, "steps": 32},
    19: {"cushion": 6, "locker": 5, "X": 2, "steps": 31},
    20: {"K": 6, "O": 3, "X": 1, "Q": 1, "steps": 63},
    21: {"E": 3, "cushion": 6, "steps": 41},
    22: {"locker": 6, "D": 4, "W": 1, "steps": 35},
    23: {"V": 2, "K": 5, "steps": 42},
    24: {"O": 4, "cushion": 6, "borders": 4, "steps": 31},
    25: {"E": 3, "locker": 6, "t": 1, "u": 1, "steps": 28},
    26: {"D": 4, "K": 5, "cushion": 6, "steps": 32},
    27: {"V": 2, "O": 4, "locker": 5, "steps": 33},
    28: {"cushion": 7, "E": 3, "K": 5, "steps": 32},
    29: {"locker": 6, "D": 4, "O": 3, "V": 2, "steps": 44},
    30: {"K": 5, "O": 3, "D": 4, "cushion": 6, "locker": 4, "X": 1, "Q": 1, "borders": 3, "steps": 68},
}
TARGET_OF = {"D": "Diamond", "O": "GoldBox", "K": "Rock", "E": "Expansionist", "V": "EruptorVolcano",
             "cushion": "Cushion", "locker": "Locker"}
# What each planned level asks for, as a share of what its board holds.
TARGET_SHARE = {"Diamond": 0.75, "GoldBox": 0.67, "Rock": 0.7, "Expansionist": 0.67, "EruptorVolcano": 0.5,
                "Cushion": 0.67, "Locker": 0.67}


def plan_cells(number, plan):
    """Where a planned level's pieces stand on its nine-row board (rows
    1-9 under the emission row): spread by a generator seeded with the
    level's number, so the script writes the same board every time."""
    import random
    rng = random.Random(number * 7919)
    free = [(x, y) for y in range(2, 10) for x in range(9)]
    rng.shuffle(free)
    cells, lay = {}, {}
    for key in ("K", "O", "D", "E", "V", "X", "Q", "W", "t", "u", "a", "m"):
        for _ in range(plan.get(key, 0)):
            # Eruptors and gold boxes sit clear of the edges.
            while key in "VO" and (free[-1][0] in (0, 8) or free[-1][1] == 9):
                free.insert(0, free.pop())
            cells[free.pop()] = key
    for key in ("cushion", "locker"):
        lay[key] = [free.pop() for _ in range(plan.get(key, 0))]
    borders = []
    for _ in range(plan.get("borders", 0)):
        x, y = free.pop()
        borders.append((x, y + BOMB_ROWS, ("Top", "Right", "Bottom", "Left", "LeftTop")[len(borders) % 5]))
    return cells, lay, borders


def plan_board(number, plan):
    cells, lay, borders = plan_cells(number, plan)
    cells = {**cells, (0, 9): "#", (8, 9): "#"}
    rows = bomb_board(9, 9, cells)
    return Board(f"level_{number:02d}", rows, EVEN, surface=shift(lay["cushion"]), lockers=shift(lay["locker"]),
                 borders=borders, decorations=shift([(0, 1, "DecorationReed", None)] if number % 2 else
                                                    [(8, 1, "DecorationFirefly", "Background")]))


def plan_targets(number, plan, enemies):
    names, values = [], []
    for key, target in TARGET_OF.items():
        if plan.get(key, 0) > 0:
            names.append(target)
            values.append(max(1, int(plan[key] * TARGET_SHARE[target])))
    if "colour" in plan:
        names.append(plan["colour"][0])
        values.append(plan["colour"][1])
    return names + ["Enemy"], values + [enemies]


ROTATION = ["EnemyEmberBeetle", "EnemyTideCrab", "EnemyThornGolem", "EnemyDuskWraith", "EnemyMossSlime"]


def plan_waves(number):
    """Five waves, every third of two enemies; a boss level's waves are all
    pairs, and the last is the Mire King."""
    waves = []
    for w in range(5):
        first = ROTATION[(number + w) % len(ROTATION)]
        second = ROTATION[(number + 2 * w + 1) % len(ROTATION)]
        pair = (number + w) % 3 == 0 or number in BOSSES
        waves.append([first, second] if pair else [first])
    if number in BOSSES:
        waves[-1] = ["EnemyMireKing"]
    return waves


def png(path, width, height, colour_at, alpha=False):
    raw = b""
    for y in range(height):
        raw += b"\0"
        for x in range(width):
            raw += bytes(colour_at(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    colour_type = 6 if alpha else 2
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def esc(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def layer_xml(lid, name, width, height, gids, props=None, visible=True):
    rows = [",".join(str(gids.get((x, y), 0)) for x in range(width)) for y in range(height)]
    out = f'  <layer id="{lid}" name="{esc(name)}" width="{width}" height="{height}"'
    out += "" if visible else ' visible="0"'
    out += ">\n"
    if props:
        out += "   <properties>\n" + "".join(
            f'    <property name="{esc(k)}" value="{esc(v)}"/>\n' for k, v in props.items()) + "   </properties>\n"
    out += '   <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n  </layer>\n"
    return out


def object_xml(oid, x, y, props, name=""):
    out = f'   <object id="{oid}" name="{esc(name)}" x="{x:g}" y="{y:g}">\n    <properties>\n'
    out += "".join(f'     <property name="{esc(k)}" value="{esc(v)}"/>\n' for k, v in props.items())
    return out + "    </properties>\n    <point/>\n   </object>\n"


class InfoTiles:
    """One tile per distinct "Info" text, after the picture tiles."""

    def __init__(self, first):
        self.first = first
        self.texts = []

    def gid(self, text):
        if text not in self.texts:
            self.texts.append(text)
        return self.first + self.texts.index(text)

    def xml(self, picture_count):
        return "".join(
            f'   <tile id="{picture_count + i}"><properties><property name="Info" value="{esc(t)}"/>'
            f"</properties></tile>\n" for i, t in enumerate(self.texts))


def board_xml(board, picture):
    w, h, t = board.width, board.height, BOARD_TILE
    # Tileset: 0 light floor, 1 dark floor, 2 block, 3 emission (pictures and
    # terrain types), then the info tiles.
    info = InfoTiles(5)
    background, terrain, ground, surface, attach, border = {}, {}, {}, {}, {}, {}
    for y, row in enumerate(board.rows):
        for x, ch in enumerate(row):
            if ch == " ":
                continue
            kind = TERRAIN.get(ch, "Placeable")
            terrain[(x, y)] = {"Placeable": 1, "Block": 3, "Emission": 4}[kind]
            if kind == "Placeable":
                background[(x, y)] = 1 + (x + y) % 2
                ground[(x, y)] = info.gid(PIECES[ch] if ch in PIECES else random_piece(board.weights))
            elif kind == "Block":
                background[(x, y)] = 3
    for x, y in board.surface:
        surface[(x, y)] = info.gid('Cell(Type="Cushion", Hp="1")')
    for x, y in board.lockers:
        attach[(x, y)] = info.gid('Cell(Type="Locker", Hp="1")')
    for x, y, text in board.attachments:
        attach[(x, y)] = info.gid(text)
    for x, y, sides in board.borders:
        border[(x, y)] = info.gid(f'Cell(BorderType="{sides}", SpecId="1")')
    tiles = "".join([
        '   <tile id="0"><properties><property name="Type" value="Placeable"/></properties></tile>\n',
        '   <tile id="1"><properties><property name="Type" value="Placeable"/></properties></tile>\n',
        '   <tile id="2"><properties><property name="Type" value="Block"/></properties></tile>\n',
        '   <tile id="3"><properties><property name="Type" value="Emission"/></properties></tile>\n',
        info.xml(4)])
    count = 4 + len(info.texts)
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{w}" height="{h}" tilewidth="{t}" tileheight="{t}" infinite="0" nextlayerid="9" '
           f'nextobjectid="{len(board.decorations) + 1}">\n',
           f'  <tileset firstgid="1" name="board" tilewidth="{t}" tileheight="{t}" tilecount="{count}" '
           f'columns="4">\n   <image source="{picture}" width="{4 * t}" height="{t}"/>\n{tiles}  </tileset>\n',
           layer_xml(1, "Background", w, h, background),
           layer_xml(2, "<Terrain>", w, h, terrain, visible=False),
           layer_xml(3, "<Surface>", w, h, surface, visible=False),
           layer_xml(4, "<Ground>", w, h, ground, visible=False),
           layer_xml(5, "<Attachment>", w, h, attach, visible=False),
           layer_xml(6, "<Border>", w, h, border, visible=False)]
    if board.decorations:
        out.append('  <objectgroup id="7" name="&lt;Decoration&gt;">\n')
        for i, (x, y, deco, layer) in enumerate(board.decorations, start=1):
            text = f'Decoration(Id="{deco}"' + (f', Layer="{layer}"' if layer else "") + ")"
            # A cell-sized object over the cell (Tiled's y grows downward).
            out.append(f'   <object id="{i}" x="{x * t}" y="{y * t}" width="{t}" height="{t}">\n'
                       f'    <properties>\n     <property name="Entity" value="{esc(text)}"/>\n'
                       f"    </properties>\n   </object>\n")
        out.append("  </objectgroup>\n")
    out.append("</map>\n")
    return "".join(out)


# Stage: waves of enemies, difficulty rising with the level.
ENEMY_EXTRA = {
    "EnemyMossSlime": {},
    "EnemyEmberBeetle": {"AttackResistanceColors": "Red"},
    "EnemyTideCrab": {"AttackResistanceColors": "Blue"},
    "EnemyThornGolem": {"AttackResistanceColors": "Green,Yellow", "GrowthMaterial1": "2"},
    "EnemyDuskWraith": {"AttackResistanceColors": "Purple", "GrowthMaterial2": "1"},
    "EnemyMireKing": {"AttackResistanceColors": "Red,Blue", "Diamond": "3", "GrowthMaterial1": "3",
                      "GrowthMaterial2": "2"},
}
BASE_HP = {"EnemyMossSlime": 60, "EnemyEmberBeetle": 90, "EnemyTideCrab": 110, "EnemyThornGolem": 180,
           "EnemyDuskWraith": 150, "EnemyMireKing": 400}


def stages():
    # Per stage: waves, each a list of enemy ids (members stand 60 points apart).
    return {
        "demo": [["EnemyMossSlime"]],
        "level_01": [["EnemyMossSlime", "EnemyMossSlime"]],
        "level_02": [["EnemyMossSlime"], ["EnemyEmberBeetle", "EnemyMossSlime"]],
        "level_03": [["EnemyMossSlime", "EnemyMossSlime"], ["EnemyTideCrab"]],
        "level_04": [["EnemyEmberBeetle"], ["EnemyTideCrab", "EnemyMossSlime"]],
        "level_05": [["EnemyMossSlime", "EnemyEmberBeetle"], ["EnemyTideCrab"], ["EnemyThornGolem"]],
        "level_06": [["EnemyEmberBeetle", "EnemyMossSlime"], ["EnemyTideCrab", "EnemyMossSlime"],
                     ["EnemyThornGolem"]],
        "level_07": [["EnemyTideCrab", "EnemyEmberBeetle"], ["EnemyDuskWraith"], ["EnemyThornGolem", "EnemyMossSlime"]],
        "level_08": [["EnemyEmberBeetle", "EnemyEmberBeetle"], ["EnemyDuskWraith", "EnemyMossSlime"],
                     ["EnemyThornGolem", "EnemyTideCrab"]],
        "level_09": [["EnemyTideCrab", "EnemyMossSlime"], ["EnemyDuskWraith", "EnemyEmberBeetle"],
                     ["EnemyThornGolem", "EnemyDuskWraith"]],
        # The first boss: the Mire King behind four waves.
        "level_10": [["EnemyEmberBeetle", "EnemyTideCrab"], ["EnemyThornGolem"], ["EnemyDuskWraith", "EnemyMossSlime"],
                     ["EnemyThornGolem", "EnemyTideCrab"], ["EnemyMireKing"]],
        "level_11": [["EnemyTideCrab", "EnemyEmberBeetle"], ["EnemyDuskWraith", "EnemyDuskWraith"],
                     ["EnemyThornGolem", "EnemyMossSlime"], ["EnemyThornGolem", "EnemyTideCrab"], ["EnemyMossSlime"]],
        "level_12": [["EnemyEmberBeetle", "EnemyTideCrab"], ["EnemyThornGolem", "EnemyMossSlime"],
                     ["EnemyDuskWraith", "EnemyDuskWraith"], ["EnemyThornGolem", "EnemyTideCrab"],
                     ["EnemyThornGolem", "EnemyDuskWraith"]],
        **{f"level_{n:02d}": plan_waves(n) for n in range(13, 31)},
    }


def stage_xml(name, waves, index, picture):
    t = STAGE_TILE
    columns = 14 + 10 * len(waves)
    rows = STAGE_ROWS
    height = rows * t
    ground_line = 110  # actors' feet, from the bottom of the stage

    def tiled_y(y_up):
        return height - y_up

    sky = {(x, y): 1 for x in range(columns) for y in range(rows - 2)}
    hills = {(x, rows - 3): 2 for x in range(columns)}
    ground = {(x, y): 3 if y == rows - 2 else 5 for x in range(columns) for y in range(rows - 2, rows)}
    grass = {(x, rows - 1): 4 for x in range(columns) if x % 4 == 1}
    entity = {(0, 0): 3}
    objects, oid = [], 1
    # Stand points: one per colour and wave (the roles walk to the w-th point
    # of their colour for wave w), the red role in front. The team stands
    # ROLE_GAP in front of its wave and right of every enemy of the wave
    # before, so the camera's fight view (centred between the hindmost role
    # and the wave's first enemy) holds the whole team and the whole wave in
    # a 720-point-wide screen.
    for w in range(len(waves)):
        hind = 700 + 600 * w - ROLE_GAP
        for i, colour in enumerate(["Purple", "Yellow", "Blue", "Green", "Red"]):
            objects.append(object_xml(oid, hind + 60 * i, tiled_y(ground_line - 6 * (i % 2)),
                                      {"Info": f'Location(Type="PlayerRoleLocation", Color="{colour}")'},
                                      name=f"Role{colour}" if w == 0 else f"Role{colour}{w + 1}"))
            oid += 1
    # Hit points rise quickly over the first twelve levels, slowly after
    # them: later levels get harder through their targets.
    scale = 1.0 + 0.12 * min(index, 12) + HP_RISE_LATE * max(0, index - 12)
    for w, wave in enumerate(waves):
        base = 700 + 600 * w
        for m, enemy in enumerate(wave):
            props = {"Type": "Enemy", "Id": enemy, "Hp": str(int(BASE_HP[enemy] * scale)),
                     "Gold": str(10 + 5 * index)}
            props.update(ENEMY_EXTRA[enemy])
            if name == "level_09" and m == 0:
                props["Diamond"] = "1"
            # Enemy skills: gold boxes (level 5) and rocks (level 10) replace
            # pieces, lockers wrap them (level 7).
            if name == "level_05" and enemy == "EnemyTideCrab":
                props.update({"SkillEntityId": "GoldBox", "SkillReleaseIntervalTurns": "3", "SkillReleaseCount": "1",
                              "SkillEntityHp": "2", "SkillGold": "15", "SkillDiamond": "1"})
            if name == "level_07" and enemy == "EnemyDuskWraith":
                props.update({"SkillEntityId": "Locker", "SkillReleaseIntervalTurns": "3", "SkillReleaseCount": "1"})
            if name == "level_11" and enemy == "EnemyThornGolem":
                props.update({"SkillEntityId": "GoldBox", "SkillReleaseIntervalTurns": "4", "SkillReleaseCount": "1",
                              "SkillEntityHp": "2", "SkillGold": "15", "SkillDiamond": "1"})
            number = int(name[6:]) if name[6:].isdigit() else 0
            plan = CAMPAIGN.get(number, {})
            # Later levels: the third wave's first enemy throws what the
            # board's targets ask for.
            if number >= 13 and w == 2 and m == 0:
                for key, thrown in (("K", "Rock"), ("O", "GoldBox"), ("locker", "Locker")):
                    if plan.get(key, 0) > 0:
                        props.update({"SkillEntityId": thrown, "SkillReleaseIntervalTurns": "4",
                                      "SkillReleaseCount": "1"})
                        if thrown != "Locker":
                            props.update({"SkillEntityHp": "2", "SkillGold": "5", "SkillDiamond": "0"})
                        break
            if name in ("level_10", "level_20", "level_30") and enemy in ("EnemyThornGolem", "EnemyMireKing"):
                props.update({"SkillEntityId": "Rock", "SkillReleaseIntervalTurns": "3", "SkillReleaseCount": "2",
                              "SkillEntityHp": "2", "SkillGold": "5", "SkillDiamond": "0",
                              "SkillGrowthMaterial1": "1", "SkillGrowthMaterial2": "0"})
            text = "Enemy(" + ", ".join(f'{k}="{v}"' for k, v in props.items()) + ")"
            objects.append(object_xml(oid, base + 60 * m, tiled_y(ground_line + 4 * (m % 2)), {"Info": text},
                                      name=f"Wave{w + 1}_{m + 1}"))
            oid += 1
    anims = [object_xml(oid, 300, 120, {"Info": 'Anim(LayerName="<bg>hills", ArmatureDataName="DecorationFirefly", '
                                               'AnimationName="glow", Scale="0.8", Opacity="0.9")'}),
             object_xml(oid + 1, 180 + 200 * len(waves), tiled_y(60),
                        {"Info": 'Anim(LayerName="<fg>grass", ParticleId="ParticleStageDust", Rotation="0")'}),
             object_xml(oid + 2, 520, tiled_y(ground_line),
                        {"Info": 'Anim(LayerName="ground", ArmatureDataName="DecorationReed", AnimationName="sway", '
                                 'Rotation="-5")'})]
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{columns}" height="{rows}" tilewidth="{t}" tileheight="{t}" infinite="0" nextlayerid="9" '
           f'nextobjectid="{oid + 3}">\n',
           f'  <tileset firstgid="1" name="stage" tilewidth="{t}" tileheight="{t}" tilecount="{STAGE_TILES}" '
           f'columns="{STAGE_TILES}">\n'
           f'   <image source="{picture}" width="{STAGE_TILES * t}" height="{t}"/>\n  </tileset>\n',
           layer_xml(1, "<bg>sky", columns, rows, sky, props={"Info": 'Layer(ParallaxValue="0.2")'}),
           layer_xml(2, "<bg>hills", columns, rows, hills),
           layer_xml(3, "ground", columns, rows, ground),
           layer_xml(4, "<Entity>", columns, rows, entity, visible=False),
           layer_xml(5, "<fg>grass", columns, rows, grass),
           '  <objectgroup id="6" name="&lt;EntityLocation&gt;">\n', *objects, "  </objectgroup>\n",
           '  <objectgroup id="7" name="&lt;AnimationLocation&gt;">\n', *anims, "  </objectgroup>\n",
           "</map>\n"]
    return "".join(out)


def board_picture(path):
    t = BOARD_TILE
    colours = [(214, 196, 150), (190, 170, 126), (92, 84, 78), (120, 150, 190)]

    def at(x, y):
        edge = x % t in (0, t - 1) or y in (0, t - 1)
        c = colours[x // t]
        return tuple(max(0, v - 25) for v in c) if edge else c

    png(path, 4 * t, t, at)


STAGE_TILES = 5


def stage_picture(path):
    """Tiles: 1 sky, 2 a rolling hill against the sky, 3 ground under a grass
    edge, 4 grass blades (foreground, transparent around them), 5 ground."""
    t = STAGE_TILE
    sky, hill, hill_edge = (150, 196, 230), (112, 170, 98), (86, 138, 78)
    dirt, pebble, grass = (132, 98, 64), (108, 80, 54), (86, 152, 66)

    def ground(u, y):
        return pebble if (u * 7 + y * 13) % 31 == 0 else dirt

    def at(x, y):
        k, u = x // t, x % t
        if k == 0:
            return sky + (255,)
        if k == 1:
            top = t - (24 + 16 * math.sin(math.pi * u / t))
            if y < top:
                return sky + (255,)
            return (hill_edge if y < top + 3 else hill) + (255,)
        if k == 2:
            return (grass if y < 7 else ground(u, y)) + (255,)
        if k == 3:
            c = u % 10
            reach = 24 + (u * 5) % 14
            return grass + (255,) if c in (4, 5) and y > t - reach else (0, 0, 0, 0)
        return ground(u, y) + (255,)

    png(path, STAGE_TILES * t, t, at, alpha=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def fixture_stage():
    """Layers of every parallax kind, stand points, enemies at known x (the
    wave rule) and animation objects, some of them faulty on purpose."""
    t, columns, rows = STAGE_TILE, 30, STAGE_ROWS
    fill = {(0, 0): 1}
    layers = [
        layer_xml(1, "<bg>far", columns, rows, fill),
        layer_xml(2, "<bg>near", columns, rows, fill),
        layer_xml(3, "plain", columns, rows, fill),
        layer_xml(4, "numbered", columns, rows, fill, props={"Info": 'Layer(ParallaxValue="0.5")'}),
        layer_xml(5, "nokey", columns, rows, fill, props={"Info": 'Layer(Other="1")'}),
        layer_xml(6, "<Entity>", columns, rows, fill, visible=False),
        layer_xml(7, "<fg>front", columns, rows, fill),
    ]
    objs, oid = [], 1

    def add(x, y, info):
        nonlocal oid
        props = {"Info": info} if info is not None else {}
        objs.append(object_xml(oid, x, rows * t - y, props) if props else
                    f'   <object id="{oid}" x="{x}" y="{rows * t - y}">\n    <point/>\n   </object>\n')
        oid += 1

    for x, colour in [(420, "Red"), (340, "Green"), (300, "Blue"), (900, "Red")]:
        add(x, 100, f'L(Type="PlayerRoleLocation", Color="{colour}")')
    for x, hp in [(230, 5), (100, 7), (150, 0), (464, 3), (400, 3), (700, 3), (765, 3)]:
        add(x, 100, f'E(Type="Enemy", Id="EnemyFixture", Hp="{hp}", Gold="4", AttackResistanceColors="Red")')
    add(1000, 100, None)                      # no Info: skipped
    add(1000, 100, 'E(Type="Unknown")')       # another type: ignored
    entity_objects = "".join(objs)
    objs, oid = [], 100
    add(50, 50, 'A(LayerName="<bg>near", ArmatureDataName="NoSuchArmature")')
    add(60, 60, 'A(LayerName="", ParticleId="ParticleStageDust")')
    add(70, 70, 'A(LayerName="NoSuchLayer", ParticleId="ParticleStageDust")')
    add(80, 80, 'A(LayerName="<fg>front", ParticleId="ParticleStageDust", Scale="2", Opacity="0.5", Rotation="30")')
    anim_objects = "".join(objs)
    return "".join(['<?xml version="1.0" encoding="UTF-8"?>\n',
                    f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{columns}" '
                    f'height="{rows}" tilewidth="{t}" tileheight="{t}" infinite="0">\n',
                    f'  <tileset firstgid="1" name="stage" tilewidth="{t}" tileheight="{t}" tilecount="4" '
                    f'columns="4">\n   <image source="stage.png" width="{4 * t}" height="{t}"/>\n  </tileset>\n',
                    *layers,
                    '  <objectgroup id="8" name="&lt;EntityLocation&gt;">\n', entity_objects, "  </objectgroup>\n",
                    '  <objectgroup id="9" name="&lt;AnimationLocation&gt;">\n', anim_objects, "  </objectgroup>\n",
                    "</map>\n"])


def fixtures():
    """Small maps for the tests."""
    d = os.path.join(ROOT, "tests/fixtures/level")
    # Three columns, an emission row and thirteen placeable rows (so rows 12
    # and 13 get explosion previews); every board layer, with faults.
    rows = paint(playfield(3, 13), {(0, 2): "R", (1, 2): "O", (2, 2): "#", (0, 13): "X"})
    b = Board("fixture", rows, "0,0,1,0,0", surface=[(1, 3), (2, 1)], lockers=[(0, 3), (2, 2), (1, 4)],
              borders=[(0, 5, "LeftRightTopBottom"), (1, 5, "Left"), (0, 6, "Top")],
              decorations=[(0, 1, "DecorationReed", None), (1, 1, "DecorationFirefly", "Background"),
                           (2, 1, "DecorationReed", "NoSuchLayer"), (2, 3, "NoSuchDecoration", None)],
              attachments=[(2, 4, 'Cell(Type="Rock")')])  # not a container
    write(os.path.join(d, "board.tmx"), board_xml(b, "board.png"))
    # No "<Terrain>" layer at all.
    write(os.path.join(d, "no_terrain.tmx"), board_xml(b, "board.png").replace("&lt;Terrain&gt;", "Terrain"))
    write(os.path.join(d, "stage.tmx"), fixture_stage())
    # One small board per board mechanism, for the scenario tests: an
    # emission row over five rows, the mechanism in the middle acting in
    # the player's first round (the level's opening round is its first
    # check; breakers act in every round). The left two columns hold a red connection the
    # tests can drag away from it.
    mechanisms = {
        "expand": ('Cell(Type="Expansionist", FormNames="Around", ActionRoundCurrent="2", ActionRoundMax="1")', "G"),
        "erupt": ('Cell(Type="EruptorVolcano", Hp="3", EruptedEntityId="Rock", EruptedEntityQuantity="2", '
                  'EruptingMode="InsideOut", ActionRoundCurrent="2", ActionRoundMax="2")', "G"),
        "breaker": ('Cell(Type="Breaker", FormNames="Column")', "G"),
        "transform": ('Cell(Type="TransformRed", FormNames="Around")', "G"),
    }
    for name, (info, fill) in mechanisms.items():
        PIECES["M"] = info
        rows = ["v" * 5, "RB" + fill * 3, "RB" + fill * 3, "RBYMY", "BY" + fill * 3, "YP" + fill * 3]
        if name == "transform":
            rows[3] = "RBRMY"
        write(os.path.join(d, f"mechanism_{name}.tmx"), board_xml(Board(name, rows, EVEN), "board.png"))
    del PIECES["M"]
    # A bomb at the end of two red pieces, on five rows that can explode; the
    # other pieces are blue.
    bombs = paint(playfield(5, 5, empty_above=BOMB_ROWS), {(0, 14): "R", (1, 14): "R", (2, 14): "X"})
    write(os.path.join(d, "bombs.tmx"), board_xml(Board("bombs", bombs, "0,0,1,0,0"), "board.png"))


def target_fixtures():
    """One tiny board per kind of target (tests/fixtures/targets): a ring of
    pieces of one colour around the centre cell, which holds what is to be
    collected. Every legal connection (three pieces at least) touches the
    centre's side, so each move impacts it. Cushions and lockers lie in the
    middle of a single row, so the connection runs over them."""
    d = os.path.join(ROOT, "tests/fixtures/targets")
    ring = playfield(3, 3)
    one = lambda ch: [r.replace(".", ch) if i else r for i, r in enumerate(ring)]  # noqa: E731
    cases = [
        Board("red", one("R"), "100,0,0,0,0"),
        Board("green", one("G"), "0,100,0,0,0"),
        Board("blue", one("B"), "0,0,100,0,0"),
        Board("yellow", one("Y"), "0,0,0,100,0"),
        Board("purple", one("P"), "0,0,0,0,100"),
        Board("diamond", paint(one("R"), {(1, 2): "D"}), "100,0,0,0,0"),
        Board("gold_box", paint(one("R"), {(1, 2): "O"}), "100,0,0,0,0"),
        Board("rock", paint(one("R"), {(1, 2): "K"}), "100,0,0,0,0"),
        Board("expansionist", paint(one("R"), {(1, 2): "E"}), "100,0,0,0,0"),
        Board("eruptor", paint(one("R"), {(1, 2): "V"}), "100,0,0,0,0"),
        # One row of three: the only connection runs over the middle cell.
        Board("cushion", playfield(3, 1), "100,0,0,0,0", surface=[(1, 1)]),
        Board("locker", playfield(3, 1), "100,0,0,0,0", lockers=[(1, 1)]),
    ]
    # A choice for the bot: a red three over the target or a longer blue
    # four beside it (the second row's colours alternate, so they join
    # nothing): the cushion lies under the reds, the diamond next to them.
    choice = ["v" * 8, "RRRYBBBB", "GPGPGPGP"]
    cases += [
        Board("choice_cushion", choice, EVEN, surface=[(1, 1)]),
        Board("choice_diamond", paint(choice, {(1, 2): "D"}), EVEN),
    ]
    for board in cases:
        write(os.path.join(d, f"{board.name}.tmx"), board_xml(board, "../../../content/maps/boards/board.png"))


# Names of the planned levels: (English, Chinese).
PLAN_NAMES = {
    13: ("Thistle Run", "蓟草小径"), 14: ("Copper Fen", "铜色沼泽"), 15: ("Glimmer Steps", "微光石阶"),
    16: ("Flint Hollow", "燧石谷"), 17: ("Amber Orchard", "琥珀果园"), 18: ("Cinder Rise", "余烬坡"),
    19: ("Willow Locks", "柳锁渡"), 20: ("Mire Throne", "沼泽王座"), 21: ("Moth Meadow", "飞蛾草甸"),
    22: ("Silver Sluice", "银色水闸"), 23: ("Basalt Steps", "玄武阶"), 24: ("Lantern Yard", "灯笼院"),
    25: ("Bramble Keep", "荆棘堡"), 26: ("Frost Quarry", "霜冻采石场"), 27: ("Ashen Vale", "灰烬谷"),
    28: ("Owl Crossing", "猫头鹰渡口"), 29: ("Starfall Ridge", "星落山脊"), 30: ("Mire King's Court", "沼泽王庭"),
}


def level_rows():
    """The planned levels' rows of config/level.csv (levels 13-30): the
    rows before them are written by hand and kept as they are."""
    path = os.path.join(ROOT, "content/config/level.csv")
    with open(path, newline="", encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line]
    kept = [line for line in lines if not any(line.startswith(f"{n},") for n in CAMPAIGN if n >= 13)]
    weights = '"EliminationRed,EliminationGreen,EliminationBlue,EliminationYellow,EliminationPurple"'
    for number, plan in CAMPAIGN.items():
        if number < 13:
            continue
        enemies = sum(len(w) for w in plan_waves(number))
        names, values = plan_targets(number, plan, enemies)
        boss = number in BOSSES
        action_points = min(12, 8 + (number - 10) // 5)
        lottery = 5 if boss else 3 + (number - 10) // 10
        row = [str(number), f"maps/boards/level_{number:02d}.tmx", '"0,0"', f"maps/stages/level_{number:02d}.tmx",
               '"0,800"', str(plan["steps"]), weights, '"20,20,20,20,20"', '"%s"' % ",".join(names),
               '"%s"' % ",".join(str(v) for v in values), f"LevelDescription{number}", str(action_points),
               str(lottery), str(60 + 10 * ((number - 10) // 5)), "bgmLevelBoss" if boss else "bgmLevel",
               f"LevelName{number}"]
        row = [c if "," in c.strip('"') else c.strip('"') for c in row]
        kept.append(",".join(row))
    # The table keeps its Windows line ends.
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(kept) + "\r\n")


def level_texts():
    """The planned levels' titles and descriptions in the language
    workbook, after level 12's (rewritten in place when present)."""
    path = os.path.join(ROOT, "content/language/language.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read()

    def row(key, what, en, zh):
        cell = '<Cell><Data ss:Type="String">%s</Data></Cell>'
        return "   <Row>" + "".join(cell % esc(v) for v in (key, what, en, zh)) + "</Row>\n"

    lines = [line for line in text.splitlines(keepends=True)
             if not any(f">LevelName{n}<" in line or f">LevelDescription{n}<" in line for n in PLAN_NAMES)]
    at = next(i for i, line in enumerate(lines) if ">LevelDescription12<" in line) + 1
    new = []
    for number, (en, zh) in PLAN_NAMES.items():
        new.append(row(f"LevelName{number}", "level title", en, zh))
        new.append(row(f"LevelDescription{number}", "level description",
                       f"Clear every target of {en} before your steps run out.", f"在步数用完前完成{zh}的所有目标。"))
    lines[at:at] = new
    write(path, "".join(lines))


def main():
    maps = os.path.join(ROOT, "content/maps")
    board_picture(os.path.join(maps, "boards/board.png"))
    stage_picture(os.path.join(maps, "stages/stage.png"))
    for name, board in boards().items():
        write(os.path.join(maps, f"boards/{name}.tmx"), board_xml(board, "board.png"))
    for index, (name, waves) in enumerate(stages().items()):
        write(os.path.join(maps, f"stages/{name}.tmx"), stage_xml(name, waves, index, "stage.png"))
    fixtures()
    target_fixtures()
    level_rows()
    level_texts()


if __name__ == "__main__":
    main()
