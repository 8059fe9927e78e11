#!/usr/bin/env python3
"""Writes the cell-shape maps: content/tile_forms/forms.tmx and the small
test fixture tests/fixtures/entity/forms.tmx.

Every tile layer is one form, named by the layer. Tile 1 ("Center") marks
the centre and belongs to the form, tile 2 ("Form") belongs to it, tile 3
("Note") is a drawing aid the game ignores. The game stores each member as
centre minus member, so a drawing is laid on the board turned half a turn
about its centre (see docs/content.md)."""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

TILESET = """  <tileset firstgid="1" name="forms" tilewidth="32" tileheight="32" tilecount="3" columns="3">
   <image source="forms.png" width="96" height="32"/>
   <tile id="0"><properties><property name="Type" value="Center"/></properties></tile>
   <tile id="1"><properties><property name="Type" value="Form"/></properties></tile>
   <tile id="2"><properties><property name="Type" value="Note"/></properties></tile>
  </tileset>
"""


def write_png(path):
    """96 x 32: a red centre tile, a green member tile, a grey note tile."""
    colours = [(200, 60, 60), (60, 170, 90), (150, 150, 150)]
    raw = b""
    for y in range(32):
        raw += b"\0"
        for x in range(96):
            edge = x % 32 in (0, 31) or y in (0, 31)
            raw += bytes((30, 30, 30) if edge else colours[x // 32])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 96, 32, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def layer_xml(index, name, size, cells):
    rows = []
    for y in range(size):
        rows.append(",".join(str(cells.get((x, y), 0)) for x in range(size)))
    data = ",\n".join(rows)
    return (f'  <layer id="{index}" name="{name}" width="{size}" height="{size}">\n'
            f'   <data encoding="csv">\n{data}\n</data>\n  </layer>\n')


def write_map(path, size, forms):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{size}" height="{size}" tilewidth="32" tileheight="32" infinite="0" '
           f'nextlayerid="{len(forms) + 1}" nextobjectid="1">\n', TILESET]
    for i, (name, cells) in enumerate(forms, start=1):
        out.append(layer_xml(i, name, size, cells))
    out.append("</map>\n")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(out))
    write_png(os.path.join(os.path.dirname(path), "forms.png"))


def shape(size, centre, members):
    cells = {m: 2 for m in members if 0 <= m[0] < size and 0 <= m[1] < size}
    cells[centre] = 1
    return cells


def content_forms():
    size, c = 17, (8, 8)
    cx, cy = c
    row = [(x, cy) for x in range(size)]
    column = [(cx, y) for y in range(size)]
    square3 = [(cx + dx, cy + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]
    around = [(cx + dx, cy + dy) for dy in range(-2, 3) for dx in range(-2, 3) if abs(dx) + abs(dy) <= 2]
    return size, [
        ("Around", shape(size, c, around)),
        ("Column", shape(size, c, column)),
        ("Cross", shape(size, c, row + column)),
        ("Row", shape(size, c, row)),
        ("Square3", shape(size, c, square3)),
        ("Single", shape(size, c, [])),
    ]


def fixture_forms():
    size = 5
    right = shape(size, (2, 2), [(3, 2)])
    right[(0, 0)] = 3  # a note tile: ignored
    plus = shape(size, (2, 2), [(2, 1), (3, 2), (2, 3), (1, 2)])
    line = shape(size, (1, 2), [(0, 2), (2, 2), (3, 2)])
    no_centre = {(0, 0): 2, (1, 0): 2}
    return size, [("RightOne", right), ("Plus", plus), ("Line", line), ("NoCenter", no_centre)]


if __name__ == "__main__":
    s, f = content_forms()
    write_map(os.path.join(ROOT, "content/tile_forms/forms.tmx"), s, f)
    s, f = fixture_forms()
    write_map(os.path.join(ROOT, "tests/fixtures/entity/forms.tmx"), s, f)
