#!/usr/bin/env python3
"""Shows Zintora at work on a virtual display, for a machine without one.

    python3 tools/demo.py EXE SCREENSHOT [--config FILE] [--settings X,Y]

Starts Xvfb on a free display and runs a copy of EXE under Wine (the caller
sets WINEPREFIX and the locale). Then, as a user would: one stroke with the
pen in red, the pencil in cyan and the brush in yellow, switching tool and
colour with the toolbar's own buttons; a screenshot of the whole screen;
the toolbar's close box, and a wait until the program has ended.

--config FILE puts FILE beside the copy as its config.ini. --settings X,Y
opens the settings dialog before the screenshot and moves it to X,Y, as a
user drags it aside, so that it does not hide the toolbar.

Exit code 0 when every step was seen to take effect; otherwise 1, with the
screenshot taken all the same when the program got that far.
"""

import argparse
import math
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768
TOOLBAR_TITLE = 'Zintora v1.0'
SETTINGS_TITLE = '软件设置'
HOME_X = SCREEN_W - 225  # the toolbar's left edge while it is slid in

# The toolbar's five 22 x 22-unit buttons stand 29 units apart from x = 2,
# at y = 2, in a 145 x 25-unit client area. Wine gives the tool window a
# 3-px frame and a 17-px caption around it, and draws them itself.
FRAME, CAPTION = 3, 17
CLEAR, COLOUR, TOOL, CAPTURE, SETTINGS = range(5)
# The settings dialog's Cancel button: 50 x 14 units at (97, 116), which is
# (146, 189) to (221, 211) in client pixels with the CJK font.
CANCEL_IN_DIALOG = (183, 200)

# Palette entries 15 and 25, as the colour button's swatch shows them.
CYAN, YELLOW = (0, 255, 255), (255, 255, 0)

# Wine can drop a click that lands on the toolbar just after it slid in.
BAR_REST = 0.5
# The overlay reads the cursor's place when it handles a press or a move:
# a move sent at once after the press is lost, and moves sent with no gap
# between them are drawn as one straight segment.
MOVE_PAUSE = 0.03


class DemoError(Exception):
    pass


