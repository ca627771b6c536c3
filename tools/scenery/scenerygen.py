#!/usr/bin/env python3
"""Writes the chapter sceneries (assets/scenery/<key>.svg): one landscape per chapter theme, drawn in
the game's style (soft gradients, rounded silhouettes, gentle glows) and kept dark enough at the top
that the board's cream tiles and white labels stay the brightest things on screen.

Every scenery is 720 x 1280 and holds up when stretched to cover a wide window: skies are vertical
gradients, the land is bands of silhouettes that run past both edges, and the few round things
(sun, moon) sit high where a cover crop keeps them. Deterministic: the same script writes the same
files. Only shapes nanosvg reads: paths, circles, rects, linear and radial gradients, opacity and
transforms.

  tools/scenery/scenerygen.py [OUT_DIR]   (default: assets/scenery beside this script's repository)
"""
import math
import os
import random
import sys

W, H = 720, 1280


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def gradient(gid, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def glow(gid, colour, opacity):
    return (f'<radialGradient id="{gid}" cx="50%" cy="50%" r="50%">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="{opacity}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')


def smooth_band(rng, base, amp, waves, bottom=H + 40):
    """A soft ridge from x=-40 to x=760 (past both edges), filled down to `bottom`."""
    n = max(3, int(waves * 2))
    xs = [-40 + i * (800 / n) for i in range(n + 1)]
    ys = [base - amp * (0.5 + 0.5 * math.sin(i * 1.7 + rng.random() * 2)) for i in range(n + 1)]
    d = f"M{f(xs[0])} {f(ys[0])}"
    for i in range(1, n + 1):
        cx = (xs[i - 1] + xs[i]) / 2
        d += f" C{f(cx)} {f(ys[i - 1])} {f(cx)} {f(ys[i])} {f(xs[i])} {f(ys[i])}"
    return d + f" L760 {bottom} L-40 {bottom} Z"


def peaks(rng, base, amp, count):
    """Mountain peaks: rounded tops, returns (path, list of (x, y) tips)."""
    step = 800 / count
    d, tips = f"M-40 {f(base)}", []
    for i in range(count):
        x0 = -40 + i * step
        tip_x = x0 + step * (0.35 + 0.3 * rng.random())
        tip_y = base - amp * (0.6 + 0.4 * rng.random())
        d += f" L{f(tip_x - 10)} {f(tip_y + 12)} Q{f(tip_x)} {f(tip_y - 4)} {f(tip_x + 10)} {f(tip_y + 12)}"
        d += f" L{f(x0 + step)} {f(base - amp * 0.15 * rng.random())}"
        tips.append((tip_x, tip_y))
    return d + f" L760 {H + 40} L-40 {H + 40} Z", tips


def snow_caps(tips, colour):
    out = []
    for x, y in tips:
        out.append(f'<path d="M{f(x - 30)} {f(y + 40)} L{f(x - 10)} {f(y + 12)} Q{f(x)} {f(y - 4)} {f(x + 10)} '
                   f'{f(y + 12)} L{f(x + 30)} {f(y + 40)} L{f(x + 14)} {f(y + 32)} L{f(x)} {f(y + 44)} '
                   f'L{f(x - 14)} {f(y + 32)} Z" fill="{colour}" opacity="0.85"/>')
    return "".join(out)


def pines(rng, base, height, count, colour, jitter=30):
    out = []
    for i in range(count):
        x = -30 + i * (780 / count) + rng.uniform(-8, 8)
        h = height * rng.uniform(0.7, 1.15)
        y = base + rng.uniform(0, jitter)
        w = h * 0.42
        out.append(f'<path d="M{f(x)} {f(y - h)} L{f(x + w * 0.55)} {f(y - h * 0.45)} L{f(x + w * 0.3)} '
                   f'{f(y - h * 0.45)} L{f(x + w)} {f(y)} L{f(x - w)} {f(y)} L{f(x - w * 0.3)} {f(y - h * 0.45)} '
                   f'L{f(x - w * 0.55)} {f(y - h * 0.45)} Z"/>')
    return f'<g fill="{colour}">{"".join(out)}<rect x="-40" y="{f(base + jitter - 2)}" width="800" height="{H}"/></g>'


def round_trees(rng, base, size, count, colour, trunk):
    out = []
    for i in range(count):
        x = -20 + i * (760 / count) + rng.uniform(-10, 10)
        r = size * rng.uniform(0.75, 1.2)
        y = base + rng.uniform(-6, 10)
        out.append(f'<rect x="{f(x - 4)}" y="{f(y - r * 0.6)}" width="8" height="{f(r * 1.4)}" fill="{trunk}"/>')
        out.append(f'<circle cx="{f(x)}" cy="{f(y - r)}" r="{f(r)}" fill="{colour}"/>')
        out.append(f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 1.3)}" r="{f(r * 0.45)}" fill="#ffffff" '
                   f'opacity="0.06"/>')
    return "".join(out)


