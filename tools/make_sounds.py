#!/usr/bin/env python3
"""Builds every KIRU sound from nothing into assets/audio/.

usage: make_sounds.py [--out DIR] [--only NAME ...]

Running it with no arguments synthesises all sound effects (16-bit mono
44100 Hz WAV) and both music loops (OGG Vorbis, mono 44100 Hz) and writes
them to assets/audio/, then prints a table of duration, peak and RMS level of
every clip, cross-checked against `sox FILE -n stat`.

Everything is made here with the Python standard library: additive and modal
synthesis (bells, drums, gongs), filtered noise (claps, swishes, screeches)
and a small step sequencer for the two loops. Random choices come from
generators seeded with each clip's name, so every run gives the same samples.
sox (Debian package sox) is needed only to encode the music loops to OGG.

Levels: effects are brought to about -18 dBFS RMS and music to -20 dBFS RMS,
with peaks held at or below -1 dBFS by a gentle look-ahead limiter; very
short or sparse clips (clicks, ticks) stay quieter rather than be squashed.

The music loops are seamless: each is a whole number of bars long and every
note, echo and gong tail that rings past the end is wrapped to the start.
"""
import argparse
import cmath
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100
NYQ = SR / 2
TWO_PI = 2.0 * math.pi
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
DEFAULT_OUT = os.path.normpath(os.path.join(ROOT, 'assets', 'audio'))

EFFECT_RMS_DB = -18.0
MUSIC_RMS_DB = -20.0
CEILING_DB = -1.0


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -999.0


def undb(d):
    return 10.0 ** (d / 20.0)


def samples(sec):
    return int(round(sec * SR))


def silence(sec):
    return [0.0] * samples(sec)


def rng_for(name):
    return random.Random('kiru-sound-' + name)


# ---------------------------------------------------------------- building blocks

def mix(dst, src, at_sec=0.0, gain=1.0):
    """Adds src into dst starting at at_sec (dst grows if needed)."""
    at = samples(at_sec)
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def modal(modes, length, attack=0.0):
    """A struck object: a sum of exponentially decaying sines.
    modes is a list of (frequency Hz, amplitude, decay time constant s)."""
    n = samples(length)
    out = [0.0] * n
    for f, a, tau in modes:
        if f <= 20.0 or f >= NYQ * 0.92 or a == 0.0:
            continue
        m = min(n, int(tau * 9.2 * SR) + 1)
        w = cmath.exp(complex(-1.0 / (tau * SR), TWO_PI * f / SR))
        z = complex(a, 0.0)
        for i in range(m):
            out[i] += z.imag
            z *= w
    if attack > 0.0:
        fade_in(out, attack)
    fade_out(out, min(0.02, length * 0.2))  # never stop on a ringing sample
    return out


def resonate(excite, modes):
    """Drives a bank of decaying resonators with an excitation signal."""
    n = len(excite)
    out = [0.0] * n
    for f, a, tau in modes:
        if f <= 20.0 or f >= NYQ * 0.92:
            continue
        w = cmath.exp(complex(-1.0 / (tau * SR), TWO_PI * f / SR))
        z = 0j
        for i in range(n):
            z = z * w + excite[i]
            out[i] += a * z.imag
    return out


def sweep_tone(freq_fn, amp_fn, length, harmonics=((1, 1.0),), phase=0.0):
    """An oscillator whose pitch and level follow functions of time."""
    n = samples(length)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        t = i / SR
        f = freq_fn(t)
        s = 0.0
        for k, a in harmonics:
            if f * k < NYQ * 0.9:
                s += a * math.sin(k * ph)
        out[i] = s * amp_fn(t)
        ph += TWO_PI * f / SR
    fade_out(out, min(0.01, length * 0.2))
    return out


def noise(rng, length):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(length))]


def svf(x, fc, q=0.707, mode='bp'):
    """Zero-delay state-variable filter. fc is a number or a per-sample list.
    mode 'lp', 'hp' or 'bp' (band-pass with unity gain at the centre)."""
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(x)
    varying = isinstance(fc, list)

    def coeffs(f):
        f = min(max(f, 10.0), NYQ * 0.95)
        g = math.tan(math.pi * f / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        return a1, g * a1, g * g * a1

    a1, a2, a3 = coeffs(fc[0] if varying else fc)
    for i, v0 in enumerate(x):
        if varying:
            a1, a2, a3 = coeffs(fc[i])
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == 'lp':
            out[i] = v2
        elif mode == 'hp':
            out[i] = v0 - k * v1 - v2
        else:
            out[i] = k * v1
    return out


def envelope(x, fn):
    for i in range(len(x)):
        x[i] *= fn(i / SR)
    return x


def fade_in(x, sec):
    m = min(len(x), max(1, samples(sec)))
    for i in range(m):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / m)
    return x


def fade_out(x, sec):
    m = min(len(x), max(1, samples(sec)))
    n = len(x)
    for i in range(m):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / m)
    return x


def fit(x, length):
    n = samples(length)
    if len(x) < n:
        x.extend([0.0] * (n - len(x)))
    del x[n:]
    return x


def adsr(attack, decay, sustain, release_at, release):
    """Returns an envelope function of time."""
    def fn(t):
        if t < attack:
            e = t / attack
        elif t < attack + decay:
            e = 1.0 - (1.0 - sustain) * (t - attack) / decay
        else:
            e = sustain
        if t > release_at:
            r = (t - release_at) / release
            e *= max(0.0, 1.0 - r) ** 2
        return e
    return fn


# ---------------------------------------------------------------- instruments

def saron(f, length=1.2, vel=1.0, damp=None):
    """A bronze key struck with a wooden mallet, with the slight detuned twin
    (ombak) that makes gamelan shimmer."""
    modes = [(f, 1.0, 0.75), (f * 1.0042, 0.55, 0.8), (f * 2.74, 0.28, 0.18),
             (f * 5.3, 0.08, 0.05), (f * 0.5, 0.04, 0.3)]
    x = modal(modes, length, attack=0.0012)
    if damp is not None and damp < length:
        damp_from(x, damp, 0.05)
    return [v * vel for v in x]


