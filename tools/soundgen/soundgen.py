#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops and writes them as Ogg Vorbis.

Everything is made here from sine partials, envelopes and a small reverb, with fixed random
seeds, so a run always produces the same sounds. Python standard library only; the WAV files it
renders are encoded by wav2ogg.c, which this script compiles on the fly against libvorbisenc.

    python3 tools/soundgen/soundgen.py            # writes assets/sounds/*.ogg
    python3 tools/soundgen/soundgen.py --wav DIR  # also keeps the rendered WAV files in DIR
"""

import argparse
import array
import cmath
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 32000
NYQUIST_GUARD = 0.45 * RATE  # partials above this are dropped instead of aliasing
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def db(value):
    return 10.0 ** (value / 20.0)


# ---------------------------------------------------------------------------------------------
# Buffers and voices


class Buffer:
    """Mono float samples. A looping buffer wraps whatever runs past its end onto its start, so
    a note held over the loop point carries on seamlessly when the track repeats."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.loop = loop

    def mix(self, start, samples):
        data, n = self.data, self.n
        if not self.loop:
            if start < 0:
                samples = samples[-start:]
                start = 0
            samples = samples[: max(0, n - start)]
        pos = start % n if self.loop else start
        i = 0
        while i < len(samples):
            run = min(len(samples) - i, n - pos)
            for k in range(run):
                data[pos + k] += samples[i + k]
            i += run
            pos = 0


def envelope(length, attack, hold, release):
    """Linear attack, flat hold, then a cosine release to exact silence."""
    a = max(1, int(attack * RATE))
    h = max(0, int(hold * RATE))
    r = max(1, int(release * RATE))
    env = [i / a for i in range(a)] + [1.0] * h
    env += [0.5 + 0.5 * math.cos(math.pi * i / r) for i in range(r)]
    return env[:length] + [0.0] * max(0, length - len(env))


def partial_voice(freq, seconds, partials, attack=0.004, release=0.05, glide=None, vibrato=None):
    """Sum of decaying sine partials. partials: (ratio, amplitude, decay time in seconds to 1/e,
    or None for no decay). glide: (end ratio, seconds) bends the pitch exponentially."""
    n = int(seconds * RATE)
    out = [0.0] * n
    env = envelope(n, attack, max(0.0, seconds - attack - release), release)
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= NYQUIST_GUARD:
            continue
        decay = math.exp(-1.0 / (tau * RATE)) if tau else 1.0
        g = amp
        phase = 0.0
        step = 2.0 * math.pi * f / RATE
        bend = 1.0
        bend_mul = (glide[0] ** (1.0 / (glide[1] * RATE))) if glide else 1.0
        bend_end = int(glide[1] * RATE) if glide else 0
        vib_rate, vib_depth = vibrato if vibrato else (0.0, 0.0)
        vib_step = 2.0 * math.pi * vib_rate / RATE
        sin = math.sin
        for i in range(n):
            out[i] += g * env[i] * sin(phase)
            g *= decay
            if i < bend_end:
                bend *= bend_mul
            if vib_depth:
                phase += step * bend * (1.0 + vib_depth * sin(vib_step * i))
            else:
                phase += step * bend
    return out


def table_voice(freq, seconds, table, attack, release, detune_cents=0.0, tremolo=(0.0, 0.0)):
    """A sustained voice read from a single-cycle wavetable: cheap enough for long pad chords."""
    n = int(seconds * RATE)
    size = len(table)
    env = envelope(n, attack, max(0.0, seconds - attack - release), release)
    out = [0.0] * n
    trem_rate, trem_depth = tremolo
    trem_step = 2.0 * math.pi * trem_rate / RATE
    for cents in ((-detune_cents, detune_cents) if detune_cents else (0.0,)):
        inc = size * freq * 2.0 ** (cents / 1200.0) / RATE
        pos = 0.0
        for i in range(n):
            s = table[int(pos) % size]
            if trem_depth:
                s *= 1.0 - trem_depth * (0.5 + 0.5 * math.sin(trem_step * i))
            out[i] += s * env[i]
            pos += inc
    return out


