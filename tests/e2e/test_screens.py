"""The screens users have: the core user path at 1024x768, 1920x1080 and
3840x2160, at 16 bits per pixel and at 120 DPI, each on an X server of its
own; and a change of the screen's size while the program runs.

Also home of the screen helpers that test_dpi.py borrows."""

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


PEN = (255, 0, 0)
# The untouched overlay, red at alpha 3 blended over black; 3 of 255 is
# lost in the 5 bits of red a 16-bit screen keeps.
TINT = {24: (3, 0, 0), 16: (0, 0, 0)}
# Window sizes with the CJK font: the dialogs grow with the DPI. Wine 10's
# captions are taller than Wine 8's: the toolbar's small one 18 px instead
# of 17 at 96 DPI and 22 instead of 21 at 120 (2 px more at 144 and 192),
# the dialog's 26 instead of 19 and 32 instead of 24 (11 and 14 px more at
# 144 and 192).
TALLER = {96: (1, 7), 120: (1, 8), 144: (2, 11), 192: (2, 14)} if zt.WINE_MAJOR >= 10 else {}
BAR_SIZE = {dpi: (w, h + TALLER.get(dpi, (0, 0))[0])
            for dpi, (w, h) in {96: (224, 64), 120: (260, 74), 144: (332, 90), 192: (441, 117)}.items()}
DIALOG_SIZE = {dpi: (w, h + TALLER.get(dpi, (0, 0))[1])
               for dpi, (w, h) in {96: (260, 248), 120: (302, 287), 144: (386, 359), 192: (513, 471)}.items()}
# The toolbar's left edge, counted from the screen's right edge, while it is
# in (or its width, where that is more) and while it is out (scaled).
IN, OUT = 225, 3
IDC_CREDIT = 1006
WM_NCHITTEST, WM_COMMAND, EXIT = 0x84, 0x111, 2


def scaled(px, dpi):
    """px at 96 DPI on a screen of dpi, to the nearest pixel (halves up)."""
    return (px * dpi + 48) // 96


def home_left(s, bar_width):
    return s.width - max(IN, bar_width)


def credit_rows(picture, dpi):
    """Client pixels of the settings dialog around the credit picture
    (left, top, right, bottom; right and bottom exclusive), and whether the
    link answers there: the picture's corners and the area's, which reaches
    a little right, above and below it, and just outside the area."""
    l, t, r, b = picture
    right, above = scaled(4, dpi), scaled(2, dpi)
    mx, my = (l + r) // 2, (t + b) // 2
    inside = [(l, t), (r - 1, t), (l, b - 1), (r - 1, b - 1), (l, t - above), (r - 1 + right, b - 1 + above)]
    outside = [(l - 1, my), (r + right, my), (mx, t - above - 1), (mx, b + above)]
    return [(p, True) for p in inside] + [(p, False) for p in outside]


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