def bonang(f, length=0.9, vel=1.0, damp=None):
    """A small kettle gong: round, ringing, a touch of a hum."""
    modes = [(f, 1.0, 0.55), (f * 1.003, 0.5, 0.6), (f * 2.02, 0.22, 0.25),
             (f * 3.07, 0.1, 0.1), (f * 4.2, 0.04, 0.05)]
    x = modal(modes, length, attack=0.002)
    if damp is not None and damp < length:
        damp_from(x, damp, 0.06)
    return [v * vel for v in x]


def gender(f, length=1.6, vel=1.0, damp=None):
    """A thin bronze key over a tube: soft attack, long warm ring."""
    modes = [(f, 1.0, 1.1), (f * 1.0035, 0.6, 1.2), (f * 2.0, 0.22, 0.5),
             (f * 2.76, 0.15, 0.2), (f * 4.1, 0.05, 0.06)]
    x = modal(modes, length, attack=0.005)
    if damp is not None and damp < length:
        damp_from(x, damp, 0.12)
    return [v * vel for v in x]


def gong(f, length=4.0, vel=1.0):
    """A hanging gong: slow-beating fundamental, humming upper partials."""
    modes = [(f, 1.0, 2.2), (f * 1.008, 0.8, 2.4), (f * 2.0, 0.35, 1.2),
             (f * 2.01, 0.25, 1.0), (f * 2.92, 0.18, 0.6), (f * 4.1, 0.08, 0.3),
             (f * 5.3, 0.04, 0.15)]
    x = modal(modes, length, attack=0.012)
    fade_out(x, min(0.5, length / 4))
    return [v * vel for v in x]


def damp_from(x, at, time):
    a = samples(at)
    m = max(1, samples(time))
    for i in range(a, len(x)):
        k = i - a
        x[i] *= 0.5 + 0.5 * math.cos(math.pi * k / m) if k < m else 0.0


def angklung(f, hold, rng, vel=1.0, rate=12.5):
    """Shaken bamboo tubes: a fast rattle of short woody tones an octave apart."""
    tail = 0.35
    n = samples(hold + tail)
    ex = [0.0] * n
    t, k = 0.0, 0
    while t < hold:
        i = samples(t)
        amp = 1.0 if k == 0 else 0.5 + 0.15 * rng.random()
        ex[i] += amp
        t += (1.0 / rate) * (1.0 + 0.18 * (rng.random() - 0.5))
        k += 1
    modes = [(f, 1.0, 0.12), (f * 2.003, 0.55, 0.09), (f * 3.01, 0.12, 0.05),
             (f * 4.02, 0.05, 0.03)]
    x = resonate(ex, modes)
    fade_out(x, 0.1)
    return [v * vel * 0.6 for v in x]


def soft_bass(f, hold, vel=1.0):
    """A round plucked bass that stops when released."""
    modes = [(f, 1.0, 0.7), (f * 2.0, 0.35, 0.3), (f * 3.0, 0.12, 0.15),
             (f * 4.0, 0.04, 0.08)]
    length = hold + 0.12
    x = modal(modes, length, attack=0.008)
    damp_from(x, hold, 0.1)
    return [v * vel for v in x]


def kendang(kind, rng, vel=1.0):
    """The hand drum: D deep open stroke, T mid stroke, t sharp slap, k light tap."""
    if kind == 'D':
        x = sweep_tone(lambda t: 105 + 85 * math.exp(-t / 0.03),
                       lambda t: math.exp(-t / 0.16), 0.5,
                       harmonics=((1, 1.0), (2, 0.12)))
        fade_in(x, 0.002)
        return [v * vel for v in x]
    if kind == 'T':
        x = sweep_tone(lambda t: 290 + 120 * math.exp(-t / 0.015),
                       lambda t: math.exp(-t / 0.07), 0.3,
                       harmonics=((1, 1.0), (1.58, 0.3)))
        fade_in(x, 0.001)
        return [v * vel * 0.7 for v in x]
    if kind in 'tk':
        n = noise(rng, 0.08)
        bp = svf(n, 1900.0 if kind == 't' else 3200.0, 1.6)
        envelope(bp, lambda t: math.exp(-t / 0.018))
        body = modal([(560.0 if kind == 't' else 800.0, 0.6, 0.025)], 0.08)
        x = [a + b for a, b in zip(bp, body)]
        fade_in(x, 0.0005)
        g = 0.65 if kind == 't' else 0.3
        return [v * vel * g for v in x]
    raise ValueError(kind)


def shaker(rng, vel=1.0):
    n = noise(rng, 0.06)
    x = svf(n, 7000.0, 0.8, 'hp')
    envelope(x, lambda t: (t / 0.004 if t < 0.004 else 1.0) * math.exp(-t / 0.018))
    return [v * vel * 0.5 for v in x]


def wood_tick(rng, pitch=1.0, vel=1.0):
    """A short wooden/plastic tick."""
    body = modal([(1250 * pitch, 1.0, 0.011), (2750 * pitch, 0.5, 0.006),
                  (4100 * pitch, 0.25, 0.0035), (640 * pitch, 0.35, 0.018)], 0.06)
    n = noise(rng, 0.006)
    n = svf(n, 3500.0 * pitch, 1.2)
    envelope(n, lambda t: math.exp(-t / 0.0012))
    mix(body, n, 0.0, 0.6)
    return [v * vel for v in body]


# ---------------------------------------------------------------- tunings

# Gamelan-flavoured scales, cents above the first degree, named by the usual
# cipher numbers. Slendro: five nearly even steps. Pelog (bem): big and small steps.
SLENDRO = {'1': 0, '2': 235, '3': 475, '5': 710, '6': 950}
PELOG = {'1': 0, '2': 125, '3': 275, '5': 680, '6': 790}
ORDER = ['1', '2', '3', '5', '6']