def houses(rng, base, count, wall, roof, window):
    out = []
    x = -30
    for _ in range(count):
        w = rng.uniform(60, 95)
        h = rng.uniform(50, 85)
        out.append(f'<rect x="{f(x)}" y="{f(base - h)}" width="{f(w)}" height="{f(h + 200)}" fill="{wall}"/>')
        out.append(f'<path d="M{f(x - 8)} {f(base - h)} L{f(x + w / 2)} {f(base - h - w * 0.45)} '
                   f'L{f(x + w + 8)} {f(base - h)} Z" fill="{roof}"/>')
        for k in range(2):
            if rng.random() < 0.75:
                wx = x + w * (0.22 + 0.38 * k)
                out.append(f'<rect x="{f(wx)}" y="{f(base - h * 0.7)}" width="14" height="18" rx="3" '
                           f'fill="{window}" opacity="0.85"/>')
        x += w + rng.uniform(8, 20)
        if x > 760:
            break
    return "".join(out)


def palms(rng, base, count, colour):
    out = []
    for i in range(count):
        x = 40 + i * (640 / max(1, count - 1)) + rng.uniform(-20, 20)
        h = rng.uniform(150, 210)
        lean = rng.uniform(-40, 40)
        tx, ty = x + lean, base - h
        out.append(f'<path d="M{f(x - 7)} {f(base)} Q{f(x + lean * 0.2)} {f(base - h * 0.5)} {f(tx - 3)} {f(ty)} '
                   f'L{f(tx + 3)} {f(ty)} Q{f(x + lean * 0.2 + 10)} {f(base - h * 0.5)} {f(x + 7)} {f(base)} Z"/>')
        for a in range(6):
            ang = math.pi * (0.1 + a * 0.16)
            ex, ey = tx + math.cos(ang) * 80 * (1 if a % 2 else -1), ty + 20 + math.sin(ang) * 30
            out.append(f'<path d="M{f(tx)} {f(ty)} Q{f((tx + ex) / 2)} {f(ty - 30)} {f(ex)} {f(ey)} '
                       f'Q{f((tx + ex) / 2)} {f(ty - 8)} {f(tx)} {f(ty + 6)} Z"/>')
    return f'<g fill="{colour}">{"".join(out)}</g>'


def stars(rng, count, top, bottom, colour="#ffffff"):
    out = []
    for _ in range(count):
        out.append(f'<circle cx="{f(rng.uniform(0, W))}" cy="{f(rng.uniform(top, bottom))}" '
                   f'r="{f(rng.uniform(0.9, 2.0))}" opacity="{f(rng.uniform(0.3, 0.7))}"/>')
    return f'<g fill="{colour}">{"".join(out)}</g>'


def flakes(rng, count, colour="#ffffff"):
    out = []
    for _ in range(count):
        out.append(f'<circle cx="{f(rng.uniform(0, W))}" cy="{f(rng.uniform(0, H))}" r="{f(rng.uniform(1.5, 4))}" '
                   f'opacity="{f(rng.uniform(0.15, 0.45))}"/>')
    return f'<g fill="{colour}">{"".join(out)}</g>'


