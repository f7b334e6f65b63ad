#!/usr/bin/env python3
"""Draws the scope pictures into content/pictures/scopes/Scope_1..Scope_10.png.

Each picture is 1024 x 1024 RGBA: a clear lens circle with the gun's reticle drawn in it, a soft
dark rim, and opaque black outside the lens. The reticles differ per gun: a fine cross, a duplex,
mil dots, a chevron, three heavy posts, a ring with a dot, ranging ticks, a circle cross, a red
holographic ring and an illuminated mil-dot ladder.

    tools/make_scopes.py [--out DIR]      (default: content/pictures/scopes beside this tool's folder)

Only the standard library; the output is the same on every run.
"""
import argparse
import math
import os
import struct
import zlib

SIZE = 1024
C = SIZE / 2.0
LENS = 500.0   # lens radius in pixels
RIM = 28.0     # width of the darkening towards the rim

BLACK = (0, 0, 0, 255)
RED = (215, 25, 20, 255)


class Picture:
    def __init__(self):
        self.px = bytearray(SIZE * SIZE * 4)
        for y in range(SIZE):
            dy = y + 0.5 - C
            row = y * SIZE * 4
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - C, dy)
                if d >= LENS:
                    a = 255
                elif d > LENS - RIM:
                    f = (d - (LENS - RIM)) / RIM
                    a = int(255 * f * f)
                else:
                    continue
                self.px[row + x * 4 + 3] = a

    def put(self, x, y, colour, cover=1.0):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            i = (y * SIZE + x) * 4
            a = colour[3] / 255.0 * cover
            old_a = self.px[i + 3] / 255.0
            out_a = a + old_a * (1 - a)
            if out_a <= 0:
                return
            for k in range(3):
                self.px[i + k] = int((colour[k] * a + self.px[i + k] * old_a * (1 - a)) / out_a)
            self.px[i + 3] = int(out_a * 255)

    def rect(self, cx, cy, w, h, colour):
        """A filled rectangle centred (cx, cy) in lens units (-1..1, y up)."""
        x0 = int(round(C + (cx - w / 2) * LENS))
        x1 = int(round(C + (cx + w / 2) * LENS))
        y0 = int(round(C - (cy + h / 2) * LENS))
        y1 = int(round(C - (cy - h / 2) * LENS))
        for y in range(y0, max(y1, y0 + 1)):
            for x in range(x0, max(x1, x0 + 1)):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour, inner=0.0):
        """A filled disc (or a ring from inner to r) in lens units, with a soft edge."""
        px, py, pr, pi = C + cx * LENS, C - cy * LENS, r * LENS, inner * LENS
        for y in range(int(py - pr - 2), int(py + pr + 3)):
            for x in range(int(px - pr - 2), int(px + pr + 3)):
                d = math.hypot(x + 0.5 - px, y + 0.5 - py)
                cover = min(1.0, max(0.0, pr + 0.5 - d))
                if pi > 0:
                    cover = min(cover, min(1.0, max(0.0, d - pi + 0.5)))
                if cover > 0:
                    self.put(x, y, colour, cover)

    def line(self, x0, y0, x1, y1, width, colour):
        """A thick segment in lens units."""
        ax, ay, bx, by = C + x0 * LENS, C - y0 * LENS, C + x1 * LENS, C - y1 * LENS
        hw = width * LENS / 2
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1.0
        for y in range(int(min(ay, by) - hw - 2), int(max(ay, by) + hw + 3)):
            for x in range(int(min(ax, bx) - hw - 2), int(max(ax, bx) + hw + 3)):
                t = max(0.0, min(1.0, ((x + 0.5 - ax) * dx + (y + 0.5 - ay) * dy) / ll))
                d = math.hypot(x + 0.5 - ax - dx * t, y + 0.5 - ay - dy * t)
                cover = min(1.0, max(0.0, hw + 0.5 - d))
                if cover > 0:
                    self.put(x, y, colour, cover)

    def save(self, path):
        raw = bytearray()
        stride = SIZE * 4
        for y in range(SIZE):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]
        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def fine_cross(p, w=0.006, gap=0.0):
    for s in (-1, 1):
        p.line(s * gap, 0, s * 1.0, 0, w, BLACK)
        p.line(0, s * gap, 0, s * 1.0, w, BLACK)