def pitch(tok, scale, base, octave=0):
    deg = tok[0]
    octs = octave + tok.count("'") - tok.count(',')
    return base * 2.0 ** (octs + scale[deg] / 1200.0)


def step_degree(tok, steps):
    """Moves a note a number of scale steps, keeping the octave marks right."""
    octs = tok.count("'") - tok.count(',')
    idx = ORDER.index(tok[0]) + steps
    octs += idx // 5
    idx %= 5
    return ORDER[idx] + ("'" * octs if octs > 0 else ',' * (-octs))


def parse(pattern):
    """'1 . 2 - 3 |...' -> [(step, token, length_in_steps)], total steps.
    '.' is a rest, '-' holds the previous note, '|' is only a bar marker."""
    toks = pattern.replace('|', ' ').split()
    notes = []
    last_was_note = False
    for i, tok in enumerate(toks):
        if tok == '-':
            if notes and last_was_note:
                notes[-1][2] += 1
            continue
        if tok == '.':
            last_was_note = False
            continue
        notes.append([i, tok, 1])
        last_was_note = True
    return notes, len(toks)


class Loop:
    """A circular mix buffer: whatever rings past the end comes in at the start."""

    def __init__(self, n):
        self.n = n
        self.buf = [0.0] * n

    def add(self, at, sig, gain=1.0):
        n, buf = self.n, self.buf
        at %= n
        i, total = 0, len(sig)
        while i < total:
            start = (at + i) % n
            chunk = min(total - i, n - start)
            for j in range(chunk):
                buf[start + j] += sig[i + j] * gain
            i += chunk


def play(loop, pattern, step_len, make, gain, rng, jitter=0.0, vel_spread=0.08):
    """Renders a pattern into the loop. make(token, hold_s, gap_s, vel) -> samples,
    where gap_s is the time to the next note (wrapping round the loop)."""
    notes, steps = parse(pattern)
    total = steps * step_len
    assert total == loop.n, (steps, step_len, loop.n)
    for k, (step, tok, length) in enumerate(notes):
        nxt = notes[(k + 1) % len(notes)][0]
        gap_steps = (nxt - step) % steps or steps
        vel = 1.0 + vel_spread * (rng.random() * 2 - 1)
        sig = make(tok, length * step_len / SR, gap_steps * step_len / SR, vel)
        at = step * step_len
        if jitter:
            at += int(rng.uniform(-jitter, jitter) * SR)
        loop.add(at, sig, gain)


def circular_echo(x, delay, feedback, mix_level, tone=0.5):
    """Feedback echo on a loop: every repeat wraps round the end, and each one
    is a little darker than the one before (two-tap smoothing)."""
    n = len(x)
    out = list(x)
    cur = list(x)
    amp, shift = 1.0, 0
    while amp * feedback > 0.01:
        amp *= feedback
        shift = (shift + delay) % n
        cur = [(1 - tone) * cur[i] + tone * cur[i - 1] for i in range(n)]
        g = amp * mix_level
        for i in range(n):
            out[i] += cur[i - shift] * g
    return out


# ---------------------------------------------------------------- sound effects

def sfx_click(rng):
    x = sweep_tone(lambda t: 520 + 700 * math.exp(-t / 0.006),
                   lambda t: math.exp(-t / 0.016), 0.08,
                   harmonics=((1, 1.0), (2, 0.15)))
    fade_in(x, 0.0008)
    n = svf(noise(rng, 0.01), 2500.0, 0.8, 'lp')
    envelope(n, lambda t: math.exp(-t / 0.0015))
    mix(x, n, 0.0, 0.35)
    return x


def sfx_key(rng):
    return fit(wood_tick(rng, pitch=1.0), 0.06)


def sfx_submit(rng):
    base = 587.33
    x = silence(0.7)
    mix(x, chime(pitch('5', SLENDRO, base), 0.65), 0.0, 0.8)
    mix(x, chime(pitch("1'", SLENDRO, base), 0.6), 0.09, 1.0)
    return fit(x, 0.7)


def chime(f, length):
    modes = [(f, 1.0, 0.45), (f * 1.003, 0.45, 0.5), (f * 2.0, 0.22, 0.25),
             (f * 2.76, 0.3, 0.16), (f * 5.4, 0.1, 0.05)]
    return modal(modes, length, attack=0.0008)


def sfx_reply_good(rng):
    base = 587.33
    p = lambda tok: pitch(tok, SLENDRO, base)  # noqa: E731
    x = silence(1.05)
    for t, tok, v in ((0.00, '1', 0.45), (0.05, '2', 0.5), (0.10, '3', 0.55),
                      (0.16, '5', 0.75)):
        mix(x, saron(p(tok), 0.4, v, damp=0.18), t)
    # "ta" ... "da!"
    mix(x, saron(p('6'), 0.5, 0.9, damp=0.2), 0.24)
    mix(x, saron(p("1'"), 0.85, 1.0), 0.42)
    mix(x, saron(p('5'), 0.85, 0.55), 0.42)
    mix(x, angklung(p("1'"), 0.45, rng, 0.5), 0.42)
    mix(x, bonang(p('1,'), 0.8, 0.5), 0.42)
    fade_out(x, 0.25)
    return fit(x, 1.05)


