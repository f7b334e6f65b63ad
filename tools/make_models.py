#!/usr/bin/env python3
"""Builds the game's low-poly models into content/models/*.tfm (format: content/README.md).

Creatures are a skeleton with a few radii along each bone: every chain of bones is swept into a
tube of rings, each vertex is weighted to the nearest bones of its chain by distance, and the
triangles are flat shaded with the species' colour pattern (stripes, spots, belly shade) in the
vertex colours; crests, frills, plates, sails, horns, quills and feathers are thin fans and cones on the
bones they ride. Plants, rocks, the gun and the safari vehicle (its body, and one wheel that the
prefabs place four times) are built the same way from tubes, cones, blobs and boxes.

    tools/make_models.py [--out DIR]      (default: content/models beside this tool's folder)

Only the standard library; the output is the same on every run.
"""
import argparse
import math
import os
import random

SIDES = 7  # ring corners: few enough for the faceted look

# Every species shares one skeleton layout, so one set of animations drives them all.
BONES = ["Hips", "Spine", "Chest", "Neck", "Head", "Jaw", "Tail1", "Tail2", "Tail3",
         "Thigh.L", "Shin.L", "Foot.L", "Thigh.R", "Shin.R", "Foot.R",
         "Arm.L", "Forearm.L", "Arm.R", "Forearm.R"]


def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))
def norm(a):
    n = length(a)
    return (0.0, 1.0, 0.0) if n < 1e-9 else mul(a, 1.0 / n)
def lerp(a, b, t): return add(a, mul(sub(b, a), t))
def mix(c1, c2, t): return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(3))


class Builder:
    """Triangles with an owner chain of bones per part; flat shaded on output."""

    def __init__(self, name, bones=None):
        self.name = name
        self.bones = bones or []          # (name, parent index, head)
        self.segments = {}                # bone index -> (head, tail)
        self.tris = []                    # (a, b, c, colour function or colour, bone choices)
        self.paint = None

    def bone(self, name):
        return [b[0] for b in self.bones].index(name)

    def tri(self, a, b, c, outward, colour, bones):
        n = cross(sub(c, a), sub(b, a))   # the engine's outward normal of (a, b, c)
        if dot(n, outward) < 0:
            b, c = c, b
        self.tris.append((a, b, c, colour, bones))

    def double_tri(self, a, b, c, colour, bones):
        n = cross(sub(c, a), sub(b, a))
        self.tri(a, b, c, n, colour, bones)
        self.tri(a, b, c, mul(n, -1), colour, bones)

    def tube(self, points, radii, colour, bones, cap_start=True, cap_end=True, sides=SIDES, twist=0.0):
        """A swept tube through points; radii are (across, up) pairs (0 closes to a tip)."""
        rings = []
        for i, p in enumerate(points):
            ahead = sub(points[min(i + 1, len(points) - 1)], points[max(i - 1, 0)])
            t = norm(ahead)
            ref = (0.0, 1.0, 0.0) if abs(t[1]) < 0.9 else (0.0, 0.0, 1.0)
            side = norm(cross(ref, t))
            up = norm(cross(t, side))
            rx, ry = radii[i]
            ring = []
            for k in range(sides):
                a = 2 * math.pi * k / sides + twist
                ring.append(add(p, add(mul(side, math.cos(a) * rx), mul(up, math.sin(a) * ry))))
            rings.append((p, ring))
        for i in range(len(rings) - 1):
            (p0, r0), (p1, r1) = rings[i], rings[i + 1]
            mid = lerp(p0, p1, 0.5)
            for k in range(sides):
                a, b = r0[k], r0[(k + 1) % sides]
                c, d = r1[(k + 1) % sides], r1[k]
                out = sub(lerp(a, c, 0.5), mid)
                self.tri(a, b, c, out, colour, bones)
                self.tri(a, c, d, out, colour, bones)
        for cap, idx, nb in ((cap_start, 0, 1), (cap_end, -1, -2)):
            if not cap:
                continue
            p, ring = rings[idx]
            if length(sub(ring[0], p)) < 1e-6:
                continue
            out = sub(p, rings[nb][0])
            for k in range(1, sides - 1):
                self.tri(ring[0], ring[k], ring[k + 1], out, colour, bones)

    def box(self, lo, hi, colour, bones=(), taper=0.0):
        """An axis-aligned box from corner `lo` to `hi`; `taper` pulls the top face in along z (a
        sloped bonnet or windscreen frame)."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        tz0, tz1 = z0 + taper * (z1 - z0), z1
        c = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        p = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1),
             (x0, y1, tz0), (x1, y1, tz0), (x1, y1, tz1), (x0, y1, tz1)]
        for q in ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (3, 2, 6, 7), (0, 3, 7, 4), (1, 2, 6, 5)):
            a, b, cc, d = (p[i] for i in q)
            out = sub(mul(add(add(a, b), add(cc, d)), 0.25), c)
            self.tri(a, b, cc, out, colour, list(bones))
            self.tri(a, cc, d, out, colour, list(bones))

    def blob(self, centre, radius, colour, bones, seed, lat=4, lon=7, squash=(1, 1, 1), jitter=0.18):
        rnd = random.Random(seed)
        grid = []
        for i in range(lat + 1):
            th = math.pi * i / lat
            row = []
            for j in range(lon):
                ph = 2 * math.pi * j / lon + (0.5 if i % 2 else 0)
                r = radius * (1 + rnd.uniform(-jitter, jitter)) if 0 < i < lat else radius
                row.append(add(centre, (math.sin(th) * math.cos(ph) * r * squash[0], math.cos(th) * r * squash[1],
                                        math.sin(th) * math.sin(ph) * r * squash[2])))
            grid.append(row)
        for i in range(lat):
            for j in range(lon):
                a, b = grid[i][j], grid[i][(j + 1) % lon]
                c, d = grid[i + 1][(j + 1) % lon], grid[i + 1][j]
                out = sub(lerp(a, c, 0.5), centre)
                if i > 0:
                    self.tri(a, b, c, out, colour, bones)
                if i < lat - 1:
                    self.tri(a, c, d, out, colour, bones)

    def weights(self, p, bones):
        if not self.bones:
            return []
        scored = []
        for bi in bones:
            h, t = self.segments[bi]
            ht = sub(t, h)
            s = max(0.0, min(1.0, dot(sub(p, h), ht) / max(dot(ht, ht), 1e-9)))
            d = length(sub(p, lerp(h, t, s)))
            scored.append((d, bi))
        scored.sort()
        best = scored[:2]
        if len(best) == 1:
            return [(best[0][1], 1.0)]
        (d0, b0), (d1, b1) = best
        w0, w1 = 1 / (d0 + 0.02) ** 4, 1 / (d1 + 0.02) ** 4
        return [(b0, w0 / (w0 + w1)), (b1, w1 / (w0 + w1))]

    def write(self, path):
        lines = ["# made by tools/make_models.py", "tfmodel 1", f"name {self.name}", f"bones {len(self.bones)}"]
        for name, parent, head in self.bones:
            lines.append("bone %s %d %.4f %.4f %.4f" % (name, parent, *head))
        verts, faces = [], []
        for a, b, c, colour, bones in self.tris:
            n = norm(cross(sub(c, a), sub(b, a)))
            centre = mul(add(add(a, b), c), 1 / 3)
            col = colour(centre, n) if callable(colour) else colour
            col = tuple(max(0.0, min(1.0, x)) for x in col)
            base = len(verts)
            for p in (a, b, c):
                row = "v %.4f %.4f %.4f %.3f %.3f %.3f %.3f %.3f %.3f" % (*p, *n, *col)
                if self.bones:
                    w = self.weights(centre if len(bones) == 1 else p, bones)
                    w = (w + [(0, 0.0)] * 4)[:4]
                    row += "".join(" %d %.3f" % (bi, wi) for bi, wi in w)
                verts.append(row)
            faces.append("t %d %d %d" % (base, base + 1, base + 2))
        lines.append(f"vertices {len(verts)}")
        lines += verts
        lines.append(f"triangles {len(faces)}")
        lines += faces
        lines.append("end")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return len(faces)


# ---- creatures -------------------------------------------------------------------------------

def pattern(spec):
    """The species' colour function of a face centre and normal."""
    base, belly, mark = spec["base"], spec["belly"], spec["mark"]
    kind, scale = spec.get("pattern", "plain"), spec.get("pattern_scale", 1.0)
    belly_y = spec["hip"] * 0.85

    def colour(c, n):
        col = base
        if kind == "stripes" and math.sin(c[2] * 6.0 / scale) > 0.45 and n[1] > -0.2:
            col = mark
        elif kind == "spots":
            h = math.sin(math.floor(c[0] * 5 / scale) * 12.9898 + math.floor(c[1] * 5 / scale) * 78.233 +
                         math.floor(c[2] * 5 / scale) * 37.719) * 43758.5453
            if h - math.floor(h) > 0.72 and n[1] > -0.3:
                col = mark
        elif kind == "back" and n[1] > 0.55:
            col = mark
        if n[1] < -0.35 or (c[1] < belly_y and n[1] < 0.1 and abs(n[0]) < 0.8):
            col = mix(col, belly, 0.8)
        return col
    return colour


