#!/usr/bin/env python3
"""Draws the game's pictures into content/pictures/ (what each folder holds: content/README.md).

    tools/make_pictures.py [--out DIR] [--models DIR] [--only FOLDER ...]
        --out    default content/pictures beside this tool's folder
        --models the model files drawn, default content/models
        FOLDER   flags, days, portraits, guns, ui (default: all of them)

Pictures are plain shapes: polygons filled scanline by scanline at three times the size, then
averaged down for smooth edges, and written as RGBA PNG with zlib. The species portraits and, where
they exist, the gun pictures are the models of content/models seen from the side (their triangles
projected, back faces dropped, far ones drawn first, lit like the game's sun), so a portrait always
matches its model; a gun without a model is drawn from a recipe that follows its kind in
content/guns.json. Only the standard library; the output is the same on every run.
"""
import argparse
import json
import math
import os
import struct
import zlib

SS = 3  # samples per pixel along each axis

LANGUAGES = ["English", "French", "German", "Spanish", "Italian", "Portuguese", "Japanese", "Korean",
             "Russian", "Turkish", "Thailand", "SaudiArabia"]
SPECIES = ["Ankylosaurus", "Brachiosaurus", "Compsognathus", "Dilophosaurus", "Dimetrodon", "Oviraptor",
           "Pterosaur", "Raptor", "Tyrannosaurus", "Spinosaurus", "Stegosaurus", "Triceratops",
           "Parasaurolophus", "Carnotaurus"]


# ---- drawing ---------------------------------------------------------------------------------

def rgb(hex_colour, a=255):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def shade(c, k):
    return (max(0, min(255, int(c[0] * k))), max(0, min(255, int(c[1] * k))), max(0, min(255, int(c[2] * k))), c[3])


class Canvas:
    """An RGBA picture of w x h pixels in unit-free pixel coordinates (y down), drawn at SS times
    the size. Colours are stored premultiplied so that averaging down is plain arithmetic."""

    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        px = bytes(self.premul(background))
        self.rows = [bytearray(px * self.W) for _ in range(self.H)]

    @staticmethod
    def premul(c):
        a = c[3]
        return (c[0] * a // 255, c[1] * a // 255, c[2] * a // 255, a)

    def span(self, y, x0, x1, c, replace=False):
        x0, x1 = max(0, x0), min(self.W, x1)
        if x1 <= x0:
            return
        row = self.rows[y]
        if c[3] == 255 or replace:
            row[x0 * 4:x1 * 4] = bytes(self.premul(c)) * (x1 - x0)
            return
        p = self.premul(c)
        k = 255 - c[3]
        for i in range(x0 * 4, x1 * 4, 4):
            for ch in range(4):
                row[i + ch] = p[ch] + row[i + ch] * k // 255

    def poly(self, contours, c, replace=False):
        """Fills one or more closed contours (lists of (x, y) pixels), even-odd: a contour inside
        another is a hole. `replace` writes the colour as it is instead of blending it over."""
        if contours and not isinstance(contours[0][0], (list, tuple)):
            contours = [contours]
        edges = []
        for pts in contours:
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i][0] * SS, pts[i][1] * SS
                x1, y1 = pts[(i + 1) % n][0] * SS, pts[(i + 1) % n][1] * SS
                if y0 == y1:
                    continue
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0)))
        if not edges:
            return
        ylo = max(0, int(math.floor(min(e[0] for e in edges))))
        yhi = min(self.H, int(math.ceil(max(e[1] for e in edges))) + 1)
        for y in range(ylo, yhi):
            sy = y + 0.5
            xs = sorted(x0 + (sy - y0) * k for y0, y1, x0, k in edges if y0 <= sy < y1)
            for i in range(0, len(xs) - 1, 2):
                self.span(y, int(math.ceil(xs[i] - 0.5)), int(math.ceil(xs[i + 1] - 0.5)), c, replace)

    def rect(self, x0, y0, x1, y1, c):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)

    def ellipse(self, cx, cy, rx, ry, c, hole=None):
        outer = ellipse_pts(cx, cy, rx, ry)
        self.poly([outer] + ([ellipse_pts(cx, cy, *hole)] if hole else []), c)

    def circle(self, cx, cy, r, c, hole=None):
        self.ellipse(cx, cy, r, r, c, (hole, hole) if hole else None)

    def line(self, a, b, width, c):
        self.poly(thick(a, b, width), c)

    def rounded(self, x0, y0, x1, y1, r, c):
        self.poly(rounded_pts(x0, y0, x1, y1, r), c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        """A rectangle whose colour runs from `top` to `bottom`, one colour a sample row."""
        ya, yb = int(y0 * SS), int(y1 * SS)
        for y in range(max(0, ya), min(self.H, yb)):
            t = (y - ya) / max(1, yb - ya - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
            self.span(y, int(x0 * SS), int(x1 * SS), c)

    def clear_outside(self, contour):
        """Makes everything outside the contour transparent."""
        m = 4
        frame = [(-m, -m), (self.w + m, -m), (self.w + m, self.h + m), (-m, self.h + m)]
        self.poly([contour, frame], (0, 0, 0, 0), replace=True)

    def outlined(self, contours, c, outline, width):
        """The shape in `c` over a copy of it grown by `width` pixels in `outline`."""
        for k in range(8):
            a = 2 * math.pi * k / 8
            dx, dy = math.cos(a) * width, math.sin(a) * width
            if contours and not isinstance(contours[0][0], (list, tuple)):
                moved = [(x + dx, y + dy) for x, y in contours]
            else:
                moved = [[(x + dx, y + dy) for x, y in pts] for pts in contours]
            self.poly(moved, outline)
        self.poly(contours, c)

    def pixels(self):
        """The picture at its own size: raw PNG scanlines (filter byte 0 and RGBA)."""
        out = bytearray()
        n = SS * SS
        for y in range(self.h):
            rows = [memoryview(self.rows[y * SS + k]) for k in range(SS)]
            line = bytearray(self.w * 4)
            for ch in range(4):
                parts = [r[ch + 4 * k::4 * SS] for r in rows for k in range(SS)]
                line[ch::4] = bytes(sum(t) // n for t in zip(*parts))
            for i in range(0, len(line), 4):  # back from premultiplied
                a = line[i + 3]
                if 0 < a < 255:
                    for ch in range(3):
                        line[i + ch] = min(255, line[i + ch] * 255 // a)
            out += b"\x00" + line
        return bytes(out)

    def save(self, path):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(self.pixels(), 9))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data + chunk(b"IEND", b""))


def ellipse_pts(cx, cy, rx, ry, n=None, a0=0.0, a1=2 * math.pi):
    n = n or max(16, int((rx + ry) * 0.9))
    full = abs(a1 - a0 - 2 * math.pi) < 1e-9
    count = n if full else n + 1
    return [(cx + math.cos(a0 + (a1 - a0) * i / n) * rx, cy + math.sin(a0 + (a1 - a0) * i / n) * ry)
            for i in range(count)]


def thick(a, b, w):
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / d * w / 2, dx / d * w / 2
    return [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]


def rounded_pts(x0, y0, x1, y1, r):
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -math.pi / 2), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, math.pi / 2),
                      (x0 + r, y0 + r, math.pi)):
        pts += ellipse_pts(cx, cy, r, r, 8, a, a + math.pi / 2)
    return pts


