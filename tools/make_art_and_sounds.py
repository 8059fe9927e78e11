#!/usr/bin/env python3
"""Writes the sample game's pictures (PNG) and sounds (WAV) under content/.

Everything is drawn from simple shapes and synthesized from plain waveforms,
so the art is the project's own (CC0). Python 3 standard library only.
Run from anywhere:  python3 tools/make_art_and_sounds.py [--only pictures|sounds]
The output is committed; run again only when the art changes. The result is
the same on every run (no clock, seeded noise).
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

PALETTE = {
    "Red": (226, 64, 58),
    "Green": (86, 186, 74),
    "Blue": (58, 132, 226),
    "Yellow": (246, 196, 48),
    "Purple": (150, 86, 206),
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def lighter(c, t=0.45):
    return mix(c, (255, 255, 255), t)


def darker(c, t=0.4):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """An RGBA picture; shapes are given as signed distance functions so
    every edge is anti-aliased the same way."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) * w for _ in range(h)]

    def blend(self, x, y, color, cover):
        if cover <= 0.0:
            return
        row = self.px[y]
        i = x * 4
        a = (color[3] / 255.0 if len(color) > 3 else 1.0) * min(cover, 1.0)
        da = row[i + 3] / 255.0
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        for k in range(3):
            row[i + k] = int(round((color[k] * a + row[i + k] * da * (1.0 - a)) / oa))
        row[i + 3] = int(round(oa * 255))

    def shape(self, sdf, color, box=None, shade=None):
        """Fills where sdf(x, y) < 0. shade(x, y) -> colour overrides the
        flat colour (gradients)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        for y in range(y0, y1):
            py = y + 0.5
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                if d < 0.5:
                    c = shade(px, py) if shade else color
                    self.blend(x, y, c, 0.5 - d)

    # --- primitives -------------------------------------------------------
    def circle(self, cx, cy, r, color, shade=None):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, color, (cx - r, cy - r, cx + r, cy + r), shade)

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, color,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width))

    def ellipse(self, cx, cy, rx, ry, color, shade=None):
        def sdf(x, y):
            nx, ny = (x - cx) / rx, (y - cy) / ry
            k = math.hypot(nx, ny)
            return (k - 1.0) * min(rx, ry)
        self.shape(sdf, color, (cx - rx, cy - ry, cx + rx, cy + ry), shade)

    def rrect(self, x0, y0, x1, y1, r, color, shade=None):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

        def sdf(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
        self.shape(sdf, color, (x0, y0, x1, y1), shade)

    def capsule(self, ax, ay, bx, by, r, color):
        def sdf(x, y):
            px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
            t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
            return math.hypot(px - dx * t, py - dy * t) - r
        self.shape(sdf, color, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def polygon(self, pts, color, shade=None):
        n = len(pts)

        def sdf(x, y):
            d = float("inf")
            inside = False
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
                d = min(d, math.hypot(x - ax - dx * t, y - ay - dy * t))
                if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-9):
                    inside = not inside
            return -d if inside else d
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(sdf, color, (min(xs), min(ys), max(xs), max(ys)), shade)

    def star(self, cx, cy, r_out, r_in, points, color, rot=-math.pi / 2, shade=None):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = rot + i * math.pi / points
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, color, shade)

    def gradient(self, top, bottom, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(y0, y1):
            c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
            for x in range(x0, x1):
                self.blend(x, y, c, 1.0)

    # --- output -----------------------------------------------------------
    def png(self):
        raw = b"".join(b"\0" + bytes(row) for row in self.px)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def radial(cx, cy, r, inner, outer):
    return lambda x, y: mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / r))


def vertical(y0, y1, top, bottom):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / max(1, y1 - y0))))


def eyes(c, cx, cy, gap, r, look=(0.0, 0.0)):
    for sx in (-1, 1):
        c.circle(cx + sx * gap, cy, r, (255, 255, 255))
        c.circle(cx + sx * gap + look[0] * r * 0.35, cy + look[1] * r * 0.35, r * 0.55, (30, 30, 40))
        c.circle(cx + sx * gap + r * 0.2, cy - r * 0.25, r * 0.18, (255, 255, 255))


PICTURES = {}


def picture(path):
    def wrap(fn):
        PICTURES[path] = fn
        return fn
    return wrap


# --- pieces (72 x 72: one board cell), a different shape per colour -------
def piece(colour, kind="plain"):
    base = PALETTE[colour]
    c = Canvas(72, 72)
    shade = radial(28, 24, 44, lighter(base, 0.35), darker(base, 0.25))
    if colour == "Red":       # round gem
        c.circle(36, 37, 29, darker(base, 0.45))
        c.circle(36, 36, 27, base, shade)
    elif colour == "Green":   # leaf
        c.polygon([(36, 6), (62, 30), (50, 62), (22, 62), (10, 30)], darker(base, 0.45))
        c.polygon([(36, 9), (59, 30), (48, 59), (24, 59), (13, 30)], base, shade)
    elif colour == "Blue":    # drop: a circle with a point on top
        def drop(x, y):
            circle = math.hypot(x - 36, y - 44) - 21
            # A cone whose sides touch the circle, tip at (36, 6).
            dx, dy = abs(x - 36), y - 6
            cone = dx * 0.866 - dy * 0.5 if dy > 0 else math.hypot(dx, dy)
            return min(circle, max(cone, y - 44))
        c.shape(lambda x, y: drop(x, y) - 2.5, darker(base, 0.45))
        c.shape(drop, base, shade=shade)
    elif colour == "Yellow":  # star
        c.star(36, 38, 32, 15, 5, darker(base, 0.45))
        c.star(36, 38, 29, 13, 5, base, shade=shade)
    else:                     # purple diamond
        c.polygon([(36, 5), (65, 36), (36, 67), (7, 36)], darker(base, 0.45))
        c.polygon([(36, 9), (61, 36), (36, 63), (11, 36)], base, shade)
    c.ellipse(27, 24, 8, 5, (255, 255, 255, 170))
    if kind == "transform":
        c.ring(36, 36, 31, 3, (255, 255, 255, 220))
        for a in range(4):
            ang = a * math.pi / 2 + math.pi / 4
            c.circle(36 + 31 * math.cos(ang), 36 + 31 * math.sin(ang), 4, (255, 255, 255))
    return c


for _col in PALETTE:
    PICTURES["pictures/pieces/%s.png" % _col.lower()] = (lambda col: lambda: piece(col))(_col)
    PICTURES["pictures/pieces/transform_%s.png" % _col.lower()] = (lambda col: lambda: piece(col, "transform"))(_col)


def bomb(kind):
    c = Canvas(72, 72)
    c.circle(36, 40, 26, (40, 40, 52))
    c.circle(36, 40, 24, (70, 72, 90), radial(28, 32, 30, (130, 130, 150), (50, 50, 64)))
    c.capsule(44, 18, 52, 8, 3, (150, 110, 70))
    c.star(54, 7, 7, 3, 6, (255, 200, 60))
    if kind == "cross":
        c.rrect(22, 37, 50, 43, 2, (255, 230, 120))
        c.rrect(33, 26, 39, 54, 2, (255, 230, 120))
    else:
        c.rrect(25, 29, 47, 51, 3, (255, 230, 120))
        c.rrect(29, 33, 43, 47, 2, (70, 72, 90))
    return c


PICTURES["pictures/pieces/bomb_cross.png"] = lambda: bomb("cross")
PICTURES["pictures/pieces/bomb_square.png"] = lambda: bomb("square")


def skill_piece(colour):
    base = PALETTE[colour]
    c = Canvas(72, 72)
    c.star(36, 36, 34, 22, 8, lighter(base, 0.6))
    c.circle(36, 36, 22, base, radial(30, 30, 26, lighter(base, 0.4), darker(base, 0.3)))
    c.star(36, 36, 12, 5, 4, (255, 255, 255))
    return c


for _col in PALETTE:
    PICTURES["pictures/pieces/skill_%s.png" % _col.lower()] = (lambda col: lambda: skill_piece(col))(_col)


# --- board entities --------------------------------------------------------
@picture("pictures/entities/diamond.png")
def diamond():
    c = Canvas(72, 72)
    top, mid, bot = (150, 240, 255), (80, 200, 240), (40, 130, 200)
    c.polygon([(16, 26), (26, 12), (46, 12), (56, 26), (36, 62)], (30, 90, 150))
    c.polygon([(18, 26), (27, 14), (45, 14), (54, 26)], top)
    c.polygon([(18, 27), (54, 27), (36, 59)], mid)
    c.polygon([(36, 27), (54, 27), (36, 59)], bot)
    c.polygon([(27, 14), (36, 26), (45, 14)], (220, 250, 255))
    return c


@picture("pictures/entities/gold_box.png")
def gold_box():
    c = Canvas(72, 72)
    c.rrect(8, 18, 64, 64, 6, (120, 70, 30))
    c.rrect(10, 20, 62, 62, 5, (200, 130, 50), vertical(20, 62, (230, 160, 70), (170, 100, 40)))
    c.rrect(8, 16, 64, 32, 6, (150, 90, 40))
    c.rrect(10, 18, 62, 30, 5, (240, 180, 80))
    c.rrect(31, 14, 41, 64, 2, (255, 215, 80))
    c.rrect(28, 28, 44, 42, 3, (255, 230, 120))
    c.circle(36, 35, 3, (120, 70, 30))
    return c


@picture("pictures/entities/locker.png")
def locker():
    c = Canvas(72, 72)
    for i in range(4):  # chains over the cell
        c.capsule(4 + i * 4, 10 + i * 18, 68 - i * 4, 10 + i * 18, 2.5, (150, 155, 170, 200))
    c.ring(36, 26, 11, 6, (150, 155, 170))
    c.rrect(20, 28, 52, 58, 6, (110, 110, 125))
    c.rrect(22, 30, 50, 56, 5, (180, 180, 195), vertical(30, 56, (210, 210, 225), (140, 140, 160)))
    c.circle(36, 40, 4, (60, 60, 70))
    c.rrect(34, 41, 38, 50, 1, (60, 60, 70))
    return c


@picture("pictures/entities/cushion.png")
def cushion():
    c = Canvas(72, 72)
    c.rrect(1, 1, 71, 71, 10, (170, 120, 200, 230))
    c.rrect(4, 4, 68, 68, 8, (210, 170, 235, 230), radial(30, 26, 50, (235, 210, 250, 230), (180, 130, 210, 230)))
    for x, y in ((20, 20), (52, 20), (20, 52), (52, 52), (36, 36)):
        c.circle(x, y, 3, (150, 100, 180))
    return c


@picture("pictures/entities/rock.png")
def rock():
    c = Canvas(72, 72)
    pts = [(12, 50), (8, 32), (20, 14), (40, 8), (58, 18), (64, 40), (54, 60), (28, 64)]
    c.polygon(pts, (70, 68, 66))
    inner = [(x * 0.9 + 3.6, y * 0.9 + 3.2) for x, y in pts]
    c.polygon(inner, (140, 136, 128), radial(28, 22, 50, (180, 176, 168), (100, 96, 90)))
    c.capsule(26, 26, 38, 34, 1.5, (90, 86, 80))
    c.capsule(38, 34, 44, 48, 1.5, (90, 86, 80))
    return c


@picture("pictures/entities/border_horizontal.png")
def border_h():
    c = Canvas(72, 8)
    c.rrect(0, 0, 72, 8, 3, (120, 80, 40), vertical(0, 8, (200, 150, 90), (110, 70, 35)))
    return c


@picture("pictures/entities/border_vertical.png")
def border_v():
    c = Canvas(8, 72)
    c.rrect(0, 0, 8, 72, 3, (120, 80, 40), lambda x, y: mix((200, 150, 90), (110, 70, 35), x / 8))
    return c


@picture("pictures/entities/expansionist.png")
def expansionist():
    c = Canvas(72, 72)
    for a in range(8):
        ang = a * math.pi / 4
        c.capsule(36, 36, 36 + 30 * math.cos(ang), 36 + 30 * math.sin(ang), 5, (60, 130, 60))
    c.circle(36, 36, 20, (90, 170, 80), radial(30, 30, 24, (150, 220, 120), (60, 130, 60)))
    eyes(c, 36, 34, 8, 5)
    return c


@picture("pictures/entities/eruptor_volcano.png")
def volcano():
    c = Canvas(144, 144)
    c.polygon([(6, 136), (52, 40), (92, 40), (138, 136)], (90, 60, 50), vertical(40, 136, (140, 90, 70), (70, 45, 40)))
    c.ellipse(72, 42, 22, 8, (255, 120, 40))
    c.polygon([(56, 44), (66, 72), (72, 58), (80, 80), (88, 44)], (255, 90, 30))
    for x, y, r in ((60, 22, 8), (80, 14, 10), (70, 4, 6)):
        c.circle(x, y + 6, r, (120, 120, 120, 180))
    return c


@picture("pictures/entities/breaker.png")
def breaker():
    c = Canvas(72, 72)
    c.rrect(26, 30, 46, 68, 4, (110, 80, 50))
    c.polygon([(10, 8), (62, 8), (62, 30), (10, 30)], (120, 125, 140))
    c.polygon([(12, 10), (60, 10), (60, 28), (12, 28)], (180, 185, 200), vertical(10, 28, (210, 215, 230), (140, 145, 160)))
    return c


# --- board tiles and backgrounds ------------------------------------------
@picture("pictures/game/board_tile.png")
def board_tile():
    c = Canvas(72, 72)
    c.rrect(1, 1, 71, 71, 8, (40, 58, 92, 230), vertical(1, 71, (58, 80, 120, 230), (40, 56, 90, 230)))
    return c


@picture("pictures/game/board_tile_alt.png")
def board_tile_alt():
    c = Canvas(72, 72)
    c.rrect(1, 1, 71, 71, 8, (50, 70, 108, 230), vertical(1, 71, (70, 94, 136, 230), (50, 68, 104, 230)))
    return c


@picture("pictures/game/board_background.png")
def board_background():
    c = Canvas(720, 720)
    c.gradient((26, 34, 58), (16, 22, 40))
    c.rrect(12, 12, 708, 708, 28, (60, 76, 112, 120))
    c.rrect(20, 20, 700, 700, 24, (22, 30, 52))
    return c


@picture("pictures/game/stage_background.png")
def stage_background():
    w, h = 1440, 560
    c = Canvas(w, h)
    c.gradient((120, 190, 240), (210, 235, 250), (0, 0, w, 360))
    c.circle(1180, 90, 48, (255, 240, 170))
    rnd = random.Random(7)
    for i in range(6):  # far hills
        cx = i * 280 + rnd.randint(-40, 40)
        c.ellipse(cx, 380, 260, 150, (110, 170, 120))
    for i in range(9):  # near hills
        cx = i * 190 + rnd.randint(-30, 30)
        c.ellipse(cx, 430, 170, 100, (80, 150, 90))
    c.gradient((96, 170, 80), (60, 120, 56), (0, 400, w, h))
    for i in range(40):  # grass tufts
        x, y = rnd.randint(0, w), rnd.randint(410, h - 10)
        c.polygon([(x - 6, y + 8), (x, y - 10), (x + 6, y + 8)], (70, 140, 60))
    for i in range(4):  # clouds
        x, y = 160 + i * 360, 70 + (i % 2) * 50
        for dx, r in ((-40, 26), (0, 36), (40, 28)):
            c.circle(x + dx, y, r, (255, 255, 255, 230))
    return c


@picture("pictures/game/stage_background_dusk.png")
def stage_background_dusk():
    w, h = 1440, 560
    c = Canvas(w, h)
    c.gradient((60, 40, 110), (230, 130, 110), (0, 0, w, 380))
    c.circle(260, 110, 40, (255, 230, 200))
    for i in range(8):
        c.ellipse(i * 200 + 60, 420, 200, 130, (70, 50, 90))
    c.gradient((70, 60, 80), (40, 30, 50), (0, 420, w, h))
    return c


@picture("pictures/world_map/world_map.png")
def world_map():
    # Tall enough for thirty levels along the path (make_world_map.MAP_H).
    w, h = 720, 6000
    c = Canvas(w, h)
    c.gradient((120, 200, 120), (70, 150, 90))
    rnd = random.Random(11)
    for i in range(280):  # trees
        x, y = rnd.randint(0, w), rnd.randint(0, h)
        if abs(x - (360 + 200 * math.sin(y / 300.0))) < 90:
            continue
        c.circle(x, y, rnd.randint(14, 26), (50, 120, 60))
        c.circle(x - 4, y - 5, 8, (90, 160, 90))
    def path(x, y):
        return abs(x - (360 + 200 * math.sin(y / 300.0))) - 34
    c.shape(path, (220, 200, 150))
    c.shape(lambda x, y: path(x, y) + 24, (235, 220, 175))
    for i in range(14):  # ponds
        y = 300 + i * 420
        x = 360 - 200 * math.sin(y / 300.0)
        c.ellipse(x, y, 70, 36, (80, 150, 220))
    return c


@picture("pictures/world_map/level_node.png")
def level_node():
    c = Canvas(96, 96)
    c.circle(48, 52, 40, (90, 60, 30, 120))
    c.circle(48, 48, 40, (150, 100, 40))
    c.circle(48, 48, 35, (250, 200, 80), radial(40, 38, 40, (255, 235, 150), (220, 160, 50)))
    c.ring(48, 48, 28, 3, (255, 250, 220))
    return c


@picture("pictures/world_map/level_node_locked.png")
def level_node_locked():
    c = Canvas(96, 96)
    c.circle(48, 48, 40, (90, 90, 100))
    c.circle(48, 48, 35, (160, 160, 170), radial(40, 38, 40, (200, 200, 210), (130, 130, 140)))
    c.ring(48, 38, 9, 5, (80, 80, 90))
    c.rrect(34, 40, 62, 64, 4, (80, 80, 90))
    return c


@picture("pictures/world_map/avatar.png")
def avatar():
    c = Canvas(64, 80)
    c.polygon([(32, 78), (8, 36), (56, 36)], (220, 60, 60))
    c.circle(32, 30, 26, (220, 60, 60))
    c.circle(32, 30, 14, (255, 255, 255))
    return c


# --- heroes (one animal per colour), 120 x 140, standing on the bottom -----
def hero_base(colour):
    c = Canvas(120, 140)
    c.ellipse(60, 134, 40, 6, (0, 0, 0, 70))
    return c, PALETTE[colour]


@picture("pictures/roles/tiger.png")
def tiger():
    c, base = hero_base("Red")
    base = (240, 130, 40)
    c.ellipse(60, 104, 32, 30, base, radial(50, 92, 40, lighter(base, 0.3), darker(base, 0.2)))
    for sx in (-1, 1):
        c.circle(60 + sx * 30, 30, 12, darker(base, 0.3))
        c.circle(60 + sx * 30, 30, 7, (255, 200, 180))
    c.circle(60, 58, 38, base, radial(50, 44, 46, lighter(base, 0.35), darker(base, 0.15)))
    for sx in (-1, 1):
        for k in range(3):
            c.capsule(60 + sx * (28 + k * 2), 44 + k * 10, 60 + sx * (38 - k), 46 + k * 10, 2.5, (50, 30, 20))
    c.capsule(60, 24, 60, 34, 3, (50, 30, 20))
    c.ellipse(60, 72, 20, 14, (255, 240, 225))
    eyes(c, 60, 52, 14, 7)
    c.polygon([(54, 66), (66, 66), (60, 72)], (80, 40, 40))
    return c


@picture("pictures/roles/frog.png")
def frog():
    c, base = hero_base("Green")
    c.ellipse(60, 104, 36, 28, base, radial(50, 92, 40, lighter(base, 0.3), darker(base, 0.2)))
    for sx in (-1, 1):
        c.ellipse(60 + sx * 30, 126, 14, 7, darker(base, 0.2))
    c.ellipse(60, 66, 42, 32, base, radial(50, 52, 50, lighter(base, 0.35), darker(base, 0.15)))
    for sx in (-1, 1):
        c.circle(60 + sx * 22, 38, 16, base)
    eyes(c, 60, 38, 22, 11, (0, 0.3))
    c.capsule(42, 76, 78, 76, 2.5, darker(base, 0.5))
    c.ellipse(60, 96, 22, 14, (220, 240, 190))
    return c


@picture("pictures/roles/owl.png")
def owl():
    c, base = hero_base("Blue")
    for sx in (-1, 1):
        c.polygon([(60 + sx * 20, 26), (60 + sx * 36, 6), (60 + sx * 38, 34)], darker(base, 0.2))
    c.ellipse(60, 80, 40, 52, base, radial(50, 60, 60, lighter(base, 0.35), darker(base, 0.2)))
    c.ellipse(60, 100, 26, 28, (220, 230, 250))
    for sx in (-1, 1):
        c.ellipse(60 + sx * 40, 86, 10, 28, darker(base, 0.25))
        c.circle(60 + sx * 17, 50, 16, (255, 255, 255))
    eyes(c, 60, 50, 17, 11)
    c.polygon([(54, 62), (66, 62), (60, 74)], (250, 180, 50))
    for sx in (-1, 1):
        c.ellipse(60 + sx * 12, 132, 8, 4, (250, 180, 50))
    return c


@picture("pictures/roles/fox.png")
def fox():
    c, base = hero_base("Yellow")
    base = (246, 170, 48)
    c.ellipse(92, 108, 24, 12, base)
    c.circle(110, 104, 8, (255, 250, 240))
    c.ellipse(60, 104, 28, 28, base, radial(50, 92, 40, lighter(base, 0.3), darker(base, 0.2)))
    for sx in (-1, 1):
        c.polygon([(60 + sx * 14, 34), (60 + sx * 38, 4), (60 + sx * 38, 46)], darker(base, 0.15))
        c.polygon([(60 + sx * 22, 34), (60 + sx * 35, 14), (60 + sx * 35, 40)], (80, 50, 40))
    c.polygon([(22, 44), (98, 44), (60, 92)], base)
    c.circle(60, 52, 30, base, radial(50, 40, 40, lighter(base, 0.35), base))
    c.polygon([(40, 62), (80, 62), (60, 92)], (255, 250, 240))
    eyes(c, 60, 52, 13, 7)
    c.circle(60, 88, 5, (50, 30, 30))
    return c


@picture("pictures/roles/bat.png")
def bat():
    c, base = hero_base("Purple")
    for sx in (-1, 1):
        c.polygon([(60 + sx * 18, 60), (60 + sx * 58, 30), (60 + sx * 50, 70), (60 + sx * 56, 96),
                   (60 + sx * 40, 84), (60 + sx * 22, 100)], darker(base, 0.3))
        c.polygon([(60 + sx * 12, 44), (60 + sx * 30, 8), (60 + sx * 34, 44)], base)
    c.ellipse(60, 72, 30, 40, base, radial(50, 56, 44, lighter(base, 0.35), darker(base, 0.2)))
    eyes(c, 60, 58, 12, 8, (0, 0.2))
    for sx in (-1, 1):
        c.polygon([(60 + sx * 4, 76), (60 + sx * 10, 76), (60 + sx * 7, 84)], (255, 255, 255))
    c.capsule(50, 112, 50, 126, 3, darker(base, 0.4))
    c.capsule(70, 112, 70, 126, 3, darker(base, 0.4))
    return c


# --- enemies ----------------------------------------------------------------
@picture("pictures/enemies/moss_slime.png")
def moss_slime():
    c = Canvas(110, 90)
    c.ellipse(55, 86, 44, 5, (0, 0, 0, 70))
    c.shape(lambda x, y: max(math.hypot((x - 55) / 46, (y - 70) / 58) - 1, y - 84) * 40, (60, 150, 70),
            shade=radial(45, 40, 60, (150, 220, 120), (50, 120, 60)))
    for x in (30, 55, 78):
        c.circle(x, 32 + (x % 7), 6, (40, 110, 50))
    eyes(c, 55, 56, 14, 8, (-1, 0))
    c.capsule(46, 72, 64, 72, 2, (30, 70, 40))
    return c


@picture("pictures/enemies/ember_beetle.png")
def ember_beetle():
    c = Canvas(120, 100)
    c.ellipse(60, 94, 48, 5, (0, 0, 0, 70))
    for k in range(3):
        c.capsule(30 + k * 28, 80, 22 + k * 30, 94, 3, (50, 30, 30))
    c.ellipse(22, 62, 18, 16, (60, 40, 40))
    eyes(c, 18, 58, 6, 5, (-1, 0))
    c.ellipse(66, 58, 44, 32, (180, 50, 30), radial(54, 44, 50, (250, 120, 60), (150, 30, 20)))
    c.capsule(66, 28, 66, 88, 2, (90, 20, 10))
    for x, y in ((50, 50), (82, 50), (58, 72), (76, 72)):
        c.circle(x, y, 5, (255, 180, 60))
    return c


@picture("pictures/enemies/tide_crab.png")
def tide_crab():
    c = Canvas(130, 110)
    c.ellipse(65, 104, 52, 5, (0, 0, 0, 70))
    for sx in (-1, 1):
        for k in range(3):
            c.capsule(65 + sx * 20, 76 + k * 6, 65 + sx * (46 + k * 6), 98, 3, (40, 90, 170))
        c.capsule(65 + sx * 30, 54, 65 + sx * 48, 34, 4, (40, 90, 170))
        c.circle(65 + sx * 50, 28, 14, (70, 130, 220))
        c.polygon([(65 + sx * 50, 28), (65 + sx * 66, 14), (65 + sx * 62, 30)], (0, 0, 0, 0))
        c.capsule(65 + sx * 16, 50, 65 + sx * 18, 30, 2.5, (40, 90, 170))
    c.ellipse(65, 70, 40, 26, (60, 120, 210), radial(55, 60, 44, (130, 180, 250), (40, 90, 170)))
    eyes(c, 65, 30, 17, 7)
    c.capsule(54, 80, 76, 80, 2, (20, 50, 100))
    return c


@picture("pictures/enemies/thorn_golem.png")
def thorn_golem():
    c = Canvas(160, 180)
    c.ellipse(80, 174, 60, 6, (0, 0, 0, 70))
    for sx in (-1, 1):
        c.rrect(80 + sx * 30 - 14, 130, 80 + sx * 30 + 14, 172, 8, (90, 100, 80))
        c.ellipse(80 + sx * 62, 100, 18, 36, (100, 110, 88))
    c.rrect(28, 50, 132, 140, 28, (110, 120, 96), radial(70, 70, 80, (160, 170, 140), (80, 90, 70)))
    for k in range(7):
        x = 34 + k * 15
        c.polygon([(x - 6, 56), (x, 36 - (k % 2) * 8), (x + 6, 56)], (70, 120, 60))
    c.rrect(52, 70, 108, 96, 10, (60, 64, 54))
    for sx in (-1, 1):
        c.circle(80 + sx * 14, 83, 6, (250, 220, 90))
    return c


@picture("pictures/enemies/dusk_wraith.png")
def dusk_wraith():
    c = Canvas(120, 160)
    c.ellipse(60, 154, 36, 5, (0, 0, 0, 60))

    def ghost(x, y):
        body = math.hypot((x - 60) / 44, (y - 60) / 50) - 1
        skirt = max(abs(x - 60) - 44, 30 - y, y - (128 + 10 * math.sin(x / 7.0)))
        return min(body * 44, skirt)
    c.shape(ghost, (120, 70, 170, 220), shade=vertical(10, 140, (190, 150, 230, 230), (80, 40, 130, 150)))
    for sx in (-1, 1):
        c.ellipse(60 + sx * 16, 58, 8, 11, (30, 10, 50))
        c.circle(60 + sx * 16, 60, 3, (250, 220, 120))
    c.ellipse(60, 86, 10, 6, (30, 10, 50))
    return c


@picture("pictures/enemies/mire_king.png")
def mire_king():
    c = Canvas(220, 240)
    c.ellipse(110, 232, 90, 8, (0, 0, 0, 80))
    c.shape(lambda x, y: max(math.hypot((x - 110) / 96, (y - 170) / 130) - 1, y - 228) * 90, (110, 80, 50),
            shade=radial(90, 110, 120, (170, 130, 80), (80, 56, 36)))
    c.polygon([(66, 60), (74, 20), (92, 44), (110, 10), (128, 44), (146, 20), (154, 60)], (250, 200, 60),
              vertical(10, 60, (255, 235, 130), (210, 150, 40)))
    for x in (86, 110, 134):
        c.circle(x, 50, 5, (220, 60, 60))
    eyes(c, 110, 130, 30, 16, (-1, 0.2))
    c.shape(lambda x, y: max(math.hypot((x - 110) / 36, (y - 170) / 16) - 1, 170 - y) * 16, (60, 30, 20))
    for x in (95, 125):
        c.polygon([(x - 6, 170), (x + 6, 170), (x, 182)], (255, 255, 255))
    return c


# --- bullets and effects ----------------------------------------------------
def bullet(colour):
    base = PALETTE[colour]
    c = Canvas(40, 40)
    c.circle(20, 20, 18, lighter(base, 0.3) + (90,))
    c.circle(20, 20, 11, base, radial(17, 16, 12, (255, 255, 255), base))
    return c


for _col in PALETTE:
    PICTURES["pictures/effects/bullet_%s.png" % _col.lower()] = (lambda col: lambda: bullet(col))(_col)


@picture("pictures/effects/spark.png")
def spark():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, (255, 255, 255), radial(16, 16, 15, (255, 255, 255, 255), (255, 255, 255, 0)))
    return c


@picture("pictures/effects/blast.png")
def blast():
    c = Canvas(128, 128)
    c.star(64, 64, 62, 36, 12, (255, 170, 50, 220))
    c.circle(64, 64, 34, (255, 230, 120), radial(64, 64, 34, (255, 255, 230), (255, 190, 70)))
    return c


@picture("pictures/effects/hit.png")
def hit():
    c = Canvas(80, 80)
    c.star(40, 40, 38, 14, 8, (255, 255, 255, 230))
    c.star(40, 40, 24, 9, 8, (255, 220, 90))
    return c


@picture("pictures/effects/shield.png")
def shield():
    c = Canvas(64, 72)
    pts = [(32, 4), (60, 14), (56, 46), (32, 68), (8, 46), (4, 14)]
    c.polygon(pts, (80, 90, 110))
    c.polygon([(x * 0.86 + 4.5, y * 0.86 + 5) for x, y in pts], (160, 175, 200), vertical(4, 68, (210, 220, 240), (120, 130, 160)))
    return c


@picture("pictures/effects/tombstone.png")
def tombstone():
    c = Canvas(72, 90)
    c.shape(lambda x, y: min(math.hypot(x - 36, y - 34) - 26, max(abs(x - 36) - 26, abs(y - 60) - 26)),
            (110, 110, 120), shade=vertical(8, 86, (170, 170, 180), (100, 100, 110)))
    c.rrect(32, 30, 40, 66, 2, (80, 80, 90))
    c.rrect(24, 40, 48, 47, 2, (80, 80, 90))
    return c


# --- user interface ---------------------------------------------------------
def button(top, bottom, w=240, h=88):
    c = Canvas(w, h)
    c.rrect(0, 4, w, h, h * 0.3, darker(bottom, 0.35))
    c.rrect(0, 0, w, h - 6, h * 0.3, bottom, vertical(0, h - 6, top, bottom))
    c.rrect(10, 6, w - 10, h * 0.42, h * 0.2, (255, 255, 255, 70))
    return c


PICTURES["pictures/ui/button_green.png"] = lambda: button((130, 220, 90), (60, 160, 60))
PICTURES["pictures/ui/button_orange.png"] = lambda: button((255, 190, 80), (230, 120, 40))
PICTURES["pictures/ui/button_blue.png"] = lambda: button((110, 180, 250), (50, 110, 210))
PICTURES["pictures/ui/button_grey.png"] = lambda: button((200, 200, 210), (130, 130, 145))
PICTURES["pictures/ui/button_round.png"] = lambda: button((255, 210, 100), (230, 140, 40), 96, 96)


@picture("pictures/ui/button_close.png")
def button_close():
    c = Canvas(72, 72)
    c.circle(36, 38, 32, (140, 40, 40))
    c.circle(36, 35, 31, (230, 80, 70), radial(30, 26, 36, (255, 140, 120), (200, 60, 50)))
    c.capsule(24, 23, 48, 47, 5, (255, 255, 255))
    c.capsule(48, 23, 24, 47, 5, (255, 255, 255))
    return c


@picture("pictures/ui/button_pause.png")
def button_pause():
    c = Canvas(72, 72)
    c.circle(36, 36, 32, (50, 80, 130))
    c.circle(36, 36, 29, (90, 140, 210))
    c.rrect(24, 20, 32, 52, 2, (255, 255, 255))
    c.rrect(40, 20, 48, 52, 2, (255, 255, 255))
    return c


def panel(w, h, fill_top, fill_bottom, edge):
    c = Canvas(w, h)
    c.rrect(0, 0, w, h, 28, edge)
    c.rrect(8, 8, w - 8, h - 8, 22, fill_top, vertical(8, h - 8, fill_top, fill_bottom))
    c.rrect(18, 18, w - 18, 70, 16, (255, 255, 255, 60))
    return c


# --- settings switches and the feedback field ------------------------------
def switch_icon(kind, on):
    c = Canvas(96, 96)
    ring, face = ((40, 110, 50), (90, 190, 80)) if on else ((90, 90, 100), (160, 160, 172))
    c.circle(48, 50, 44, darker(ring, 0.2))
    c.circle(48, 47, 42, face, radial(40, 36, 48, lighter(face, 0.35), face))
    white = (255, 255, 255)
    if kind == "music":
        c.ellipse(38, 64, 11, 8, white)
        c.ellipse(64, 58, 11, 8, white)
        c.rrect(45, 24, 50, 64, 2, white)
        c.rrect(71, 18, 76, 58, 2, white)
        c.polygon([(45, 24), (76, 18), (76, 28), (45, 34)], white)
    else:
        c.rrect(24, 38, 38, 58, 3, white)
        c.polygon([(36, 38), (54, 22), (54, 74), (36, 58)], white)
        if on:
            c.ring(56, 48, 14, 4, white)
            c.rrect(46, 30, 56, 66, 0, face)
    if not on:
        c.capsule(24, 24, 72, 72, 5, (220, 60, 50))
    return c


for _kind in ("music", "sound"):
    PICTURES["pictures/ui/settings/%s_on.png" % _kind] = (lambda k: lambda: switch_icon(k, True))(_kind)
    PICTURES["pictures/ui/settings/%s_off.png" % _kind] = (lambda k: lambda: switch_icon(k, False))(_kind)


@picture("pictures/ui/settings/text_box.png")
def text_box():
    c = Canvas(520, 300)
    c.rrect(0, 0, 520, 300, 18, (150, 120, 90))
    c.rrect(5, 5, 515, 295, 14, (255, 252, 244))
    return c


PICTURES["pictures/ui/panel.png"] = lambda: panel(600, 720, (250, 240, 220), (236, 214, 180), (140, 96, 60))
PICTURES["pictures/ui/panel_small.png"] = lambda: panel(520, 360, (250, 240, 220), (236, 214, 180), (140, 96, 60))
PICTURES["pictures/ui/panel_dark.png"] = lambda: panel(600, 720, (60, 70, 100, 235), (34, 40, 64, 235), (20, 24, 40))


@picture("pictures/effects/connection_line.png")
def connection_line():
    # Stretched along each link of a connection; one cell wide at scale 1.
    c = Canvas(80, 16)
    c.rrect(0, 1, 80, 15, 7, (255, 236, 170, 210))
    c.rrect(3, 5, 77, 11, 3, (255, 255, 240))
    return c


@picture("pictures/ui/progress_bar_back.png")
def bar_back():
    c = Canvas(400, 36)
    c.rrect(0, 0, 400, 36, 18, (40, 40, 50))
    c.rrect(4, 4, 396, 32, 14, (80, 80, 96))
    return c


@picture("pictures/ui/progress_bar.png")
def bar_fill():
    c = Canvas(392, 28)
    c.rrect(0, 0, 392, 28, 14, (80, 200, 90), vertical(0, 28, (150, 240, 130), (50, 160, 60)))
    c.rrect(8, 3, 384, 11, 4, (255, 255, 255, 80))
    return c


@picture("pictures/ui/hp_bar_back.png")
def hp_back():
    c = Canvas(80, 12)
    c.rrect(0, 0, 80, 12, 5, (30, 20, 20))
    return c


@picture("pictures/ui/hp_bar.png")
def hp_fill():
    c = Canvas(76, 8)
    c.rrect(0, 0, 76, 8, 4, (230, 60, 50), vertical(0, 8, (255, 120, 100), (200, 40, 30)))
    return c


@picture("pictures/ui/star.png")
def star_icon():
    c = Canvas(64, 64)
    c.star(32, 34, 30, 13, 5, (190, 120, 20))
    c.star(32, 33, 27, 11, 5, (255, 210, 60), shade=vertical(6, 60, (255, 240, 140), (240, 170, 30)))
    return c


@picture("pictures/ui/energy.png")
def energy_icon():
    c = Canvas(56, 56)
    c.circle(28, 28, 26, (60, 130, 60))
    c.polygon([(32, 6), (14, 32), (27, 32), (22, 50), (42, 22), (29, 22)], (255, 240, 90))
    return c


@picture("pictures/ui/steps.png")
def steps_icon():
    c = Canvas(56, 56)
    c.circle(28, 28, 26, (50, 80, 140))
    for k, (x, y) in enumerate(((20, 36), (34, 22))):
        c.ellipse(x, y, 7, 10, (255, 255, 255))
    return c


@picture("pictures/ui/dialog_bubble.png")
def bubble():
    c = Canvas(560, 200)
    c.rrect(0, 0, 560, 170, 30, (90, 70, 50))
    c.rrect(5, 5, 555, 165, 26, (255, 250, 236))
    c.polygon([(70, 160), (110, 160), (60, 198)], (255, 250, 236))
    return c


@picture("pictures/ui/hand.png")
def hand():
    c = Canvas(64, 80)
    c.rrect(22, 4, 36, 50, 7, (255, 220, 190))
    c.rrect(14, 36, 54, 76, 14, (255, 220, 190))
    c.ring(29, 12, 5, 1.5, (200, 150, 120))
    return c


@picture("pictures/common/common_ui.png")
def common_ui():
    # A small sheet: a round button, a close button, a star and a panel corner
    # side by side, for windows that take their pieces from one picture.
    c = Canvas(256, 256)
    c.rrect(0, 0, 128, 128, 28, (140, 96, 60))
    c.rrect(8, 8, 120, 120, 22, (250, 240, 220))
    c.circle(192, 64, 56, (230, 140, 40))
    c.circle(192, 60, 52, (255, 200, 90))
    c.star(64, 192, 56, 24, 5, (255, 210, 60))
    c.circle(192, 192, 52, (230, 80, 70))
    c.capsule(172, 172, 212, 212, 8, (255, 255, 255))
    c.capsule(212, 172, 172, 212, 8, (255, 255, 255))
    return c


@picture("pictures/common/loading_background.png")
def loading_background():
    c = Canvas(720, 1280)
    c.gradient((60, 120, 200), (30, 50, 110))
    for i, col in enumerate(PALETTE.values()):
        c.circle(120 + i * 120, 980 + (i % 2) * 40, 44, col)
    return c


# --- lottery and growth icons ----------------------------------------------
@picture("pictures/lottery/gold.png")
def gold():
    c = Canvas(96, 96)
    for k, (x, y) in enumerate(((36, 62), (60, 58), (48, 40))):
        c.ellipse(x, y + 4, 24, 12, (160, 110, 20))
        c.ellipse(x, y, 24, 12, (250, 200, 60), radial(x - 6, y - 4, 24, (255, 240, 150), (220, 160, 40)))
    return c


@picture("pictures/lottery/diamond.png")
def lottery_diamond():
    c = Canvas(96, 96)
    c.polygon([(18, 36), (32, 16), (64, 16), (78, 36), (48, 84)], (30, 90, 150))
    c.polygon([(21, 36), (33, 19), (63, 19), (75, 36)], (150, 240, 255))
    c.polygon([(21, 37), (75, 37), (48, 80)], (80, 200, 240))
    c.polygon([(48, 37), (75, 37), (48, 80)], (40, 130, 200))
    return c


def material(colour_a, colour_b):
    c = Canvas(96, 96)
    c.polygon([(48, 8), (84, 30), (84, 66), (48, 88), (12, 66), (12, 30)], darker(colour_a, 0.4))
    c.polygon([(48, 13), (80, 32), (80, 64), (48, 83), (16, 64), (16, 32)], colour_a,
              radial(40, 36, 50, lighter(colour_a, 0.4), colour_b))
    c.star(48, 48, 16, 6, 4, (255, 255, 255, 200))
    return c


PICTURES["pictures/lottery/growth_material_1.png"] = lambda: material((120, 200, 120), (50, 130, 70))
PICTURES["pictures/lottery/growth_material_2.png"] = lambda: material((200, 140, 240), (110, 60, 170))


def head_icon(draw, colour):
    def make():
        src = draw()
        c = Canvas(96, 96)
        c.circle(48, 48, 46, darker(PALETTE[colour], 0.4))
        c.circle(48, 48, 42, lighter(PALETTE[colour], 0.6))
        # Nearest-neighbour copy of the hero's upper part into the frame.
        for y in range(8, 88):
            for x in range(8, 88):
                if math.hypot(x - 48, y - 48) > 41:
                    continue
                sx, sy = int((x - 8) * 1.2 + 12), int((y - 8) * 1.2 + 2)
                if 0 <= sx < src.w and 0 <= sy < src.h:
                    p = src.px[sy][sx * 4:sx * 4 + 4]
                    c.blend(x, y, p, 1.0)
        return c
    return make


def skill_icon(colour, prompt=False):
    def make():
        base = PALETTE[colour]
        c = Canvas(64, 64) if prompt else Canvas(96, 96)
        r = c.w / 2
        c.circle(r, r, r - 1, darker(base, 0.4))
        c.circle(r, r, r - 5, base, radial(r * 0.8, r * 0.7, r, lighter(base, 0.4), darker(base, 0.2)))
        c.star(r, r, r * 0.6, r * 0.25, 4, (255, 255, 255))
        return c
    return make


ANIMALS = (("tiger", "Red", tiger), ("frog", "Green", frog), ("owl", "Blue", owl), ("fox", "Yellow", fox),
           ("bat", "Purple", bat))
for _name, _col, _draw in ANIMALS:
    PICTURES["pictures/icons/icon_head_%s.png" % _name] = head_icon(_draw, _col)
    PICTURES["pictures/icons/icon_skill_%s.png" % _name] = skill_icon(_col)
    PICTURES["pictures/icons/icon_skill_prompt_%s.png" % _name] = skill_icon(_col, True)
    if _name in ("frog", "fox", "bat"):
        PICTURES["pictures/lottery/role_%s.png" % _name] = head_icon(_draw, _col)


# ---------------------------------------------------------------------------
# Sounds (22050 Hz, 16-bit mono WAV)
# ---------------------------------------------------------------------------

RATE = 22050


def note_hz(n):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "tri":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "saw":
        return 2 * p - 1
    raise ValueError(kind)


def tone(buf, start, dur, f0, f1=None, kind="sine", vol=0.5, attack=0.005, release=None, vibrato=0.0):
    """Adds a note to buf (a list of floats) with a linear pitch glide from
    f0 to f1 and an attack / exponential-release envelope."""
    f1 = f0 if f1 is None else f1
    n = int(dur * RATE)
    s = int(start * RATE)
    if len(buf) < s + n:
        buf.extend([0.0] * (s + n - len(buf)))
    phase = 0.0
    release = dur * 0.7 if release is None else release
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * (i / n)
        if vibrato:
            f *= 1 + 0.01 * vibrato * math.sin(2 * math.pi * 6 * t)
        phase += f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        tail = dur - t
        if tail < release:
            env *= (tail / release) ** 1.5
        buf[s + i] += osc(kind, phase) * vol * env


def noise(buf, start, dur, vol=0.5, lowpass=0.3, seed=1, fall=True):
    rnd = random.Random(seed)
    n = int(dur * RATE)
    s = int(start * RATE)
    if len(buf) < s + n:
        buf.extend([0.0] * (s + n - len(buf)))
    y = 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        env = (1 - i / n) ** 2 if fall else math.sin(math.pi * i / n)
        buf[s + i] += y * vol * env


def write_wav(path, buf, peak=0.85):
    m = max(1e-9, max(abs(v) for v in buf))
    scale = peak / m if m > peak else 1.0
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * scale)) * 32767)) for v in buf))


SOUNDS = {}


def sound(path):
    def wrap(fn):
        SOUNDS[path] = fn
        return fn
    return wrap


def arpeggio(notes, step=0.07, kind="square", vol=0.3, length=0.12):
    b = []
    for i, n in enumerate(notes):
        tone(b, i * step, length, note_hz(n), kind=kind, vol=vol)
    return b


def blip(f0, f1, dur=0.08, kind="square", vol=0.35):
    b = []
    tone(b, 0, dur, f0, f1, kind=kind, vol=vol, release=dur * 0.8)
    return b


def boom(dur=0.6, vol=0.9, seed=3):
    b = []
    noise(b, 0, dur, vol, 0.15, seed)
    tone(b, 0, dur * 0.8, 110, 40, "sine", 0.7)
    return b


EFFECTS = {
    "click_button": lambda: blip(900, 1200, 0.05),
    "close_page": lambda: blip(700, 350, 0.1, "tri", 0.4),
    "click_start_button": lambda: arpeggio([72, 76, 79, 84], 0.06),
    "click_level_node": lambda: arpeggio([67, 74], 0.06, "tri", 0.4),
    "narration_show": lambda: blip(400, 800, 0.15, "sine", 0.4),
    "narration_close": lambda: blip(800, 400, 0.15, "sine", 0.4),
    "connect": lambda: blip(660, 880, 0.07, "tri", 0.45),
    "touch_down": lambda: blip(520, 620, 0.05, "sine", 0.45),
    "bomb_explosion": lambda: boom(0.7),
    "target_finish": lambda: arpeggio([76, 79, 84, 88], 0.08, "tri", 0.4, 0.2),
    "solving_deadlock": lambda: arpeggio([60, 64, 67, 72, 67, 64], 0.05, "sine", 0.4),
    "settlement_numerical": lambda: blip(1400, 1400, 0.04, "square", 0.25),
    "settlement_exchange": lambda: arpeggio([84, 88, 91], 0.05, "tri", 0.4),
    "game_win_step_fly": lambda: blip(500, 1500, 0.25, "sine", 0.35),
    "game_win_step_fly_hit": lambda: arpeggio([88, 93], 0.04, "tri", 0.4),
    "transform_connect": lambda: arpeggio([67, 71, 74], 0.04, "sine", 0.4),
    "transform_disconnect": lambda: arpeggio([74, 71, 67], 0.04, "sine", 0.4),
    "expansionist_expanding": lambda: blip(200, 420, 0.35, "saw", 0.25),
    "eruptor_impact": lambda: boom(0.4, 0.7, 5),
    "eruptor_erupt": lambda: boom(0.9, 0.9, 6),
    "breaker_ground": lambda: boom(0.3, 0.6, 7),
    "breaker_move": lambda: blip(300, 900, 0.3, "tri", 0.3),
    "enemy_attack_resistance_hit": lambda: blip(300, 280, 0.15, "square", 0.3),
    "player_role_growth_change_color_page": lambda: blip(500, 700, 0.1, "tri", 0.4),
    "player_role_skin_change": lambda: arpeggio([72, 79, 76, 84], 0.05, "sine", 0.4),
    "player_role_upgrade": lambda: arpeggio([60, 64, 67, 72, 76, 79, 84], 0.06, "square", 0.25, 0.18),
    "role_upgrade_change_grade": lambda: arpeggio([72, 79], 0.07, "tri", 0.4, 0.16),
    "role_upgrade_change_attack": lambda: arpeggio([67, 74, 79], 0.06, "square", 0.25, 0.14),
    "role_upgrade_change_skill": lambda: blip(600, 1300, 0.22, "sine", 0.4),
    "start_game_change_player_role": lambda: arpeggio([69, 76], 0.05, "tri", 0.4),
    "lottery_enter": lambda: arpeggio([62, 66, 69, 74], 0.07, "tri", 0.4),
    "lottery_open": lambda: arpeggio([72, 76, 79, 84, 88], 0.05, "square", 0.25, 0.2),
    "lottery_cant_open": lambda: arpeggio([50, 46], 0.12, "square", 0.3, 0.15),
    "lottery_next_bundle": lambda: blip(600, 900, 0.12, "tri", 0.4),
    "lottery_obtain_key": lambda: arpeggio([84, 91, 96], 0.05, "sine", 0.4, 0.2),
    "lottery_obtain_player_role": lambda: arpeggio([60, 64, 67, 72, 67, 72, 76, 84], 0.07, "square", 0.25, 0.2),
    "daily_reward_get": lambda: arpeggio([72, 77, 81, 84], 0.07, "tri", 0.4, 0.2),
    "evaluate_good": lambda: arpeggio([72, 76], 0.08, "tri", 0.4, 0.2),
    "evaluate_great": lambda: arpeggio([72, 76, 79], 0.08, "tri", 0.4, 0.2),
    "evaluate_superb": lambda: arpeggio([72, 76, 79, 84], 0.08, "tri", 0.4, 0.3),
    "effect_1010": lambda: blip(300, 900, 0.2, "saw", 0.25),
    "effect_1019": lambda: blip(900, 300, 0.2, "saw", 0.25),
    "piece_collect": lambda: blip(880, 1320, 0.08, "sine", 0.4),
    "piece_die": lambda: blip(1000, 500, 0.08, "tri", 0.4),
    "role_attack_melee": lambda: (lambda b: (noise(b, 0, 0.12, 0.6, 0.5, 9), b)[1])(blip(250, 120, 0.12, "saw", 0.3)),
    "role_attack_remote": lambda: blip(1200, 400, 0.18, "square", 0.25),
    "role_hurt": lambda: blip(400, 200, 0.2, "square", 0.3),
    "role_skill": lambda: arpeggio([60, 67, 72, 79, 84], 0.04, "saw", 0.25, 0.15),
    "enemy_hurt": lambda: blip(220, 140, 0.15, "saw", 0.35),
    "enemy_die": lambda: arpeggio([55, 50, 45, 40], 0.08, "saw", 0.3, 0.15),
    "enemy_skill": lambda: blip(120, 300, 0.4, "saw", 0.3),
    "bullet_hit": lambda: (lambda b: (noise(b, 0, 0.1, 0.5, 0.6, 10), b)[1])(blip(700, 300, 0.08, "tri", 0.3)),
}
for _name, _fn in EFFECTS.items():
    SOUNDS["sounds/effects/%s.wav" % _name] = _fn


def music_loop(chords, bass_kind, lead_kind, bpm, lead_pattern, seed, drums=True):
    """One loop: a bar per chord, bass on the root, an arpeggiated lead and a
    soft beat. The length is exact so the loop joins without a click."""
    beat = 60.0 / bpm
    bar = beat * 4
    total = int(bar * len(chords) * RATE)
    b = [0.0] * total
    rnd = random.Random(seed)
    for k, chord in enumerate(chords):
        t0 = k * bar
        root = chord[0]
        for q in range(4):
            tone(b, t0 + q * beat, beat * 0.9, note_hz(root - 12), kind=bass_kind, vol=0.22, release=beat * 0.5)
        for i, step in enumerate(lead_pattern):
            if step is None:
                continue
            n = chord[step % len(chord)] + 12 * (step // len(chord))
            tone(b, t0 + i * beat / 2, beat * 0.45, note_hz(n), kind=lead_kind, vol=0.12, release=beat * 0.3)
        if drums:
            for q in range(4):
                if q % 2 == 0:
                    tone(b, t0 + q * beat, 0.12, 120, 50, "sine", 0.35)
                else:
                    noise(b, t0 + q * beat, 0.08, 0.18, 0.7, rnd.randint(0, 999))
    del b[total:]
    return b


MUSIC = {
    "world_map": lambda: music_loop([[60, 64, 67], [57, 60, 64], [65, 69, 72], [67, 71, 74]], "tri", "square", 112,
                                    [0, 1, 2, 3, 2, 1, 0, None], 1),
    "role_growth": lambda: music_loop([[62, 65, 69], [67, 70, 74], [60, 64, 67], [65, 69, 72]], "sine", "tri", 96,
                                      [0, 2, 1, 3, None, 2, 1, 0], 2, False),
    "lottory": lambda: music_loop([[65, 69, 72], [67, 71, 74], [64, 67, 71], [69, 72, 76]], "square", "tri", 128,
                                  [0, 1, 2, 3, 4, 3, 2, 1], 3),
    "level": lambda: music_loop([[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 56, 59]], "saw", "square", 120,
                                [0, None, 1, 2, 0, 3, 2, 1], 4),
    "level_boss": lambda: music_loop([[52, 55, 59], [52, 55, 60], [50, 53, 57], [51, 55, 58]], "saw", "saw", 140,
                                     [0, 0, 3, 0, 2, 0, 1, 4], 5),
}
for _name, _fn in MUSIC.items():
    SOUNDS["sounds/music/%s.wav" % _name] = _fn


@sound("sounds/music/game_win.wav")
def game_win():
    b = []
    for i, n in enumerate([72, 76, 79, 84, 79, 84, 88]):
        tone(b, i * 0.14, 0.3 if i < 6 else 0.9, note_hz(n), kind="square", vol=0.2)
        tone(b, i * 0.14, 0.3 if i < 6 else 0.9, note_hz(n - 12), kind="tri", vol=0.2)
    return b


@sound("sounds/music/game_fail.wav")
def game_fail():
    b = []
    for i, n in enumerate([67, 66, 65, 64]):
        tone(b, i * 0.3, 0.4 if i < 3 else 1.0, note_hz(n), kind="tri", vol=0.3, vibrato=1.0 if i == 3 else 0)
        tone(b, i * 0.3, 0.4 if i < 3 else 1.0, note_hz(n - 12), kind="sine", vol=0.25)
    return b


# ---------------------------------------------------------------------------

def main(argv):
    only = argv[argv.index("--only") + 1] if "--only" in argv else None
    if only in (None, "pictures"):
        for path, make in sorted(PICTURES.items()):
            full = os.path.join(CONTENT, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(make().png())
    if only in (None, "sounds"):
        for path, make in sorted(SOUNDS.items()):
            write_wav(path, make())
    print("wrote %d pictures and %d sounds under %s" % (
        len(PICTURES) if only != "sounds" else 0, len(SOUNDS) if only != "pictures" else 0, CONTENT))


if __name__ == "__main__":
    main(sys.argv[1:])