def make_table(harmonics, size=8192):
    table = [0.0] * size
    for k, amp in harmonics:
        for i in range(size):
            table[i] += amp * math.sin(2.0 * math.pi * k * i / size)
    peak = max(abs(v) for v in table)
    return [v / peak for v in table]


PAD_TABLE = make_table([(1, 1.0), (2, 0.32), (3, 0.1), (4, 0.04)])
BRASS_TABLE = make_table([(k, 1.0 / k ** 1.3) for k in range(1, 9)])


class Instruments:
    """Timbres of the game: music box and bells for melody, a kalimba pluck, marimba, soft pads."""

    def __init__(self, buf, rng):
        self.buf = buf
        self.rng = rng

    def _at(self, t):
        return int(round(t * RATE))

    def bell(self, t, midi, vel, length=1.8):
        parts = [(1.0, 1.0, 0.9), (2.0, 0.28, 0.45), (3.0, 0.08, 0.25), (4.0, 0.14, 0.18), (6.0, 0.03, 0.08)]
        self.buf.mix(self._at(t), scale(partial_voice(hz(midi), length, parts, 0.003, 0.3), vel))

    def music_box(self, t, midi, vel, length=1.4):
        parts = [(1.0, 1.0, 0.55), (4.0, 0.22, 0.12), (8.0, 0.04, 0.05)]
        self.buf.mix(self._at(t), scale(partial_voice(hz(midi), length, parts, 0.002, 0.2), vel))

    def pluck(self, t, midi, vel, length=1.2):
        parts = [(1.0, 1.0, 0.42), (2.0, 0.18, 0.16), (3.0, 0.06, 0.07), (5.95, 0.04, 0.03)]
        self.buf.mix(self._at(t), scale(partial_voice(hz(midi), length, parts, 0.002, 0.2), vel))

    def marimba(self, t, midi, vel, length=0.9):
        parts = [(1.0, 1.0, 0.32), (3.93, 0.2, 0.05), (9.2, 0.025, 0.015)]
        self.buf.mix(self._at(t), scale(partial_voice(hz(midi), length, parts, 0.002, 0.15), vel))

    def bass(self, t, midi, vel, length):
        parts = [(1.0, 1.0, 1.6), (2.0, 0.22, 0.6), (3.0, 0.05, 0.3)]
        self.buf.mix(self._at(t), scale(partial_voice(hz(midi), length, parts, 0.02, 0.25), vel))

    def pad(self, t, midis, vel, length):
        for m in midis:
            voice = table_voice(hz(m), length, PAD_TABLE, min(0.9, length / 3), min(1.0, length / 3),
                                detune_cents=5.0, tremolo=(0.23 + 0.05 * self.rng.random(), 0.12))
            self.buf.mix(self._at(t), scale(voice, vel / len(midis) ** 0.5))

    def brass(self, t, midi, vel, length):
        voice = table_voice(hz(midi), length, BRASS_TABLE, 0.03, 0.18, detune_cents=3.0)
        self.buf.mix(self._at(t), scale(voice, vel))


def scale(samples, gain):
    return [s * gain for s in samples]


# ---------------------------------------------------------------------------------------------
# Effects: one-pole low-pass, echo and a small Schroeder reverb


def lowpass(data, cutoff, state=0.0):
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    y = state
    out = [0.0] * len(data)
    for i, x in enumerate(data):
        y += a * (x - y)
        out[i] = y
    return out


def echo(data, delay, feedback, mix):
    d = int(delay * RATE)
    line = [0.0] * d
    out = [0.0] * len(data)
    pos = 0
    for i, x in enumerate(data):
        delayed = line[pos]
        line[pos] = x + delayed * feedback
        pos = pos + 1 if pos + 1 < d else 0
        out[i] = x + mix * delayed
    return out