def star_pts(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    return [(cx + math.cos(turn + math.pi * i / points) * (r_out if i % 2 == 0 else r_in),
             cy + math.sin(turn + math.pi * i / points) * (r_out if i % 2 == 0 else r_in)) for i in range(2 * points)]


def rotated(pts, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def box_pts(cx, cy, w, h, angle=0.0):
    pts = [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]
    return rotated(pts, cx, cy, angle)


# ---- flags (256 x 160) -----------------------------------------------------------------------

FW, FH = 256, 160


def stripes(cv, colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total, at = sum(weights), 0.0
    for c, wgt in zip(colours, weights):
        size = (FW if vertical else FH) * wgt / total
        if vertical:
            cv.rect(at, 0, at + size, FH, c)
        else:
            cv.rect(0, at, FW, at + size, c)
        at += size


def flag_uk(cv):
    blue, red, white = rgb("012169"), rgb("C8102E"), rgb("FFFFFF")
    cv.rect(0, 0, FW, FH, blue)
    for a, b in (((0, 0), (FW, FH)), ((0, FH), (FW, 0))):
        cv.line(a, b, 32, white)
    # The red diagonals sit off the centre line, each on its own side of it.
    for a, b, off in (((0, 0), (FW, FH), 1), ((0, FH), (FW, 0), -1)):
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy)
        nx, ny = -dy / d * 5, dx / d * 5
        for half, sgn in ((0, off), (1, -off)):
            p0 = (a[0] + (b[0] - a[0]) * half * 0.5, a[1] + (b[1] - a[1]) * half * 0.5)
            p1 = (a[0] + (b[0] - a[0]) * (half + 1) * 0.5, a[1] + (b[1] - a[1]) * (half + 1) * 0.5)
            cv.line((p0[0] + nx * sgn, p0[1] + ny * sgn), (p1[0] + nx * sgn, p1[1] + ny * sgn), 10, red)
    cv.rect(FW / 2 - 27, 0, FW / 2 + 27, FH, white)
    cv.rect(0, FH / 2 - 27, FW, FH / 2 + 27, white)
    cv.rect(FW / 2 - 16, 0, FW / 2 + 16, FH, red)
    cv.rect(0, FH / 2 - 16, FW, FH / 2 + 16, red)


def flag_spain(cv):
    red, yellow = rgb("AA151B"), rgb("F1BF00")
    stripes(cv, [red, yellow, red], weights=[1, 2, 1])
    # The arms, simplified: a crowned shield between two pillars.
    x, y = 84, 80
    for px in (x - 24, x + 24):
        cv.rect(px - 4, y - 22, px + 4, y + 24, rgb("C8C8C8"))
    cv.rounded(x - 16, y - 20, x + 16, y + 22, 6, red)
    cv.rect(x - 16, y - 20, x, y, rgb("C8C8C8"))
    cv.rect(x, y, x + 16, y + 22, rgb("C8C8C8"))
    cv.rect(x - 14, y - 32, x + 14, y - 23, rgb("D4A017"))


def flag_portugal(cv):
    green, red, yellow = rgb("006600"), rgb("FF0000"), rgb("FFCC00")
    stripes(cv, [green, red], vertical=True, weights=[2, 3])
    cx, cy = FW * 0.4, FH / 2
    cv.circle(cx, cy, 36, yellow, hole=28)
    cv.line((cx - 34, cy - 10), (cx + 34, cy - 10), 4, yellow)
    cv.line((cx - 34, cy + 10), (cx + 34, cy + 10), 4, yellow)
    cv.rounded(cx - 17, cy - 20, cx + 17, cy + 22, 8, rgb("FFFFFF"))
    cv.rounded(cx - 13, cy - 16, cx + 13, cy + 18, 6, red)
    cv.rounded(cx - 8, cy - 10, cx + 8, cy + 12, 4, rgb("FFFFFF"))
    for dx, dy in ((0, -4), (-5, 2), (5, 2), (0, 8)):
        cv.rect(cx + dx - 2, cy + dy - 2, cx + dx + 2, cy + dy + 2, rgb("003399"))


def flag_korea(cv):
    white, red, blue, black = rgb("FFFFFF"), rgb("CD2E3A"), rgb("0047A0"), rgb("000000")
    cv.rect(0, 0, FW, FH, white)
    cx, cy, r = FW / 2, FH / 2, 40
    tilt = math.atan2(2, 3)  # the circle's axis runs with the flag's diagonal
    top = ellipse_pts(cx, cy, r, r, 72, math.pi, 2 * math.pi)
    cv.poly(rotated(top, cx, cy, tilt), red)
    cv.poly(rotated(ellipse_pts(cx, cy, r, r, 72, 0, math.pi), cx, cy, tilt), blue)
    ax, ay = math.cos(tilt) * r / 2, math.sin(tilt) * r / 2
    cv.circle(cx - ax, cy - ay, r / 2, red)
    cv.circle(cx + ax, cy + ay, r / 2, blue)
    # Four sets of three bars at the corners: solid or broken as the trigrams are.
    sets = [((-1, -1), (1, 1, 1)), ((1, 1), (0, 0, 0)), ((1, -1), (0, 1, 0)), ((-1, 1), (1, 0, 1))]
    for (sx, sy), bars in sets:
        d = r + 26
        ux, uy = sx * math.cos(tilt), sy * math.sin(tilt)
        ang = math.atan2(uy, ux) + math.pi / 2
        for k, solid in enumerate(bars):
            dist = d + (k - 1) * 9
            bx, by = cx + ux * dist, cy + uy * dist
            if solid:
                cv.poly(box_pts(bx, by, 34, 6, ang), black)
            else:
                for half in (-1, 1):
                    ox, oy = math.cos(ang) * half * 9.5, math.sin(ang) * half * 9.5
                    cv.poly(box_pts(bx + ox, by + oy, 15, 6, ang), black)


def flag_turkey(cv):
    red, white = rgb("E30A17"), rgb("FFFFFF")
    cv.rect(0, 0, FW, FH, red)
    cv.circle(96, 80, 40, white)
    cv.circle(106, 80, 32, red)
    cv.poly(rotated(star_pts(150, 80, 20, 8), 150, 80, -0.3), white)


def flag_saudi(cv):
    green, white = rgb("006C35"), rgb("FFFFFF")
    cv.rect(0, 0, FW, FH, green)
    # The inscription as plain strokes (no letters), the sword beneath it.
    for k in range(7):
        x = 62 + k * 20
        cv.line((x, 78), (x + 6, 48 + (k % 3) * 6), 5, white)
        cv.ellipse(x + 9, 74, 8, 4, white, hole=(4, 1.5))
    cv.line((56, 76), (200, 76), 4, white)
    cv.poly([(60, 104), (196, 100), (204, 104), (196, 108), (60, 106)], white)
    cv.rect(46, 100, 62, 110, white)
    cv.rect(58, 94, 62, 116, white)


def flags():
    out = {}
    simple = {
        "French": (["0055A4", "FFFFFF", "EF4135"], True, None),
        "German": (["000000", "DD0000", "FFCE00"], False, None),
        "Italian": (["009246", "FFFFFF", "CE2B37"], True, None),
        "Russian": (["FFFFFF", "0039A6", "D52B1E"], False, None),
        "Thailand": (["A51931", "F4F5F8", "2D2A4A", "F4F5F8", "A51931"], False, [1, 1, 2, 1, 1]),
    }
    drawn = {"English": flag_uk, "Spanish": flag_spain, "Portuguese": flag_portugal, "Korean": flag_korea,
             "Turkish": flag_turkey, "SaudiArabia": flag_saudi}
    for lang in LANGUAGES:
        cv = Canvas(FW, FH)
        if lang in simple:
            cols, vertical, weights = simple[lang]
            stripes(cv, [rgb(c) for c in cols], vertical, weights)
        elif lang == "Japanese":
            cv.rect(0, 0, FW, FH, rgb("FFFFFF"))
            cv.circle(FW / 2, FH / 2, 48, rgb("BC002D"))
        else:
            drawn[lang](cv)
        out[lang] = cv
    return out


# ---- day cards (256 x 320) -------------------------------------------------------------------

GOLD, GOLD_DARK, GOLD_LIGHT = rgb("F2B630"), rgb("B07A12"), rgb("FFE08A")
COINS_PER_DAY = [1, 2, 3, 5, 7, 10, 13, 18]


def coin_side(cv, x, y, r):
    """One coin lying flat: rim and face, seen from a little above."""
    cv.ellipse(x, y + r * 0.18, r, r * 0.42, GOLD_DARK)
    cv.rect(x - r, y, x + r, y + r * 0.18, GOLD_DARK)
    cv.ellipse(x, y, r, r * 0.42, GOLD)
    cv.ellipse(x, y, r * 0.72, r * 0.28, GOLD_LIGHT, hole=(r * 0.58, r * 0.2))


def coin_pile(cv, count, cx, base_y, r):
    """`count` coins as stacks side by side, the tallest in the middle, so a bigger count always
    reads as a bigger pile."""
    columns = [0] * 5
    order = [2, 1, 3, 0, 4]
    for i in range(count):
        # Fill the middle first, and keep every stack at most two higher than its outer neighbour.
        best = min(order, key=lambda c: (columns[c] - (2 - abs(c - 2)) * 1.5, order.index(c)))
        columns[best] += 1
    step = r * 0.36
    for c in (0, 4, 1, 3, 2):  # outer stacks behind, drawn first
        x = cx + (c - 2) * r * 1.55
        y0 = base_y - (0 if c == 2 else r * 0.15 * (1 if abs(c - 2) == 1 else 2))
        for k in range(columns[c]):
            coin_side(cv, x, y0 - k * step, r)


def day_card(day):
    cv = Canvas(256, 320)
    last = day == 8
    border = rgb("7A3E12") if not last else rgb("6A1E70")
    top, bottom = (rgb("FFF3D2"), rgb("F6C66A")) if not last else (rgb("FBE4FF"), rgb("D98BE8"))
    outer, inner = rounded_pts(4, 4, 252, 316, 22), rounded_pts(12, 12, 244, 308, 16)
    cv.vgradient(0, 0, 256, 320, top, bottom)
    # Rays behind the pile, more of them as the streak grows.
    rays = 6 + day * 2
    for k in range(rays):
        a = 2 * math.pi * k / rays
        cv.poly([(128, 212), (128 + math.cos(a - 0.09) * 150, 212 + math.sin(a - 0.09) * 150),
                 (128 + math.cos(a + 0.09) * 150, 212 + math.sin(a + 0.09) * 150)], shade(bottom, 1.07))
    # A clear band at the top for the day's label, which the game writes.
    cv.rounded(28, 26, 228, 86, 14, border)
    cv.rounded(32, 30, 224, 82, 11, rgb("FFFFFF") if not last else rgb("FFF0FF"))
    cv.poly([outer, inner], border)
    cv.clear_outside(outer)
    coin_pile(cv, COINS_PER_DAY[day - 1], 128, 272, 22)
    if last:
        for sx, sy, r in ((50, 124, 14), (206, 136, 10), (196, 104, 7)):
            cv.poly(star_pts(sx, sy, r, r * 0.4, 4), rgb("FFFFFF"))
    return cv


# ---- models seen from the side ---------------------------------------------------------------

def read_model(path):
    """Triangles of a model file as ((p0, p1, p2), normal, colour)."""
    verts, tris = [], []
    with open(path) as f:
        for line in f:
            part = line.split("#", 1)[0].split()
            if not part:
                continue
            if part[0] == "v":
                x = [float(v) for v in part[1:10]]
                verts.append(((x[0], x[1], x[2]), (x[3], x[4], x[5]), (x[6], x[7], x[8])))
            elif part[0] == "t":
                a, b, c = (int(v) for v in part[1:4])
                tris.append(((verts[a][0], verts[b][0], verts[c][0]), verts[a][1], verts[a][2]))
    return tris


def view_matrix(yaw, pitch):
    """Rows of a rotation: yaw about y, then pitch about the camera's x. The camera looks along -x
    from the model's +x side, screen right = model +z, screen up = model +y."""
    cy, sy, cp, sp = math.cos(yaw), math.sin(yaw), math.cos(pitch), math.sin(pitch)

    def apply(p):
        x, y, z = p
        x, z = x * cy - z * sy, x * sy + z * cy  # yaw
        y, x = y * cp - x * sp, y * sp + x * cp  # pitch (toward the viewer's side)
        return (z, y, x)  # screen x, screen y (up), depth toward the viewer
    return apply


SUN = (0.45, 0.75, 0.48)  # toward the light, model space


def draw_model(cv, tris, box, yaw=0.35, pitch=0.2, flip=False):
    """Projects the triangles into `box` (x0, y0, x1, y1 in pixels), keeping proportions."""
    view = view_matrix(yaw, pitch)
    proj = []
    for pts, n, col in tris:
        q = [view(p) for p in pts]
        vn = view(n)
        if vn[2] <= 0:  # faces away from the viewer
            continue
        depth = (q[0][2] + q[1][2] + q[2][2]) / 3
        ln = math.sqrt(sum(v * v for v in n)) or 1
        lit = 0.45 + 0.65 * max(0.0, sum(n[i] * SUN[i] for i in range(3)) / ln)
        proj.append((depth, q, tuple(min(255, int(col[i] * 255 * lit)) for i in range(3)) + (255,)))
    if not proj:
        return
    xs = [p[0] for _, q, _ in proj for p in q]
    ys = [p[1] for _, q, _ in proj for p in q]
    x0, y0, x1, y1 = box
    k = min((x1 - x0) / (max(xs) - min(xs)), (y1 - y0) / (max(ys) - min(ys)))
    ox = (x0 + x1) / 2 - (max(xs) + min(xs)) / 2 * k * (-1 if flip else 1)
    oy = y1 + min(ys) * k  # the lowest point (the feet) on the box's floor
    proj.sort(key=lambda t: t[0])
    for _, q, c in proj:
        cv.poly([(ox + p[0] * k * (-1 if flip else 1), oy - p[1] * k) for p in q], c)


# Views that show each species best (yaw, pitch, picture box): most from the side, standing on the
# ground; the flying reptile from the front and above, wings spread, in the air.
PORTRAIT_VIEW = {"Pterosaur": (1.57, 1.2, (14, 56, 242, 160)), "Brachiosaurus": (0.3, 0.15, (30, 50, 226, 198))}


def portrait(models_dir, name):
    cv = Canvas(256, 256)
    cv.vgradient(0, 0, 256, 170, rgb("E8E2C8"), rgb("D6CCA4"))
    cv.vgradient(0, 170, 256, 256, rgb("BDAE7E"), rgb("A89868"))
    cv.ellipse(128, 196, 90, 9, rgb("978656"))
    outer = ellipse_pts(128, 128, 124, 124, 120)
    cv.poly([outer, ellipse_pts(128, 128, 117, 117, 120)], rgb("2F3B2A"))
    cv.clear_outside(outer)
    yaw, pitch, box = PORTRAIT_VIEW.get(name, (0.35, 0.18, (30, 50, 226, 198)))
    draw_model(cv, read_model(os.path.join(models_dir, name + ".tfm")), box, yaw, pitch)
    return cv


# ---- guns (512 x 192) ------------------------------------------------------------------------

# Per gun, in guns.json order: metal, furniture (stock and fore-end), stock style, barrel length
# (0..1), scope size (0..1), muzzle (plain, brake, can), bipod.
GUNS = [
    ("2A2B2E", "8A5628", "hunter", 0.2, 0.1, "plain", False),
    ("303236", "6E4422", "hunter", 0.35, 0.3, "plain", False),
    ("2C2F2A", "5F6B3F", "thumbhole", 0.45, 0.4, "plain", False),
    ("26282B", "9A6A36", "hunter", 0.55, 0.5, "brake", False),
    ("3A3C40", "B07A44", "thumbhole", 0.85, 0.55, "plain", False),
    ("1F2124", "2E3135", "rifle", 0.3, 0.0, "brake", False),
    ("2B2D31", "3B3E42", "skeleton", 0.6, 0.7, "can", True),
    ("44474C", "585C52", "skeleton", 0.7, 0.8, "brake", True),
    ("1C1D20", "6B5A40", "rifle", 0.5, 0.0, "can", False),
    ("34302A", "C09660", "thumbhole", 1.0, 1.0, "brake", True),
]


def bar(cv, x0, y0, x1, y1, c):
    """A part with a lit top edge and a shaded bottom edge."""
    cv.rect(x0, y0, x1, y1, c)
    h = y1 - y0
    cv.rect(x0, y0, x1, y0 + max(1.0, h * 0.22), shade(c, 1.45))
    cv.rect(x0, y1 - max(1.0, h * 0.2), x1, y1, shade(c, 0.65))


def stock(cv, style, wood, x_grip, y):
    """The butt stock from the back of the action (`x_grip`) to the butt at x 18."""
    dark = shade(wood, 0.7)
    if style == "skeleton":  # an open frame with a cheek rest and a rubber pad
        cv.poly([[(18, y - 6), (x_grip, y - 6), (x_grip, y + 14), (x_grip - 30, y + 14), (60, y + 44), (18, y + 46)],
                 [(40, y + 6), (x_grip - 40, y + 6), (64, y + 32), (40, y + 32)]], wood)
        cv.rect(60, y - 16, 120, y - 6, shade(wood, 1.2))
        cv.rect(12, y - 8, 20, y + 48, rgb("151515"))
        return
    pts = [(18, y + 2), (60, y - 8), (x_grip, y - 4), (x_grip + 10, y + 12), (x_grip - 14, y + 24),
           (x_grip - 70, y + 22), (70, y + 48), (18, y + 48)]
    cv.poly(pts, wood)
    cv.poly([(18, y + 2), (60, y - 8), (x_grip, y - 4), (x_grip, y), (60, y - 3), (18, y + 7)], shade(wood, 1.3))
    cv.poly([(70, y + 44), (x_grip - 70, y + 18), (x_grip - 14, y + 20), (x_grip - 70, y + 22), (70, y + 48)], dark)
    if style == "thumbhole":
        cv.ellipse(x_grip - 44, y + 10, 16, 6, shade(wood, 0.35))
    cv.rect(12, y + 1, 20, y + 49, rgb("1A1A1A"))


def gun_recipe(cv, index, kind):
    """A side view facing right, from the gun's kind and its row of GUNS."""
    metal_hex, wood_hex, style, barrel, scope, muzzle, bipod = GUNS[index]
    metal, wood = rgb(metal_hex), rgb(wood_hex)
    light = shade(metal, 1.6)
    y = 100  # the bore line
    if kind == "assault":
        end = 430 + 40 * barrel
        cv.poly([(26, y - 6), (150, y - 8), (152, y + 20), (120, y + 22), (60, y + 46), (22, y + 46)], wood)
        cv.rect(14, y - 8, 24, y + 48, rgb("141414"))
        bar(cv, 150, y - 16, 330, y + 14, metal)
        bar(cv, 330, y - 10, 420, y + 10, shade(wood, 0.85))
        for k in range(5):
            cv.rect(340 + k * 16, y - 6, 348 + k * 16, y + 6, shade(wood, 0.5))
        bar(cv, 420, y - 4, end, y + 4, metal)
        if muzzle == "can":
            bar(cv, end - 8, y - 9, end + 40, y + 9, shade(metal, 1.2))
        else:
            bar(cv, end - 4, y - 7, end + 16, y + 7, metal)
            cv.rect(end + 2, y - 7, end + 5, y - 2, light)
        cv.poly([(250, y + 14), (286, y + 14), (304, y + 74), (272, y + 80), (262, y + 40)], shade(metal, 1.25))
        cv.poly([(196, y + 14), (222, y + 14), (214, y + 66), (188, y + 64)], wood)
        cv.poly([(226, y + 14), (250, y + 14), (246, y + 34), (226, y + 34), (226, y + 30), (242, y + 30),
                 (244, y + 18), (226, y + 18)], metal)
        cv.rect(232, y + 16, 236, y + 28, metal)
        bar(cv, 170, y - 26, 320, y - 16, shade(metal, 1.1))  # rail
        if index % 2:
            cv.rect(230, y - 44, 278, y - 26, metal)  # red dot sight
            cv.rect(272, y - 42, 278, y - 28, rgb("D02020"))
        else:
            cv.poly([(190, y - 26), (200, y - 50), (300, y - 50), (310, y - 26), (296, y - 26), (290, y - 40),
                     (210, y - 40), (204, y - 26)], metal)  # carry handle
        cv.rect(390, y - 22, 396, y - 10, metal)
        return
    end = 400 + 95 * barrel
    stock(cv, style, wood, 196, y - 4)
    # Fore-end under the barrel, the action, the bolt, trigger and guard.
    cv.poly([(196, y - 4), (360, y - 2), (372, y + 8), (360, y + 14), (196, y + 16)], wood)
    cv.poly([(196, y - 4), (360, y - 2), (362, y + 2), (196, y + 1)], shade(wood, 1.3))
    bar(cv, 180, y - 12, 300, y + 8, metal)
    bar(cv, 300, y - 5, end, y + 4, metal)
    if muzzle == "brake":
        bar(cv, end - 22, y - 9, end + 4, y + 8, metal)
        for k in range(3):
            cv.rect(end - 18 + k * 7, y - 9, end - 15 + k * 7, y - 3, shade(metal, 0.4))
    elif muzzle == "can":
        bar(cv, end - 6, y - 10, end + 46, y + 9, shade(metal, 1.15))
    cv.line((244, y - 8), (232, y + 12), 5, light)  # bolt handle
    cv.circle(231, y + 14, 6, light)
    cv.poly([(204, y + 8), (240, y + 8), (238, y + 28), (218, y + 30), (206, y + 24), (210, y + 20), (218, y + 24),
             (232, y + 22), (234, y + 12), (204, y + 12)], metal)
    cv.poly([(220, y + 8), (226, y + 8), (222, y + 22), (218, y + 22)], light)
    if scope > 0:
        r = 11 + 9 * scope
        x0, x1 = 186 - 12 * scope, 320 + 26 * scope
        sy = y - 24 - r * 0.6
        for mx in (214, 292):
            cv.rect(mx - 5, sy + r * 0.4, mx + 5, y - 12, metal)
        bar(cv, x0 + 30, sy - r * 0.42, x1 - 36, sy + r * 0.42, metal)
        cv.poly([(x0, sy - r * 0.8), (x0 + 34, sy - r * 0.45), (x0 + 34, sy + r * 0.45), (x0, sy + r * 0.8)], metal)
        cv.poly([(x1, sy - r), (x1 - 40, sy - r * 0.45), (x1 - 40, sy + r * 0.45), (x1, sy + r)], metal)
        cv.poly([(x1, sy - r), (x1 - 40, sy - r * 0.45), (x1 - 40, sy - r * 0.3), (x1, sy - r * 0.75)], light)
        cv.rect(x1 - 2, sy - r, x1 + 3, sy + r, rgb("4A7FB0"))
        cv.rect(250, sy - r * 0.42 - 8, 264, sy - r * 0.42, light)  # turret
        cv.rect(252, sy + r * 0.42, 262, sy + r * 0.42 + 6, light)
    else:  # iron sights
        cv.poly([(end - 10, y - 5), (end - 4, y - 5), (end - 6, y - 14), (end - 9, y - 14)], metal)
        cv.rect(258, y - 20, 272, y - 12, metal)
    if bipod:  # folded under the fore-end
        cv.rect(352, y + 14, 362, y + 20, metal)
        cv.line((356, y + 18), (440, y + 26), 5, metal)
        cv.line((360, y + 16), (444, y + 20), 4, light)


def gun_picture(models_dir, index, kind):
    cv = Canvas(512, 192)
    path = os.path.join(models_dir, "Gun_%d.tfm" % (index + 1))
    if os.path.exists(path):
        draw_model(cv, read_model(path), (16, 16, 496, 176), yaw=0.0, pitch=0.0)
    else:
        gun_recipe(cv, index, kind)
    return cv


# ---- ui icons (128; the fail scratch and minimap frame 256) ----------------------------------

WHITE, INK = rgb("FFFFFF"), rgb("1E2228")


def icon_coin(cv):
    cv.circle(64, 64, 56, GOLD_DARK)
    cv.circle(64, 60, 54, GOLD)
    cv.circle(64, 60, 42, GOLD_LIGHT, hole=36)
    cv.poly(star_pts(64, 60, 26, 11), GOLD_DARK)


def icon_star(cv):
    cv.poly(star_pts(64, 68, 62, 26), rgb("A86A00"))
    cv.poly(star_pts(64, 66, 56, 23), rgb("FFC928"))
    cv.poly(star_pts(58, 58, 22, 9), rgb("FFE78A"))


def icon_lock(cv):
    cv.rounded(22, 56, 106, 120, 12, rgb("7A5A10"))
    cv.rounded(26, 60, 102, 116, 10, GOLD)
    cv.poly([ellipse_pts(64, 56, 32, 34, 40, math.pi, 2 * math.pi) + [(96, 60), (84, 60)] +
             list(reversed(ellipse_pts(64, 56, 20, 22, 40, math.pi, 2 * math.pi))) + [(44, 60), (32, 60)]],
            rgb("8A9098"))
    cv.circle(64, 82, 9, rgb("5A3A00"))
    cv.poly([(60, 84), (68, 84), (71, 104), (57, 104)], rgb("5A3A00"))


def icon_video(cv):
    cv.outlined(rounded_pts(10, 32, 90, 96, 12), WHITE, INK, 4)
    cv.outlined([(92, 56), (120, 38), (120, 90), (92, 72)], WHITE, INK, 4)
    cv.poly([(38, 48), (38, 80), (64, 64)], INK)


def speaker(cv):
    cv.outlined([(12, 46), (34, 46), (62, 20), (62, 108), (34, 82), (12, 82)], WHITE, INK, 4)


def icon_sound_on(cv):
    speaker(cv)
    for r in (22, 40):
        arc = ellipse_pts(66, 64, r, r, 24, -0.9, 0.9)
        inner = ellipse_pts(66, 64, r - 8, r - 8, 24, -0.9, 0.9)
        cv.outlined(arc + list(reversed(inner)), WHITE, INK, 3)


def icon_sound_off(cv):
    speaker(cv)
    for a, b in (((76, 44), (116, 84)), ((76, 84), (116, 44))):
        cv.outlined(thick(a, b, 12), rgb("E8413A"), INK, 3)


def icon_music(cv):
    shape = [[(44, 28), (112, 12), (112, 92), (102, 92), (102, 34), (54, 46), (54, 102), (44, 102)]]
    cv.outlined(shape, WHITE, INK, 4)
    cv.outlined(ellipse_pts(36, 102, 18, 13), WHITE, INK, 4)
    cv.outlined(ellipse_pts(94, 92, 18, 13), WHITE, INK, 4)


def icon_back(cv):
    cv.outlined([(10, 64), (56, 20), (56, 46), (118, 46), (118, 82), (56, 82), (56, 108)], WHITE, INK, 4)


def icon_home(cv):
    cv.outlined([(64, 10), (122, 62), (106, 62), (106, 118), (76, 118), (76, 84), (52, 84), (52, 118), (22, 118),
                 (22, 62), (6, 62)], WHITE, INK, 4)


def icon_settings(cv):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = 56 if (k % 4) in (1, 2) else 42
        pts.append((64 + math.cos(a) * r, 64 + math.sin(a) * r))
    cv.outlined([pts, ellipse_pts(64, 64, 18, 18)], WHITE, INK, 4)


def icon_store(cv):
    cv.outlined([(8, 20), (28, 20), (38, 36), (120, 36), (108, 84), (44, 84), (48, 94), (110, 94), (110, 104),
                 (40, 104), (24, 30), (8, 30)], WHITE, INK, 4)
    cv.outlined(ellipse_pts(50, 116, 9, 9), WHITE, INK, 3)
    cv.outlined(ellipse_pts(100, 116, 9, 9), WHITE, INK, 3)


def icon_fail_scratch(cv):
    """Three claw marks torn across the picture (256 px, transparent round them)."""
    red, dark = rgb("B0100C"), rgb("5A0604")
    for k in range(3):
        x0, y0 = 40 + k * 60, 10 + k * 6
        x1, y1 = 120 + k * 62, 246 - k * 4
        mid = ((x0 + x1) / 2 + 10, (y0 + y1) / 2)
        for a, b, w, c in ((x0, y0, 30, dark), (x0, y0, 20, red)):
            pts = [(a, b), (mid[0] + w / 2, mid[1]), (x1, y1), (mid[0] - w / 2, mid[1])]
            cv.poly(pts, c)
        for j in range(4):  # drips
            t = 0.3 + 0.15 * j
            px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            cv.poly([(px - 3, py), (px + 3, py), (px + 1.5, py + 16 + 5 * j), (px - 1.5, py + 16 + 5 * j)], red)


def icon_minimap_frame(cv):
    """A round frame (256 px) with a clear middle, a north mark and ticks."""
    cv.circle(128, 128, 126, rgb("2A2418"), hole=110)
    cv.circle(128, 128, 120, rgb("B89B5E"), hole=112)
    for k in range(12):
        a = 2 * math.pi * k / 12
        p0 = (128 + math.cos(a) * 113, 128 + math.sin(a) * 113)
        p1 = (128 + math.cos(a) * 124, 128 + math.sin(a) * 124)
        cv.line(p0, p1, 3 if k % 3 else 5, rgb("E8D9A8"))
    cv.poly([(128, 0), (140, 22), (116, 22)], rgb("D83A2A"))


def icon_crosshair(cv):
    c, o = WHITE, INK
    cv.outlined([ellipse_pts(64, 64, 30, 30, 48), ellipse_pts(64, 64, 26, 26, 48)], c, o, 2)
    for a, b in (((64, 6), (64, 44)), ((64, 84), (64, 122)), ((6, 64), (44, 64)), ((84, 64), (122, 64))):
        cv.outlined(thick(a, b, 4), c, o, 2)
    cv.circle(64, 64, 3, rgb("E8413A"))


ICONS = {
    "Lock": icon_lock, "Coin": icon_coin, "Video": icon_video, "Sound_On": icon_sound_on,
    "Sound_Off": icon_sound_off, "Music": icon_music, "Star": icon_star, "Back": icon_back, "Home": icon_home,
    "Settings": icon_settings, "Store": icon_store, "FailScratch": icon_fail_scratch,
    "Minimap_Frame": icon_minimap_frame, "Crosshair": icon_crosshair,
}
LARGE_ICONS = {"FailScratch", "Minimap_Frame"}


# ---- main ------------------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.join(here, "..", "content")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(content, "pictures"))
    parser.add_argument("--models", default=os.path.join(content, "models"), help="model files to draw")
    parser.add_argument("--only", nargs="*", choices=["flags", "days", "portraits", "guns", "ui"])
    args = parser.parse_args()
    want = set(args.only or ["flags", "days", "portraits", "guns", "ui"])
    models = args.models
    jobs = []
    if "flags" in want:
        jobs.append(("flags", lambda: flags().items()))
    if "days" in want:
        jobs.append(("days", lambda: (("Day_%d" % d, day_card(d)) for d in range(1, 9))))
    if "portraits" in want:
        jobs.append(("portraits", lambda: ((s, portrait(models, s)) for s in SPECIES)))
    if "guns" in want:
        with open(os.path.join(content, "guns.json")) as f:
            kinds = [g.get("kind", "sniper") for g in json.load(f)["guns"]]
        jobs.append(("guns", lambda: (("Gun_%d" % (i + 1), gun_picture(models, i, k)) for i, k in enumerate(kinds))))
    if "ui" in want:
        def icons():
            for name, draw in ICONS.items():
                size = 256 if name in LARGE_ICONS else 128
                cv = Canvas(size, size)
                draw(cv)
                yield name, cv
        jobs.append(("ui", icons))
    for folder, make in jobs:
        for name, cv in make():
            path = os.path.join(args.out, folder, name + ".png")
            cv.save(path)
            print("%s/%s: %dx%d, %d bytes" % (folder, name, cv.w, cv.h, os.path.getsize(path)))


if __name__ == "__main__":
    main()
