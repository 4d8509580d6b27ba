"""The boards: W shows a white board and K a black one, each opaque, with
the toolbar above it and its own pages; the same key again brings the
desktop back with its ink as it was left. A change of board is no step:
Ctrl+Z acts on the page shown."""

import os

import pytest

import zt
from test_commands import jpeg, max_red, shots_folder, shots_in
from test_settings import BTN_CAPTURE, BTN_CLEAR, BTN_TOOL, config, start
from test_strokes import _drag
from test_undo import _active, _press_and_let_go, _screen_equals

TINT = (3, 0, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
PEN = (255, 0, 0)

FREE = (512, 600)  # no stroke and no toolbar here


def _line(s, y, what):
    """A pen stroke across the screen at height y, waited for."""
    _drag(s, [(150, y), (650, y)])
    zt.wait_for(lambda: s.probe.pixel(640, y) == PEN, 5, what=what)


def _screen_reads(s, colour, what):
    zt.wait_for(lambda: s.probe.pixel(*FREE) == colour, 5,
                what='%s: %s; now %s' % (what, colour, s.probe.pixel(*FREE)))


def _toolbar_shows(s, bar, shot, board):
    """Most of the toolbar's pixels on the screenshot are not the board's."""
    l, t, r, b = bar.rect()
    pixels = [shot.px(x, y) for y in range(t, min(b, shot.height)) for x in range(l, min(r, shot.width))]
    assert sum(c != board for c in pixels) > len(pixels) // 2, 'the board covers the toolbar'


def _start_and_ink(s, quitsave):
    """The program with captures into a folder of the test's, a stroke on
    the desktop at height 200, and the overlay, active after it, taking keys."""
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '0'), ('quitsave', quitsave), path=win_folder))
    overlay = app.overlay().hwnd
    s.move(700, 600)
    # The overlay is up once its tint is on the screen: the first start in
    # a fresh Wine prefix can show it well after its window exists.
    zt.wait_for(lambda: s.probe.pixel(*FREE) == TINT, 10, what='the tint on the screen')
    _line(s, 200, 'a stroke on the desktop')
    _active(s, overlay, 'the overlay after a stroke')
    return folder, app, bar, overlay


@pytest.mark.wine10
def test_boards_switch_hold_ink_capture_and_undo_with_their_ink(s):
    folder, app, bar, overlay = _start_and_ink(s, '0')
    with app:
        desktop = s.screenshot('desktop-inked')

        s.key('w')
        _screen_reads(s, WHITE, 'W shows the white board')
        assert s.probe.pixel(400, 200) == WHITE, 'the desktop ink shows on the board'
        _line(s, 400, 'a stroke on the white board')
        # The eraser returns the board's white.
        s.key('x')
        _drag(s, [(400, 350), (400, 450)])
        zt.wait_for(lambda: s.probe.pixel(400, 400) == WHITE, 5, what='erased to white')
        assert s.probe.pixel(300, 400) == PEN, 'the eraser took the whole stroke'
        s.key('x')
        bar.bring_in()
        _toolbar_shows(s, bar, s.screenshot('white-board'), WHITE)
        _press_and_let_go(s, bar, BTN_CAPTURE)
        names = zt.wait_for(lambda: shots_in(folder), 10, what='capture of the white board')
        img = jpeg(s, os.path.join(folder, names[0]))
        assert min(img.px(*FREE)) >= 245, 'the capture is not white: %s' % (img.px(*FREE),)
        # A 1 px line, blurred by the JPEG: red, and darker than the board.
        assert min(img.px(300, 400)[1:]) < 160 and max_red(img, 300, 400) > 200, \
            'no ink in the capture: %s' % (img.px(300, 400),)
        white_inked = s.screenshot('white-inked')

        _line(s, 500, 'a stroke to end the capture button\'s activation')
        _active(s, overlay, 'the overlay after a stroke')
        s.key('ctrl+z')
        _screen_equals(s, white_inked, 'the extra stroke undone')
        s.key('k')
        _screen_reads(s, BLACK, 'K on the white board shows the black one')
        assert s.probe.pixel(300, 400) == BLACK, 'the white board\'s ink shows on the black'
        _line(s, 300, 'a stroke on the black board')
        black_inked = s.screenshot('black-inked')
        bar.bring_in()
        _toolbar_shows(s, bar, s.screenshot('black-board'), BLACK)
        _line(s, 650, 'a stroke to take the keys back from the toolbar')
        s.key('ctrl+z')
        _screen_equals(s, black_inked, 'the extra stroke undone')

        s.key('k')
        _screen_equals(s, desktop, 'K on the black board returns to the desktop and its ink')

        # Each view as it was left; a change of view is no step, so Ctrl+Z
        # takes back the black board's own stroke, and the desktop keeps its.
        for key, state, what in [('w', white_inked, 'the white board with its ink'),
                                 ('k', black_inked, 'the black board with its ink')]:
            s.key(key)
            _screen_equals(s, state, what)
        s.key('ctrl+z')
        zt.wait_for(lambda: s.probe.pixel(400, 300) == BLACK, 5, what='the black board\'s stroke undone')
        s.key('k')
        _screen_equals(s, desktop, 'the desktop\'s ink after an undo on the black board')


@pytest.mark.wine10
def test_a_board_change_captures_first_when_set(s):
    folder, app, bar, overlay = _start_and_ink(s, '1')
    with app:
        s.key('w')
        names = zt.wait_for(lambda: shots_in(folder), 10, what='a capture from W')
        _screen_reads(s, WHITE, 'W shows the white board')
        # The capture holds the desktop's ink, taken before the board.
        img = jpeg(s, os.path.join(folder, names[0]))
        assert max(img.px(*FREE)) <= 40, 'the capture shows the board: %s' % (img.px(*FREE),)
        assert max_red(img, 400, 200) > 90, 'the capture lacks the ink: %s' % (img.px(400, 200),)


@pytest.mark.wine10
def test_erase_all_and_the_clear_button_on_a_board(s):
    _, app, bar, overlay = _start_and_ink(s, '0')
    with app:
        s.key('w')
        _screen_reads(s, WHITE, 'W shows the white board')
        _line(s, 300, 'a stroke on the white board')
        inked = s.screenshot('white-inked')

        # E takes the ink and keeps the board, and the overlay stays shown.
        s.key('e')
        zt.wait_for(lambda: s.probe.pixel(400, 300) == WHITE, 5, what='E erases the ink')
        assert s.probe.pixel(*FREE) == WHITE and s.probe.window(overlay).visible
        s.key('ctrl+z')
        _screen_equals(s, inked, 'erase-all undone')

        # The clear button erases the board's page and hides the overlay:
        # the board ends, and the desktop's page comes back as it was left.
        # Ctrl+Z on the board takes its clear back.
        _press_and_let_go(s, bar, BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
        _press_and_let_go(s, bar, BTN_TOOL)
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by the tool')
        _screen_reads(s, TINT, 'the desktop after a clear on a board')
        assert s.probe.pixel(400, 200) == PEN, 'the desktop\'s ink went with the board\'s'
        bar.bring_in()
        s.key('w')
        _screen_reads(s, WHITE, 'W shows the white board again')
        assert s.probe.pixel(400, 300) == WHITE, 'the clear left the board\'s ink'
        s.key('ctrl+z')
        _screen_equals(s, inked, 'the clear undone to the board\'s ink')