def sfx_reply_bad(rng):
    def note(f0, f1, length, vib):
        def fn(t):
            glide = f0 * (f1 / f0) ** min(1.0, t / length)
            return glide * (1.0 + vib * math.sin(TWO_PI * 5.5 * t) * min(1.0, t / 0.15))
        env = adsr(0.02, 0.08, 0.8, length - 0.08, 0.08)
        return sweep_tone(fn, env, length,
                          harmonics=((1, 1.0), (2, 0.35), (3, 0.18), (4, 0.08), (5, 0.04)))
    uh = note(392.0, 380.0, 0.22, 0.0)
    oh = note(329.6, 300.0, 0.5, 0.012)
    x = silence(0.8)
    mix(x, uh, 0.0, 0.9)
    mix(x, oh, 0.26, 1.0)
    # a soft 'wah' mouth: the filter closes a little on each syllable
    cut = [1400.0 + 1000.0 * math.exp(-((i / SR) % 0.26) / 0.12) if i < samples(0.26)
           else 900.0 + 1300.0 * math.exp(-((i / SR) - 0.26) / 0.15) for i in range(len(x))]
    x = svf(x, cut, 0.9, 'lp')
    fade_out(x, 0.03)
    return fit(x, 0.8)


def sfx_cheer(rng):
    length = 1.5
    x = silence(length)
    # a crowd of breathy voices: noise through vowel formants sliding "ah" -> "ay"
    for v in range(9):
        start = rng.uniform(0.0, 0.18)
        dur = rng.uniform(0.9, 1.25)
        f1 = rng.uniform(650, 850)
        f2a, f2b = rng.uniform(1100, 1300), rng.uniform(1700, 2100)
        src = noise(rng, dur)
        m = len(src)
        c1 = [f1 * (1 - 0.15 * i / m) for i in range(m)]
        c2 = [f2a + (f2b - f2a) * min(1.0, 2.0 * i / m) for i in range(m)]
        a = svf(src, c1, 6.0)
        b = svf(src, c2, 8.0)
        wob_f, wob_p = rng.uniform(3, 6), rng.uniform(0, TWO_PI)
        voice = [p + 0.6 * q for p, q in zip(a, b)]
        envelope(voice, lambda t, d=dur, wf=wob_f, wp=wob_p:
                 min(1.0, t / 0.12) * min(1.0, (d - t) / (0.5 * d)) ** 1.5 *
                 (0.8 + 0.2 * math.sin(TWO_PI * wf * t + wp)))
        mix(x, voice, start, 0.5)
    # claps: short bursts of band-passed noise with a couple of quick reflections
    t = 0.03
    while t < 1.25:
        dens = 28 if t < 0.9 else 18
        clap = clap_burst(rng)
        mix(x, clap, t, rng.uniform(0.5, 1.0))
        t += rng.expovariate(dens)
    fade_out(x, 0.35)
    return fit(x, length)


def clap_burst(rng):
    n = noise(rng, 0.06)
    centre = rng.uniform(900, 2200)
    bp = svf(n, centre, 1.3)
    offs = (0.0, rng.uniform(0.003, 0.006), rng.uniform(0.008, 0.012))

    def env(t):
        e = 0.0
        for k, o in enumerate(offs):
            if t >= o:
                e += (0.6 ** k) * math.exp(-(t - o) / (0.004 if k < 2 else 0.012))
        return e
    envelope(bp, env)
    return bp


def sfx_lose_star(rng):
    length = 0.55
    x = silence(length)
    for t0, g in ((0.0, 1.0), (0.022, 0.6)):
        crack = svf(noise(rng, 0.03), 3000.0, 0.9)
        envelope(crack, lambda t: math.exp(-t / 0.004))
        mix(x, crack, t0, 0.45 * g)
    pop = sweep_tone(lambda t: 220 + 680 * math.exp(-t / 0.12),
                     lambda t: min(1.0, t / 0.004) * math.exp(-t / 0.14), 0.5,
                     harmonics=((1, 1.0), (2, 0.25), (3, 0.08)))
    mix(x, pop, 0.01, 0.8)
    fade_out(x, 0.08)
    return fit(x, length)


def sfx_got_star(rng):
    length = 0.85
    base = 1174.66
    x = silence(length)
    for k, tok in enumerate(('1', '3', '5', "1'")):
        f = pitch(tok, SLENDRO, base)
        ting = modal([(f, 1.0, 0.28), (f * 1.004, 0.4, 0.3), (f * 2.76, 0.2, 0.08)],
                     0.7, attack=0.0006)
        mix(x, ting, 0.055 * k, 0.55 + 0.12 * k)
    for _ in range(14):
        f = rng.uniform(3000, 7000)
        t0 = rng.uniform(0.1, 0.6)
        sp = modal([(f, 1.0, 0.04)], 0.2, attack=0.0005)
        mix(x, sp, t0, rng.uniform(0.08, 0.2))
    fade_out(x, 0.2)
    return fit(x, length)


def brass(f, hold, length, vel=1.0):
    """A bright, slightly buzzy brass note whose tone opens on the attack."""
    n = samples(length)
    harm = [k for k in range(1, 16) if f * k < 9000]
    env = adsr(0.025, 0.12, 0.75, hold, 0.12)
    bright = [min(1.0, 0.35 + 0.65 * (i / SR) / 0.05) * (0.85 + 0.15 * math.exp(-(i / SR) / 0.2))
              for i in range(n)]
    out = [0.0] * n
    for k in harm:
        w = cmath.exp(complex(0.0, TWO_PI * f * k / SR))
        z = complex(1.0, 0.0)
        a = 1.0 / k
        for i in range(n):
            out[i] += a * (bright[i] ** (k - 1)) * z.imag
            z *= w
    for i in range(n):
        out[i] *= env(i / SR) * vel
    return out


def sfx_prize(rng):
    length = 1.55
    x = silence(length)
    for t0, f in ((0.0, 392.0), (0.1, 523.25), (0.2, 659.26)):
        mix(x, brass(f, 0.07, 0.2), t0, 0.5)
    for f, g in ((523.25, 0.5), (659.26, 0.42), (783.99, 0.42), (261.63, 0.4)):
        mix(x, brass(f, 0.95, 1.2), 0.32, g)
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        mix(x, saron(f, 0.9, 0.35), 0.32 + 0.06 * k)
    mix(x, gong(130.81, 1.2, 0.45), 0.32)
    fade_out(x, 0.22)
    return fit(x, length)