def creature(spec):
    s = spec
    hip, L = s["hip"], s["length"]
    quad = s.get("quadruped", False)
    hips = (0.0, hip, 0.0)
    spine = (0.0, hip + s.get("back_rise", 0.05) * L, 0.18 * L)
    chest = (0.0, s.get("chest_h", hip + 0.02 * L), 0.32 * L)
    nd = s.get("neck_dir", (0, 0.5, 1))
    nl = s.get("neck_len", 0.18 * L)
    neck = add(chest, mul(norm(nd), 0.35 * nl))
    head = add(chest, mul(norm(nd), nl))
    hl = s.get("head_len", 0.16 * L)
    snout = add(head, (0, -0.15 * hl, hl))
    jaw = add(head, (0, -0.25 * s["head_r"][1], 0.15 * hl))
    tl = s.get("tail_len", 0.5 * L)
    droop = s.get("tail_droop", 0.1)
    tail1 = (0.0, hip, -0.12 * L)
    tail2 = (0.0, hip - droop * tl * 0.4, -0.12 * L - tl * 0.35)
    tail3 = (0.0, hip - droop * tl * 0.8, -0.12 * L - tl * 0.68)
    tail_end = (0.0, hip - droop * tl * 1.1, -0.12 * L - tl)
    lw = s.get("leg_w", 0.11 * L)
    thigh_l, thigh_r = (lw, hip - 0.05 * hip, 0.0), (-lw, hip - 0.05 * hip, 0.0)
    knee_fw = s.get("knee_fw", 0.12)
    aw = s.get("arm_w", lw * 0.9)
    arm_y = s.get("arm_y", chest[1] - 0.1 * hip)
    arm_l, arm_r = (aw, arm_y, chest[2] + 0.02 * L), (-aw, arm_y, chest[2] + 0.02 * L)

    bones = [("Hips", -1, hips), ("Spine", 0, spine), ("Chest", 1, chest), ("Neck", 2, neck), ("Head", 3, head),
             ("Jaw", 4, jaw), ("Tail1", 0, tail1), ("Tail2", 6, tail2), ("Tail3", 7, tail3)]
    legs = []
    for side, th in (("L", thigh_l), ("R", thigh_r)):
        knee = add(th, (0, -hip * 0.5, hip * knee_fw))
        ankle = add(th, (0, -hip * 0.88, -hip * 0.05 if not quad else hip * 0.02))
        bones += [("Thigh." + side, 0, th), ("Shin." + side, len(bones), knee), ("Foot." + side, len(bones) + 1, ankle)]
        legs.append((th, knee, ankle, add(ankle, (0, -hip * 0.12, hip * (0.12 if not quad else 0.06)))))
    arms = []
    for side, ar in (("L", arm_l), ("R", arm_r)):
        if quad:
            elbow = add(ar, (0, -arm_y * 0.5, -arm_y * 0.04))
            hand = (ar[0], 0.0, ar[2] + 0.02 * L)
        else:
            al = s.get("arm_len", 0.12 * L)
            elbow = add(ar, (0, -al * 0.55, al * 0.25))
            hand = add(elbow, (0, -al * 0.15, al * 0.45))
        bones += [("Arm." + side, 2, ar), ("Forearm." + side, len(bones), elbow)]
        arms.append((ar, elbow, hand))
    b = Builder(s["name"], bones)
    names = [x[0] for x in bones]
    seg = {}
    seg[names.index("Hips")] = (tail1, spine)
    seg[names.index("Spine")] = (spine, chest)
    seg[names.index("Chest")] = (chest, neck)
    seg[names.index("Neck")] = (neck, head)
    seg[names.index("Head")] = (head, snout)
    seg[names.index("Jaw")] = (jaw, snout)
    seg[names.index("Tail1")] = (tail1, tail2)
    seg[names.index("Tail2")] = (tail2, tail3)
    seg[names.index("Tail3")] = (tail3, tail_end)
    for i, side in enumerate("LR"):
        th, knee, ankle, toe = legs[i]
        seg[names.index("Thigh." + side)] = (th, knee)
        seg[names.index("Shin." + side)] = (knee, ankle)
        seg[names.index("Foot." + side)] = (ankle, toe)
        ar, elbow, hand = arms[i]
        seg[names.index("Arm." + side)] = (ar, elbow)
        seg[names.index("Forearm." + side)] = (elbow, hand)
    b.segments = seg
    col = pattern(s)
    I = names.index
    br = s["body_r"]
    tr = s.get("tail_r", br[0] * 0.55)
    # Body: tail tip to the neck's base, then the neck and head as their own tube.
    body_pts = [tail_end, tail3, tail2, tail1, hips, spine, chest, neck]
    body_r = [(0.02 * L, 0.02 * L), (tr * 0.45, tr * 0.5), (tr * 0.75, tr * 0.8), (tr, tr * 1.1),
              (br[0] * 0.9, br[1] * 0.95), (br[0], br[1]), (br[0] * s.get("chest_k", 0.9), br[1] * s.get("chest_k", 0.9)),
              s.get("neck_r", (br[0] * 0.45, br[1] * 0.45))]
    b.tube(body_pts, body_r, col, [I("Tail3"), I("Tail2"), I("Tail1"), I("Hips"), I("Spine"), I("Chest"), I("Neck")])
    hr = s["head_r"]
    nr = s.get("neck_r", (br[0] * 0.45, br[1] * 0.45))
    b.tube([neck, head, lerp(head, snout, 0.55), snout], [nr, hr, (hr[0] * 0.8, hr[1] * 0.75),
                                                          (hr[0] * s.get("snout_k", 0.45), hr[1] * s.get("snout_k", 0.45))],
           col, [I("Neck"), I("Head")])
    if s.get("jaw", True) and not quad:
        b.tube([jaw, lerp(jaw, snout, 0.9)], [(hr[0] * 0.6, hr[1] * 0.25), (hr[0] * 0.3, hr[1] * 0.12)],
               s["belly"], [I("Jaw")])
    lr = s.get("leg_r", br[0] * 0.35)
    for i, side in enumerate("LR"):
        th, knee, ankle, toe = legs[i]
        b.tube([th, knee, ankle, toe], [(lr, lr * 1.2), (lr * 0.7, lr * 0.8), (lr * 0.45, lr * 0.45), (lr * 0.5, lr * 0.2)],
               col, [I("Thigh." + side), I("Shin." + side), I("Foot." + side)])
        ar, elbow, hand = arms[i]
        arr = s.get("arm_r", lr * (0.8 if quad else 0.35))
        if not s.get("wings"):
            b.tube([ar, elbow, hand], [(arr, arr), (arr * 0.75, arr * 0.75), (arr * 0.5, arr * 0.4)], col,
                   [I("Arm." + side), I("Forearm." + side)])
    extras(b, s, locals())
    return b


