#!/usr/bin/env python3
"""Builds the first-person models into content/models (format: content/README.md).

    Arms.tfm          two sleeved forearms with gloved hands, one on the grip and one under the
                      fore-end; one bone ("Root"), so the game draws them as a skinned mesh
    Gun_1..Gun_10     the ten guns of content/guns.json: bolt rifles with scopes of rising size,
                      and the assault rifles (guns 6 and 9) with magazines and iron sights

Both share one space: the gun's receiver top at the origin, the barrel along +z, y up, metres.
The arms are drawn around that origin, so they hold whichever gun they are given.

    tools/make_fp_models.py [--out DIR]      (default: content/models beside this tool's folder)

Only the standard library; the output is the same on every run.
"""
import argparse
import math
import os

SIDES = 8


def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def norm(a):
    n = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if n < 1e-12 else mul(a, 1.0 / n)


class Mesh:
    """Flat-shaded triangles; every part is convex, so each face turns away from its part's centre."""

    def __init__(self):
        self.tris = []  # (a, b, c, colour)

    def face(self, pts, centre, colour):
        # A convex polygon split into a fan, wound so that the engine's normal points outward.
        for i in range(1, len(pts) - 1):
            a, b, c = pts[0], pts[i], pts[i + 1]
            n = cross(sub(c, a), sub(b, a))
            if dot(n, sub(a, centre)) < 0:
                b, c = c, b
            self.tris.append((a, b, c, colour))

    def box(self, lo, hi, colour, taper=1.0, shear=(0.0, 0.0)):
        """An axis box from lo to hi; its +z end is scaled by taper in x and y and moved by shear (x, y)."""
        def corner(ix, iy, iz):
            x = (lo[0], hi[0])[ix]
            y = (lo[1], hi[1])[iy]
            z = (lo[2], hi[2])[iz]
            if iz:
                cx, cy = (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2
                x = cx + (x - cx) * taper + shear[0]
                y = cy + (y - cy) * taper + shear[1]
            return (x, y, z)
        c = [[[corner(ix, iy, iz) for iz in (0, 1)] for iy in (0, 1)] for ix in (0, 1)]
        centre = mul(add(lo, hi), 0.5)
        centre = add(centre, (shear[0] / 2, shear[1] / 2, 0))
        for axis in range(3):
            for side in (0, 1):
                quad = []
                for u in (0, 1):
                    for v in ((0, 1) if u == 0 else (1, 0)):
                        idx = [0, 0, 0]
                        idx[axis] = side
                        idx[(axis + 1) % 3] = u
                        idx[(axis + 2) % 3] = v
                        quad.append(c[idx[0]][idx[1]][idx[2]])
                self.face(quad, centre, colour)

    def tube(self, a, b, ra, rb, colour, sides=SIDES, cap_colour=None):
        """A capped prism from a (radius ra) to b (radius rb)."""
        axis = norm(sub(b, a))
        ref = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
        u = norm(cross(axis, ref))
        v = cross(axis, u)
        def ring(p, r):
            return [add(p, add(mul(u, r * math.cos(2 * math.pi * (k + 0.5) / sides)),
                               mul(v, r * math.sin(2 * math.pi * (k + 0.5) / sides)))) for k in range(sides)]
        ra_pts, rb_pts = ring(a, ra), ring(b, rb)
        centre = mul(add(a, b), 0.5)
        for k in range(sides):
            k2 = (k + 1) % sides
            self.face([ra_pts[k], ra_pts[k2], rb_pts[k2], rb_pts[k]], centre, colour)
        self.face(ra_pts, centre, cap_colour or colour)
        self.face(rb_pts, centre, cap_colour or colour)

    def write(self, path, name, bones=None):
        lines = ["tfmodel 1", "name " + name]
        bones = bones or []
        lines.append("bones %d" % len(bones))
        for bname, parent, head in bones:
            lines.append("bone %s %d %.4f %.4f %.4f" % (bname, parent, head[0], head[1], head[2]))
        lines.append("vertices %d" % (len(self.tris) * 3))
        skin = " 0 1 0 0 0 0 0 0" if bones else ""
        for a, b, c, col in self.tris:
            n = norm(cross(sub(c, a), sub(b, a)))
            for p in (a, b, c):
                lines.append("v %.4f %.4f %.4f %.3f %.3f %.3f %.3f %.3f %.3f%s" %
                             (p[0], p[1], p[2], n[0], n[1], n[2], col[0], col[1], col[2], skin))
        lines.append("triangles %d" % len(self.tris))
        for i in range(len(self.tris)):
            lines.append("t %d %d %d" % (3 * i, 3 * i + 1, 3 * i + 2))
        lines.append("end")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")


# Looks per gun: (furniture, metal, accent); the assault rifles are 6 and 9.
LOOKS = {
    1: ((0.55, 0.36, 0.20), (0.22, 0.22, 0.24), (0.10, 0.10, 0.11)),   # walnut
    2: ((0.42, 0.28, 0.16), (0.18, 0.18, 0.20), (0.08, 0.08, 0.09)),   # dark walnut
    3: ((0.30, 0.36, 0.22), (0.20, 0.21, 0.20), (0.12, 0.13, 0.10)),   # olive synthetic
    4: ((0.66, 0.56, 0.40), (0.30, 0.28, 0.24), (0.15, 0.13, 0.10)),   # desert tan
    5: ((0.62, 0.40, 0.22), (0.55, 0.55, 0.58), (0.12, 0.12, 0.12)),   # blond wood, steel
    6: ((0.12, 0.12, 0.13), (0.20, 0.20, 0.21), (0.06, 0.06, 0.06)),   # black polymer
    7: ((0.35, 0.22, 0.14), (0.16, 0.17, 0.20), (0.45, 0.36, 0.12)),   # laminate, brass
    8: ((0.24, 0.27, 0.30), (0.14, 0.15, 0.17), (0.06, 0.07, 0.08)),   # grey stock
    9: ((0.36, 0.40, 0.26), (0.16, 0.16, 0.17), (0.08, 0.08, 0.08)),   # olive assault
    10: ((0.20, 0.14, 0.10), (0.32, 0.30, 0.28), (0.60, 0.48, 0.16)),  # ebony, gold trim
}
ASSAULT = {6, 9}


def rifle(n):
    m = Mesh()
    wood, metal, accent = LOOKS[n]
    t = (n - 1) / 9.0  # 0 .. 1 across the list: bigger guns, bigger glass
    barrel_len = 0.42 + 0.16 * t
    # Receiver and action.
    m.box((-0.022, -0.05, -0.10), (0.022, -0.004, 0.17), metal)
    m.tube((0.022, -0.018, -0.02), (0.06, -0.03, -0.02), 0.007, 0.011, accent)  # bolt handle
    # Stock: a wrist behind the receiver dropping to the butt.
    m.box((-0.02, -0.085, -0.22), (0.02, -0.025, -0.10), wood, taper=1.1, shear=(0, 0.01))
    m.box((-0.024, -0.15, -0.42), (0.024, -0.03, -0.22), wood, taper=0.75, shear=(0, 0.035))
    m.box((-0.025, -0.155, -0.435), (0.025, -0.035, -0.42), accent)  # butt pad
    # Grip and trigger guard.
    m.box((-0.017, -0.13, -0.07), (0.017, -0.05, -0.03), wood, shear=(0, 0), taper=1.0)
    m.box((-0.006, -0.075, -0.03), (0.006, -0.068, 0.03), accent)
    m.box((-0.003, -0.068, 0.0), (0.003, -0.05, 0.006), accent)  # trigger
    if n in ASSAULT:
        # Handguard, gas block, front and rear sights, carry rail and a curved magazine.
        m.box((-0.028, -0.055, 0.17), (0.028, 0.004, 0.17 + barrel_len * 0.55), wood)
        m.tube((0, -0.02, 0.17), (0, -0.02, 0.17 + barrel_len), 0.009, 0.009, metal)
        m.box((-0.012, -0.03, 0.17 + barrel_len * 0.62), (0.012, 0.035, 0.17 + barrel_len * 0.66), metal)
        m.box((-0.003, 0.035, 0.17 + barrel_len * 0.63), (0.003, 0.05, 0.17 + barrel_len * 0.65), accent)
        m.box((-0.015, -0.004, -0.08), (0.015, 0.012, 0.15), accent)  # rail
        m.box((-0.012, 0.012, -0.07), (0.012, 0.04, -0.05), metal)  # rear sight
        m.tube((0, -0.02, 0.17 + barrel_len), (0, -0.02, 0.21 + barrel_len), 0.014, 0.012, accent)
        mag = accent if n == 6 else (0.30, 0.27, 0.18)
        m.box((-0.016, -0.12, 0.06), (0.016, -0.05, 0.12), mag)
        m.box((-0.016, -0.19, 0.08), (0.016, -0.12, 0.145), mag)
        if n == 9:  # a drum-fed look for the heavier one
            m.tube((-0.03, -0.21, 0.12), (0.03, -0.21, 0.12), 0.04, 0.04, mag, sides=10)
    else:
        # Fore-end, barrel, muzzle brake on the later ones.
        m.box((-0.024, -0.06, 0.17), (0.024, -0.012, 0.17 + barrel_len * 0.6), wood, taper=0.8)
        m.tube((0, -0.02, 0.17), (0, -0.02, 0.17 + barrel_len), 0.011, 0.008, metal)
        if n >= 5:
            m.tube((0, -0.02, 0.17 + barrel_len), (0, -0.02, 0.23 + barrel_len), 0.014, 0.014, accent)
        if n in (3, 8):  # a box magazine
            m.box((-0.014, -0.095, 0.04), (0.014, -0.05, 0.11), accent)
        if n >= 7:  # bipod legs folded under the fore-end
            for x in (-0.012, 0.012):
                m.tube((x, -0.065, 0.17 + barrel_len * 0.55), (x, -0.07, 0.17 + barrel_len * 0.2), 0.004,
                       0.004, accent, sides=4)
        # The scope: tube, bells and turrets, growing from gun to gun.
        r = 0.014 + 0.008 * t
        bell = r * (1.35 + 0.5 * t)
        y = 0.03 + r
        z0, z1 = -0.08 - 0.04 * t, 0.14 + 0.06 * t
        m.tube((0, y, z0 + 0.05), (0, y, z1 - 0.06), r, r, accent)
        m.tube((0, y, z0), (0, y, z0 + 0.05), r * 1.15, r, accent)
        m.tube((0, y, z1 - 0.06), (0, y, z1), r, bell, accent, cap_colour=(0.25, 0.45, 0.55))
        m.tube((0, y + r, 0.03), (0, y + r + 0.016, 0.03), 0.008, 0.008, metal)
        m.tube((r, y, 0.03), (r + 0.014, y, 0.03), 0.008, 0.008, metal)
        for z in (z0 + 0.05, z1 - 0.09):
            m.box((-0.01, -0.004, z), (0.01, y - r * 0.6, z + 0.02), metal)
    return m


def arms():
    m = Mesh()
    sleeve = (0.26, 0.30, 0.20)
    cuff = (0.20, 0.23, 0.15)
    glove = (0.12, 0.10, 0.09)
    skin_band = (0.78, 0.60, 0.48)
    # Right arm: hand on the grip, forearm back and down to the elbow beside the camera.
    rh = (0.0, -0.10, -0.05)
    relbow = (0.13, -0.30, -0.38)
    m.tube(relbow, add(rh, (0.03, -0.03, -0.08)), 0.05, 0.038, sleeve)
    m.tube(add(rh, (0.025, -0.026, -0.075)), add(rh, (0.018, -0.02, -0.05)), 0.042, 0.042, cuff)
    m.tube(add(rh, (0.017, -0.019, -0.048)), add(rh, (0.014, -0.017, -0.04)), 0.03, 0.03, skin_band)
    m.box((-0.035, -0.125, -0.065), (0.028, -0.055, -0.015), glove)  # palm round the grip
    m.box((-0.032, -0.115, -0.018), (0.026, -0.06, 0.005), glove, taper=0.85)  # fingers
    m.tube((0.02, -0.055, -0.045), (-0.024, -0.036, -0.02), 0.011, 0.009, glove)  # thumb over the wrist
    m.box((-0.005, -0.07, 0.006), (0.008, -0.055, 0.03), glove)  # trigger finger
    # Left arm: hand cupping the fore-end, forearm back across to the left.
    lh = (0.0, -0.06, 0.36)
    lelbow = (-0.17, -0.30, 0.08)
    m.tube(lelbow, add(lh, (-0.05, -0.05, -0.08)), 0.05, 0.038, sleeve)
    m.tube(add(lh, (-0.048, -0.048, -0.078)), add(lh, (-0.04, -0.04, -0.06)), 0.041, 0.041, cuff)
    m.box((-0.05, -0.075, 0.30), (0.035, -0.045, 0.38), glove)  # palm under the wood
    m.box((0.022, -0.06, 0.31), (0.038, -0.01, 0.37), glove)  # fingers up the right side
    m.box((-0.04, -0.055, 0.31), (-0.026, -0.018, 0.36), glove)  # thumb up the left side
    return m


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "models"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    arms().write(os.path.join(args.out, "Arms.tfm"), "Arms", bones=[("Root", -1, (0.0, 0.0, 0.0))])
    for n in range(1, 11):
        rifle(n).write(os.path.join(args.out, "Gun_%d.tfm" % n), "Gun_%d" % n)


if __name__ == "__main__":
    main()