def sfx_tyre(rng):
    length = 0.8
    n = samples(length)
    jitter = svf(noise(rng, length), 30.0, 0.7, 'lp')
    jmax = max(abs(v) for v in jitter) or 1.0
    freq = [1950 - 500 * (i / n) + 70 * math.sin(TWO_PI * 7.0 * i / SR) + 250 * jitter[i] / jmax
            for i in range(n)]
    hiss = svf(noise(rng, length), freq, 14.0)
    squeal = [0.0] * n
    ph = 0.0
    for i in range(n):
        squeal[i] = math.sin(ph) + 0.25 * math.sin(2 * ph + 0.4)
        ph += TWO_PI * freq[i] / SR
    rumble = svf(noise(rng, length), 180.0, 0.7, 'lp')
    env = adsr(0.03, 0.1, 0.85, 0.5, 0.3)
    x = [(1.2 * h + 0.35 * s + 0.6 * r) * env(i / SR)
         for i, (h, s, r) in enumerate(zip(hiss, squeal, rumble))]
    return fit(x, length)


def sfx_bounce(rng):
    length = 0.5

    def f(t):
        rise = 140.0 * 2.0 ** (0.7 * (1 - math.exp(-t / 0.04)))
        return rise * (1.0 + 0.1 * math.exp(-t / 0.18) * math.sin(TWO_PI * 13.0 * t))
    src = sweep_tone(f, lambda t: min(1.0, t / 0.003) * math.exp(-t / 0.16), length,
                     harmonics=tuple((k, 1.0 / k) for k in range(1, 9)))
    n = len(src)
    cut = [500 + 1100 * math.exp(-(i / SR) / 0.2) * (0.5 + 0.5 * math.sin(TWO_PI * 13.0 * i / SR))
           for i in range(n)]
    x = svf(src, cut, 3.0)
    lp = svf(src, 900.0, 0.7, 'lp')
    x = [a + 0.5 * b for a, b in zip(x, lp)]
    fade_out(x, 0.06)
    return fit(x, length)


def sfx_horn(rng):
    length = 0.42
    x = silence(length)
    for t0, hold in ((0.0, 0.12), (0.18, 0.17)):
        for f in (587.33, 739.99):
            env = adsr(0.006, 0.03, 0.85, hold, 0.02)
            beep = sweep_tone(lambda t, f=f: f * (1 + 0.003 * math.sin(TWO_PI * 30 * t)), env,
                              hold + 0.03,
                              harmonics=((1, 1.0), (2, 0.2), (3, 0.33), (5, 0.18), (7, 0.1), (9, 0.05)))
            mix(x, beep, t0, 0.5)
    x = svf(x, 2600.0, 0.7, 'lp')
    return fit(x, length)


def sfx_scroll(rng):
    length = 0.3
    n = samples(length)
    src = noise(rng, length)
    cut = [700 * (2600 / 700) ** (i / n) for i in range(n)]
    x = svf(src, cut, 0.9)
    envelope(x, lambda t: math.sin(math.pi * min(1.0, t / length)) ** 2 *
             (1.0 if t < 0.12 else math.exp(-(t - 0.12) / 0.1)))
    x = svf(x, 5000.0, 0.7, 'lp')
    return fit(x, length)


def sfx_roulette_spin(rng):
    # The wheel starts fast and friction slows it: speed v(t) = v0 (1 - t/T)^p,
    # and a tick sounds each time a peg passes the pawl.
    v0, T, p = 22.0, 10.6, 1.1
    count = int(v0 * T / (p + 1))
    times = [T * (1 - (1 - k * (p + 1) / (v0 * T)) ** (1 / (p + 1))) for k in range(count + 1)]
    times = [t for t in times if t <= 9.55]  # the wheel comes to rest on the last peg
    length = 10.0
    x = silence(length)
    for k, t0 in enumerate(times):
        speed = v0 * (1 - t0 / T) ** p
        vel = 0.8 + 0.2 * rng.random()
        tick = wood_tick(rng, pitch=1.05 + 0.04 * (rng.random() - 0.5), vel=vel)
        mix(x, tick, t0)
        if speed < 12:  # the pawl drops back onto the wheel
            mix(x, wood_tick(rng, pitch=0.8, vel=0.25), t0 + 0.012)
    # a faint whirr of the wheel while it is fast
    whirr = svf(noise(rng, length), 900.0, 0.6, 'lp')
    envelope(whirr, lambda t: 0.05 * max(0.0, 1 - t / T) ** 2.5 * min(1.0, t / 0.05))
    mix(x, whirr, 0.0)
    fade_out(x, 0.1)
    return x


def sfx_times_up(rng):
    length = 1.2
    x = silence(length)

    def buzz_env(t):
        return min(1.0, t / 0.01) * (1.0 if t < 0.42 else max(0.0, 1 - (t - 0.42) / 0.05)) * \
            (0.75 + 0.25 * math.sin(TWO_PI * 25.0 * t))
    buzz = sweep_tone(lambda t: 165.0, buzz_env, 0.5,
                      harmonics=tuple((k, 1.0 / k) for k in range(1, 30, 2)))
    buzz = svf(buzz, 3200.0, 0.8, 'lp')
    mix(x, buzz, 0.0, 0.5)
    mix(x, gong(146.83, 1.2, 1.0), 0.0)
    mix(x, bonang(293.66, 1.15, 0.45), 0.0)
    mix(x, bonang(440.0, 1.1, 0.2), 0.0)
    fade_out(x, 0.3)
    return fit(x, length)


