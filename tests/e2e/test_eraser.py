"""The eraser: X makes it the tool, its drag returns the pixels under its
round tip to the background exactly, Ctrl+Z gives the ink back byte for
byte, and the tool button goes back to the tool it replaced."""

import os
import subprocess

import pytest

import zt
from test_commands import shots_folder, shots_in
from test_settings import BTN_TOOL, config, start
from test_strokes import _drag
from test_undo import _active, _press_and_let_go, _screen_equals

TINT = (3, 0, 0)
PEN = (255, 0, 0)

# A pencil stroke (5 px) across, and the eraser's drag down through its
# middle: the tip, 32 px across, takes the columns 384 to 415.
STROKE = [(150, 300), (650, 300)]
ERASE = [(400, 230), (400, 300), (400, 370)]
ERASED_COLUMNS = range(384, 416)
EMPTY = [(600, 500), (700, 520)]


def _pink(c):
    """The eraser face's rubber; no other face has this colour."""
    return c[0] > 200 and c[2] > 130 and c[1] < 170


def _face(s, bar, what):
    """The tool button's pixels as the screen shows them. The toolbar slides
    out again before this returns: its slide activates it, which would take
    the keys from an overlay activated by a stroke drawn meanwhile."""
    bar.bring_in()
    l, t, r, b = bar.button(BTN_TOOL)
    shot = s.screenshot(what)
    s.move(700, 600)
    zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')
    return [shot.px(x, y) for y in range(t, b) for x in range(l, r)]


def _cursor_over_overlay(s, points, arrow):
    """The cursor shown at each of the moves: one handle, never the arrow."""
    handles = set()
    for x, y in points:
        s.move(x, y)
        handles.add(zt.wait_for(lambda: (lambda h: h != arrow and h)(s.probe.cursor().handle),
                                3, what='a cursor other than the arrow at %s' % ((x, y),)))
    assert len(handles) == 1, 'cursors over %d moves: %s' % (len(points), handles)
    return handles.pop()


def _check_ring_over_stroke(s):
    """The cursor the screen shows over the stroke: a black ring with a white
    one inside, 32 px across about its hot spot, clear in the middle and the
    corners. Saved drawn over the screen, eight times enlarged, to look at."""
    x, y = 250, 300
    s.move(x, y)
    cur = zt.wait_for(lambda: (lambda c: c if c.width == 32 else None)(s.x_cursor()), 3,
                      what='a cursor 32 px across')
    assert (cur.xhot, cur.yhot) == (16, 16)
    expected = {(0, 16): (0, 0, 0, 255), (31, 15): (0, 0, 0, 255), (16, 0): (0, 0, 0, 255),
                (1, 16): (255, 255, 255, 255), (16, 30): (255, 255, 255, 255)}
    seen = {at: cur.rows[at[1]][at[0]] for at in expected}
    assert seen == expected, 'the ring: %s' % seen
    assert cur.rows[16][16][3] == 0 and cur.rows[0][0][3] == 0, 'the middle or a corner shows'

    shot = s.screenshot('under-the-cursor')
    left, top = x - cur.xhot, y - cur.yhot
    raw = bytearray()
    for j in range(top - 8, top + cur.height + 8):
        for i in range(left - 8, left + cur.width + 8):
            r, g, b = shot.px(i, j)
            if 0 <= j - top < cur.height and 0 <= i - left < cur.width:
                cr, cg, cb, ca = cur.rows[j - top][i - left]
                r, g, b = [(c * 255 + u * (255 - ca)) // 255 for c, u in ((cr, r), (cg, g), (cb, b))]
            raw += bytes((r, g, b))
    size = '%dx%d' % (cur.width + 16, cur.height + 16)
    subprocess.run(['convert', '-size', size, '-depth', '8', 'rgb:-', '-filter', 'point', '-resize',
                    '800%', os.path.join(s.test_dir(), 'eraser-cursor-over-stroke-x8.png')],
                   input=bytes(raw), check=True, timeout=30)


@pytest.mark.wine10
def test_eraser_rubs_out_exactly_and_undo_gives_the_ink_back(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '1'), ('quitsave', '0'), path=win_folder))
    with app:
        overlay = app.overlay().hwnd
        bar.bring_in()
        arrow = zt.wait_for(lambda: s.probe.cursor().handle, 3, what='the arrow')
        _press_and_let_go(s, bar, BTN_TOOL)
        pencil_face = _face(s, bar, 'pencil-face')
        assert not any(_pink(c) for c in pencil_face), 'pink on the pencil face'
        s.move(700, 600)
        pencil_cursor = _cursor_over_overlay(s, [(200, 500), (260, 520)], arrow)

        _drag(s, STROKE)
        zt.wait_for(lambda: s.probe.pixel(640, 300) == PEN, 5, what='pencil stroke drawn')
        drawn = s.screenshot('drawn')
        _active(s, overlay, 'the overlay after a stroke')

        s.key('x')
        face = _face(s, bar, 'eraser-face')
        assert sum(_pink(c) for c in face) > 30, 'the tool button does not show the eraser'
        s.move(700, 600)
        eraser_cursor = _cursor_over_overlay(s, [(300, 450), (330, 460), (360, 470), (390, 480)],
                                             arrow)
        assert eraser_cursor != pencil_cursor, 'the eraser shows the pencil cursor'
        _check_ring_over_stroke(s)

        _drag(s, ERASE)
        row = lambda: s.probe.pixels(370, 296, 60, 9)
        # Every pixel of the stroke under the tip is the start's tint
        # exactly; beside the tip the stroke stays.
        zt.wait_for(lambda: all(c == TINT for line in row() for c in line[14:46]), 5,
                    what='the stroke under the tip back to the tint: %s' % (row()[4],))
        pixels = row()
        assert pixels[4][12] == PEN and pixels[4][47] == PEN, 'the tip took more: %s' % (pixels[4],)
        assert s.probe.pixel(160, 300) == PEN and s.probe.pixel(640, 300) == PEN, 'ends gone'
        erased = s.screenshot('erased')
        _active(s, overlay, 'the overlay after an erase')

        s.key('ctrl+z')
        _screen_equals(s, drawn, 'erase undone')
        s.key('ctrl+y')
        _screen_equals(s, erased, 'erase redone')

        # Over bare tint the eraser changes nothing, which is no step: the
        # next Ctrl+Z takes back the erase before it.
        _drag(s, EMPTY)
        _active(s, overlay, 'the overlay after an empty erase')
        s.key('ctrl+z')
        _screen_equals(s, drawn, 'the earlier erase undone after an empty one')

        # Its releases count towards the fifth-release capture: the stroke
        # and two erasures so far, then two taps.
        assert shots_in(folder) == [], 'a capture before the fifth release'
        _drag(s, [(600, 600), (601, 600)])
        _drag(s, [(650, 600), (651, 600)])
        zt.wait_for(lambda: shots_in(folder), 10, what='capture at the fifth release')

        # The tool button goes back to the pencil, without advancing.
        _press_and_let_go(s, bar, BTN_TOOL)
        assert _face(s, bar, 'back-to-pencil') == pencil_face, 'the face is not the pencil again'
        s.move(700, 600)
        assert _cursor_over_overlay(s, [(200, 500), (260, 520)], arrow) == pencil_cursor