def reverb(data, room=0.84, damp=0.25, wet=0.3):
    combs = [810, 862, 927, 984, 1032, 1082]
    allpasses = [403, 320, 247, 163]
    acc = [0.0] * len(data)
    for size in combs:
        line = [0.0] * size
        pos = 0
        store = 0.0
        for i, x in enumerate(data):
            y = line[pos]
            store = y * (1.0 - damp) + store * damp
            line[pos] = x + store * room
            pos = pos + 1 if pos + 1 < size else 0
            acc[i] += y
    for size in allpasses:
        line = [0.0] * size
        pos = 0
        for i, x in enumerate(acc):
            b = line[pos]
            line[pos] = x + b * 0.5
            acc[i] = b - x
            pos = pos + 1 if pos + 1 < size else 0
    g = wet / len(combs)
    return [x + g * r for x, r in zip(data, acc)]


def finish_loop(buf, chain, lead=4.0):
    """Runs the effect chain over the loop with its own last seconds in front, so reverb and
    echo tails leaving the end already ring at the start: the loop point is inaudible."""
    k = min(buf.n, int(lead * RATE))
    processed = chain(buf.data[-k:] + buf.data)
    return processed[k:]


def finish_effect(buf, chain, fade=0.03):
    out = chain(buf.data)
    for i in range(int(0.001 * RATE)):  # open over 1 ms so the first sample is silent
        out[i] *= i / (0.001 * RATE)
    # trim trailing silence below -70 dB, then fade the last few ms to exact zero
    floor = db(-70) * max(abs(v) for v in out)
    end = len(out)
    while end > 1 and abs(out[end - 1]) < floor:
        end -= 1
    out = out[: min(len(out), end + int(0.01 * RATE))]
    f = min(len(out), int(fade * RATE))
    for i in range(f):
        out[len(out) - f + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / f)
    return out


def normalise(data, peak_db):
    peak = max(abs(v) for v in data) or 1.0
    g = db(peak_db) / peak
    return [v * g for v in data]


# ---------------------------------------------------------------------------------------------
# Sound effects


def sfx_button(rng):
    buf = Buffer(0.2)
    # a soft wooden "tock": a falling sine with a whisper of overtone
    buf.mix(0, partial_voice(760.0, 0.16, [(1.0, 1.0, 0.035), (2.02, 0.25, 0.015), (3.1, 0.06, 0.008)],
                             attack=0.0015, release=0.04, glide=(0.68, 0.05)))
    click = [rng.uniform(-1, 1) * math.exp(-i / (0.0015 * RATE)) for i in range(int(0.006 * RATE))]
    buf.mix(0, scale(lowpass(click, 3500), 0.25))
    # kept dry: a short reverb rings metallic on a click this short
    return normalise(finish_effect(buf, lambda d: d), -4.0)


def sfx_match(rng):
    buf = Buffer(1.6)
    inst = Instruments(buf, rng)
    # a rising major arpeggio of bells, the top note left to shimmer
    for i, (m, v) in enumerate(((79, 0.55), (84, 0.6), (88, 0.7))):
        inst.bell(0.075 * i, m, v, length=1.2 + 0.15 * i)
    inst.music_box(0.24, 96, 0.22, length=1.1)
    return normalise(finish_effect(buf, lambda d: reverb(echo(d, 0.11, 0.25, 0.18), room=0.8, wet=0.35)), -3.0)


def sfx_win(rng):
    buf = Buffer(3.0)
    inst = Instruments(buf, rng)
    # quick fanfare climbing C-E-G to a held C major chord, glitter on top
    for t, m in ((0.0, 72), (0.12, 76), (0.24, 79)):
        inst.brass(t, m, 0.32, 0.16)
        inst.bell(t, m + 12, 0.25, 0.8)
    inst.brass(0.40, 84, 0.34, 1.25)
    for m in (60, 64, 67, 72):
        inst.brass(0.40, m, 0.16, 1.35)
    inst.bass(0.40, 48, 0.4, 1.5)
    inst.bell(0.40, 84, 0.45, 2.0)
    inst.bell(0.40, 88, 0.3, 2.0)
    glitter = [96, 100, 103, 108, 103, 100, 105, 108]
    for i, m in enumerate(glitter):
        inst.music_box(0.5 + 0.11 * i + rng.uniform(-0.01, 0.01), m, 0.14, 0.8)
    return normalise(finish_effect(buf, lambda d: reverb(lowpass(d, 9000), room=0.82, wet=0.32)), -3.0)