def sfx_stage_won(rng):
    length = 2.0
    base = 587.33
    p = lambda tok: pitch(tok, SLENDRO, base)  # noqa: E731
    x = silence(length)
    run = ((0.00, '3'), (0.107, '5'), (0.214, '6'), (0.321, "1'"),
           (0.535, '6'), (0.642, "1'"), (0.749, "2'"))
    for k, (t0, tok) in enumerate(run):
        nxt = run[k + 1][0] if k + 1 < len(run) else 0.96
        mix(x, saron(p(tok), 0.6, 0.8, damp=nxt - t0 + 0.03), t0)
        mix(x, bonang(p(tok) / 2, 0.4, 0.25, damp=nxt - t0 + 0.03), t0)
    mix(x, saron(p("3'"), 1.05, 1.0), 0.96)
    mix(x, saron(p("1'"), 1.05, 0.6), 0.96)
    mix(x, angklung(p("3'"), 0.7, rng, 0.5), 0.96)
    mix(x, angklung(p("1'"), 0.7, rng, 0.4), 0.96)
    mix(x, soft_bass(p('1,,'), 0.9, 0.7), 0.96)
    mix(x, gong(p('1,,,'), 1.05, 0.7), 0.96)
    for t0, kind in ((0.0, 'D'), (0.321, 't'), (0.535, 't'), (0.749, 'T'), (0.96, 'D')):
        mix(x, kendang(kind, rng), t0, 0.6)
    fade_out(x, 0.35)
    return fit(x, length)


# ---------------------------------------------------------------- music loops

MENU_MELODY = """
1 . 2 3 5 . 3 5 | 6 . 5 3 2 . 1 2 | 3 5 6 1' 6 5 3 2 | 1 - - - . . 5, 6, |
1 . 2 3 5 . 3 5 | 6 . 1' 2' 1' . 6 5 | 3 5 6 5 3 2 1 2 | 3 - - - . . . . |
5 6 1' . 6 1' 2' . | 3' 2' 1' 6 5 - 6 . | 5 6 1' . 6 5 3 5 | 6 - 5 3 2 - . . |
1 . 2 3 5 . 3 5 | 6 . 5 3 2 . 1 2 | 3 5 6 5 3 2 1 6, | 1 - - - . . 5, 6, |
"""
MENU_ROOTS = ['1', '6,', '5,', '1', '1', '6,', '2', '3',
              '5,', '6,', '5,', '2', '1', '6,', '5,', '1']
MENU_KENDANG = ('D . k . t . D . . k T . t . k . |' * 3 +
                'D . k . t . t k T . t t T t t . |')
MENU_KENDANG = MENU_KENDANG * 4


def music_menu():
    bpm, bars = 126, 16
    beat = SR * 60 // bpm
    assert SR * 60 % bpm == 0
    n = bars * 4 * beat
    e8, e16 = beat // 2, beat // 4
    base = 587.33  # degree 1 of the melody octave
    rng = rng_for('music_menu')
    melody, rhythm = Loop(n), Loop(n)

    def scale(tok, octave=0):
        return pitch(tok, SLENDRO, base, octave)

    play(melody, MENU_MELODY, e8,
         lambda tok, hold, gap, vel: angklung(scale(tok), hold * 0.92, rng, vel), 0.8, rng,
         jitter=0.002)
    play(melody, MENU_MELODY, e8,
         lambda tok, hold, gap, vel: saron(scale(tok), min(1.2, gap + 0.1), vel,
                                           damp=gap + 0.02), 0.18, rng)
    # bonang: off-beat eighths on the chord tones, an octave below the tune
    bon = ' | '.join(f'. {r} . {step_degree(r, 3)} . {r} . {step_degree(r, 2)}'
                     for r in MENU_ROOTS)
    play(rhythm, bon, e8,
         lambda tok, hold, gap, vel: bonang(scale(tok, -1), 0.5, vel, damp=gap), 0.12, rng)
    bass = ' | '.join(f'{r} - - . {step_degree(r, 3)} - {r}\' .' for r in MENU_ROOTS)
    play(rhythm, bass, e8,
         lambda tok, hold, gap, vel: soft_bass(scale(tok, -2), hold, vel), 0.3, rng,
         vel_spread=0.05)
    play(rhythm, MENU_KENDANG, e16,
         lambda tok, hold, gap, vel: kendang(tok, rng, vel), 0.5, rng, jitter=0.002)
    play(rhythm, ('s S s S s S s S |' * 16), e8,
         lambda tok, hold, gap, vel: shaker(rng, vel * (1.0 if tok == 'S' else 0.55)), 0.8, rng)
    # gong marks the whole cycle; kempul and kenong mark its quarters
    play(rhythm, '1' + ' .' * (bars - 1), 4 * beat,
         lambda tok, hold, gap, vel: gong(scale(tok, -3), 5.0), 0.6, rng, vel_spread=0)
    play(rhythm, '. . . . 5 . . . 5 . . . 5 . . .', 4 * beat,
         lambda tok, hold, gap, vel: bonang(scale(tok, -2), 2.5, 1.0), 0.35, rng)
    play(rhythm, '. . 1 . . . 1 . . . 1 . . . 1 .', 4 * beat,
         lambda tok, hold, gap, vel: bonang(scale(tok, -1), 1.6, 1.0), 0.25, rng)

    wet = circular_echo(melody.buf, 3 * e8, 0.35, 0.6)
    return [a + b for a, b in zip(wet, rhythm.buf)], bpm, bars


WORLD_BALUNGAN = '3 5 3 2 | 1 2 1 6, | 3 5 6 5 | 3 2 1 6, |' * 3
WORLD_MELODY = """
3 - - . 5 - 6 - | 1' - - - . . 6 5 | 6 - - . 5 3 5 - | 6 - - - . . . . |
3' - 2' - 1' - 6 - | 5 - 6 1' 2' - - . | 3' - 2' - 1' 6 5 - | 6 - - - . . . . |
1' - 6 - 5 - 3 - | 2 - 3 5 6 - - . | 5 - 3 - 2 1 2 3 | 6, - - - . . . . |
"""
WORLD_ROOTS = ['3,', '6,', '1', '6,'] * 3
WORLD_KENDANG = ('D . . . T . . k |' * 3 + 'D . . t T . t . |') * 3


