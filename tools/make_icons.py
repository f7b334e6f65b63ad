#!/usr/bin/env python3
"""Draws the game's icon: a dinosaur on a dusk sky, seen through a rifle scope.

    tools/make_icons.py [OUTPUT_DIR]     writes tuskfallow-48.png, -128.png and -256.png
                                         (default content/icons)

Only the standard library: shapes are drawn in a unit square, sampled 4 x 4 per pixel for smooth
edges, and written as RGBA PNG. The output is the same on every run, so the committed pictures can
be checked against a fresh run.
"""
import math
import os
import struct
import sys
import zlib

# The dinosaur in side view, facing right: a polygon in unit coordinates (y down).
DINO = [
    (0.06, 0.50), (0.20, 0.46), (0.32, 0.41), (0.42, 0.36), (0.50, 0.33), (0.56, 0.28),
    (0.60, 0.22), (0.66, 0.19), (0.76, 0.19), (0.82, 0.22), (0.84, 0.27), (0.80, 0.29),
    (0.73, 0.29), (0.78, 0.32), (0.77, 0.35), (0.69, 0.34), (0.64, 0.36), (0.62, 0.42),
    (0.66, 0.46), (0.65, 0.49), (0.60, 0.45), (0.58, 0.50), (0.56, 0.56), (0.58, 0.66),
    (0.60, 0.74), (0.64, 0.76), (0.64, 0.78), (0.53, 0.78), (0.52, 0.72), (0.49, 0.64),
    (0.44, 0.61), (0.42, 0.68), (0.44, 0.76), (0.48, 0.78), (0.48, 0.80), (0.37, 0.80),
    (0.36, 0.72), (0.34, 0.61), (0.27, 0.56), (0.17, 0.54),
]
SKY_TOP = (235, 140, 60)
SKY_LOW = (250, 214, 120)
GROUND = (92, 120, 58)
DINO_COLOUR = (34, 38, 30)
RING = (20, 20, 22)
RETICLE = (200, 24, 24)


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour_at(x, y):
    """RGBA of the icon at a point of the unit square."""
    r = math.hypot(x - 0.5, y - 0.5)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.43:
        return RING + (255,)
    # The reticle: thin cross with a gap round the centre, thick posts towards the rim, a dot.
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    if r < 0.012:
        return RETICLE + (255,)
    if (dx < 0.006 and dy > 0.05) or (dy < 0.006 and dx > 0.05):
        return RETICLE + (255,)
    if (dx < 0.018 and dy > 0.30) or (dy < 0.018 and dx > 0.30):
        return RING + (255,)
    if inside(DINO, x, y):
        return DINO_COLOUR + (255,)
    if y > 0.78:
        return GROUND + (255,)
    t = max(0.0, min(1.0, (y - 0.05) / 0.73))
    return tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_LOW)) + (255,)


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            alpha = acc[3] / (samples * samples)
            if acc[3]:
                row += bytes(round(acc[k] / acc[3]) for k in range(3))
            else:
                row += bytes(3)
            row.append(round(alpha))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (48, 128, 256):
        path = os.path.join(out, "tuskfallow-%d.png" % size)
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(path)


if __name__ == "__main__":
    main()