def sfx_coin(rng):
    buf = Buffer(0.6)
    bright = [(1.0, 1.0, 0.09), (2.0, 0.16, 0.05), (3.0, 0.1, 0.03)]
    buf.mix(0, partial_voice(hz(95), 0.09, bright, attack=0.001, release=0.02))
    buf.mix(int(0.065 * RATE), partial_voice(hz(100), 0.32, bright, attack=0.001, release=0.12))
    inst = Instruments(buf, rng)
    inst.music_box(0.1, 107, 0.18, 0.4)
    return normalise(finish_effect(buf, lambda d: reverb(d, room=0.7, wet=0.2)), -4.0)


# ---------------------------------------------------------------------------------------------
# Music: gentle loops built from a chord progression, a pad, a bass, a patterned accompaniment
# and a generated melody


MAJOR = [0, 2, 4, 5, 7, 9, 11]


def chord(root, kind):
    shapes = {
        "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10], "6": [0, 4, 7, 9], "sus4": [0, 5, 7],
        "maj9": [0, 4, 7, 11, 14], "m9": [0, 3, 7, 10, 14], "add9": [0, 4, 7, 14], "maj": [0, 4, 7],
        "7sus4": [0, 5, 7, 10],
    }
    return [root + i for i in shapes[kind]]


def voice_pad(notes, low=55, high=74):
    """Fold chord tones into a close voicing inside [low, high]."""
    out = []
    for n in notes:
        while n < low:
            n += 12
        while n > high:
            n -= 12
        out.append(n)
    return sorted(set(out))


def melody(rng, bars, chords, key, low, high, beats=4):
    """A calm melody: chord tones on strong beats, scale steps between, with room to breathe."""
    rhythms = [
        [(0, 2), (2, 2)], [(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 3), (3, 1)], [(0, 1), (1, 1), (2, 2)],
        [(1, 1), (2, 2)], [(0, 2), (2, 1), (3, 1)], [(0, 4)],
    ]
    scale_notes = [n for n in range(low - 12, high + 13) if (n - key) % 12 in MAJOR]
    events = []
    prev = (low + high) // 2
    for bar in range(bars):
        tones = chords[bar % len(chords)]
        rhythm = rng.choice(rhythms) if bar % 4 != 3 else rng.choice([[(0, 4)], [(0, 2), (2, 2)], [(0, 3)]])
        for j, (start, length) in enumerate(rhythm):
            if j == 0 or start in (0, 2):
                cands = [n for n in scale_notes if (n - tones[0]) % 12 in [(t - tones[0]) % 12 for t in tones]
                         and low <= n <= high]
                if not cands:
                    cands = [n for n in scale_notes if low <= n <= high]
                note = min(cands, key=lambda n: (abs(n - prev), rng.random()))
                if rng.random() < 0.35:
                    alt = [c for c in cands if 0 < abs(c - prev) <= 5]
                    if alt:
                        note = rng.choice(alt)
            else:
                i = scale_notes.index(min(scale_notes, key=lambda n: abs(n - prev)))
                i = max(0, min(len(scale_notes) - 1, i + rng.choice([-2, -1, -1, 1, 1, 2])))
                note = max(low, min(high, scale_notes[i]))
            events.append((bar * beats + start, length, note))
            prev = note
    return events


class Song:
    def __init__(self, bpm, bars, seed, beats=4):
        self.bpm, self.bars, self.beats = bpm, bars, beats
        self.beat = 60.0 / bpm
        self.buf = Buffer(bars * beats * self.beat, loop=True)
        self.rng = random.Random(seed)
        self.inst = Instruments(self.buf, self.rng)

    def t(self, beat):
        # a hair of timing drift keeps the patterns from sounding mechanical
        return beat * self.beat + self.rng.uniform(-0.006, 0.006)

    def vel(self, base):
        return base * self.rng.uniform(0.85, 1.0)