def music_world():
    bpm, bars = 98, 12
    beat = SR * 60 // bpm
    assert SR * 60 % bpm == 0
    n = bars * 4 * beat
    e8 = beat // 2
    base = 331.4  # degree 1: with this, 6 sits on C5
    rng = rng_for('music_world')
    melody, rhythm = Loop(n), Loop(n)

    def scale(tok, octave=0):
        return pitch(tok, PELOG, base, octave)

    play(melody, WORLD_MELODY, e8,
         lambda tok, hold, gap, vel: gender(scale(tok), min(2.2, gap + 0.4), vel * 0.9,
                                            damp=gap + 0.25), 0.5, rng, jitter=0.003)
    play(rhythm, WORLD_BALUNGAN, beat,
         lambda tok, hold, gap, vel: saron(scale(tok, -1), gap + 0.1, vel, damp=gap + 0.03),
         0.19, rng)
    bass = ' | '.join(f'{r} - - - {step_degree(r, 3)} - . .' for r in WORLD_ROOTS)
    play(rhythm, bass, e8,
         lambda tok, hold, gap, vel: soft_bass(scale(tok, -1), hold, vel), 0.37, rng,
         vel_spread=0.04)
    play(rhythm, WORLD_KENDANG, e8,
         lambda tok, hold, gap, vel: kendang(tok, rng, vel), 0.45, rng, jitter=0.002)
    play(rhythm, ('. s . s . s . s |' * 12), e8,
         lambda tok, hold, gap, vel: shaker(rng, vel), 0.6, rng)
    play(rhythm, '6' + ' .' * (bars - 1), 4 * beat,
         lambda tok, hold, gap, vel: gong(scale(tok, -3), 6.0), 0.58, rng, vel_spread=0)
    play(rhythm, '. . . . 3 . . . 3 . . .', 4 * beat,
         lambda tok, hold, gap, vel: bonang(scale(tok, -1), 2.8, 1.0), 0.3, rng)
    play(rhythm, '. . 6 . . . 6 . . . 6 .', 4 * beat,
         lambda tok, hold, gap, vel: bonang(scale(tok, -1), 2.0, 1.0), 0.2, rng)

    wet = circular_echo(melody.buf, 2 * beat, 0.4, 0.5, tone=0.6)
    return [a + b for a, b in zip(wet, rhythm.buf)], bpm, bars


# ---------------------------------------------------------------- levels

def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def limit(x, ceiling, loop=False, attack=0.0015, release=0.08):
    """Look-ahead peak limiter: the gain ramps down just before a peak and
    recovers smoothly after it, so no sample ever exceeds the ceiling. On a
    loop the gain curve is worked out around the circle."""
    n = len(x)
    want = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in x]
    up_a = 1.0 / max(1, samples(attack))
    up_r = 1.0 / max(1, samples(release))
    rounds = 2 if loop else 1
    g = list(want)
    nxt = 1.0
    for _ in range(rounds):
        for i in range(n - 1, -1, -1):
            nxt = min(g[i], nxt + up_a)
            g[i] = nxt
    prev = 1.0
    for _ in range(rounds):
        for i in range(n):
            prev = min(g[i], prev + up_r)
            g[i] = prev
    return [v * gi for v, gi in zip(x, g)]


def normalise(x, target_db, loop=False, max_reduction_db=6.0):
    """Scales x to the target RMS. If that would push peaks over the ceiling,
    the limiter takes off at most max_reduction_db; beyond that the clip is
    left quieter. Returns (samples, limited)."""
    ceiling = undb(CEILING_DB)
    r, p = rms(x), peak(x)
    if r == 0:
        return x, False
    g = min(undb(target_db) / r, ceiling * undb(max_reduction_db) / p)
    y = [v * g for v in x]
    limited = peak(y) > ceiling
    if limited:
        # a couple of refinements so the limited result still meets the target
        for _ in range(3):
            z = limit(y, ceiling, loop)
            short = undb(target_db) / rms(z)
            if short < 1.005 or peak(y) * short > ceiling * undb(max_reduction_db):
                break
            y = [v * short for v in y]
        y = limit(y, ceiling, loop)
    ceil_safe = ceiling * 0.9995
    top = peak(y)
    if top > ceil_safe:
        y = [v * ceil_safe / top for v in y]
    return y, limited


def dc_block(x):
    out = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x):
        prev_y = v - prev_x + 0.9993 * prev_y
        prev_x = v
        out[i] = prev_y
    return out


# ---------------------------------------------------------------- files

def to_pcm(x):
    out = bytearray()
    pack = struct.Struct('<h').pack
    for v in x:
        s = int(round(v * 32767.0))
        out += pack(max(-32768, min(32767, s)))
    return bytes(out)


def write_wav(path, x):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_pcm(x))


def read_pcm16(data):
    count = len(data) // 2
    return [v / 32768.0 for v in struct.unpack('<%dh' % count, data[:count * 2])]


def write_ogg(path, x):
    fd, tmp = tempfile.mkstemp(suffix='.wav')
    os.close(fd)
    try:
        write_wav(tmp, x)
        # -R: repeatable mode, so the encoder's stream serial number is fixed
        subprocess.run(['sox', '-R', '-V1', tmp, '-C', '4', path], check=True)
    finally:
        os.unlink(tmp)


def decode(path):
    res = subprocess.run(['sox', '-V1', path, '-t', 's16', '-c', '1', '-r', str(SR), '-'],
                         check=True, capture_output=True)
    return read_pcm16(res.stdout)


def sox_stat(path):
    res = subprocess.run(['sox', path, '-n', 'stat'], capture_output=True, text=True)
    if res.returncode != 0:
        return None
    stats = {}
    for line in res.stderr.splitlines():
        if ':' in line:
            k, v = line.split(':', 1)
            try:
                stats[k.strip()] = float(v.split()[0])
            except (ValueError, IndexError):
                pass
    return stats


