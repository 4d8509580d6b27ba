"""Undo and redo: Ctrl+Z takes back the last stroke or clear, Ctrl+Y and
Ctrl+Shift+Z do it again, and each state the screen returns to is, pixel
for pixel, the screenshot taken when it was first reached."""

import os

import zt
from test_commands import jpeg, max_red, shots_in, shots_folder
from test_settings import BTN_CAPTURE, BTN_CLEAR, BTN_TOOL, config, start
from test_strokes import _drag

TINT = (3, 0, 0)
CLEARED = (1, 0, 0)
PEN = (255, 0, 0)
CORNER = 0.15  # a rest on each corner, so Wine draws the corner and not a chord

PEN_LINE = [(150, 200), (450, 200)]
PENCIL_LINE = [(220, 120), (220, 420)]
# Crosses itself at (300, 250) and both lines above: the brush builds up there.
BRUSH_PATH = [(120, 150), (480, 350, CORNER), (480, 150, CORNER), (120, 350)]
LATE_LINE = [(150, 520), (600, 520)]


def _outside_toolbar(x, y, w, h):
    """The toolbar's caption and faces change with its activation and its
    slide; everything else on the screen is the overlay."""
    return not ((x >= w - 250 and y >= h - 80) or x >= w - 6)


def _differences(shot, ref):
    """How many pixels of the overlay differ, and the box around them."""
    w, h = shot.width, shot.height
    a, b = shot._data, ref._data
    bad, box = 0, [w, h, -1, -1]
    row = w * 3
    for y in range(h):
        ra, rb = a[y * row:(y + 1) * row], b[y * row:(y + 1) * row]
        if ra == rb:
            continue
        for x in range(w):
            if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3] and _outside_toolbar(x, y, w, h):
                bad += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return bad, box


def _screen_equals(s, ref, what, timeout=8):
    """Waits until the screen shows `ref` again, pixel for pixel."""
    last = []

    def same():
        shot = s.screenshot(what.replace(' ', '-'))
        last[:] = [_differences(shot, ref)]
        return last[0][0] == 0

    try:
        zt.wait_for(same, timeout, interval=0.2, what=what)
    except AssertionError:
        raise AssertionError('%s: %d pixels differ within %s of %s'
                             % (what, last[0][0], last[0][1], os.path.basename(ref.path)))


def _stroke(s, points, probe_at, reads):
    """Draws, waits until the stroke shows near its end, and takes the screen."""
    _drag(s, points)
    zt.wait_for(lambda: reads(s.probe.pixel(*probe_at)), 5, what='stroke ending at %s' % (probe_at,))
    return s.screenshot('drawn')


def _press_and_let_go(s, bar, button):
    """Presses a toolbar button and waits for the toolbar to slide out: the
    slide activates it, which would take the keys from the overlay that a
    stroke drawn meanwhile had activated."""
    bar.press(button)
    s.move(700, 600)
    zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')


def _active(s, hwnd, what):
    zt.wait_for(lambda: s.probe.focus().active == hwnd, 5, what='%s to be active' % what)


def _brush(c):
    return c[0] >= 100 and c[1:] == (0, 0)


