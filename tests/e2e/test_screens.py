"""The screens users have: the core user path at 1024x768, 1920x1080 and
3840x2160, at 16 bits per pixel and at 120 DPI, each on an X server of its
own; and a change of the screen's size while the program runs."""

import os
import time

import pytest

import zt
from test_capture import _jpeg_size
from test_commands import jpeg, max_red, shots_in
from test_settings import BTN_CAPTURE, IDCANCEL, Bar, Dialog, config

SCREENS = [
    zt.DEFAULT_SCREEN,
    zt.Screen('1920x1080', 1920, 1080),
    zt.Screen('3840x2160', 3840, 2160),
    zt.Screen('16bit', 1024, 768, depth=16),
    zt.Screen('120dpi', 1024, 768, dpi=120),
]

# Wine 10 scales a program that does not declare DPI awareness as Windows
# does: at 120 DPI such a program lays itself out on a screen of 819x614
# that Wine stretches by 1.25.
SCALED = pytest.mark.xfail(zt.WINE_MAJOR >= 10, reason='DPI-unaware exe is scaled by Wine 10',
                           raises=AssertionError, strict=True)
SCREEN_ROWS = [pytest.param(c, id=c.name, marks=SCALED if c.dpi != 96 else ()) for c in SCREENS]

PEN = (255, 0, 0)
# The untouched overlay, red at alpha 3 blended over black; 3 of 255 is
# lost in the 5 bits of red a 16-bit screen keeps.
TINT = {24: (3, 0, 0), 16: (0, 0, 0)}
# Window sizes with the CJK font. The dialogs grow with the DPI; the
# toolbar's place does not. Wine 10's captions are taller than Wine 8's:
# the toolbar's small one 18 px instead of 17 at 96 DPI and 22 instead of 21
# at 120, the dialog's 26 instead of 19 and 32 instead of 24 (as a
# DPI-aware program sees them).
TALLER = {96: (1, 7), 120: (1, 8)} if zt.WINE_MAJOR >= 10 else {96: (0, 0), 120: (0, 0)}
BAR_SIZE = {dpi: (w, h + TALLER[dpi][0]) for dpi, (w, h) in {96: (224, 64), 120: (260, 74)}.items()}
DIALOG_SIZE = {dpi: (w, h + TALLER[dpi][1]) for dpi, (w, h) in {96: (260, 248), 120: (302, 287)}.items()}
IN, OUT = 225, 3  # the toolbar's left edge, counted from the screen's right edge
# Client pixels of the settings dialog, and whether the credit link answers
# there: the same at every DPI.
CREDIT_ROWS = [((11, 136), True), ((104, 174), True), ((10, 150), False), ((105, 150), False),
               ((50, 135), False), ((50, 175), False)]
WM_NCHITTEST, WM_COMMAND, EXIT = 0x84, 0x111, 2


def _drag(s, points, pause=0.05):
    """Press at the first point, move through the others, release at the
    last; a point may carry its own rest as a third value."""
    x, y = points[0][:2]
    cmd = ['mousemove', x, y, 'sleep', pause, 'mousedown', 1, 'sleep', pause]
    for p in points[1:]:
        cmd += ['mousemove', p[0], p[1], 'sleep', p[2] if len(p) > 2 else pause]
    s.xdo(*(cmd + ['mouseup', 1, 'sleep', pause]))