def seam(x, span=64):
    """The jump from the last sample back to the first, and the average step
    between neighbouring samples just before and just after the loop point."""
    near = x[-span:] + x[:span]
    steps = [abs(near[i] - near[i - 1]) for i in range(1, len(near)) if i != span]
    return abs(x[0] - x[-1]), sum(steps) / len(steps)


# name: (maker, expected seconds, RMS target dB)
EFFECTS = {
    'click':         (sfx_click, 0.08, -22.0),
    'key':           (sfx_key, 0.06, -24.0),
    'submit':        (sfx_submit, 0.7, EFFECT_RMS_DB),
    'reply_good':    (sfx_reply_good, 1.05, EFFECT_RMS_DB),
    'reply_bad':     (sfx_reply_bad, 0.8, EFFECT_RMS_DB),
    'cheer':         (sfx_cheer, 1.5, EFFECT_RMS_DB),
    'lose_star':     (sfx_lose_star, 0.55, EFFECT_RMS_DB),
    'got_star':      (sfx_got_star, 0.85, EFFECT_RMS_DB),
    'prize':         (sfx_prize, 1.55, EFFECT_RMS_DB),
    'tyre':          (sfx_tyre, 0.8, EFFECT_RMS_DB),
    'bounce':        (sfx_bounce, 0.5, EFFECT_RMS_DB),
    'horn':          (sfx_horn, 0.42, EFFECT_RMS_DB),
    'scroll':        (sfx_scroll, 0.3, -21.0),
    'roulette_spin': (sfx_roulette_spin, 10.0, -20.0),
    'times_up':      (sfx_times_up, 1.2, EFFECT_RMS_DB),
    'stage_won':     (sfx_stage_won, 2.0, EFFECT_RMS_DB),
}
MUSIC = {
    'music_menu': music_menu,
    'music_world': music_world,
}


def main(argv=None):
    ap = argparse.ArgumentParser(
        description='Synthesises every KIRU sound effect (WAV) and music loop (OGG) '
                    'from nothing and writes them all to assets/audio/.',
        epilog='With no options every clip is rebuilt. Needs only Python 3 and sox '
               '(for the OGG encoding of the two music loops).')
    ap.add_argument('--out', default=DEFAULT_OUT, help='output folder (default: assets/audio)')
    ap.add_argument('--only', nargs='+', metavar='NAME',
                    help='rebuild just these clips, e.g. --only cheer music_menu')
    args = ap.parse_args(argv)

    names = list(EFFECTS) + list(MUSIC)
    chosen = args.only or names
    unknown = [c for c in chosen if c not in names]
    if unknown:
        ap.error('unknown clip(s): ' + ', '.join(unknown) + '; known: ' + ', '.join(names))
    os.makedirs(args.out, exist_ok=True)

    rows, problems = [], []
    for name in chosen:
        if name in EFFECTS:
            maker, expect, target = EFFECTS[name]
            x = maker(rng_for(name))
            x = dc_block(x)
            fade_in(x, 0.0005)
            fade_out(x, 0.005)
            x, limited = normalise(x, target)
            path = os.path.join(args.out, name + '.wav')
            write_wav(path, x)
            note = 'limited' if limited else ''
            if abs(len(x) / SR - expect) > 0.05 * expect + 0.01:
                problems.append(f'{name}: {len(x) / SR:.3f} s, expected about {expect} s')
        else:
            x, bpm, bars = MUSIC[name]()
            mean = sum(x) / len(x)
            x = [v - mean for v in x]
            x, limited = normalise(x, MUSIC_RMS_DB, loop=True)
            path = os.path.join(args.out, name + '.ogg')
            write_ogg(path, x)
            jump, inner = seam(x)
            dec = decode(path)
            djump, dinner = seam(dec) if dec else (1.0, 0.0)
            note = (f'{bars} bars at {bpm} bpm; loop point step {jump:.4f} (nearby {inner:.4f}),'
                    f' after OGG {djump:.4f} ({dinner:.4f})' + ('; limited' if limited else ''))
            if len(dec) != len(x):
                problems.append(f'{name}: OGG decodes to {len(dec)} samples, made {len(x)}')
            if jump > 3 * inner + 1e-3 or djump > 3 * dinner + 1e-3:
                problems.append(f'{name}: the loop point jumps more than the samples around it')
            if not 24.0 <= len(x) / SR <= 32.0:
                problems.append(f'{name}: {len(x) / SR:.2f} s long, loops should be 24-32 s')
        st = sox_stat(path)
        if st is None:
            problems.append(f'{name}: sox cannot read {path}')
        pk = peak(x)
        if pk >= 1.0:
            problems.append(f'{name}: clips (peak {pk:.3f})')
        rows.append((os.path.basename(path), len(x) / SR, db(pk), db(rms(x)),
                     st and db(max(abs(st.get('Maximum amplitude', 0.0)),
                                   abs(st.get('Minimum amplitude', 0.0)))),
                     st and db(st.get('RMS     amplitude', st.get('RMS amplitude', 0.0))),
                     st and st.get('Length (seconds)'), note))
        print(f'made {rows[-1][0]}', file=sys.stderr)

    print(f'\n{"clip":<20}{"seconds":>9}{"peak dB":>9}{"RMS dB":>8}'
          f'{"sox pk":>8}{"sox RMS":>9}{"sox s":>8}  notes')
    for r in rows:
        sp = f'{r[4]:8.1f}' if r[4] is not None else '       -'
        sr = f'{r[5]:9.1f}' if r[5] is not None else '        -'
        ss = f'{r[6]:8.2f}' if r[6] is not None else '       -'
        print(f'{r[0]:<20}{r[1]:9.3f}{r[2]:9.1f}{r[3]:8.1f}{sp}{sr}{ss}  {r[7]}')
    if problems:
        print('\nproblems:', *problems, sep='\n  ')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
