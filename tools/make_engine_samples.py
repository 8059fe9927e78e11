#!/usr/bin/env python3
"""Writes the engine's sample content and test fixtures: small Tiled maps in
every layer encoding, an external tileset, a tile sheet PNG and damaged
variants for the error tests. Run from the repository root; the output is
committed, so this only needs running again when the samples change."""
import base64
import gzip
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png(width, height, pixel):
    """A truecolour+alpha PNG; pixel(x, y) -> (r, g, b, a)."""
    raw = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def jpeg_header(width, height):
    """Start of a baseline JPEG up to its frame header: enough for size readers."""
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
    sof0 = b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, height, width, 3) + b"\x01\x22\0\x02\x11\x01\x03\x11\x01"
    return b"\xff\xd8" + app0 + sof0 + b"\xff\xd9"


def tile_sheet(x, y):
    # Four 16x16 tiles side by side: grass, stone, water, sand, with a border.
    colours = [(90, 170, 70), (130, 130, 140), (60, 110, 200), (220, 200, 120)]
    r, g, b = colours[min(x // 16, 3)]
    edge = x % 16 in (0, 15) or y % 16 in (0, 15)
    return (r // 2, g // 2, b // 2, 255) if edge else (r, g, b, 255)


# Ground layer and a top layer with flipped tiles. GIDs 1-4: embedded sheet;
# 5-6: external tileset.
W, H = 4, 3
GROUND = [1, 1, 2, 2,
          3, 1, 2, 4,
          3, 3, 4, 4]
FLIP_H, FLIP_V, FLIP_D = 0x80000000, 0x40000000, 0x20000000
TOP = [0, 5, 0, 0,
       0, 0, 6 | FLIP_H, 0,
       5 | FLIP_V | FLIP_D, 0, 0, 2 | FLIP_H | FLIP_V]


def layer_data(gids, encoding):
    raw = b"".join(struct.pack("<I", g) for g in gids)
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * W:(r + 1) * W]) for r in range(H)]
        return '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n"
    if encoding == "base64":
        return '  <data encoding="base64">\n   %s\n  </data>\n' % base64.b64encode(raw).decode()
    if encoding == "zlib":
        return ('  <data encoding="base64" compression="zlib">\n   %s\n  </data>\n'
                % base64.b64encode(zlib.compress(raw)).decode())
    if encoding == "gzip":
        return ('  <data encoding="base64" compression="gzip">\n   %s\n  </data>\n'
                % base64.b64encode(gzip.compress(raw, mtime=0)).decode())
    if encoding == "xml":
        return "  <data>\n" + "".join('   <tile gid="%d"/>\n' % g if g else "   <tile/>\n" for g in gids) + "  </data>\n"
    raise ValueError(encoding)


TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="props" tilewidth="16" tileheight="16" tilecount="2" columns="2">
 <image source="props.png" width="32" height="16"/>
 <tile id="0">
  <properties>
   <property name="Type" value="Block"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="Info" value="Type:Crate;Hp:2"/>
   <property name="Weight" type="int" value="3"/>
  </properties>
 </tile>
</tileset>
"""


def tmx(encoding):
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="16" tileheight="16" infinite="0" nextlayerid="4" nextobjectid="4">
 <properties>
  <property name="Title" value="Sample"/>
  <property name="Moves" type="int" value="20"/>
 </properties>
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="16" tilecount="4" columns="4">
  <image source="terrain.png" width="64" height="16"/>
  <tile id="0">
   <properties>
    <property name="Type" value="Placeable"/>
   </properties>
  </tile>
  <tile id="2">
   <properties>
    <property name="Type" value="Emission"/>
    <property name="Note">two
lines</property>
   </properties>
  </tile>
 </tileset>
 <tileset firstgid="5" source="props.tsx"/>
 <layer id="1" name="Ground" width="4" height="3">
  <properties>
   <property name="Role" value="floor"/>
  </properties>
""" + layer_data(GROUND, encoding) + """ </layer>
 <layer id="2" name="Top" width="4" height="3" opacity="0.5">
""" + layer_data(TOP, encoding) + """ </layer>
 <objectgroup id="3" name="Spawns">
  <object id="1" name="hero" type="Spawn" x="8" y="4" width="16" height="8">
   <properties>
    <property name="Info" value="Type:Role;Index:0"/>
   </properties>
  </object>
  <object id="2" name="coin" gid="6" x="32" y="48" width="16" height="16"/>
  <object id="3" name="path" x="0" y="0">
   <polyline points="0,0 16,8 32,0"/>
  </object>
 </objectgroup>
</map>
""")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode) as f:
        f.write(data)


def main():
    for base in ("tests/fixtures/engine/tmx", "content/samples/maps"):
        write(base + "/terrain.png", png(64, 16, tile_sheet))
        write(base + "/props.png", png(32, 16, lambda x, y: (200, 120, 60, 255) if x < 16 else (240, 220, 40, 255)))
        write(base + "/props.tsx", TSX)
        for enc in ("csv", "base64", "zlib", "gzip", "xml"):
            write("%s/map_%s.tmx" % (base, enc), tmx(enc))
    fx = "tests/fixtures/engine/tmx"
    good = tmx("zlib")
    write(fx + "/broken/props.tsx", TSX)
    write(fx + "/broken/truncated.tmx", good[: len(good) // 2])
    # Base64 of bytes that are not a zlib stream.
    bad = tmx("base64").replace('<data encoding="base64">', '<data encoding="base64" compression="zlib">', 1)
    write(fx + "/broken/bad_zlib.tmx", bad)
    short = tmx("csv").replace("3,3,4,4\n", "3,3,4\n", 1)
    write(fx + "/broken/short_csv.tmx", short)
    write(fx + "/broken/missing_tileset.tmx", tmx("csv").replace('source="props.tsx"', 'source="nowhere.tsx"'))
    write(fx + "/broken/not_a_map.tmx", "<?xml version=\"1.0\"?>\n<tileset name=\"x\"/>\n")
    write("content/samples/art/sample.png", png(8, 8, lambda x, y: (255, 255 * ((x + y) % 2), 0, 255)))
    write(fx + "/../images/sample.png", png(8, 8, lambda x, y: (255, 0, 0, 255)))
    write(fx + "/../images/sample.jpg", jpeg_header(40, 24))
    write(fx + "/../images/not_an_image.png", b"PNG? no, just text\n")


if __name__ == "__main__":
    main()