def _line(a, b, step=4):
    n = max(1, max(abs(b[0] - a[0]), abs(b[1] - a[1])) // step)
    return [(a[0] + (b[0] - a[0]) * i // n, a[1] + (b[1] - a[1]) * i // n) for i in range(n + 1)]


def _inside(p, r):
    return r[0] <= p[0] < r[2] and r[1] <= p[1] < r[3]


def _dist(p, a, b):
    """Distance from p to the segment a-b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / float(dx * dx + dy * dy or 1)
    t = max(0.0, min(1.0, t))
    return ((p[0] - a[0] - t * dx) ** 2 + (p[1] - a[1] - t * dy) ** 2) ** 0.5


def _left(s, bar):
    return s.probe.window(bar.hwnd).rect[0]


def _wait_left(s, bar, x, timeout=5, what=None):
    zt.wait_for(lambda: _left(s, bar) == x, timeout, what=what or 'toolbar left edge at %d' % x)


# ---------------------------------------------------------------- the core user path

def _toolbar_rests_slides_out_and_comes_back(s, bar, park):
    w = s.width
    left, top, right, bottom = bar.rect()
    work = s.probe.workarea()
    assert (left, top) == (w - IN, work[3] - 60), 'resting place %s' % (bar.rect(),)
    assert (right - left, bottom - top) == BAR_SIZE[s.screen.dpi], 'toolbar size %s' % (bar.rect(),)
    # Over its caption and away: out at the first tick, 500 ms after the
    # last hit test.
    s.move((left + min(right, w)) // 2, top + 8)
    s.move((left + min(right, w)) // 2 + 1, top + 8)
    over = time.monotonic()
    s.move(*park)
    _wait_left(s, bar, w - OUT, what='toolbar slid out')
    waited = time.monotonic() - over
    assert 0.4 < waited < 2.0, 'slid out %.2f s after the last move over it' % waited
    assert bar.rect()[1] == top
    # Its strip at the right edge brings it back at once.
    s.move(w - 2, top + 30)
    touched = time.monotonic()
    _wait_left(s, bar, w - IN, timeout=3, what='toolbar back from the strip')
    assert time.monotonic() - touched < 1.0
    s.move(*park)
    _wait_left(s, bar, w - OUT, what='toolbar out again')
    return left, top, min(right, w), min(bottom, s.height)


def _corner_strokes(s):
    """A short stroke 4 px in from each corner; the slid-out toolbar's strip
    stays clear of them.

    Each one is seen drawn to its end before the next begins: the overlay
    draws to where the cursor is when it handles a move, and on a large
    screen a move waits behind the presents of the moves before it.
    """
    w, h = s.width, s.height
    strokes = [((4, 4), (64, 4)), ((w - 65, 4), (w - 5, 4)),
               ((4, h - 5), (64, h - 5)), ((w - 65, h - 5), (w - 5, h - 5))]
    for a, b in strokes:
        _drag(s, [a, ((a[0] + b[0]) // 2, a[1]), b])
        zt.wait_for(lambda: s.probe.pixel(b[0] - 2, b[1]) == PEN, 10, what='stroke drawn to %s' % (b,))
    return strokes


def _path(s):
    w, h = s.width, s.height
    return [(w * 15 // 100, h * 25 // 100), (w * 45 // 100, h * 25 // 100),
            (w * 45 // 100, h * 50 // 100), (w * 25 // 100, h * 60 // 100)]


def _draw_path(s, path):
    # The pointer glides in 10-px steps and rests on each corner: the overlay
    # draws to where the cursor is when it handles a move, and each move
    # hands the whole canvas over, which takes longer on a larger screen.
    rest = 0.1 + s.width * s.height / 2e7
    glide = [path[0]]
    for a, b in zip(path, path[1:]):
        glide += [p + (0.01,) for p in _line(a, b, step=10)[1:-1]] + [b + (rest,)]
    _drag(s, glide)


def _settings_open_and_close(s, app, bar):
    d = Dialog(s, app, bar)
    rect = s.probe.window(d.hwnd).rect
    s.screenshot('settings')
    assert (rect[2] - rect[0], rect[3] - rect[1]) == DIALOG_SIZE[s.screen.dpi], 'dialog %s' % (rect,)
    assert _inside(rect[:2], (0, 0, s.width, s.height)) and rect[2] <= s.width and rect[3] <= s.height, \
        'dialog off the screen: %s' % (rect,)
    # The credit link answers at the same client pixels whatever the DPI.
    _, _, cw, ch = s.probe.client(d.hwnd)
    s.move(*d.at(cw - 3, ch - 3))
    arrow = zt.wait_for(lambda: s.probe.cursor().handle, 3, what='a cursor')
    bad = []
    for (cx, cy), link in CREDIT_ROWS:
        s.move(*d.at(cx, cy))
        try:
            zt.wait_for(lambda: (s.probe.cursor().handle != arrow) == link, 2,
                        what='cursor at client %s' % ((cx, cy),))
        except AssertionError as e:
            bad.append(((cx, cy), link, str(e)))
    assert bad == [], bad
    d.click(IDCANCEL)
    d.wait_gone('Cancel')


@pytest.mark.wine10
@pytest.mark.parametrize('screen_session', SCREEN_ROWS, indirect=True)
def test_core_user_path(screen):
    s = screen
    w, h = s.width, s.height
    tint = TINT[s.screen.depth]
    park = (w // 3, h // 3)
    shots = s.workdir('shots')
    s.move(*park)
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        # Start-up grows with the screen: the backdrop is stretched over the
        # whole canvas at about 500 ns a pixel under Wine.
        ov = app.overlay(timeout=10 + w * h / 1e6 * 3)
        bar = Bar(s, app)
        assert ov.rect == (0, 0, w, h), 'overlay %s on a %dx%d screen' % (ov.rect, w, h)
        home = _toolbar_rests_slides_out_and_comes_back(s, bar, park)

        corners = _corner_strokes(s)
        path = _path(s)
        _draw_path(s, path)
        last_leg = ((path[-2][0] + path[-1][0]) // 2, (path[-2][1] + path[-1][1]) // 2)

        def drawn():
            shot = s.screenshot('drawn')
            return max_red(shot, *last_leg) == 255 and shot
        shot = zt.wait_for(drawn, 8, what='the whole path drawn')

        # Every corner took its press: the overlay reaches all four.
        missing = [(a, b) for a, b in corners if shot.mismatches(_line(a, b, 10)[1:-1], PEN)]
        assert missing == [], 'corner strokes not drawn: %s' % missing
        # Along the pointer's path, and nowhere beside it.
        legs = list(zip(path, path[1:]))
        straight = _line(*legs[0]) + _line(*legs[1])
        assert shot.mismatches(straight, PEN) == [], shot.mismatches(straight, PEN)[:8]
        weak = [p for p in _line(*legs[2]) if max_red(shot, *p) < 250]
        assert weak == [], 'slanted leg has gaps: %s' % weak[:8]
        beside = [(x, path[0][1] + d) for x in range(path[0][0] + 10, path[1][0] - 10, 20) for d in (-3, 3)]
        assert shot.mismatches(beside, tint) == [], 'line wider than ~1 px'
        # The rest of the screen is overlay, untouched.
        strip = (w - OUT, home[1], w, h)
        step = max(16, w // 64)
        rest = [p for p in shot.grid(step=step)
                if not _inside(p, strip) and min(_dist(p, a, b) for a, b in legs + corners) > 4]
        bad = shot.mismatches(rest, tint)
        assert len(rest) > 1500 and bad == [], (len(rest), bad[:8])

        # The capture button: a JPEG of the screen's size, strokes in,
        # toolbar out.
        bar.press(BTN_CAPTURE)
        names = zt.wait_for(lambda: [n for n in shots_in(shots) if _jpeg_size(os.path.join(shots, n))],
                            30, what='capture from the button')
        assert len(names) == 1, names
        img = jpeg(s, os.path.join(shots, names[0]))
        # The corner stroke at the lower right lies where the toolbar was.
        marks = [last_leg, ((path[0][0] + path[1][0]) // 2, path[0][1])]
        marks += [((a[0] + b[0]) // 2, a[1]) for a, b in corners]
        faint = [(p, max_red(img, *p)) for p in marks if max_red(img, *p) <= 90]
        assert faint == [], 'strokes missing from the capture: %s' % faint
        toolbar = [(p, img.px(*p)) for p in img.grid(step=6)
                   if _inside(p, home) and p[1] < h - 10 and max(img.px(*p)) > 40]
        assert toolbar == [], 'toolbar in the capture: %s' % toolbar[:6]
        zt.wait_for(bar.shown, 10, what='toolbar shown again after the capture')

        _settings_open_and_close(s, app, bar)

        # The close box ends the program. A toolbar wider than the 225 px
        # its place leaves reaches past the screen's edge, close box and all;
        # Esc on the overlay is the way out then.
        bar.bring_in()
        x, y = bar.close_box()
        if s.screen.dpi == 96:
            assert x < w, 'close box at %d' % x
            s.move(x, y)
            time.sleep(0.5)
            s.xdo('click', 1)
        else:
            assert x >= w, 'close box at %d on a %d-px screen' % (x, w)
            s.click(*park)
            zt.wait_for(lambda: s.probe.focus().active == ov.hwnd, 5, what='overlay active')
            s.key('Escape')
        assert app.wait_exit(15) == 0


# ---------------------------------------------------------------- a change of size

# Wine's virtual desktop inside a larger X screen can change its size; the
# plain mode cannot (ChangeDisplaySettingsEx returns -2 there).
RESIZE = zt.Screen('resize', 1024, 768, x_size=(1280, 1024), desktop=True)
SIZES = [(800, 600), (1024, 768), (1280, 1024)]  # smaller than at start, back, larger


@pytest.mark.parametrize('screen_session', [RESIZE], indirect=True, ids=['resize'])
def test_size_changes_while_running_keep_strokes_drawing_and_captures(screen):
    s = screen
    canvas = (s.width, s.height)  # made once, at the start size
    shots = s.workdir('shots')
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        ov = app.overlay()
        # The overlay lies above every window in this mode, so the toolbar
        # is worked with messages rather than the pointer.
        bar = app.window(title='Zintora v1.0')
        # Drawn at the start, reaching past the smaller size.
        first = [(50, 100), (1000, 100), (1000, 700)]
        _drag(s, [first[0], (500, 100), first[1] + (0.3,), (1000, 400), first[2]])
        zt.wait_for(lambda: s.probe.pixel(1000, 690) == PEN, 10, what='first stroke drawn')
        kept = [(500, 100), (900, 100), (1000, 300), (1000, 650)]
        for i, (w, h) in enumerate(SIZES):
            s.probe.resize(w, h)
            zt.wait_for(lambda: s.probe.display()[:2] == (w, h), 5, what='screen of %dx%d' % (w, h))
            assert not app.exited(), 'ended with the change to %dx%d (rc %s)' % (w, h, app.rc())
            # Each present hands over the screen's size, never more than
            # the canvas holds.
            y, right = 200 + 50 * i, min(w, canvas[0]) - 50
            _drag(s, [(50, y), (right // 2, y), (right, y)])
            covered = (0, 0, min(w, canvas[0]), min(h, canvas[1]))
            zt.wait_for(lambda: s.probe.window(ov.hwnd).rect == covered, 5,
                        what='overlay over %s at %dx%d' % (covered, w, h))
            zt.wait_for(lambda: s.probe.pixel(right - 2, y) == PEN, 10, what='stroke at %dx%d' % (w, h))
            shown = [p for p in kept if p[0] < w and p[1] < h]
            assert [s.probe.pixel(*p) for p in shown] == [PEN] * len(shown), 'earlier strokes lost'

            before = set(shots_in(shots))
            s.probe.send(bar.hwnd, WM_COMMAND, BTN_CAPTURE, 0)  # returns once the file is written
            new = sorted(set(shots_in(shots)) - before)
            assert len(new) == 1, new
            img = jpeg(s, os.path.join(shots, new[0]), (w, h))
            marks = shown + [(right // 2, y)]
            faint = [(p, max_red(img, *p)) for p in marks if max_red(img, *p) <= 90]
            assert faint == [], 'strokes missing from the %dx%d capture: %s' % (w, h, faint)

            # The toolbar's next hit test places it by the new width. (Its
            # height keeps to the work area of the start: Wine goes on telling
            # a running program that one.)
            s.probe.send(bar.hwnd, WM_NCHITTEST, 0, 0)
            assert s.probe.window(bar.hwnd).rect[0] == w - IN, s.probe.window(bar.hwnd).rect

        # Larger than the canvas: beyond it there is no overlay. A stroke
        # there draws nothing, and captures show the desktop there.
        outside = (1150, 500)
        desk = s.probe.pixel(*outside)
        assert desk != TINT[24] and desk != PEN, desk
        _drag(s, [(1100, 500), outside, (1250, 500)])
        _drag(s, [(100, 650), (500, 650), (900, 650)])
        zt.wait_for(lambda: s.probe.pixel(898, 650) == PEN, 10, what='stroke after the one outside')
        assert s.probe.pixel(*outside) == desk, 'a stroke beyond the canvas'
        assert zt.near(img.px(*outside), desk, 12), (img.px(*outside), desk)

        s.probe.post(bar.hwnd, WM_COMMAND, EXIT, 0)
        assert app.wait_exit(20) == 0
    crashed = [p for p in s.probe.procs() if p.exe.lower() == 'winedbg.exe']
    assert crashed == [], crashed