def clouds(rng, count, top, bottom, colour, opacity):
    out = []
    for _ in range(count):
        x, y = rng.uniform(-40, W + 40), rng.uniform(top, bottom)
        s = rng.uniform(0.8, 1.4)
        for dx, dy, r in ((-50, 8, 34), (0, 0, 46), (52, 10, 30), (20, 16, 36)):
            out.append(f'<circle cx="{f(x + dx * s)}" cy="{f(y + dy * s)}" r="{f(r * s)}"/>')
    return f'<g fill="{colour}" opacity="{opacity}">{"".join(out)}</g>'


def waves(rng, top, bottom, colour, opacity):
    out = []
    y = top
    while y < bottom:
        x = rng.uniform(-60, 0)
        while x < W + 40:
            w = rng.uniform(40, 90)
            out.append(f'<path d="M{f(x)} {f(y)} Q{f(x + w / 2)} {f(y - 5)} {f(x + w)} {f(y)}" fill="none" '
                       f'stroke="{colour}" stroke-width="3" stroke-linecap="round"/>')
            x += w + rng.uniform(30, 80)
        y += rng.uniform(26, 40)
    return f'<g opacity="{opacity}">{"".join(out)}</g>'


def flowers(rng, top, bottom, colours, count):
    out = []
    for _ in range(count):
        x, y = rng.uniform(-10, W + 10), rng.uniform(top, bottom)
        c = rng.choice(colours)
        r = rng.uniform(4, 8)
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{c}" opacity="0.8"/>')
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.35)}" fill="#fff3c4" opacity="0.9"/>')
    return "".join(out)


def sun(defs, x, y, r, colour, glow_colour, glow_r, glow_opacity):
    defs.append(glow("sunGlow", glow_colour, glow_opacity))
    return (f'<circle cx="{x}" cy="{y}" r="{glow_r}" fill="url(#sunGlow)"/>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" opacity="0.95"/>')


def horizon_glow(defs, y, colour, opacity, width=560):
    defs.append(glow("horizon", colour, opacity))
    return f'<circle cx="0" cy="0" r="{width}" fill="url(#horizon)" transform="translate(360 {y}) scale(1 0.45)"/>'


def band(defs, gid, rng, base, amp, waves_, top_colour, bottom_colour):
    defs.append(gradient(gid, [(0, top_colour), (1, bottom_colour)]))
    return f'<path d="{smooth_band(rng, base, amp, waves_)}" fill="url(#{gid})"/>'


SCENERIES = {}


def scenery(key):
    def register(fn):
        SCENERIES[key] = fn
        return fn
    return register