def extras(b, s, v):
    I = b.bone
    mark, base = s["mark"], s["base"]
    head, snout, neck, chest, spine, hips = v["head"], v["snout"], v["neck"], v["chest"], v["spine"], v["hips"]
    br, hr, L = s["body_r"], s["head_r"], s["length"]
    tail2, tail3, tail_end = v["tail2"], v["tail3"], v["tail_end"]
    for kind in s.get("extras", []):
        if kind == "sail":  # a tall fin along the back
            pts = [lerp(v["tail1"], chest, t / 6) for t in range(7)]
            top = [add(p, (0, br[1] + s.get("sail_h", 0.5) * L * math.sin(math.pi * (0.15 + 0.7 * t / 6)), 0))
                   for t, p in enumerate(pts)]
            for i in range(6):
                bb = [I("Hips"), I("Spine"), I("Chest")]
                base0, base1 = add(pts[i], (0, br[1] * 0.8, 0)), add(pts[i + 1], (0, br[1] * 0.8, 0))
                b.double_tri(base0, base1, top[i + 1], mark, bb)
                b.double_tri(base0, top[i + 1], top[i], mark, bb)
        elif kind == "plates":  # two rows of plates along the back and tail
            for i in range(8):
                t = i / 7
                p = lerp(tail3, chest, t)
                h = s.get("plate_h", 0.11) * L * math.sin(math.pi * (0.2 + 0.7 * t)) + 0.03 * L
                y = p[1] + br[1] * (0.6 + 0.35 * math.sin(math.pi * t))
                for sx in (-1, 1):
                    c = (sx * br[0] * 0.12, y, p[2] + sx * 0.02 * L)
                    b.tube([c, add(c, (sx * 0.01 * L, h, 0))], [(0.012 * L, 0.05 * L), (0, 0)], mark,
                           [I("Tail2"), I("Hips"), I("Spine"), I("Chest")], sides=4)
            for sx in (-1, 1):  # tail spikes
                c = add(tail_end, (0, 0, 0.03 * L))
                b.tube([c, add(c, (sx * 0.09 * L, 0.05 * L, -0.03 * L))], [(0.012 * L, 0.012 * L), (0, 0)], (0.9, 0.88, 0.8),
                       [I("Tail3")], sides=4)
        elif kind == "club":
            b.blob(tail_end, 0.06 * L, mark, [I("Tail3")], 11, lat=3, lon=6, squash=(1.4, 0.7, 1))
        elif kind == "armour":  # studs over the back
            for i in range(14):
                t = i / 13
                p = lerp(v["tail1"], chest, t)
                for sx in (-0.6, 0, 0.6):
                    c = add(p, (sx * br[0], br[1] * (0.95 - 0.25 * abs(sx)), 0))
                    b.tube([c, add(c, (sx * 0.02 * L, 0.04 * L, 0))], [(0.02 * L, 0.02 * L), (0, 0)], mark,
                           [I("Hips"), I("Spine"), I("Chest")], sides=4)
        elif kind == "frill":
            c = add(head, (0, hr[1] * 0.4, -hr[1] * 0.2))
            for k in range(7):
                a0 = math.pi * (-0.1 + 1.2 * k / 7)
                a1 = math.pi * (-0.1 + 1.2 * (k + 1) / 7)
                R = hr[1] * s.get("frill_r", 2.2)
                # A shield swept up and back over the neck, so it shows from the side too.
                p0 = add(c, (math.cos(a0) * R, math.sin(a0) * R * 0.8, -0.55 * R - max(0.0, math.sin(a0)) * R * 0.6))
                p1 = add(c, (math.cos(a1) * R, math.sin(a1) * R * 0.8, -0.55 * R - max(0.0, math.sin(a1)) * R * 0.6))
                bands = s.get("frill_colours", (mark, base))
                b.double_tri(c, p0, p1, bands[k % 2], [I("Head")])
        elif kind == "horns3":
            for off, d, ln in (((hr[0] * 0.5, hr[1] * 0.7, 0), (0.3, 0.5, 1), 0.7), ((-hr[0] * 0.5, hr[1] * 0.7, 0), (-0.3, 0.5, 1), 0.7),
                               ((0, hr[1] * 0.2, hr[1] * 1.2), (0, 0.6, 1), 0.35)):
                c = add(head, off)
                b.tube([c, add(c, mul(norm(d), ln * hr[1] * s.get("horn_k", 1.6)))], [(hr[0] * 0.18, hr[0] * 0.18), (0, 0)], (0.93, 0.9, 0.8),
                       [I("Head")], sides=5)
        elif kind == "brows":  # short horns over the eyes
            for sx in (-1, 1):
                c = add(head, (sx * hr[0] * 0.6, hr[1] * 0.7, 0))
                k = s.get("brow_k", 1.0)
                b.tube([c, add(c, (sx * hr[0] * 0.9 * k, hr[1] * 0.6 * k, -hr[1] * 0.2 * k))],
                       [(hr[0] * 0.22 * k ** 0.5, hr[0] * 0.22 * k ** 0.5), (0, 0)], s.get("horn_colour", mark),
                       [I("Head")], sides=5)
        elif kind == "crests":  # two tall rounded crests along the head, leaning apart
            for sx in (-1, 1):
                p0 = add(head, (sx * hr[0] * 0.3, hr[1] * 0.6, -hr[1] * 0.6))
                p1 = add(snout, (sx * hr[0] * 0.2, hr[1] * 0.3, -hr[1] * 0.2))
                h = hr[1] * s.get("crest_h", 1.1)

                def top(t):
                    return add(lerp(p0, p1, t), (sx * h * 0.3 * math.sin(math.pi * t), h * math.sin(math.pi * t) ** 0.7, 0))
                for k in range(6):
                    t0, t1 = k / 6, (k + 1) / 6
                    col = s.get("crest_colour", mark)
                    b.double_tri(lerp(p0, p1, t0), lerp(p0, p1, t1), top(t1), col, [I("Head")])
                    b.double_tri(lerp(p0, p1, t0), top(t1), top(t0), col, [I("Head")])
        elif kind == "quills":  # a ridge of feathers from the crown down the neck, back and tail
            path = [snout, head, neck, chest, spine, hips, v["tail1"], tail2, tail3]
            hb = [I("Head"), I("Head"), I("Neck"), I("Chest"), I("Spine"), I("Hips"), I("Tail1"), I("Tail2"), I("Tail3")]
            ups = [hr[1] * 0.7, hr[1] * 0.9, s.get("neck_r", (br[0] * 0.45, br[1] * 0.45))[1], br[1] * 0.85, br[1],
                   br[1] * 0.9, br[1] * 0.55, br[1] * 0.35, br[1] * 0.2]
            hq = s.get("quill_h", 0.06) * L
            for i in range(1, len(path) - 1):
                for t in (0.0, 0.5):
                    p = lerp(path[i], path[i + 1], t)
                    up = ups[i] + (ups[i + 1] - ups[i]) * t
                    back = norm(sub(path[i + 1], path[i]))
                    root0 = add(p, (0, up * 0.9, 0))
                    root1 = add(root0, mul(back, hq * 0.9))
                    tip = add(add(root0, mul(back, hq * 1.4)), (0, hq * (1.2 if i < 3 else 0.8), 0))
                    b.double_tri(root0, root1, tip, mark if (i + int(t * 2)) % 2 else s.get("quill_colour", mark),
                                 [hb[i], hb[i + 1]])
        elif kind == "arm_feathers":  # a fan of long feathers behind each forearm
            for side in ("L", "R"):
                ar, elbow, hand = v["arms"][0 if side == "L" else 1]
                for k in range(3):
                    t = k / 2
                    p = lerp(elbow, hand, t)
                    b.double_tri(p, add(p, (0, 0.02 * L, -0.05 * L)),
                                 add(p, (0, -0.03 * L, -0.12 * L - 0.03 * L * t)), s.get("quill_colour", mark),
                                 [I("Arm." + side), I("Forearm." + side)])
        elif kind == "neck_frill":  # a thin fan round the back of the head, spread wide
            c = add(neck, mul(sub(head, neck), 0.55))
            R = hr[1] * s.get("neck_frill_r", 2.2)
            for sx in (-1, 1):
                for k in range(6):
                    a0, a1 = math.pi * (-0.35 + 1.0 * k / 6), math.pi * (-0.35 + 1.0 * (k + 1) / 6)
                    p0 = add(c, (sx * math.cos(a0) * R * 0.9, math.sin(a0) * R, -0.25 * R))
                    p1 = add(c, (sx * math.cos(a1) * R * 0.9, math.sin(a1) * R, -0.25 * R))
                    b.double_tri(c, p0, p1, s.get("crest_colour", mark) if k % 2 else s.get("frill_colour", base),
                                 [I("Neck"), I("Head")])
        elif kind == "side_spikes":  # spikes sticking out sideways along the flanks
            for i in range(6):
                p = lerp(v["tail1"], chest, i / 5)
                for sx in (-1, 1):
                    c = add(p, (sx * br[0] * 0.85, br[1] * 0.1, 0))
                    b.tube([c, add(c, (sx * 0.09 * L, 0.03 * L, -0.02 * L))], [(0.025 * L, 0.025 * L), (0, 0)],
                           (0.62, 0.55, 0.42), [I("Hips"), I("Spine"), I("Chest")], sides=4)
        elif kind == "tube_crest":
            c = add(head, (0, hr[1] * 0.6, -hr[1] * 0.2))
            b.tube([c, add(c, (0, hr[1] * 1.0, -hr[1] * 2.2)), add(c, (0, hr[1] * 1.3, -hr[1] * 3.6))],
                   [(hr[0] * 0.3, hr[0] * 0.35), (hr[0] * 0.28, hr[0] * 0.3), (hr[0] * 0.15, hr[0] * 0.15)], mark, [I("Head")], sides=5)
        elif kind == "beak_crest":
            c = add(head, (0, hr[1] * 0.5, 0))
            b.tube([c, add(c, (0, hr[1] * 1.4, hr[1] * 0.6))], [(hr[0] * 0.25, hr[1] * 0.6), (0, 0)], mark, [I("Head")], sides=5)
        elif kind == "wings":
            for side, sx in (("L", 1), ("R", -1)):
                sh = (sx * br[0] * 0.6, chest[1], chest[2])
                elbow = (sx * 0.35 * s["wing_span"], chest[1] + 0.05 * L, chest[2] - 0.05 * L)
                tip = (sx * s["wing_span"], chest[1] + 0.02 * L, chest[2] - 0.15 * L)
                back = (sx * br[0] * 0.7, hips[1], hips[2] - 0.05 * L)
                bones = [I("Arm." + side), I("Forearm." + side), I("Chest")]
                b.double_tri(sh, elbow, back, s["wing_color"], bones)
                b.double_tri(elbow, tip, back, s["wing_color"], bones)
                b.tube([sh, elbow, tip], [(0.02 * L, 0.02 * L), (0.015 * L, 0.015 * L), (0.004 * L, 0.004 * L)], base,
                       [I("Arm." + side), I("Forearm." + side)], sides=4)
                b.segments[I("Arm." + side)] = (sh, elbow)
                b.segments[I("Forearm." + side)] = (elbow, tip)