def render_song(song, wet, echo_beats=None, cutoff=7000):
    def chain(d):
        d = lowpass(d, cutoff)
        if echo_beats:
            d = echo(d, echo_beats * song.beat, 0.3, 0.22)
        return reverb(d, room=0.86, damp=0.3, wet=wet)

    return normalise(finish_loop(song.buf, chain), -4.5)


def music_menu():
    s = Song(bpm=80, bars=16, seed=11)
    prog = [chord(48, "maj7"), chord(45, "m7"), chord(41, "maj7"), chord(43, "6")]
    per_bar = [c for c in prog for _ in range(2)]
    arp = [0, 2, 1, 3, 2, 4, 3, 1]
    for bar in range(s.bars):
        c = per_bar[bar % len(per_bar)]
        fifth = c[0] + 7 - (12 if c[0] + 7 > 52 else 0)
        if bar % 2 == 0:
            s.inst.pad(s.t(bar * 4), voice_pad(c[1:] + [c[0] + 12]), 0.2, 8 * s.beat + 0.4)
            s.inst.bass(s.t(bar * 4), c[0], s.vel(0.42), 3.8 * s.beat)
        else:
            s.inst.bass(s.t(bar * 4), fifth, s.vel(0.3), 1.8 * s.beat)
            s.inst.bass(s.t(bar * 4 + 2), c[0], s.vel(0.34), 1.8 * s.beat)
        tones = sorted(voice_pad(c, 72, 86))
        tones = tones + [tones[0] + 12, tones[1] + 12]
        for k in range(8):
            if s.rng.random() < 0.12 and k % 2:
                continue
            s.inst.music_box(s.t(bar * 4 + k * 0.5), tones[arp[k] % len(tones)], s.vel(0.2 if k % 2 else 0.26))
    for start, length, note in melody(s.rng, 8, [per_bar[b] for b in range(8)], 0, 74, 88):
        s.inst.bell(s.t(32 + start), note, s.vel(0.34), length * s.beat + 1.2)
    return render_song(s, wet=0.38, echo_beats=0.75)


def music_main_0():
    s = Song(bpm=72, bars=12, seed=23)
    prog = [chord(50, "maj9"), chord(47, "m7"), chord(43, "maj7"), chord(45, "7sus4")]
    for bar in range(s.bars):
        c = prog[bar % 4]
        s.inst.pad(s.t(bar * 4), voice_pad(c[1:]), 0.22, 4 * s.beat + 0.5)
        s.inst.bass(s.t(bar * 4), c[0] - 12 if c[0] > 47 else c[0], s.vel(0.45), 2.6 * s.beat)
        s.inst.bass(s.t(bar * 4 + 2.5), c[0] - 5 if c[0] > 47 else c[0] + 7, s.vel(0.28), 1.4 * s.beat)
        tones = voice_pad(c, 62, 81)
        pattern = [0, 1, 2, 3, 2, 1] if len(tones) >= 4 else [0, 1, 2, 1, 2, 1]
        for k, idx in enumerate(pattern):  # triplet-feel eighths across the bar
            s.inst.pluck(s.t(bar * 4 + k * (4 / 6)), tones[idx % len(tones)], s.vel(0.2 if k else 0.26))
    for start, length, note in melody(s.rng, 8, prog * 2, 2, 69, 83):
        s.inst.bell(s.t(16 + start), note, s.vel(0.32), length * s.beat + 1.0)
    return render_song(s, wet=0.42, echo_beats=1.5)