def duplex(p, thin=0.006, thick=0.03, inner=0.45):
    fine_cross(p, thin)
    for s in (-1, 1):
        p.line(s * inner, 0, s * 1.0, 0, thick, BLACK)
        p.line(0, s * inner, 0, s * 1.0, thick, BLACK)


def mil_dots(p, step=0.08, count=4, r=0.012, colour=BLACK):
    for k in range(1, count + 1):
        for s in (-1, 1):
            p.disc(s * k * step, 0, r, colour)
            p.disc(0, s * k * step, r, colour)


def reticle(p, n):
    if n == 1:  # a fine cross
        fine_cross(p, 0.005)
    elif n == 2:  # duplex
        duplex(p)
    elif n == 3:  # mil dots on a duplex
        duplex(p, inner=0.5)
        mil_dots(p)
    elif n == 4:  # chevron over a level line
        p.line(-1, 0, -0.1, 0, 0.008, BLACK)
        p.line(0.1, 0, 1, 0, 0.008, BLACK)
        p.line(0, -0.1, 0, -1, 0.008, BLACK)
        p.line(-0.07, -0.07, 0, 0, 0.012, BLACK)
        p.line(0.07, -0.07, 0, 0, 0.012, BLACK)
    elif n == 5:  # three heavy posts and a fine crossbar
        p.line(-1, 0, 1, 0, 0.006, BLACK)
        p.line(0, -1, 0, -0.04, 0.05, BLACK)
        p.line(0, -0.08, 0, -0.0, 0.012, BLACK)
        for s in (-1, 1):
            p.line(s * 0.35, 0, s * 1.0, 0, 0.05, BLACK)
    elif n == 6:  # ring and red dot
        p.disc(0, 0, 0.22, BLACK, inner=0.21)
        p.disc(0, 0, 0.018, RED)
        for s in (-1, 1):
            p.line(s * 0.22, 0, s * 0.32, 0, 0.008, BLACK)
            p.line(0, s * 0.22, 0, s * 0.32, 0.008, BLACK)
    elif n == 7:  # ranging ticks below the centre
        duplex(p, inner=0.6)
        for k in range(1, 6):
            w = 0.06 - 0.008 * k
            p.line(-w, -k * 0.09, w, -k * 0.09, 0.006, BLACK)
    elif n == 8:  # circle cross
        fine_cross(p, 0.006, gap=0.03)
        p.disc(0, 0, 0.12, BLACK, inner=0.11)
        p.disc(0, 0, 0.008, BLACK)
    elif n == 9:  # red holographic ring with a chevron
        p.disc(0, 0, 0.3, RED, inner=0.29)
        p.line(-0.06, -0.06, 0, 0, 0.012, RED)
        p.line(0.06, -0.06, 0, 0, 0.012, RED)
        for s in (-1, 1):
            p.disc(s * 0.3, 0, 0.015, RED)
            p.disc(0, s * 0.3, 0.015, RED)
    else:  # illuminated mil-dot ladder
        duplex(p, thin=0.005, thick=0.025, inner=0.55)
        mil_dots(p, step=0.1, count=5, r=0.01)
        for k in range(1, 5):
            p.line(-0.03, -k * 0.05, 0.03, -k * 0.05, 0.004, BLACK)
        p.disc(0, 0, 0.012, RED)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "pictures", "scopes"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for n in range(1, 11):
        p = Picture()
        reticle(p, n)
        p.save(os.path.join(args.out, "Scope_%d.png" % n))


if __name__ == "__main__":
    main()