# Species: length is nose to tail tip in world units (about metres), hip is the hip height.
SPECIES = [
    dict(name="Ankylosaurus", length=6.0, hip=1.1, quadruped=True, body_r=(0.95, 0.6), head_r=(0.35, 0.25),
         neck_len=0.7, neck_dir=(0, -0.1, 1), head_len=0.5, chest_h=1.0, tail_len=2.6, tail_droop=0.05, leg_r=0.2,
         leg_w=0.6, arm_w=0.55, arm_y=0.85, base=(0.45, 0.40, 0.28), belly=(0.70, 0.64, 0.5), mark=(0.32, 0.27, 0.2),
         pattern="back", extras=["armour", "club", "side_spikes"], knee_fw=0.05),
    dict(name="Brachiosaurus", length=22.0, hip=4.2, quadruped=True, body_r=(1.6, 1.7), head_r=(0.4, 0.35),
         neck_len=9.0, neck_dir=(0, 1.4, 1), head_len=1.0, chest_h=5.2, tail_len=8.0, tail_droop=0.08,
         leg_r=0.55, leg_w=1.1, arm_w=1.1, arm_y=5.0, neck_r=(0.6, 0.7), base=(0.50, 0.55, 0.50), belly=(0.78, 0.78, 0.7),
         mark=(0.38, 0.44, 0.42), pattern="spots", pattern_scale=3, knee_fw=0.03, back_rise=-0.02),
    dict(name="Compsognathus", length=1.0, hip=0.28, body_r=(0.1, 0.11), head_r=(0.04, 0.045), neck_len=0.26,
         neck_dir=(0, 1.4, 1), head_len=0.08, snout_k=0.4, tail_len=0.62, tail_droop=0.14, tail_r=0.05,
         base=(0.56, 0.74, 0.18), belly=(0.96, 0.9, 0.5), mark=(0.14, 0.34, 0.1), pattern="back", arm_len=0.07),
    dict(name="Dilophosaurus", length=6.5, hip=1.5, body_r=(0.4, 0.48), head_r=(0.2, 0.22), neck_len=1.35,
         neck_dir=(0, 1.0, 1), head_len=0.7, tail_len=3.2, base=(0.80, 0.68, 0.30), belly=(0.95, 0.88, 0.62),
         mark=(0.30, 0.22, 0.10), pattern="spots", pattern_scale=1.0, extras=["crests", "neck_frill"],
         crest_h=1.9, crest_colour=(0.88, 0.18, 0.10), neck_frill_r=3.0, frill_colour=(0.95, 0.55, 0.12),
         arm_len=0.8),
    dict(name="Dimetrodon", length=3.5, hip=0.55, quadruped=True, body_r=(0.32, 0.3), head_r=(0.16, 0.2),
         neck_len=0.35, neck_dir=(0, 0.1, 1), head_len=0.45, chest_h=0.55, tail_len=1.5, tail_droop=0.05,
         leg_r=0.08, leg_w=0.3, arm_w=0.3, arm_y=0.45, knee_fw=-0.2, base=(0.45, 0.35, 0.25),
         belly=(0.75, 0.65, 0.5), mark=(0.75, 0.3, 0.15), pattern="plain", extras=["sail"], sail_h=0.28),
    dict(name="Oviraptor", length=1.8, hip=0.6, body_r=(0.17, 0.2), head_r=(0.08, 0.11), neck_len=0.42,
         neck_dir=(0, 1.2, 1), head_len=0.13, snout_k=0.3, tail_len=0.7, tail_droop=0.04, base=(0.36, 0.42, 0.62),
         belly=(0.82, 0.8, 0.78), mark=(0.92, 0.55, 0.15), pattern="back", extras=["beak_crest", "quills", "arm_feathers"],
         quill_colour=(0.2, 0.24, 0.42), quill_h=0.07, arm_len=0.38),
    dict(name="Pterosaur", length=1.8, hip=0.35, body_r=(0.12, 0.12), head_r=(0.07, 0.09), neck_len=0.35,
         neck_dir=(0, 0.6, 1), head_len=0.55, snout_k=0.15, tail_len=0.25, tail_r=0.04, wings=True,
         wing_span=2.6, wing_color=(0.65, 0.45, 0.35), base=(0.55, 0.5, 0.45), belly=(0.85, 0.8, 0.72),
         mark=(0.8, 0.3, 0.2), pattern="plain", extras=["wings", "beak_crest"], leg_r=0.03),
    dict(name="Raptor", length=2.2, hip=0.75, body_r=(0.17, 0.2), head_r=(0.08, 0.09), neck_len=0.5,
         neck_dir=(0, 0.5, 1), head_len=0.38, snout_k=0.35, tail_len=1.25, tail_droop=-0.07, tail_r=0.08,
         base=(0.74, 0.56, 0.34), belly=(0.92, 0.84, 0.68), mark=(0.26, 0.18, 0.12), pattern="stripes",
         pattern_scale=0.3, extras=["quills"], quill_colour=(0.30, 0.36, 0.52), quill_h=0.045,
         arm_len=0.45),
    dict(name="Tyrannosaurus", length=12.0, hip=3.3, body_r=(1.1, 1.35), head_r=(0.62, 0.85), neck_len=1.5,
         neck_dir=(0, 0.55, 1), head_len=1.9, snout_k=0.6, tail_len=5.3, base=(0.34, 0.38, 0.24),
         belly=(0.7, 0.66, 0.5), mark=(0.22, 0.24, 0.16), pattern="back", arm_len=0.6, arm_r=0.11),
    dict(name="Spinosaurus", length=14.0, hip=3.0, body_r=(0.9, 1.1), head_r=(0.32, 0.38), neck_len=2.4,
         neck_dir=(0, 0.6, 1), head_len=2.3, snout_k=0.22, tail_len=6.5, base=(0.40, 0.44, 0.50),
         belly=(0.75, 0.72, 0.65), mark=(0.70, 0.28, 0.20), pattern="plain", extras=["sail"], sail_h=0.22,
         arm_len=1.4),
    dict(name="Stegosaurus", length=8.0, hip=2.2, quadruped=True, body_r=(0.85, 1.0), head_r=(0.18, 0.2),
         neck_len=1.2, neck_dir=(0, -0.4, 1), head_len=0.55, chest_h=1.6, tail_len=3.5, tail_droop=0.02,
         leg_r=0.28, leg_w=0.5, arm_w=0.45, arm_y=1.3, back_rise=0.04, base=(0.50, 0.52, 0.32),
         belly=(0.78, 0.75, 0.55), mark=(0.72, 0.38, 0.2), pattern="plain", extras=["plates"], plate_h=0.15, knee_fw=0.03),
    dict(name="Triceratops", length=8.0, hip=1.9, quadruped=True, body_r=(1.0, 0.9), head_r=(0.5, 0.6),
         neck_len=1.9, neck_dir=(0, 0.05, 1), head_len=1.4, snout_k=0.35, chest_h=1.65, tail_len=2.5,
         leg_r=0.3, leg_w=0.6, arm_w=0.65, arm_y=1.5, base=(0.48, 0.40, 0.33), belly=(0.75, 0.68, 0.58),
         mark=(0.74, 0.34, 0.20), pattern="back", extras=["frill", "horns3"], frill_r=2.9, horn_k=2.2, frill_colours=((0.88, 0.72, 0.36), (0.70, 0.30, 0.18)),
         knee_fw=0.04),
    dict(name="Parasaurolophus", length=9.5, hip=2.4, body_r=(0.7, 0.85), head_r=(0.25, 0.3), neck_len=1.6,
         neck_dir=(0, 0.9, 1), head_len=0.8, snout_k=0.45, tail_len=4.2, base=(0.45, 0.52, 0.40),
         belly=(0.85, 0.82, 0.68), mark=(0.72, 0.55, 0.25), pattern="stripes", pattern_scale=1.0,
         extras=["tube_crest"], arm_len=1.1, arm_r=0.12),
    dict(name="Carnotaurus", length=8.0, hip=2.3, body_r=(0.55, 0.75), head_r=(0.38, 0.46), neck_len=1.0,
         neck_dir=(0, 0.75, 1), head_len=0.55, snout_k=0.7, tail_len=3.9, base=(0.66, 0.26, 0.18),
         belly=(0.88, 0.72, 0.56), mark=(0.30, 0.14, 0.10), pattern="spots", pattern_scale=0.8,
         extras=["brows"], brow_k=1.9, horn_colour=(0.22, 0.16, 0.12), arm_len=0.28, arm_r=0.05),
]


