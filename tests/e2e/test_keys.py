"""The keys of the overlay and the toolbar beyond undo: the colour letters,
Ctrl+C to the clipboard, Ctrl+S, the boards and erase-all, and a held key
that acts once."""

import time

import pytest

import zt
from test_commands import IDCANCEL, WM_COMMAND, draw_line, shots_folder, shots_in, stroke_across
from test_settings import BTN_COLOUR, BTN_SETTINGS, centre, config, start

TINT = (3, 0, 0)
CLEARED = (1, 0, 0)
PEN = (255, 0, 0)
WHITE = (255, 255, 255)
# Long enough for the X server's auto-repeat (a 660 ms delay, then 25 a
# second) to send a good many repeats.
HOLD = 2.0

# (key, the colour it chooses); red is the colour at start, so it comes last.
COLOUR_ROWS = [
    ('g', (0, 255, 0)),
    ('b', (0, 0, 255)),
    ('o', (255, 153, 0)),
    ('y', (255, 255, 0)),
    ('p', (255, 0, 255)),
    ('r', (255, 0, 0)),
]


def _let_toolbar_slide_out(s, bar):
    """The slide-out counts from the pointer's last visit to the toolbar."""
    if bar.rect()[0] != s.width - 3:
        bar.bring_in()
    s.move(700, 600)
    zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')


def _activate_overlay(s, app, bar):
    """A click that draws nothing makes the overlay active; the toolbar's
    slide-out would take the activation back, so it comes first."""
    overlay = app.overlay().hwnd
    _let_toolbar_slide_out(s, bar)
    s.click(700, 600)
    zt.wait_for(lambda: s.probe.focus().active == overlay, 5, what='overlay active')


def _hold(s, key):
    s.xdo('keydown', key, 'sleep', HOLD, 'keyup', key)


@pytest.mark.wine10
def test_colour_letters_set_the_colour_and_its_face(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        swatch = centre(bar.button(BTN_COLOUR))
        bad = []
        for i, (key, rgb) in enumerate(COLOUR_ROWS):
            # On the toolbar, then on the overlay: the keys work on both.
            if i % 2:
                _activate_overlay(s, app, bar)
                s.key(key)
                bar.bring_in()
            else:
                bar.bring_in()
                s.key(key)
            try:
                zt.wait_for(lambda: s.probe.pixel(*swatch) == rgb, 5,
                            what='swatch of %s' % key)
            except AssertionError as e:
                bad.append(('face', key, s.probe.pixel(*swatch), str(e)))
            s.screenshot('colour-%s' % key)
            across = draw_line(s, 100 + 60 * i)
            if across != [rgb]:
                bad.append(('stroke', key, across))
        assert bad == [], bad

        # With Alt or Ctrl a letter chooses nothing.
        _activate_overlay(s, app, bar)
        for key in ('alt+g', 'ctrl+b', 'ctrl+alt+p'):
            s.key(key)
        across = draw_line(s, 100 + 60 * len(COLOUR_ROWS))
        assert across == [PEN], 'a letter with Alt or Ctrl changed the colour: %s' % across


@pytest.mark.wine10
def test_ctrl_c_puts_the_screen_without_the_toolbar_on_the_clipboard_and_writes_no_file(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '1'), ('quitsave', '1'), path=win_folder))
    with app:
        draw_line(s, 300)
        bar.bring_in()
        face = centre(bar.button(BTN_SETTINGS))
        assert s.probe.pixel(*face) != TINT, 'the toolbar is not on the screen'
        s.screenshot('before-ctrl-c')
        s.key('ctrl+c')
        points = [(250, 300), (250, 200), face]

        read = []

        def copied():
            read[:] = [s.probe.clipboard(*points)]
            return read[0] if read[0] and read[0][3][0] == PEN else None

        try:
            width, height, bits, (stroke, empty, toolbar) = zt.wait_for(
                copied, 10, what='the stroke on the clipboard')
        except AssertionError as e:
            raise AssertionError('%s; the clipboard read %s' % (e, read))
        assert (width, height) == (s.width, s.height)
        assert bits in (24, 32), bits
        assert empty == TINT, empty
        assert toolbar == TINT, 'the toolbar in the copy: %s' % (toolbar,)
        zt.wait_for(bar.shown, 5, what='toolbar shown again')
        # The copy is made before it reaches the clipboard: a file written
        # with it would be there by now.
        assert shots_in(folder) == []

        # The picture stays on the clipboard after the program has ended.
        s.probe.post(bar.hwnd, WM_COMMAND, IDCANCEL)
        assert app.wait_exit(15) == 0
        clip = s.probe.clipboard(*points)
        assert clip and clip[3][0] == PEN, 'the clipboard after the exit: %s' % (clip,)


@pytest.mark.wine10
def test_ctrl_s_captures_and_a_held_key_acts_once(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0'), path=win_folder))
    with app:
        for y in (150, 250, 350):
            draw_line(s, y)
        _activate_overlay(s, app, bar)
        s.key('ctrl+s')
        zt.wait_for(lambda: len(shots_in(folder)) == 1, 10, what='a capture from Ctrl+S')
        zt.wait_for(bar.shown, 5, what='toolbar shown again')

        # Held, Ctrl+S captures once; held, Ctrl+Z steps on, which shows
        # that the repeats arrive.
        _activate_overlay(s, app, bar)
        _hold(s, 'ctrl+s')
        zt.wait_for(lambda: len(shots_in(folder)) >= 2, 10, what='a capture from the held Ctrl+S')
        _hold(s, 'ctrl+z')
        zt.wait_for(lambda: stroke_across(s, 250, 150) == [], 10,
                    what='the held Ctrl+Z to take back all three strokes')
        assert len(shots_in(folder)) == 2, shots_in(folder)


@pytest.mark.wine10
def test_a_held_w_shows_the_white_board_once(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        draw_line(s, 300)
        _activate_overlay(s, app, bar)
        _hold(s, 'w')
        zt.wait_for(lambda: s.probe.pixel(250, 200) == WHITE, 10, what='the white board')
        time.sleep(1)
        s.screenshot('after-held-w')
        assert s.probe.pixel(250, 200) == WHITE, 'the board went again'
        assert s.probe.pixel(250, 300) == WHITE, 'the ink stayed on the board'


@pytest.mark.wine10
def test_e_erases_all_and_the_overlay_stays_shown(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        draw_line(s, 300)
        _activate_overlay(s, app, bar)
        s.key('e')
        zt.wait_for(lambda: stroke_across(s, 250, 300) == [], 5, what='the ink erased')
        assert s.probe.pixel(250, 300) == CLEARED
        assert s.probe.window(overlay).visible