def wait_for(fn, timeout, what, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = fn()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise DemoError('timed out after %g s waiting for %s' % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------- strokes

def pen_loops(x, y):
    """A row of loops, like joined-up handwriting."""
    pts = []
    for i in range(0, 161):
        t = i * 8 * math.pi / 160
        pts.append((x + 9 * t - 22 * math.sin(t), y - 22 * math.cos(t)))
    return pts


def pencil_spiral(x, y):
    pts = []
    for i in range(0, 121):
        t = i * 5 * math.pi / 120
        r = 6 + 11 * t / math.pi
        pts.append((x + r * math.cos(t), y + r * math.sin(t)))
    return pts


def brush_wave(x, y):
    return [(x + 14 * i, y + 22 * math.sin(i / 4.5)) for i in range(0, 29)]


# ---------------------------------------------------------------- the demo

class Demo:
    def __init__(self, exe, config=None):
        self.exe = exe
        self.config = config
        self.work = tempfile.mkdtemp(prefix='zintora-demo-')
        self.env = dict(os.environ)
        self.xvfb = self.app = None
        self.log = open(os.path.join(self.work, 'wine.log'), 'wb')

    # -- X server and program

    def start_x(self):
        # -displayfd: Xvfb takes the first free display itself and tells
        # which one once it accepts clients, so no number is guessed.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0',
             '%dx%dx24' % (SCREEN_W, SCREEN_H), '-nolisten', 'tcp', '-noreset'],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b''
        deadline = time.monotonic() + 30
        while not number.endswith(b'\n'):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise DemoError('Xvfb did not start')
            chunk = os.read(read_end, 16)
            if not chunk:
                raise DemoError('Xvfb ended at start')
            number += chunk
        os.close(read_end)
        self.env['DISPLAY'] = ':' + number.decode().strip()

    def start_program(self):
        folder = os.path.join(self.work, 'Zintora')
        os.makedirs(folder)
        shutil.copy(self.exe, folder)
        if self.config:
            shutil.copy(self.config, os.path.join(folder, 'config.ini'))
        self.app = subprocess.Popen(['wine', os.path.basename(self.exe)], cwd=folder,
                                    env=self.env, stdout=self.log, stderr=self.log,
                                    start_new_session=True)

    def stop(self):
        if self.app is not None and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)

    # -- X input and output

    def xdo(self, *args):
        return subprocess.run(['xdotool'] + [str(a) for a in args], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=60).stdout.decode()

    def move(self, x, y):
        self.xdo('mousemove', int(x), int(y))

    def click(self, x, y):
        self.xdo('mousemove', int(x), int(y), 'click', 1)

    def window_under_pointer(self):
        for line in self.xdo('getmouselocation', '--shell').splitlines():
            if line.startswith('WINDOW='):
                return int(line[7:])
        return None

    def find(self, title):
        ids = self.xdo('search', '--onlyvisible', '--name', '^%s$' % title).split()
        return int(ids[0]) if ids else None

    def geometry(self, window):
        """(x, y, width, height) of an X window."""
        out = self.xdo('getwindowgeometry', '--shell', window)
        g = dict(line.split('=', 1) for line in out.splitlines() if '=' in line)
        return int(g['X']), int(g['Y']), int(g['WIDTH']), int(g['HEIGHT'])

    def grab(self, x, y, w, h):
        """[(r, g, b), ...] of a part of the screen, row by row."""
        raw = subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y),
                              '-depth', '8', 'rgb:-'], env=self.env, stdout=subprocess.PIPE,
                             check=True, timeout=60).stdout
        return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]

    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        subprocess.run(['import', '-window', 'root', path], env=self.env, check=True, timeout=60)

    # -- the overlay

    def wait_for_overlay(self):
        """Until the overlay covers the screen and takes the mouse.

        The overlay is shown only after its initialisation has returned,
        and that creates the toolbar first: a press before then falls
        through to the bare screen.
        """
        self.move(SCREEN_W // 2, SCREEN_H // 4)
        root = self.window_under_pointer()
        self.start_program()

        def shown():
            if self.app.poll() is not None:
                raise DemoError('Zintora ended at start with code %d' % self.app.returncode)
            bar = self.find(TOOLBAR_TITLE)
            under = self.window_under_pointer()
            return bar and under not in (None, root, bar) and bar
        self.bar = wait_for(shown, 120, 'the overlay to take the mouse')

    def stroke(self, points, what):
        pts = [(int(round(x)), int(round(y))) for x, y in points]
        cmd = ['mousemove', pts[0][0], pts[0][1], 'sleep', 0.05, 'mousedown', 1, 'sleep', 0.1]
        for x, y in pts[1:]:
            cmd += ['mousemove', x, y, 'sleep', MOVE_PAUSE]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        left, top = min(xs) - 8, min(ys) - 8
        box = (left, top, max(xs) - left + 9, max(ys) - top + 9)
        before = self.grab(*box)
        self.xdo(*(cmd + ['mouseup', 1]))

        def drawn():
            lit = sum(1 for a, b in zip(before, self.grab(*box)) if a != b and max(b) > 40)
            return lit >= len(pts)
        wait_for(drawn, 10, 'the %s stroke to show' % what, interval=0.2)

    # -- the toolbar

    def bar_rect(self):
        return self.geometry(self.bar)

    def bring_in(self):
        """Slides the toolbar in from the strip if it is out, and rests on its caption."""
        x, y, w, _ = self.bar_rect()
        if x != HOME_X:
            self.move(SCREEN_W - 2, y + 30)
        wait_for(lambda: self.bar_rect()[0] == HOME_X, 10, 'the toolbar to slide in')
        self.move(HOME_X + w // 2, y + 8)
        time.sleep(BAR_REST)

    def button(self, index):
        """Centre of toolbar button `index` (0 is the leftmost)."""
        x, y, w, h = self.bar_rect()
        unit_x = (w - 2 * FRAME) / 145
        unit_y = (h - 2 * FRAME - CAPTION) / 25
        return (int(x + FRAME + (13 + 29 * index) * unit_x),
                int(y + FRAME + CAPTION + 13 * unit_y))

    def face(self, index):
        cx, cy = self.button(index)
        return self.grab(cx - 10, cy - 10, 21, 21)

    def next_tool(self, what):
        """One click on the tool button, again if Wine dropped it."""
        self.bring_in()
        before = self.face(TOOL)
        for _ in range(3):
            self.click(*self.button(TOOL))
            try:
                return wait_for(lambda: self.face(TOOL) != before, 3, 'the %s face' % what)
            except DemoError:
                self.bring_in()
        raise DemoError('the tool button did not switch to the %s' % what)

    def colour(self, want):
        """Clicks the colour button until its swatch shows `want`."""
        def swatch():
            return self.grab(*self.button(COLOUR), 1, 1)[0]
        self.bring_in()
        for _ in range(2 * 30):
            seen = swatch()
            if seen == want:
                return
            self.click(*self.button(COLOUR))
            try:
                wait_for(lambda: swatch() != seen, 3, 'the swatch to change')
            except DemoError:
                self.bring_in()
        raise DemoError('the colour button did not reach %s' % (want,))

    def open_settings(self, at):
        self.bring_in()
        self.click(*self.button(SETTINGS))
        dialog = wait_for(lambda: self.find(SETTINGS_TITLE), 20, 'the settings dialog')
        self.xdo('windowmove', dialog, at[0], at[1])
        wait_for(lambda: self.geometry(dialog)[:2] == at, 10, 'the settings dialog to move')
        x, y, w, h = self.geometry(dialog)

        def painted():
            first = self.grab(x, y, w, h)
            time.sleep(0.2)
            return min(first[0]) > 200 and self.grab(x, y, w, h) == first
        wait_for(painted, 10, 'the settings dialog to be drawn')
        return dialog

    def close_settings(self, dialog):
        x, y, _, _ = self.geometry(dialog)
        self.move(x + CANCEL_IN_DIALOG[0], y + CANCEL_IN_DIALOG[1])
        time.sleep(0.1)
        self.xdo('click', 1)
        wait_for(lambda: self.find(SETTINGS_TITLE) is None, 20, 'the settings dialog to close')

    def close(self):
        """The toolbar's close box, where Wine draws it on the caption."""
        self.bring_in()
        x, y, w, _ = self.bar_rect()
        self.click(x + w - 12, y + 10)
        try:
            self.app.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise DemoError('Zintora did not end after its close box was clicked')
        if self.app.returncode != 0:
            raise DemoError('Zintora ended with code %d' % self.app.returncode)
        # Let Wine's own processes of this run leave the display while it is
        # still there; a prefix still busy with other programs is left alone.
        try:
            subprocess.run(['wineserver', '-w'], env=self.env, timeout=15)
        except subprocess.TimeoutExpired:
            pass

    def run(self, shot, settings_at=None):
        self.start_x()
        self.wait_for_overlay()
        shot_taken = False
        try:
            self.stroke(pen_loops(640, 370), 'pen')
            self.next_tool('pencil')
            self.colour(CYAN)
            self.stroke(pencil_spiral(700, 530), 'pencil')
            self.next_tool('brush')
            self.colour(YELLOW)
            self.stroke(brush_wave(360, 640), 'brush')
            dialog = self.open_settings(settings_at) if settings_at else None
            if not dialog:
                self.bring_in()
            self.screenshot(shot)
            shot_taken = True
            if dialog:
                self.close_settings(dialog)
            self.close()
        except DemoError:
            if not shot_taken and self.app.poll() is None:
                self.screenshot(shot)
            raise


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('exe', help='Zintora.exe to run')
    ap.add_argument('screenshot', help='PNG file to write')
    ap.add_argument('--config', help='config.ini to put beside the copy of the exe')
    ap.add_argument('--settings', metavar='X,Y',
                    type=lambda v: tuple(int(n) for n in v.split(',')),
                    help='open the settings dialog and move it to X,Y before the screenshot')
    args = ap.parse_args()
    demo = Demo(args.exe, args.config)
    try:
        demo.run(args.screenshot, args.settings)
    except DemoError as e:
        print('demo: %s' % e, file=sys.stderr)
        demo.log.flush()
        with open(demo.log.name, 'rb') as f:
            sys.stderr.write(f.read()[-2000:].decode('utf-8', 'replace'))
        if os.path.exists(args.screenshot):
            print('screenshot so far: %s' % args.screenshot, file=sys.stderr)
        return 1
    finally:
        demo.stop()
    print('screenshot: %s' % args.screenshot)
    return 0


if __name__ == '__main__':
    sys.exit(main())
