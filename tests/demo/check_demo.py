#!/usr/bin/env python3
"""Runs the run command once without a display, as a new user would, and
checks that its screenshot shows the three strokes of the demo.

    python3 tests/demo/check_demo.py

Uses a Wine prefix of its own. Prints PASS or FAIL for each check and ends
with the line `N passed, N failed`; exit code 1 if any check failed.
"""

import os
import shutil
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHOT = os.path.join(TOP, 'build', 'zintora-screenshot.png')
SCREEN_W, SCREEN_H = 1024, 768
# The toolbar at its slide-in place, grown by the 10 px that keep it in,
# and the 3-px strip it leaves when out: no stroke is looked for there.
TOOLBAR = (SCREEN_W - 225 - 10, SCREEN_H - 60 - 10)
SWATCH = (SCREEN_W - 225 + 66, SCREEN_H - 60 + 41)

# Under Wine the overlay is blended over black: the bare overlay reads
# (3, 0, 0), a pen or pencil stroke its full colour, and the brush (alpha
# 120) about 120/255 of it, more where its segments overlap. The pen draws
# 1 px, the pencil 5 px and the brush 15 px, so a stroke drawn with the
# wrong tool or colour falls out of its row's class or its count range. A
# calm run gives about 520, 2400 and 5800 pixels; the ranges allow half to
# about twice that, and no overlap with a neighbouring tool's width.
# (what, pixel test, fewest pixels, most pixels)
STROKES = [
    ('red pen', lambda r, g, b: r >= 200 and g <= 40 and b <= 40, 250, 1200),
    ('cyan pencil', lambda r, g, b: r <= 40 and g >= 200 and b >= 200, 1200, 4000),
    ('translucent yellow brush',
     lambda r, g, b: 90 <= r <= 235 and 90 <= g <= 235 and abs(r - g) <= 30 and b <= 40, 3000, 9000),
]

results = []


def check(name, ok, detail=''):
    results.append(ok)
    print('%s %s%s' % ('PASS' if ok else 'FAIL', name, '' if ok else ': ' + detail))


def pixels(path):
    raw = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], stdout=subprocess.PIPE,
                         check=True, timeout=60).stdout
    if len(raw) != SCREEN_W * SCREEN_H * 3:
        return None
    return raw


def zintora_left_running(prefix):
    """Linux pids of Zintora.exe processes of this Wine prefix."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/comm' % pid) as f:
                if f.read().strip() != 'Zintora.exe':
                    continue
            with open('/proc/%s/environ' % pid, 'rb') as f:
                env = f.read().split(b'\0')
        except OSError:
            continue
        if ('WINEPREFIX=' + prefix).encode() in env:
            found.append(int(pid))
    return found


def stroke_counts(raw):
    """Pixels of each row of STROKES, away from the toolbar."""
    counts = [0] * len(STROKES)
    for y in range(SCREEN_H):
        for x in range(SCREEN_W):
            if (x >= TOOLBAR[0] and y >= TOOLBAR[1]) or x >= SCREEN_W - 3:
                continue
            i = (y * SCREEN_W + x) * 3
            px = raw[i], raw[i + 1], raw[i + 2]
            for k, (_, test, _, _) in enumerate(STROKES):
                if test(*px):
                    counts[k] += 1
    return counts


def checks(env, prefix):
    run = subprocess.run(['sh', 'tools/run.sh'], cwd=TOP, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=900)
    print(run.stdout.decode('utf-8', 'replace')[-3000:])
    check('the run command ends by itself with code 0', run.returncode == 0,
          'code %d' % run.returncode)
    left = zintora_left_running(prefix)
    check('the program has ended', left == [], 'still running: %s' % left)

    raw = pixels(SHOT) if os.path.exists(SHOT) else None
    check('a full-screen screenshot', raw is not None,
          'missing or not %dx%d: %s' % (SCREEN_W, SCREEN_H, SHOT))
    if raw is None:
        return
    for (what, _, low, high), n in zip(STROKES, stroke_counts(raw)):
        check('a %s stroke' % what, low <= n <= high, '%d pixels, not %d to %d' % (n, low, high))
    i = (SWATCH[1] * SCREEN_W + SWATCH[0]) * 3
    swatch = tuple(raw[i:i + 3])
    check('the toolbar shown with the yellow swatch', swatch == (255, 255, 0),
          'swatch reads %s' % (swatch,))


def main():
    work = tempfile.mkdtemp(prefix='zintora-demo-check-')
    prefix = os.path.join(work, 'prefix')
    env = dict(os.environ, WINEPREFIX=prefix)
    env.pop('DISPLAY', None)
    if os.path.exists(SHOT):
        os.remove(SHOT)
    try:
        checks(env, prefix)
    except Exception as e:  # a check that could not finish counts as failed
        check('the checks ran to their end', False, repr(e))
    finally:
        subprocess.run(['wineserver', '-k'], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
        passed = sum(results)
        print('%d passed, %d failed' % (passed, len(results) - passed))


if __name__ == '__main__':
    main()
    sys.exit(0 if results and all(results) else 1)