def music_main_1():
    s = Song(bpm=84, bars=16, seed=37)
    prog = [chord(41, "maj7"), chord(43, "6"), chord(40, "m7"), chord(45, "m7")]
    ostinato = [0, 2, 1, 2, 3, 2, 1, 2]
    for bar in range(s.bars):
        c = prog[bar % 4]
        s.inst.pad(s.t(bar * 4), voice_pad(c[1:] + [c[0] + 12], 57, 76), 0.18, 4 * s.beat + 0.5)
        s.inst.bass(s.t(bar * 4), c[0], s.vel(0.42), 1.8 * s.beat)
        s.inst.bass(s.t(bar * 4 + 2), c[0] + 7 if c[0] + 7 <= 50 else c[0] - 5, s.vel(0.3), 1.8 * s.beat)
        tones = voice_pad(c, 65, 84)
        for k, idx in enumerate(ostinato):
            s.inst.marimba(s.t(bar * 4 + k * 0.5), tones[idx % len(tones)], s.vel(0.24 if k % 2 == 0 else 0.17))
    for start, length, note in melody(s.rng, 8, prog * 2, 5, 72, 86):
        s.inst.music_box(s.t(24 + start), note, s.vel(0.3), length * s.beat + 0.9)
        s.inst.bell(s.t(24 + start), note - 12, s.vel(0.12), length * s.beat + 0.9)
    return render_song(s, wet=0.36, echo_beats=0.75, cutoff=6500)


def music_main_2():
    s = Song(bpm=76, bars=16, seed=53)
    prog = [chord(45, "m9"), chord(41, "maj7"), chord(48, "add9"), chord(43, "6")]
    rhythm = [0, 0.75, 1.5, 2.5, 3.0, 3.5]  # a gently syncopated kalimba figure
    for bar in range(s.bars):
        c = prog[bar % 4]
        s.inst.pad(s.t(bar * 4), voice_pad(c[1:], 55, 72), 0.2, 4 * s.beat + 0.5)
        s.inst.bass(s.t(bar * 4), c[0] if c[0] <= 45 else c[0] - 12, s.vel(0.45), 3.0 * s.beat)
        tones = voice_pad(c, 64, 84)
        order = [0, 2, 1, 3, 2, 4] if bar % 2 == 0 else [1, 3, 2, 0, 2, 1]
        for k, start in enumerate(rhythm):
            s.inst.pluck(s.t(bar * 4 + start), tones[order[k] % len(tones)], s.vel(0.24 if k in (0, 3) else 0.18))
    for start, length, note in melody(s.rng, 8, prog * 2, 0, 69, 84):
        s.inst.bell(s.t(16 + start), note, s.vel(0.3), length * s.beat + 1.1)
    return render_song(s, wet=0.4, echo_beats=1.0)


# name -> (builder, seed for effects, Vorbis quality)
SOUNDS = {
    "button_default": (sfx_button, 1, 4),
    "match": (sfx_match, 2, 4),
    "win": (sfx_win, 3, 4),
    "coin": (sfx_coin, 4, 4),
    "music_menu": (music_menu, None, 2),
    "music_main_0": (music_main_0, None, 2),
    "music_main_1": (music_main_1, None, 2),
    "music_main_2": (music_main_2, None, 2),
}


# ---------------------------------------------------------------------------------------------
# Output


def write_wav(path, data):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in data))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def build_encoder(workdir):
    exe = os.path.join(workdir, "wav2ogg")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "vorbisenc", "vorbis", "ogg"],
                           check=True, capture_output=True, text=True).stdout.split()
    cc = os.environ.get("CC", "cc")
    subprocess.run([cc, "-O2", "-o", exe, os.path.join(HERE, "wav2ogg.c")] + flags, check=True)
    return exe


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(REPO, "assets", "sounds"), help="folder for the .ogg files")
    parser.add_argument("--wav", help="also keep the rendered .wav files in this folder")
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = parser.parse_args()
    names = args.names or list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown))

    os.makedirs(args.out, exist_ok=True)
    if args.wav:
        os.makedirs(args.wav, exist_ok=True)
    work = tempfile.mkdtemp(prefix="soundgen-")
    try:
        encoder = build_encoder(work)
        for serial, name in enumerate(SOUNDS, start=1):
            if name not in names:
                continue
            builder, seed, quality = SOUNDS[name]
            data = builder(random.Random(seed)) if seed is not None else builder()
            wav = os.path.join(args.wav or work, name + ".wav")
            write_wav(wav, data)
            ogg = os.path.join(args.out, name + ".ogg")
            subprocess.run([encoder, wav, ogg, str(quality), str(serial)], check=True)
            print(f"{name}.ogg  {len(data) / RATE:6.2f} s  {os.path.getsize(ogg) // 1024} KB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
