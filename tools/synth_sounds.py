#!/usr/bin/env python3
"""Makes the game's sound files: every named sound as a 16-bit mono WAV in content/sounds/, and
index.tsv beside them with each file's rate, channel count and length in frames (the game reads
lengths from the index, so a headless run never opens a sound file).

    tools/synth_sounds.py [OUT_DIR]      (default: content/sounds next to this script's folder)

Only the standard library; the same files on every run (fixed seeds). A recorded sound replaces a
made one file by file: drop the file in, keep its name, and run `tools/synth_sounds.py --index`
to rewrite the index from the files that are there.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


# ---- building blocks -------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(dst, src, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def envelope(n, attack, decay, sustain=0.0, release=0.0):
    """Attack, exponential decay towards `sustain`, linear release at the end (seconds)."""
    a, r = max(1, int(attack * RATE)), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        else:
            t = (i - a) / RATE
            e = sustain + (1 - sustain) * math.exp(-t / max(decay, 1e-4))
        if r and i >= n - r:
            e *= (n - i) / r
        out.append(e)
    return out


def lowpass(xs, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or a function of the sample index."""
    y, out = 0.0, []
    for i, x in enumerate(xs):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff):
    low = lowpass(xs, cutoff)
    return [x - l for x, l in zip(xs, low)]


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def osc(freq, seconds, shape="sine", phase=0.0):
    """`freq` a number or a function of time in seconds."""
    out, p = [], phase
    for i in range(int(seconds * RATE)):
        f = freq(i / RATE) if callable(freq) else freq
        p += f / RATE
        x = p % 1.0
        if shape == "sine":
            v = math.sin(TAU * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * x - 1
        else:  # triangle
            v = 4 * abs(x - 0.5) - 1
        out.append(v)
    return out


def shaped(xs, env):
    return [x * e for x, e in zip(xs, env)]


def normalize(xs, peak=0.89):
    m = max((abs(v) for v in xs), default=0.0)
    return [v * peak / m for v in xs] if m > 0 else xs


def loop_crossfade(xs, seconds):
    """Makes a loop seamless: the tail is faded into the head and cut off."""
    n = int(seconds * RATE)
    body = xs[:-n]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + xs[len(xs) - n + i] * (1 - w)
    return body


def echo(xs, delay, gain, count):
    out = list(xs)
    for k in range(1, count + 1):
        mix_into(out, xs, delay * k, gain ** k)
    return out


# ---- the sounds ------------------------------------------------------------------------------

def gunshot(seed, length, body_hz, crack_cutoff, tail):
    rng = random.Random(seed)
    n = noise(length, rng)
    crack = shaped(lowpass(n, lambda i: crack_cutoff * math.exp(-i / (0.05 * RATE)) + 300),
                   envelope(len(n), 0.001, 0.06))
    thump = shaped(osc(lambda t: body_hz * (1 + 2 * math.exp(-t / 0.01)), length),
                   envelope(len(n), 0.001, 0.09))
    rumble = shaped(lowpass(noise(length, rng), 250), envelope(len(n), 0.005, tail))
    out = [c * 1.0 + t * 0.8 + r * 1.4 for c, t, r in zip(crack, thump, rumble)]
    return normalize(echo(out, 0.21, 0.3, 2)[: int(length * RATE)])


def click(seed, freq, length=0.05, gain=1.0):
    rng = random.Random(seed)
    tone = osc(freq, length)
    grit = highpass(noise(length, rng), 2000)
    env = envelope(len(tone), 0.0005, 0.008)
    return [(t * 0.6 + g * 0.5) * e * gain for t, g, e in zip(tone, grit, env)]


def gun_ready(seed):
    out = silence(0.4)
    mix_into(out, click(seed, 2400), 0.02)
    mix_into(out, click(seed + 1, 1700), 0.16, 0.9)
    return normalize(out, 0.7)


def gun_reload(seed, length):
    rng = random.Random(seed)
    out = silence(length)
    mix_into(out, click(seed, 1500), 0.05)  # magazine out
    slide = noise(0.25, rng)
    slide = lowpass(highpass(slide, 800), 3000)
    mix_into(out, shaped(slide, envelope(len(slide), 0.03, 0.1, 0.2, 0.05)), 0.3, 0.4)
    mix_into(out, click(seed + 2, 1100, 0.08), length * 0.55)  # magazine in
    mix_into(out, click(seed + 3, 2600), length * 0.8)  # bolt
    mix_into(out, click(seed + 4, 1900), length * 0.8 + 0.07, 0.8)
    return normalize(out, 0.75)


def roar(seed, base, length, rise=1.25, rough=0.5):
    rng = random.Random(seed)
    def pitch(t):
        x = t / length
        contour = 1 + (rise - 1) * math.sin(math.pi * min(1.0, x * 1.4)) - 0.25 * x
        return base * contour * (1 + 0.03 * math.sin(TAU * 6.5 * t))
    voice = osc(pitch, length, "saw")
    growl = noise(length, rng)
    am = osc(lambda t: 27 + 6 * math.sin(TAU * 0.7 * t), length)
    raw = [v * (1 - rough * 0.5 + rough * 0.5 * a) + g * 0.35 for v, g, a in zip(voice, growl, am)]
    # A throat: the brightness opens with loudness.
    env = envelope(len(raw), 0.12, length * 0.45, 0.0, 0.25)
    filtered = lowpass(raw, lambda i: 300 + 1500 * env[i])
    filtered = lowpass(filtered, lambda i: 500 + 2500 * env[i])
    return normalize(shaped(filtered, env), 0.9)


def footstep_loop(seed, crunch, squelch):
    rng = random.Random(seed)
    out = silence(0.6)
    thump = shaped(osc(lambda t: 45 + 40 * math.exp(-t / 0.02), 0.3), envelope(int(0.3 * RATE), 0.003, 0.07))
    mix_into(out, thump, 0.02)
    n = noise(0.35, rng)
    if crunch:
        grass = shaped(highpass(n, 1500), envelope(len(n), 0.005, 0.05, 0.0, 0.1))
        mix_into(out, grass, 0.03, 0.5)
    if squelch:
        mud = shaped(lowpass(n, lambda i: 300 + 900 * math.sin(math.pi * i / len(n))),
                     envelope(len(n), 0.04, 0.12, 0.0, 0.05))
        mix_into(out, mud, 0.06, 1.2)
    return normalize(out[: int(0.6 * RATE)], 0.8)


def forest(seed, length):
    rng = random.Random(seed)
    extra = 1.0
    total = length + extra
    leaves = lowpass(highpass(noise(total, rng), 400), 2500)
    sway = osc(0.13, total)
    out = [l * (0.18 + 0.1 * s) for l, s in zip(leaves, sway)]
    t = 0.3
    while t < total - 0.5:
        f0 = rng.uniform(2500, 4200)
        chirp_len = rng.uniform(0.06, 0.14)
        for k in range(rng.randint(2, 4)):
            c = osc(lambda x, f0=f0: f0 * (1 + 0.35 * math.sin(TAU * x / chirp_len / 2)), chirp_len)
            mix_into(out, shaped(c, envelope(len(c), 0.01, chirp_len * 0.4)), t + k * chirp_len * 1.3, 0.12)
        t += rng.uniform(0.6, 1.8)
    return normalize(loop_crossfade(out, extra), 0.5)


def desert(seed, length):
    rng = random.Random(seed)
    extra = 1.0
    total = length + extra
    n = noise(total, rng)
    gust = osc(0.17, total)
    gust2 = osc(0.41, total, phase=0.3)
    wind = lowpass(n, lambda i: 250 + 500 * (1 + gust[i]) * (1 + 0.5 * gust2[i]))
    wind = lowpass(wind, 900)
    out = [w * (0.8 + 0.4 * g) for w, g in zip(wind, gust)]
    return normalize(loop_crossfade(out, extra), 0.5)


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'A4' -> 440."""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave - 4) - 9) / 12)


def note(freq, length, shape="triangle", decay=0.3, gain=1.0):
    tone = osc(freq, length, shape)
    return [v * e * gain for v, e in zip(tone, envelope(len(tone), 0.01, decay, 0.25, min(0.05, length / 3)))]


def sequence(events, length, shape="triangle", decay=0.3, gain=1.0):
    """events: (start beat time in seconds, note name, duration)."""
    out = silence(length)
    for at, name, dur in events:
        mix_into(out, note(hz(name), dur, shape, decay, gain), at)
    return out[: int(length * RATE)]


def menu_music():
    beat = 0.5  # 120 per minute, 16 beats = 8 s
    chords = [("C3", "E4", "G4"), ("A2", "C4", "E4"), ("F2", "A3", "C4"), ("G2", "B3", "D4")]
    bass, pads, lead = [], [], []
    for bar, (root, a, b) in enumerate(chords):
        t0 = bar * 4 * beat
        for k in range(4):
            bass.append((t0 + k * beat, root, beat * 0.9))
        pads.append((t0, a, 4 * beat * 0.95))
        pads.append((t0, b, 4 * beat * 0.95))
    melody = ["G4", "E4", "G4", "C5", "A4", "E4", "A4", "C5", "F4", "A4", "C5", "A4", "G4", "B4", "D5", "B4"]
    for i, m in enumerate(melody):
        lead.append((i * beat, m, beat * 0.8))
    length = 16 * beat
    out = [0.0] * int(length * RATE)
    for part, shape, decay, gain in ((bass, "triangle", 0.25, 0.5), (pads, "sine", 1.5, 0.22),
                                     (lead, "square", 0.15, 0.12)):
        mix_into(out, sequence(part, length, shape, decay, gain))
    return normalize(lowpass(out[: int(length * RATE)], 4000), 0.7)


def level_music():
    step = 0.25  # a calm arpeggio, 32 steps = 8 s
    chords = [("A2", ["A3", "C4", "E4", "A4"]), ("F2", ["F3", "A3", "C4", "F4"]),
              ("D2", ["D3", "F3", "A3", "D4"]), ("E2", ["E3", "G#3", "B3", "E4"])]
    events, bass = [], []
    for bar, (root, arp) in enumerate(chords):
        t0 = bar * 8 * step
        bass.append((t0, root, 8 * step * 0.95))
        for k in range(8):
            events.append((t0 + k * step, arp[[0, 1, 2, 3, 2, 1, 2, 3][k]], step * 1.5))
    length = 32 * step
    out = [0.0] * int(length * RATE)
    mix_into(out, sequence(events, length + 1, "triangle", 0.2, 0.3))
    mix_into(out, sequence(bass, length, "sine", 1.2, 0.5))
    tail = out[int(length * RATE):]
    out = out[: int(length * RATE)]
    for i, v in enumerate(tail):  # ringing notes wrap into the start of the loop
        if i < len(out):
            out[i] += v
    return normalize(out, 0.7)


def jingle(events, length, shape="square"):
    out = sequence(events, length, shape, 0.25, 0.5)
    return normalize(lowpass(out, 5000), 0.8)


def vehicle(length):
    base = 40.0  # whole cycles in the loop, so it repeats without a seam
    rng = random.Random(91)
    out = [0.0] * int(length * RATE)
    for h, g in ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.2), (6, 0.1)):
        mix_into(out, osc(base * h, length), 0, g)
    rough = lowpass(noise(length, rng), 400)
    out = [v * (0.8 + 0.4 * r) for v, r in zip(out, rough)]
    return normalize(out, 0.6)


def brake():
    rng = random.Random(52)
    length = 0.8
    squeal = osc(lambda t: 2300 + 60 * math.sin(TAU * 9 * t), length)
    grind = lowpass(noise(length, rng), 1500)
    env = envelope(int(length * RATE), 0.03, 0.4, 0.2, 0.15)
    return normalize([(s * 0.3 + g) * e for s, g, e in zip(squeal, grind, env)], 0.7)


def zoom():
    length = 0.2
    whirr = osc(lambda t: 420 + 1200 * t, length, "saw")
    buzz = osc(55, length, "square")
    env = envelope(int(length * RATE), 0.01, 0.1, 0.4, 0.04)
    return normalize(lowpass([(w * 0.6 + b * 0.2) * e for w, b, e in zip(whirr, buzz, env)], 2500), 0.5)


def button():
    return normalize(click(11, 3000, 0.06), 0.6)


def upgrade():
    return jingle([(0.0, "A5", 0.12), (0.09, "E6", 0.2)], 0.3, "triangle")


def sounds():
    """Every sound by name, in the order of the registry, then the guns."""
    return {
        "Sound_Menu": menu_music,
        "Sound_LevelSel": level_music,
        "Sound_LeveFail": lambda: jingle([(0.0, "G4", 0.25), (0.25, "E4", 0.25), (0.5, "C4", 0.25),
                                          (0.75, "G3", 0.8)], 1.6),
        "Sound_Levelcomplete": lambda: jingle([(0.0, "C5", 0.18), (0.18, "E5", 0.18), (0.36, "G5", 0.18),
                                               (0.54, "C6", 0.9)], 1.6, "triangle"),
        "Sound_Button": button,
        "Sound_Win": lambda: jingle([(0.0, "G4", 0.14), (0.14, "C5", 0.14), (0.28, "E5", 0.14),
                                     (0.42, "G5", 0.7), (0.42, "C5", 0.7)], 1.2),
        "Sound_GunUpgrade": upgrade,
        "Sound_Forest": lambda: forest(21, 6.0),
        "Sound_Desert": lambda: desert(22, 6.0),
        "Sound_BeforeFire": lambda: gun_ready(31),
        "Sound_AfterFire": lambda: gunshot(7, 0.9, 70, 5000, 0.25),
        "Sound_DinoAttack": lambda: roar(41, 55, 1.5, 1.4, 0.8),
        "Sound_DinoWalkGrass": lambda: footstep_loop(42, True, False),
        "Sound_DinoWalkMud": lambda: footstep_loop(43, False, True),
        "Sound_VehicleMovement": lambda: vehicle(2.0),
        "Sound_Brake": brake,
        "Sound_Carnotaurus": lambda: roar(61, 75, 1.6, 1.3, 0.6),
        "Sound_Para": lambda: roar(62, 150, 1.6, 1.5, 0.2),
        "Sound_Steg": lambda: roar(63, 95, 1.4, 1.15, 0.4),
        "Sound_Tric": lambda: roar(64, 110, 1.3, 1.2, 0.5),
        "Sound_tirano": lambda: roar(65, 50, 1.8, 1.35, 0.9),
        "Sound_Zoom": zoom,
        "Sound_DinoHurt": lambda: roar(66, 170, 0.8, 1.6, 0.3),
        # Species without a registry source of their own: the creatures' positional voices.
        "Roar_Ankylosaurus": lambda: roar(71, 85, 1.2, 1.1, 0.7),
        "Roar_Brachiosaurus": lambda: roar(72, 40, 2.2, 1.1, 0.3),
        "Roar_Compsognathus": lambda: roar(73, 420, 0.5, 1.8, 0.2),
        "Roar_Dilophosaurus": lambda: roar(74, 190, 1.1, 1.7, 0.5),
        "Roar_Dimetrodon": lambda: roar(75, 120, 0.9, 1.0, 0.8),
        "Roar_Oviraptor": lambda: roar(76, 300, 0.7, 1.6, 0.3),
        "Roar_Raptor": lambda: roar(77, 260, 0.8, 1.9, 0.6),
        "Roar_Spinosaurus": lambda: roar(78, 58, 1.9, 1.3, 0.85),
        "Gun_Sniper_Fire": lambda: gunshot(101, 1.0, 55, 4500, 0.35),
        "Gun_Sniper_Ready": lambda: gun_ready(102),
        "Gun_Sniper_Reload": lambda: gun_reload(103, 1.3),
        "Gun_Assault_Fire": lambda: gunshot(111, 0.45, 85, 7000, 0.1),
        "Gun_Assault_Ready": lambda: gun_ready(112),
        "Gun_Assault_Reload": lambda: gun_reload(113, 1.0),
    }


# ---- files -----------------------------------------------------------------------------------

def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def write_index(out_dir):
    """index.tsv from the WAV files in out_dir: name, file, rate, channels, frames."""
    lines = ["# name\tfile\trate\tchannels\tframes (made by tools/synth_sounds.py)"]
    for file in sorted(os.listdir(out_dir)):
        if not file.endswith(".wav"):
            continue
        with wave.open(os.path.join(out_dir, file), "rb") as w:
            lines.append(f"{file[:-4]}\t{file}\t{w.getframerate()}\t{w.getnchannels()}\t{w.getnframes()}")
    with open(os.path.join(out_dir, "index.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    index_only = "--index" in argv
    args = [a for a in argv if a != "--index"]
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = args[0] if args else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    if not index_only:
        for name, make in sounds().items():
            write_wav(os.path.join(out_dir, name + ".wav"), make())
    write_index(out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