@scenery("coast")
def coast(rng, defs):
    defs.append(gradient("sky", [(0, "#0b1f3f"), (0.45, "#1d4a78"), (0.75, "#3f7aa3"), (1, "#6aa3bb")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 30, 0, 300, "#e8f4ff"),
            sun(defs, 150, 300, 30, "#fff2cf", "#ffe2a8", 170, 0.35), horizon_glow(defs, 930, "#ffc59a", 0.35),
            clouds(rng, 3, 380, 620, "#cfe6ff", 0.08)]
    defs.append(gradient("sea", [(0, "#2f6f98"), (1, "#123a5e")]))
    body.append('<rect x="-40" y="930" width="800" height="400" fill="url(#sea)"/>')
    body.append(waves(rng, 950, 1120, "#a8e1ff", 0.35))
    body.append(band(defs, "cliff", rng, 1040, 90, 1.5, "#1a3550", "#0c1d33"))
    # a lighthouse on the far cliff
    body.append('<g><rect x="586" y="900" width="26" height="100" rx="4" fill="#f3ecdf"/>'
                '<rect x="586" y="930" width="26" height="14" fill="#e06a6a"/><rect x="586" y="964" width="26" '
                'height="14" fill="#e06a6a"/><rect x="582" y="884" width="34" height="18" rx="5" fill="#2a3d57"/>'
                '<circle cx="599" cy="893" r="7" fill="#ffe7a1"/></g>')
    body.append(band(defs, "sand", rng, 1180, 40, 1.2, "#0f2a45", "#081629"))
    return body


@scenery("forest")
def forest(rng, defs):
    defs.append(gradient("sky", [(0, "#08201b"), (0.45, "#15403a"), (0.8, "#2a6652"), (1, "#3f7f5f")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 18, 0, 260, "#e6fff4"),
            sun(defs, 560, 280, 28, "#f7f3d8", "#d8ffe9", 160, 0.25), horizon_glow(defs, 900, "#bff2c8", 0.22)]
    body.append(pines(rng, 900, 170, 14, "#1f4a3c"))
    body.append(pines(rng, 1000, 210, 11, "#163a2f"))
    body.append(pines(rng, 1120, 250, 9, "#0d2820"))
    return body


@scenery("meadow")
def meadow(rng, defs):
    defs.append(gradient("sky", [(0, "#1a1a4a"), (0.45, "#3c3a7a"), (0.78, "#7a6aa8"), (1, "#b08fb0")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 26, 0, 320),
            sun(defs, 180, 780, 40, "#ffe3a6", "#ffd28a", 260, 0.38), clouds(rng, 4, 360, 700, "#ffe9f2", 0.08)]
    body.append(band(defs, "far", rng, 930, 70, 1.2, "#4e5c8c", "#3b4a78"))
    body.append(band(defs, "mid", rng, 1030, 80, 1.0, "#3a5a62", "#2a4450"))
    body.append(flowers(rng, 1060, 1120, ["#ffb3c7", "#fff0a0", "#c9b8ff"], 22))
    body.append(band(defs, "near", rng, 1150, 60, 0.8, "#24404a", "#142a33"))
    body.append(flowers(rng, 1170, 1270, ["#ff9fb4", "#ffe38a", "#b7a6ff", "#ffffff"], 30))
    return body


@scenery("mountains")
def mountains(rng, defs):
    defs.append(gradient("sky", [(0, "#0c1236"), (0.5, "#263a78"), (0.85, "#5a76b0"), (1, "#8aa4cc")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 40, 0, 420),
            sun(defs, 560, 250, 32, "#fff7e6", "#dfe8ff", 170, 0.3)]
    far, tips = peaks(rng, 940, 300, 4)
    defs.append(gradient("far", [(0, "#6b7fb6"), (1, "#3d4f86")]))
    body.append(f'<path d="{far}" fill="url(#far)"/>')
    body.append(snow_caps(tips, "#f2f5ff"))
    near, tips2 = peaks(rng, 1080, 260, 3)
    defs.append(gradient("near", [(0, "#3a4a7c"), (1, "#1c2550")]))
    body.append(f'<path d="{near}" fill="url(#near)"/>')
    body.append(snow_caps(tips2, "#dfe6fb"))
    body.append(pines(rng, 1160, 110, 16, "#141c3f"))
    return body


@scenery("river")
def river(rng, defs):
    defs.append(gradient("sky", [(0, "#0b1a3a"), (0.5, "#1f4a7a"), (0.85, "#4d86b0"), (1, "#7fb3cc")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 24, 0, 300),
            sun(defs, 200, 330, 30, "#fff4dc", "#ffe6b0", 170, 0.3), clouds(rng, 3, 380, 640, "#dff1ff", 0.09)]
    body.append(band(defs, "far", rng, 940, 90, 1.3, "#2f5c72", "#23485e"))
    body.append(band(defs, "bank", rng, 1000, 50, 0.7, "#1c3b4a", "#0f2533"))
    defs.append(gradient("water", [(0, "#8ccbe6"), (1, "#2c6f98")]))
    # the river winds from the far hills towards the viewer, widening as it comes
    body.append('<path d="M350 985 C340 1030 300 1070 250 1120 C200 1170 160 1230 130 1300 L610 1300 '
                'C570 1230 500 1160 450 1110 C410 1065 385 1025 380 985 Z" fill="url(#water)"/>')
    body.append(waves(rng, 1100, 1260, "#d2f0ff", 0.3))
    body.append(round_trees(rng, 1080, 34, 6, "#1b4a45", "#0f2a28"))
    return body


@scenery("garden")
def garden(rng, defs):
    defs.append(gradient("sky", [(0, "#2a0f34"), (0.45, "#5a2459"), (0.8, "#9a4a78"), (1, "#c8789a")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 26, 0, 320, "#ffe8f4"),
            sun(defs, 520, 300, 30, "#ffeedd", "#ffc8dc", 170, 0.3), horizon_glow(defs, 960, "#ffc0a8", 0.3)]
    body.append(band(defs, "hedge", rng, 980, 40, 2.2, "#4a2a5a", "#3a2049"))
    # arbour arch
    body.append('<path d="M270 1090 L270 940 Q360 850 450 940 L450 1090 L430 1090 L430 948 Q360 878 290 948 '
                'L290 1090 Z" fill="#2e1a3c"/>')
    body.append(round_trees(rng, 1070, 40, 5, "#3d2450", "#24142f"))
    body.append(flowers(rng, 1040, 1120, ["#ff9fc8", "#ffd1e4", "#ffe38a"], 26))
    body.append(band(defs, "lawn", rng, 1150, 30, 1.0, "#2a1838", "#170c22"))
    body.append(flowers(rng, 1160, 1270, ["#ff8fb8", "#ffe0a0", "#e7b8ff", "#ffffff"], 34))
    return body


@scenery("winter")
def winter(rng, defs):
    defs.append(gradient("sky", [(0, "#081a33"), (0.5, "#1b3f66"), (0.85, "#4c7aa3"), (1, "#86aac8")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 40, 0, 420, "#eaf6ff")]
    # aurora ribbons
    defs.append(gradient("aurora", [(0, "#8affd6"), (0.5, "#6ad0ff"), (1, "#b79bff")], vertical=False))
    body.append('<path d="M-40 300 C160 220 300 380 460 280 C580 210 660 260 760 220 L760 300 C660 340 580 290 '
                '460 360 C300 450 160 300 -40 380 Z" fill="url(#aurora)" opacity="0.16"/>')
    far, tips = peaks(rng, 960, 220, 5)
    defs.append(gradient("far", [(0, "#c8dcf0"), (1, "#7ea0c4")]))
    body.append(f'<path d="{far}" fill="url(#far)" opacity="0.55"/>')
    body.append(band(defs, "snowMid", rng, 1060, 60, 1.0, "#8eaacb", "#5f7fa6"))
    body.append(pines(rng, 1100, 120, 12, "#1d3550"))
    body.append(band(defs, "snowNear", rng, 1170, 40, 0.8, "#a9c0dc", "#6f8db3"))
    body.append(flakes(rng, 70))
    return body


@scenery("desert")
def desert(rng, defs):
    defs.append(gradient("sky", [(0, "#2a0f2a"), (0.4, "#6a2a3a"), (0.75, "#b85a48"), (1, "#e09a5a")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 22, 0, 260, "#ffe9d6"),
            sun(defs, 360, 840, 60, "#ffd38a", "#ffb070", 300, 0.45)]
    # mesas
    body.append('<path d="M-40 960 L40 960 L60 880 L200 880 L220 960 L500 960 L520 900 L640 900 L660 960 L760 960 '
                'L760 1300 L-40 1300 Z" fill="#7a3a3a"/>')
    body.append(band(defs, "dune1", rng, 1040, 70, 0.8, "#9a4a3a", "#7a3630"))
    body.append(band(defs, "dune2", rng, 1140, 60, 0.7, "#6a2a2e", "#4a1a24"))
    # a cactus
    body.append('<g fill="#3a1a22"><rect x="120" y="1020" width="22" height="120" rx="11"/><rect x="96" y="1050" '
                'width="14" height="50" rx="7"/><rect x="96" y="1088" width="36" height="14" rx="7"/>'
                '<rect x="152" y="1040" width="14" height="44" rx="7"/><rect x="132" y="1072" width="34" '
                'height="14" rx="7"/></g>')
    return body


@scenery("village")
def village(rng, defs):
    defs.append(gradient("sky", [(0, "#120c30"), (0.45, "#2e2460"), (0.8, "#5a4a8a"), (1, "#8a6a9a")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 40, 0, 420),
            sun(defs, 150, 260, 30, "#fff6e0", "#f0dcff", 160, 0.28), horizon_glow(defs, 980, "#ffb38a", 0.25)]
    body.append(band(defs, "hill", rng, 960, 60, 1.0, "#3a2f6a", "#2a2154"))
    # bell tower
    body.append('<g fill="#231a48"><rect x="470" y="780" width="56" height="220"/><path d="M462 780 L498 720 '
                'L534 780 Z"/></g><circle cx="498" cy="820" r="12" fill="#ffe7a6" opacity="0.8"/>')
    body.append(houses(rng, 1060, 12, "#2a2050", "#1c1540", "#ffd88a"))
    body.append(band(defs, "lane", rng, 1160, 20, 0.6, "#1a1438", "#0f0b26"))
    return body


@scenery("tropical")
def tropical(rng, defs):
    defs.append(gradient("sky", [(0, "#0a1a3a"), (0.4, "#2a2a6a"), (0.72, "#a0488a"), (1, "#f08a7a")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 24, 0, 300, "#fff0f4"),
            sun(defs, 360, 900, 70, "#ffd38a", "#ffa07a", 320, 0.45)]
    defs.append(gradient("sea", [(0, "#3a6aa0"), (1, "#0f2a50")]))
    body.append('<rect x="-40" y="940" width="800" height="400" fill="url(#sea)"/>')
    body.append(waves(rng, 960, 1100, "#ffd6c0", 0.35))
    body.append(band(defs, "isle", rng, 1120, 50, 0.8, "#1a2a44", "#0c1628"))
    body.append(palms(rng, 1140, 3, "#0c1628"))
    return body


@scenery("autumn")
def autumn(rng, defs):
    defs.append(gradient("sky", [(0, "#1e0f24"), (0.45, "#4a2238"), (0.8, "#8a4a3a"), (1, "#c07a48")]))
    body = ['<rect width="720" height="1280" fill="url(#sky)"/>', stars(rng, 22, 0, 280, "#ffeedd"),
            sun(defs, 540, 760, 46, "#ffcf8a", "#ffae6a", 260, 0.38)]
    body.append(band(defs, "far", rng, 950, 70, 1.2, "#5a2e3a", "#48242f"))
    body.append(round_trees(rng, 1040, 44, 7, "#a04a2a", "#3a1a1a"))
    body.append(round_trees(rng, 1090, 36, 8, "#c86a2a", "#3a1a1a"))
    # a barn
    body.append('<g><rect x="80" y="1040" width="120" height="90" fill="#6a2226"/><path d="M70 1040 L140 990 '
                'L210 1040 Z" fill="#4a161a"/><rect x="125" y="1080" width="30" height="50" fill="#3a1014"/></g>')
    body.append(band(defs, "field", rng, 1150, 30, 0.8, "#3a1a22", "#240e16"))
    return body


def write(key, out_dir):
    rng = random.Random(f"scenery-{key}")
    defs = []
    body = SCENERIES[key](rng, defs)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
           f'  <defs>{"".join(defs)}</defs>\n  ' + "\n  ".join(body) + "\n</svg>\n")
    with open(os.path.join(out_dir, f"{key}.svg"), "w", encoding="utf-8") as out:
        out.write(svg)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "scenery")
    os.makedirs(out_dir, exist_ok=True)
    for key in SCENERIES:
        write(key, out_dir)
    print(f"scenerygen: {len(SCENERIES)} sceneries -> {out_dir}")


if __name__ == "__main__":
    main()