# ---- plants, rocks, the gun ------------------------------------------------------------------

def conifer(name, seed):
    b = Builder(name)
    rnd = random.Random(seed)
    bark, needles = (0.36, 0.25, 0.16), (0.16, 0.36, 0.16)
    b.tube([(0, 0, 0), (0, 1.6, 0)], [(0.22, 0.22), (0.16, 0.16)], bark, [], sides=6)
    y = 1.2
    for k, (r, h) in enumerate(((2.0, 2.4), (1.6, 2.1), (1.1, 1.8), (0.6, 1.4))):
        shade = 0.9 + rnd.uniform(-0.08, 0.08) + 0.05 * k
        b.tube([(0, y, 0), (0, y + h, 0)], [(r, r), (0, 0)], tuple(c * shade for c in needles), [], sides=7, twist=k)
        y += h * 0.55
    return b


def broadleaf(name, seed):
    b = Builder(name)
    rnd = random.Random(seed)
    bark, leaf = (0.38, 0.28, 0.18), (0.24, 0.45, 0.17)
    b.tube([(0, 0, 0), (0.1, 2.0, 0), (0.0, 3.2, 0.1)], [(0.3, 0.3), (0.22, 0.22), (0.15, 0.15)], bark, [], sides=6)
    for k in range(4):
        c = (rnd.uniform(-0.9, 0.9), 3.8 + rnd.uniform(-0.4, 0.8), rnd.uniform(-0.9, 0.9))
        shade = 0.85 + rnd.uniform(0, 0.3)
        b.blob(c, 1.5 + rnd.uniform(-0.2, 0.3), tuple(x * shade for x in leaf), [], seed * 7 + k, lat=3, lon=6)
    return b