def test_keys_take_back_and_do_again_strokes_and_clears_exactly(s):
    folder, win_folder = shots_folder(s)
    # Every fifth release writes a capture: undo and redo are no releases.
    app, bar = start(s, config(('autosave', '1'), ('quitsave', '0'), path=win_folder))
    with app:
        overlay = app.overlay().hwnd
        s.move(700, 600)
        # The window shows a moment before its picture reaches the X screen.
        zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
        backdrop = s.screenshot('backdrop')
        assert backdrop.px(700, 300) == TINT, backdrop.px(700, 300)
        pen = _stroke(s, PEN_LINE, (440, 200), lambda c: c == PEN)
        _press_and_let_go(s, bar, BTN_TOOL)
        pencil = _stroke(s, PENCIL_LINE, (220, 410), lambda c: c == PEN)
        _press_and_let_go(s, bar, BTN_TOOL)
        brush = _stroke(s, BRUSH_PATH, (130, 344), _brush)
        crossing = s.probe.pixel(300, 250)
        assert crossing[0] > s.probe.pixel(390, 300)[0] + 40, 'no build-up where the brush crosses'
        _active(s, overlay, 'the overlay after a stroke')

        for key, state, what in [('ctrl+z', pencil, 'brush stroke undone'),
                                 ('ctrl+z', pen, 'pencil stroke undone'),
                                 ('ctrl+y', pencil, 'pencil stroke redone'),
                                 ('ctrl+y', brush, 'brush stroke redone'),
                                 ('ctrl+z', pencil, 'brush undone again'),
                                 ('ctrl+z', pen, 'pencil undone again'),
                                 ('ctrl+z', backdrop, 'everything undone'),
                                 ('ctrl+z', backdrop, 'nothing left to undo'),
                                 ('ctrl+shift+z', pen, 'pen stroke redone by ctrl+shift+z'),
                                 ('ctrl+y', pencil, 'pencil redone'),
                                 ('ctrl+y', brush, 'brush redone'),
                                 ('ctrl+y', brush, 'nothing left to redo')]:
            s.key(key)
            _screen_equals(s, state, what)

        # The toolbar takes the activation when the pointer visits it; the
        # keys work there too.
        bar.bring_in()
        _active(s, bar.hwnd, 'the toolbar')
        s.key('ctrl+z')
        _screen_equals(s, pencil, 'brush undone from the toolbar')
        s.key('ctrl+shift+z')
        _screen_equals(s, brush, 'brush redone from the toolbar')

        # A clear hides the overlay; shown again by the tool button, the
        # drawing comes back with Ctrl+Z, and goes again with Ctrl+Y.
        _press_and_let_go(s, bar, BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
        _press_and_let_go(s, bar, BTN_TOOL)
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by tool')
        zt.wait_for(lambda: s.probe.pixel(300, 250) == CLEARED, 5, what='cleared overlay shown')
        cleared = s.screenshot('cleared')
        s.key('ctrl+z')
        _screen_equals(s, brush, 'clear undone')
        s.key('ctrl+y')
        _screen_equals(s, cleared, 'clear redone')
        s.key('ctrl+z')
        _screen_equals(s, brush, 'clear undone again')

        # A new stroke after an undo drops what could have been redone: the
        # Ctrl+Y does nothing, so the Ctrl+Z after it takes the new stroke.
        s.key('ctrl+z')
        _screen_equals(s, pencil, 'brush undone before a new stroke')
        _stroke(s, LATE_LINE, (590, 520), _brush)
        _active(s, overlay, 'the overlay after the new stroke')
        s.key('ctrl+y')
        s.key('ctrl+z')
        _screen_equals(s, pencil, 'new stroke undone, the dropped brush not redone')

        # A capture shows what the screen shows.
        _press_and_let_go(s, bar, BTN_CAPTURE)
        names = zt.wait_for(lambda: shots_in(folder), 10, what='capture')
        img = jpeg(s, os.path.join(folder, names[0]))
        assert max_red(img, 300, 200) > 90 and max_red(img, 220, 400) > 90, 'lines missing'
        assert max_red(img, 480, 250, r=4) < 40, 'undone brush in the capture'

        # Ctrl+Z with the button held takes back the stroke so far and ends
        # it; moves after it draw nothing, so a redo gives just that part.
        # Its release is the fifth.
        assert len(shots_in(folder)) == 1, 'a capture before the fifth release: %s' % shots_in(folder)
        s.xdo('mousemove', 150, 600, 'sleep', 0.05, 'mousedown', 1, 'sleep', 0.05,
              'mousemove', 250, 600, 'sleep', 0.05, 'mousemove', 350, 600)
        zt.wait_for(lambda: _brush(s.probe.pixel(340, 600)), 5, what='open stroke drawn')
        open_stroke = s.screenshot('open-stroke')
        _active(s, overlay, 'the overlay during a stroke')
        s.key('ctrl+z')
        _screen_equals(s, pencil, 'open stroke undone')
        s.xdo('mousemove', 450, 600, 'sleep', 0.05, 'mousemove', 550, 640, 'sleep', 0.05,
              'mouseup', 1)
        zt.wait_for(lambda: len(shots_in(folder)) == 2, 10, what='capture from the fifth release')
        s.key('ctrl+y')
        _screen_equals(s, open_stroke, 'open stroke redone up to the key')
        assert len(shots_in(folder)) == 2, shots_in(folder)

        s.key('Escape')
        assert app.wait_exit(12) == 0


def _quit(s, bar, overlay):
    """Esc on the overlay, made active by a click that draws nothing once
    the toolbar's slide-out has taken the activation."""
    s.move(700, 600)
    zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')
    s.click(600, 350)
    _active(s, overlay, 'the overlay after a click')
    s.key('Escape')


def test_a_press_that_changes_nothing_is_no_step(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        s.move(700, 600)
        first = _stroke(s, PEN_LINE, (440, 200), lambda c: c == PEN)
        both = _stroke(s, LATE_LINE, (590, 520), lambda c: c == PEN)
        _active(s, overlay, 'the overlay after the strokes')

        # A click on the overlay leaves no mark: the Ctrl+Z after it takes
        # the last stroke.
        s.click(600, 350)
        s.key('ctrl+z')
        _screen_equals(s, first, 'last stroke undone after a click')
        # Nor does a click drop what could be redone.
        s.key('ctrl+y')
        _screen_equals(s, both, 'last stroke redone')
        s.key('ctrl+z')
        _screen_equals(s, first, 'last stroke undone before a click')
        s.click(600, 350)
        s.key('ctrl+y')
        _screen_equals(s, both, 'last stroke redone after a click')

        # A clear of a cleared canvas is no step either: one Ctrl+Z takes
        # back the clear that cleared the drawing.
        for _ in range(2):
            _press_and_let_go(s, bar, BTN_CLEAR)
            zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
            _press_and_let_go(s, bar, BTN_TOOL)
            zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by tool')
            zt.wait_for(lambda: s.probe.pixel(300, 200) == CLEARED, 5, what='cleared overlay shown')
        s.key('ctrl+z')
        _screen_equals(s, both, 'the drawing back after two clears and one undo')
        _quit(s, bar, overlay)
        assert app.wait_exit(12) == 0


def test_keys_on_the_hidden_overlay_show_it_first(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        s.move(700, 600)
        _stroke(s, PEN_LINE, (440, 200), lambda c: c == PEN)
        both = _stroke(s, LATE_LINE, (590, 520), lambda c: c == PEN)

        # After a clear the toolbar holds the keys: Ctrl+Z shows the overlay
        # and brings the drawing back at once. (The pointer stays on the
        # toolbar: on bare X the keys go to the window under it.)
        bar.press(BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
        s.key('ctrl+z')
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by ctrl+z')
        _screen_equals(s, both, 'the clear undone on the shown overlay')

        # A stroke on the cleared canvas, taken back; the clear of the
        # cleared canvas hides the overlay and keeps the stroke to redo,
        # and Ctrl+Y shows the overlay and brings it back.
        _press_and_let_go(s, bar, BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
        _press_and_let_go(s, bar, BTN_TOOL)
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by tool')
        zt.wait_for(lambda: s.probe.pixel(300, 200) == CLEARED, 5, what='cleared overlay shown')
        cleared = s.screenshot('cleared')
        late = _stroke(s, LATE_LINE, (590, 520), lambda c: c == PEN)
        s.key('ctrl+z')
        _screen_equals(s, cleared, 'the stroke on the cleared canvas undone')
        bar.press(BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden again')
        s.key('ctrl+y')
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by ctrl+y')
        _screen_equals(s, late, 'the stroke redone on the shown overlay')
        _quit(s, bar, overlay)
        assert app.wait_exit(12) == 0


def _dashes(count):
    """Short level pen strokes, each on pixels of its own, in rows between
    the two lines and clear of the toolbar's corner."""
    return [(100 + (i % 25) * 24, 260 + (i // 25) * 40) for i in range(count)]


def test_undo_stops_at_the_depth_limit_without_harm(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        s.move(700, 600)
        oldest = _stroke(s, PEN_LINE, (440, 200), lambda c: c == PEN)
        _stroke(s, LATE_LINE, (590, 520), lambda c: c == PEN)
        # 99 short strokes, 101 actions in all; a press with no move would
        # be none.
        dashes = _dashes(99)
        steps = []
        for x, y in dashes:
            steps += ['mousemove', x, y, 'sleep', 0.05, 'mousedown', 1, 'sleep', 0.05,
                      'mousemove', x + 12, y, 'sleep', 0.05, 'mouseup', 1, 'sleep', 0.02]
        s.xdo(*steps)
        zt.wait_for(lambda: s.probe.pixel(*dashes[-1]) == PEN, 10, what='the last short stroke')
        drawn = s.screenshot('dashes')
        missing = [d for d in dashes if drawn.px(d[0] + 6, d[1]) != PEN]
        assert not missing, 'short strokes not drawn: %s' % missing
        _active(s, overlay, 'the overlay')
        s.xdo('key', '--delay', 20, '--repeat', 110, 'ctrl+z')
        _screen_equals(s, oldest, '100 actions undone, the oldest kept', timeout=20)
        # Keys come in order: once this redo shows, every undo was handled.
        s.key('ctrl+y')
        zt.wait_for(lambda: s.probe.pixel(400, 520) == PEN, 8, what='the late line redone')
        assert s.probe.pixel(300, 200) == PEN, 'the oldest stroke went'
        s.key('Escape')
        assert app.wait_exit(12) == 0
