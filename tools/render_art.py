#!/usr/bin/env python3
"""Renders the game's SVG art to PNG at the sizes the game draws it.

Every assets/art/<group>/manifest.json lists the pictures of one group:
  {"pictures": [{"name": "key_a", "svg": "src/key_a.svg", "w": 56, "h": 64}, ...]}
w and h are the size on the 1280x720 reference canvas. Each picture is written
as <group>/png/<name>.png at that size and <group>/png/<name>@2x.png at twice
that size (for windows larger than 1280x720), so nothing is ever upscaled.

usage: render_art.py [GROUP ...]   (default: every group)
Needs rsvg-convert (Debian package librsvg2-bin). Skips pictures whose PNGs are
newer than their SVG unless --force is given.
"""
import json, os, subprocess, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'art')

def render_group(group, force):
    gdir = os.path.join(ROOT, group)
    with open(os.path.join(gdir, 'manifest.json'), encoding='utf-8') as f:
        manifest = json.load(f)
    out = os.path.join(gdir, 'png')
    os.makedirs(out, exist_ok=True)
    count = 0
    for pic in manifest['pictures']:
        svg = os.path.join(gdir, pic['svg'])
        for scale, suffix in ((1, ''), (2, '@2x')):
            png = os.path.join(out, pic['name'] + suffix + '.png')
            if not force and os.path.exists(png) and os.path.getmtime(png) >= os.path.getmtime(svg):
                continue
            subprocess.run(['rsvg-convert', '-w', str(pic['w'] * scale), '-h', str(pic['h'] * scale),
                            '-o', png, svg], check=True)
            count += 1
    print(f'{group}: {count} PNG files written')

def main():
    args = [a for a in sys.argv[1:] if a != '--force']
    force = '--force' in sys.argv[1:]
    if any(a in ('-h', '--help') for a in args):
        print(__doc__)
        return 0
    groups = args or sorted(d for d in os.listdir(ROOT)
                            if os.path.exists(os.path.join(ROOT, d, 'manifest.json')))
    for g in groups:
        render_group(g, force)
    return 0

if __name__ == '__main__':
    sys.exit(main())