def bush(name, seed, colour):
    b = Builder(name)
    rnd = random.Random(seed)
    for k in range(3):
        c = (rnd.uniform(-0.4, 0.4), 0.45 + rnd.uniform(0, 0.2), rnd.uniform(-0.4, 0.4))
        shade = 0.85 + rnd.uniform(0, 0.3)
        b.blob(c, 0.6, tuple(x * shade for x in colour), [], seed + k, lat=3, lon=6, squash=(1, 0.75, 1))
    return b


def grass(name, seed, colour):
    b = Builder(name)
    rnd = random.Random(seed)
    for k in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(0, 0.18)
        base = (math.cos(a) * r, 0, math.sin(a) * r)
        lean = (math.cos(a) * 0.25, rnd.uniform(0.45, 0.75), math.sin(a) * 0.25)
        side = (-math.sin(a) * 0.05, 0, math.cos(a) * 0.05)
        shade = 0.8 + rnd.uniform(0, 0.4)
        b.double_tri(sub(base, side), add(base, side), add(base, lean), tuple(x * shade for x in colour), [])
    return b


def cactus(name, seed):
    b = Builder(name)
    rnd = random.Random(seed)
    green, dark = (0.30, 0.50, 0.26), (0.24, 0.40, 0.2)
    b.tube([(0, 0, 0), (0, 1.8, 0), (0, 3.2, 0), (0, 3.45, 0)], [(0.3, 0.3), (0.3, 0.3), (0.27, 0.27), (0.05, 0.05)],
           green, [], sides=8)
    for sx, y0, up in ((1, 1.2, 1.1), (-1, 1.7, 0.9)):
        y0 += rnd.uniform(-0.2, 0.2)
        b.tube([(0, y0, 0), (sx * 0.7, y0, 0), (sx * 0.75, y0 + up, 0), (sx * 0.75, y0 + up + 0.2, 0)],
               [(0.18, 0.18), (0.18, 0.18), (0.17, 0.17), (0.04, 0.04)], dark, [], sides=7)
    return b