def toolbar_rests_slides_out_and_comes_back(s, bar, park):
    w, dpi = s.width, s.screen.dpi
    left, top, right, bottom = bar.rect()
    home, out = home_left(s, right - left), w - scaled(OUT, dpi)
    work = s.probe.workarea()
    assert (left, top) == (home, work[3] - scaled(60, dpi)), 'resting place %s' % (bar.rect(),)
    assert (right - left, bottom - top) == BAR_SIZE[dpi], 'toolbar size %s' % (bar.rect(),)
    # Over its caption and away: out at the first tick, 500 ms after the
    # last hit test.
    s.move((left + min(right, w)) // 2, top + 8)
    s.move((left + min(right, w)) // 2 + 1, top + 8)
    over = time.monotonic()
    s.move(*park)
    _wait_left(s, bar, out, what='toolbar slid out')
    waited = time.monotonic() - over
    assert 0.4 < waited < 2.0, 'slid out %.2f s after the last move over it' % waited
    assert bar.rect()[1] == top
    # Its strip at the right edge brings it back at once.
    s.move(w - 2, top + 30)
    touched = time.monotonic()
    _wait_left(s, bar, home, timeout=3, what='toolbar back from the strip')
    assert time.monotonic() - touched < 1.0
    s.move(*park)
    _wait_left(s, bar, out, what='toolbar out again')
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


def settings_open_and_close(s, app, bar):
    d = Dialog(s, app, bar)
    rect = s.probe.window(d.hwnd).rect
    s.screenshot('settings')
    assert (rect[2] - rect[0], rect[3] - rect[1]) == DIALOG_SIZE[s.screen.dpi], 'dialog %s' % (rect,)
    assert _inside(rect[:2], (0, 0, s.width, s.height)) and rect[2] <= s.width and rect[3] <= s.height, \
        'dialog off the screen: %s' % (rect,)
    # The credit link answers over its whole picture, whatever the DPI.
    _, _, cw, ch = s.probe.client(d.hwnd)
    r = d.ids[IDC_CREDIT].rect
    picture = (r[0] - d.origin[0], r[1] - d.origin[1], r[2] - d.origin[0], r[3] - d.origin[1])
    s.move(*d.at(cw - 3, ch - 3))
    arrow = zt.wait_for(lambda: s.probe.cursor().handle, 3, what='a cursor')
    bad = []
    for (cx, cy), link in credit_rows(picture, s.screen.dpi):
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
@pytest.mark.parametrize('screen_session', SCREENS, indirect=True, ids=[c.name for c in SCREENS])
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
        home = toolbar_rests_slides_out_and_comes_back(s, bar, park)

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
        strip = (w - scaled(OUT, s.screen.dpi), home[1], w, h)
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

        settings_open_and_close(s, app, bar)

        # The close box ends the program; a toolbar grown with the DPI rests
        # flush with the screen's edge, close box and all.
        close_box_ends_the_program(s, app, bar)


def close_box_ends_the_program(s, app, bar):
    bar.bring_in()
    x, y = bar.close_box()
    assert x < s.width, 'close box at %d on a %d-px screen' % (x, s.width)
    s.move(x, y)
    time.sleep(0.5)
    s.xdo('click', 1)
    assert app.wait_exit(15) == 0


# ---------------------------------------------------------------- a change of size

# Wine's virtual desktop inside a larger X screen can change its size; the
# plain mode cannot (ChangeDisplaySettingsEx returns -2 there).
RESIZE = zt.Screen('resize', 1024, 768, x_size=(1280, 1024), desktop=True)
SIZES = [(1280, 1024), (800, 600)]  # larger than at the start, then smaller


def _corner_stroke(s, w, h, y_up=10):
    """A short stroke near the lower right corner of a w x h screen."""
    a, b = (w - 70, h - y_up), (w - 10, h - y_up)
    _drag(s, [a, ((a[0] + b[0]) // 2, a[1]), b])
    return a, b


def _off_the_screen(s, bar, w, h):
    """What of the toolbar lies off a w x h screen: its window across and
    above, its buttons and its close box. Only its bottom edge may pass the
    bottom of the screen, by the 4 px it does at rest on any screen (its
    frame and the client area's last row, below the buttons): it rests
    60 px above the work area's bottom whatever its height."""
    left, top, right, bottom = s.probe.window(bar.hwnd).rect
    off = []
    if left < 0 or right > w or top < 0 or bottom - h > 4:
        off.append(('window', (left, top, right, bottom)))
    off += [('button %d' % c.id, c.rect) for c in s.probe.children(bar.hwnd)
            if c.rect[0] < 0 or c.rect[1] < 0 or c.rect[2] > w or c.rect[3] > h]
    close = (right - 12, top + 10)
    if not (0 <= close[0] < w and 0 <= close[1] < h):
        off.append(('close box', close))
    return off


@pytest.mark.parametrize('screen_session', [RESIZE], indirect=True, ids=['resize'])
def test_size_changes_while_running_keep_strokes_drawing_and_captures(screen):
    s = screen
    shots = s.workdir('shots')
    # Beyond the start's screen: once the screen has grown, the overlay lies
    # over it, and no press may reach it.
    beneath = s.target(1060, 800, 200, 180)
    beneath.wait_shown()
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        ov = app.overlay()
        # The overlay lies above every window in this mode, so the toolbar is
        # seen through the probe, not on the screen.
        bar = app.window(title='Zintora v1.0')
        bar_width = s.probe.window(bar.hwnd).rect[2] - s.probe.window(bar.hwnd).rect[0]
        first = [(50, 100), (1000, 100), (1000, 700)]
        _drag(s, [first[0], (500, 100), first[1] + (0.3,), (1000, 400), first[2]])
        zt.wait_for(lambda: s.probe.pixel(1000, 690) == PEN, 10, what='first stroke drawn')
        kept = [(500, 100), (900, 100), (1000, 300), (1000, 650)]
        for i, (w, h) in enumerate(SIZES):
            # On the screens before and after the change, away from the
            # toolbar.
            s.move(200, 150)
            s.probe.resize(w, h)
            zt.wait_for(lambda: s.probe.display()[:2] == (w, h), 5, what='screen of %dx%d' % (w, h))
            assert not app.exited(), 'ended with the change to %dx%d (rc %s)' % (w, h, app.rc())
            # The overlay covers the new screen at once, before any stroke.
            zt.wait_for(lambda: s.probe.window(ov.hwnd).rect == (0, 0, w, h), 5,
                        what='overlay over the %dx%d screen' % (w, h))
            shown = [p for p in kept if p[0] < w and p[1] < h]
            assert [s.probe.pixel(*p) for p in shown] == [PEN] * len(shown), 'earlier strokes lost'
            # The toolbar came to rest at the new lower right with its count
            # running, so with the pointer away it slides out by itself.
            out = zt.wait_for(lambda: (lambda r: r[0] == w - OUT and r)(s.probe.window(bar.hwnd).rect),
                              5, what='toolbar slid out by itself on the %dx%d screen' % (w, h))
            # The rest of the new screen is overlay, untouched (the toolbar
            # may show above it now).
            toolbar = s.probe.window(bar.hwnd).rect
            fresh = [(x, y) for x in range(20, w, 97) for y in range(20, h, 89)
                     if (x >= 1024 or y >= 768 or (y > 720 and x < 900)) and not _inside((x, y), toolbar)]
            untouched = [(p, s.probe.pixel(*p)) for p in fresh if not zt.near(s.probe.pixel(*p), TINT[24])]
            assert untouched == [], untouched[:6]

            # Brought in, it rests at the new lower right at the height it
            # had out, wholly on the screen whatever work area Wine goes on
            # reporting (the start's, or one past the new bottom), and slides
            # out again.
            s.probe.send(bar.hwnd, WM_NCHITTEST, 0, 0)
            left, top = s.probe.window(bar.hwnd).rect[:2]
            assert (left, top) == (w - max(IN, bar_width), out[1]), \
                'toolbar at %s on the %dx%d screen, out at %s' % ((left, top), w, h, out[:2])
            off = _off_the_screen(s, bar, w, h)
            assert off == [], 'toolbar off the %dx%d screen: %s' % (w, h, off)
            zt.wait_for(lambda: s.probe.window(bar.hwnd).rect[:2] == (w - OUT, top), 5,
                        what='toolbar slid out again to the %d-px edge' % w)

            # A press anywhere draws, the new corner and the window beneath
            # included, and none reaches that window.
            y = 200 + 50 * i
            strokes = [((50, y), (w - 50, y)), _corner_stroke(s, w, h)]
            _drag(s, [strokes[0][0], (w // 2, y), strokes[0][1]])
            over = ((beneath.rect[0] + 40, beneath.rect[1] + 60), (beneath.rect[2] - 40, beneath.rect[1] + 60))
            if _inside(over[1], (0, 0, w, h)):
                _drag(s, [over[0], ((over[0][0] + over[1][0]) // 2, over[0][1]), over[1]])
                strokes.append(over)
            for a, b in strokes:
                zt.wait_for(lambda: s.probe.pixel(b[0] - 2, b[1]) == PEN, 10,
                            what='stroke to %s at %dx%d' % (b, w, h))
            assert beneath.downs() == [], 'presses reached the window beneath: %s' % beneath.downs()
            kept += [((a[0] + b[0]) // 2, a[1]) for a, b in strokes]

            before = set(shots_in(shots))
            s.probe.send(bar.hwnd, WM_COMMAND, BTN_CAPTURE, 0)  # returns once the file is written
            new = sorted(set(shots_in(shots)) - before)
            assert len(new) == 1, new
            img = jpeg(s, os.path.join(shots, new[0]), (w, h))
            marks = [p for p in kept if p[0] < w and p[1] < h]
            faint = [(p, max_red(img, *p)) for p in marks if max_red(img, *p) <= 90]
            assert faint == [], 'strokes missing from the %dx%d capture: %s' % (w, h, faint)

        # Undo reaches back across both changes: the strokes drawn on the
        # larger screen go, as much of them as the smaller one shows, and
        # all come back.
        w, h = SIZES[-1]
        toolbar = s.probe.window(bar.hwnd).rect

        def picture(name):
            shot = s.screenshot(name)
            return [shot.px(x, y) for y in range(0, h, 2) for x in range(0, w, 2)
                    if not _inside((x, y), toolbar)]
        drawn = picture('before-undo')
        # The newest first (the click that makes the overlay active leaves
        # no mark and is no step): the long and the corner stroke of the
        # 800x600 screen, the one over the window beneath (kept beyond the
        # smaller screen, unseen), then the long one of the 1280x1024 screen.
        gone = [(w // 2, 250), (w - 40, h - 10), None, (w // 2, 200)]
        s.click(w // 3, h // 2 + 50)
        for at in gone:
            s.key('ctrl+z')
            if at is not None:
                zt.wait_for(lambda: zt.near(s.probe.pixel(*at), TINT[24]), 5,
                            what='stroke at %s undone' % (at,))
        assert [s.probe.pixel(*p) for p in [(500, 100), (w // 2, h // 2 + 50)]] == [PEN, TINT[24]], \
            'undo went past the strokes of the start'
        for _ in gone:
            s.key('ctrl+y')
        zt.wait_for(lambda: s.probe.pixel(w // 2, 250) == PEN, 5, what='all strokes redone')
        assert picture('redone') == drawn, 'the redone drawing differs from the drawing'

        s.probe.post(bar.hwnd, WM_COMMAND, EXIT, 0)
        assert app.wait_exit(20) == 0
    crashed = [p for p in s.probe.procs() if p.exe.lower() == 'winedbg.exe']
    assert crashed == [], crashed
    # Control: with the program gone, the window beneath does hear a press.
    s.probe.resize(*SIZES[0])
    zt.wait_for(lambda: s.probe.display()[:2] == SIZES[0], 5, what='the larger screen again')
    s.click(1160, 890)
    assert zt.wait_for(beneath.downs, 5, what='control press logged') == [(1160, 890)]


# A projector that duplicates the screen shrinks it for a lesson.
PROJECTOR = (800, 600)


def _screen_of(s, ov, w, h):
    """Changes the screen to w x h and waits for the overlay to cover it."""
    s.move(200, 150)
    s.probe.resize(w, h)
    zt.wait_for(lambda: s.probe.display()[:2] == (w, h), 5, what='screen of %dx%d' % (w, h))
    zt.wait_for(lambda: s.probe.window(ov.hwnd).rect == (0, 0, w, h), 5,
                what='overlay over the %dx%d screen' % (w, h))


def _middle(stroke):
    (ax, ay), (bx, by) = stroke
    return (ax + bx) // 2, (ay + by) // 2


@pytest.mark.parametrize('screen_session', [RESIZE], indirect=True, ids=['resize'])
def test_ink_beyond_a_smaller_screen_comes_back_with_its_undo_steps(screen):
    s = screen
    w, h = RESIZE.width, RESIZE.height
    # Another test of the session may have left another size.
    s.probe.resize(w, h)
    zt.wait_for(lambda: s.probe.display()[:2] == (w, h), 5, what='screen of %dx%d' % (w, h))
    shots = s.workdir('shots')
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        ov = app.overlay()
        # Beyond the projector's 800x600, and within it; above the toolbar.
        beyond = ((850, 620), (1000, 620))
        within = ((100, 250), (400, 250))
        on_projector = ((100, 450), (400, 450))
        for stroke in (beyond, within):
            _drag(s, _line(*stroke, step=30))
            zt.wait_for(lambda: s.probe.pixel(*_middle(stroke)) == PEN, 10, what='stroke %s drawn' % (stroke,))

        _screen_of(s, ov, *PROJECTOR)
        assert s.probe.pixel(*_middle(within)) == PEN, 'the stroke within the smaller screen went'
        _drag(s, _line(*on_projector, step=30))
        zt.wait_for(lambda: s.probe.pixel(*_middle(on_projector)) == PEN, 10,
                    what='stroke drawn on the %dx%d screen' % PROJECTOR)

        _screen_of(s, ov, w, h)
        strokes = [beyond, within, on_projector]
        marks = [p for a, b in strokes for p in (a, _middle((a, b)), (b[0] - 2, b[1]))]
        zt.wait_for(lambda: [s.probe.pixel(*p) for p in marks] == [PEN] * len(marks), 5,
                    what='all three strokes shown on the %dx%d screen again' % (w, h))
        s.screenshot('grown-back')

        # The click that makes the overlay active leaves no mark and is no
        # step; then each undo takes one stroke back, the newest first.
        s.click(w // 3, h // 2 + 100)
        for i, gone in enumerate(reversed(strokes)):
            s.key('ctrl+z')
            zt.wait_for(lambda: zt.near(s.probe.pixel(*_middle(gone)), TINT[24]), 5,
                        what='undo %d took back the stroke %s' % (i + 1, gone))
            left = strokes[:len(strokes) - 1 - i]
            assert [s.probe.pixel(*_middle(k)) for k in left] == [PEN] * len(left), \
                'undo %d took back more than one stroke' % (i + 1)
        s.screenshot('undone')

        s.probe.post(app.window(title='Zintora v1.0').hwnd, WM_COMMAND, EXIT, 0)
        assert app.wait_exit(20) == 0