def boulder(name, seed, colour, size):
    b = Builder(name)
    b.blob((0, size * 0.35, 0), size, colour, [], seed, lat=4, lon=7, squash=(1.2, 0.75, 1.0), jitter=0.25)
    return b


def gun(name):
    b = Builder(name)
    metal, wood, glass = (0.16, 0.16, 0.18), (0.42, 0.26, 0.14), (0.1, 0.12, 0.16)
    z = lambda v: v  # the barrel points along +z
    b.tube([(0, 0, -0.45), (0, 0.01, -0.1), (0, 0.02, 0.05)], [(0.025, 0.07), (0.022, 0.05), (0.02, 0.035)], wood, [], sides=6)
    b.tube([(0, 0.02, 0.02), (0, 0.02, 0.35)], [(0.028, 0.035), (0.028, 0.035)], metal, [], sides=6)
    b.tube([(0, 0.03, 0.35), (0, 0.03, 0.95)], [(0.012, 0.012), (0.01, 0.01)], metal, [], sides=6)
    b.tube([(0, -0.03, 0.05), (0, -0.015, 0.5)], [(0.022, 0.02), (0.02, 0.018)], wood, [], sides=6)
    b.tube([(0, 0.085, 0.05), (0, 0.085, 0.12), (0, 0.085, 0.3), (0, 0.085, 0.38)],
           [(0.032, 0.032), (0.022, 0.022), (0.022, 0.022), (0.036, 0.036)], glass, [], sides=8)
    b.tube([(0, 0.035, 0.18), (0, 0.065, 0.18)], [(0.012, 0.012), (0.012, 0.012)], metal, [], sides=5)
    b.tube([(0, -0.01, -0.02), (0, -0.09, -0.06)], [(0.018, 0.022), (0.016, 0.02)], wood, [], sides=5)
    return b


def safari_jeep(name):
    """The safari vehicle without its wheels (they turn, so they are their own model): an open
    body on the chassis, bonnet, windscreen frame, roll bar over the back seats, bumpers, lamps and
    a spare wheel. Faces +z, stands on y = 0 with the wheels under it (axles at y 0.4, z +-1.3)."""
    b = Builder(name)
    paint, dark, metal, seat = (0.62, 0.56, 0.36), (0.22, 0.22, 0.2), (0.15, 0.15, 0.16), (0.35, 0.22, 0.14)
    glass, lamp, red = (0.55, 0.7, 0.8), (1.0, 0.95, 0.7), (0.85, 0.1, 0.08)
    b.box((-0.8, 0.35, -2.0), (0.8, 0.6, 2.0), dark)                 # chassis frame
    b.box((-0.95, 0.6, -2.0), (0.95, 1.25, 0.9), paint)              # body tub
    b.box((-0.9, 0.6, 0.9), (0.9, 1.15, 2.05), paint, taper=0.12)    # bonnet
    b.box((-0.45, 1.15, 1.2), (0.45, 1.2, 2.0), (0.55, 0.5, 0.32))   # bonnet ridge
    for xa, xb in ((-1.07, -0.83), (0.83, 1.07)):                     # wheel arches
        for z in (-1.3, 1.3):
            b.box((xa, 0.95, z - 0.55), (xb, 1.05, z + 0.55), dark)
    b.box((-1.0, 0.4, 2.05), (1.0, 0.6, 2.25), metal)                # front bumper
    b.box((-1.0, 0.45, -2.2), (1.0, 0.62, -2.0), metal)              # rear bumper
    for sx in (-0.6, 0.6):
        b.box((sx - 0.14, 0.85, 2.04), (sx + 0.14, 1.05, 2.1), lamp)  # headlamps
    for sx in (-0.7, 0.7):  # rear lamps, where the vehicle prefab hangs its back lights
        b.box((sx - 0.16, 0.95, -2.04), (sx + 0.16, 1.08, -2.0), red)
    b.box((-0.5, 0.7, 2.05), (0.5, 1.0, 2.08), metal)                 # grille
    # Windscreen: a frame with glass, leaning back.
    b.box((-0.9, 1.25, 0.78), (-0.82, 1.85, 0.86), metal)
    b.box((0.82, 1.25, 0.78), (0.9, 1.85, 0.86), metal)
    b.box((-0.9, 1.8, 0.76), (0.9, 1.88, 0.86), metal)
    b.box((-0.82, 1.25, 0.8), (0.82, 1.8, 0.83), glass)
    # Seats, two rows, and the steering wheel.
    for z in (0.1, -1.1):
        b.box((-0.8, 0.9, z - 0.35), (0.8, 1.2, z + 0.25), seat)
        b.box((-0.8, 1.2, z - 0.35), (0.8, 1.7, z - 0.2), seat)
    b.tube([(-0.45, 1.35, 0.6), (-0.45, 1.6, 0.45)], [(0.03, 0.03), (0.03, 0.03)], metal, [], sides=5)
    b.tube([(-0.45, 1.62, 0.42), (-0.45, 1.62, 0.42 + 0.001)], [(0.2, 0.2), (0.2, 0.2)], metal, [], sides=8)
    # Roll bar: two hoops over the rear seats joined along the top.
    for z in (-0.45, -1.75):
        b.tube([(-0.88, 1.25, z), (-0.85, 2.25, z), (-0.6, 2.45, z), (0.6, 2.45, z), (0.85, 2.25, z), (0.88, 1.25, z)],
               [(0.05, 0.05)] * 6, metal, [], sides=6)
    for sx in (-0.7, 0.7):
        b.tube([(sx, 2.45, -0.45), (sx, 2.45, -1.75)], [(0.045, 0.045)] * 2, metal, [], sides=6)
    # Spare wheel on the tail gate.
    b.tube([(0, 1.0, -2.02), (0, 1.0, -2.3)], [(0.42, 0.42), (0.42, 0.42)], dark, [], sides=12)
    b.tube([(0, 1.0, -2.3), (0, 1.0, -2.31)], [(0.2, 0.2), (0.2, 0.2)], (0.7, 0.7, 0.68), [], sides=8)
    return b


def jeep_wheel(name):
    """One wheel, its axle along x through the origin (it turns about its own x)."""
    b = Builder(name)
    tyre, hub = (0.1, 0.1, 0.1), (0.72, 0.7, 0.66)
    b.tube([(-0.17, 0, 0), (-0.15, 0, 0), (0.15, 0, 0), (0.17, 0, 0)], [(0.36, 0.36), (0.4, 0.4), (0.4, 0.4), (0.36, 0.36)],
           tyre, [], sides=14)
    for sx in (-1, 1):
        b.tube([(sx * 0.17, 0, 0), (sx * 0.19, 0, 0)], [(0.2, 0.2), (0.12, 0.12)], hub, [], sides=8)
    return b


def props():
    forest_green, dry = (0.25, 0.48, 0.18), (0.62, 0.58, 0.32)
    return [conifer("TreePine", 3), broadleaf("TreeOak", 5), bush("Bush", 7, forest_green),
            bush("BushDry", 8, (0.5, 0.46, 0.26)), grass("GrassTuft", 9, (0.30, 0.55, 0.20)),
            grass("GrassDry", 10, dry), cactus("Cactus", 11), boulder("Boulder", 12, (0.5, 0.49, 0.47), 1.0),
            boulder("RockDesert", 13, (0.62, 0.48, 0.36), 1.2), gun("Rifle"),
            safari_jeep("SafariJeep"), jeep_wheel("JeepWheel")]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "models"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for spec in SPECIES:
        b = creature(spec)
        n = b.write(os.path.join(args.out, spec["name"] + ".tfm"))
        print(f"{spec['name']}: {n} triangles, {len(b.bones)} bones")
    for b in props():
        n = b.write(os.path.join(args.out, b.name + ".tfm"))
        print(f"{b.name}: {n} triangles")


if __name__ == "__main__":
    main()
