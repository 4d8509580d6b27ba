"""For presenters: the global key that switches between drawing and the
programs beneath, and the laser pen whose ink fades by itself and never
enters the drawing, the history or a capture.

Wine delivers a registered key only while one of its windows has the
keyboard focus, so each key press here goes to the overlay or to the probe's
window beneath, never to the bare X root."""

import os
import time

import pytest

import zt
from test_commands import jpeg, max_red, shots_folder, shots_in
from test_menu import close_menus, open_menu, shows
from test_settings import BTN_CLEAR, BTN_TOOL, config, start
from test_strokes import _drag
from test_undo import _active, _press_and_let_go

WS_EX_TRANSPARENT = 0x20
TINT = (3, 0, 0)
CLEARED = (1, 0, 0)
PEN = (255, 0, 0)
KEY = 'ctrl+shift+F4'
# The laser's crossing of the pen line and a part of its own away from it.
CROSS_X, PEN_Y = 350, 300
LASER_AT = (CROSS_X, 250)
AREA = (CROSS_X - 40, 180, 80, 240)


def _passing_through(s, app):
    return bool(s.probe.window(app.overlay().hwnd).exstyle & WS_EX_TRANSPARENT)


def _pen_line(s):
    _drag(s, [(150, PEN_Y), (550, PEN_Y)])
    zt.wait_for(lambda: s.probe.pixel(450, PEN_Y) == PEN, 5, what='the pen line')


def _area(s):
    return s.probe.pixels(*AREA)


def _laser_stroke(s):
    """L, then a stroke down across the pen line; waits until it shows."""
    s.key('l')
    _drag(s, [(CROSS_X, 200), (CROSS_X, 260), (CROSS_X, 330), (CROSS_X, 400)])
    zt.wait_for(lambda: s.probe.pixel(*LASER_AT) not in (TINT, CLEARED), 5,
                what='the laser line, now %s' % (s.probe.pixel(*LASER_AT),))
    s.screenshot('laser')


def _tool_face(s, bar):
    bar.bring_in()
    l, t, r, b = bar.button(BTN_TOOL)
    return s.probe.pixels(l, t, r - l, b - t)


def _key_pressed(s, app, through, what):
    s.key(KEY)
    zt.wait_for(lambda: _passing_through(s, app) == through, 5, what=what)


@pytest.mark.wine10
def test_the_key_hands_the_pointer_to_the_program_beneath_and_brings_drawing_back(s):
    target = s.target(100, 100, 500, 400)
    target.wait_shown()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        _pen_line(s)
        _active(s, overlay, 'the overlay after a stroke')
        _key_pressed(s, app, True, 'pass-through on by the key')
        # The ink stays, and a click reaches the program beneath.
        s.focus_foreground()
        s.click(350, 200)
        zt.wait_for(lambda: (350, 200) in target.downs(), 5, what='the click on the probe window')
        assert s.probe.pixel(450, PEN_Y) == PEN, 'the ink went'

        # The probe window has the focus now: the key still reaches us and
        # brings drawing back over it, with the ink as it was.
        _key_pressed(s, app, False, 'drawing back by the key')
        _active(s, overlay, 'the overlay in front')
        downs = len(target.downs())
        _drag(s, [(150, 450), (550, 450)])
        zt.wait_for(lambda: s.probe.pixel(450, 450) == PEN, 5, what='a stroke after the key')
        assert len(target.downs()) == downs, 'the stroke reached the probe window'
        assert s.probe.pixel(450, PEN_Y) == PEN

        # Hidden by the clear button, the overlay comes back by the key too,
        # over the probe window that took the focus meanwhile.
        _press_and_let_go(s, bar, BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(overlay).visible, 5, what='overlay hidden')
        s.click(300, 150)
        zt.wait_for(lambda: (300, 150) in target.downs(), 5, what='a click on the probe window')
        s.focus_foreground()
        s.key(KEY)
        zt.wait_for(lambda: s.probe.window(overlay).visible, 5, what='overlay shown by the key')
        _active(s, overlay, 'the overlay')
        assert not _passing_through(s, app)


def test_the_key_on_a_board_leaves_it_for_the_desktop_and_passes_through(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        _active(s, overlay, 'the overlay')
        s.key('w')
        zt.wait_for(lambda: s.probe.pixel(512, 600) == (255, 255, 255), 5, what='white board')
        _key_pressed(s, app, True, 'pass-through on by the key')
        zt.wait_for(lambda: s.probe.pixel(512, 600) in (TINT, CLEARED), 5, what='the desktop view again')


@pytest.mark.wine10
def test_the_laser_fades_as_one_and_leaves_the_ink_and_its_history_exact(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '1'), ('quitsave', '0'), path=win_folder))
    with app:
        _pen_line(s)
        before = _area(s)
        _laser_stroke(s)
        ended = time.monotonic()
        assert s.probe.pixel(CROSS_X, PEN_Y) != PEN or _area(s) != before
        # Four more laser strokes: with the pen's one, five releases, but the
        # laser's are none, so no capture is written.
        for x in (600, 650, 700, 750):
            _drag(s, [(x, 200), (x, 400)])
        ended = time.monotonic()
        assert s.probe.pixel(700, 300) not in (TINT, CLEARED), 'a later laser stroke'
        # A sentence in pieces fades as one: the first stroke is still there
        # while the hold runs from the last.
        assert s.probe.pixel(*LASER_AT) not in (TINT, CLEARED), 'the first stroke faded early'
        zt.wait_for(lambda: _area(s) == before, 3.5, interval=0.05,
                    what='the ink beneath exactly as before')
        gone = time.monotonic() - ended
        assert 2.0 <= gone <= 3.0, 'the laser went %.2f s after the last stroke' % gone
        assert s.probe.pixel(700, 300) in (TINT, CLEARED), 'a later laser stroke stayed'
        assert shots_in(folder) == [], 'the laser counted towards the fifth stroke'

        # The laser is not in the history: Ctrl+Z takes back the pen line.
        s.key('ctrl+z')
        zt.wait_for(lambda: s.probe.pixel(450, PEN_Y) != PEN, 5, what='the pen line taken back')


def test_a_capture_while_the_laser_shows_leaves_it_out(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0'), ('laser', '10'), path=win_folder))
    with app:
        _pen_line(s)
        _laser_stroke(s)
        s.key('ctrl+s')
        names = zt.wait_for(lambda: shots_in(folder), 10, what='a capture')
        img = jpeg(s, os.path.join(folder, names[0]))
        assert max_red(img, 450, PEN_Y) > 100, 'the pen line is missing from the capture'
        assert max_red(img, *LASER_AT, r=4) < 40, 'the laser is in the capture'


def test_the_menu_shows_the_release_greyed_on_its_last_line_and_the_laser_face(s):
    with open(os.path.join(os.path.dirname(__file__), '..', '..', 'VERSION')) as f:
        release = f.read().strip()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        pen_face = _tool_face(s, bar)
        s.key('l')
        zt.wait_for(lambda: _tool_face(s, bar) != pen_face, 5, what='the laser on the tool face')
        s.screenshot('laser face')
        menu = open_menu(s, app, bar)
        time.sleep(0.5)
        s.screenshot('menu')
        # Wine embosses greyed text, which the probe's match finds only in a
        # short text: the number alone.
        line, laser = shows(s, menu, [release, '激光笔(&J)'])
        assert line.state == 'grey', line
        assert laser.check > 0, 'laser not checked'
        l, t, r, b = menu.rect
        assert line.y > (b - t) * 3 // 4, 'the release is not at the foot: %s in %s' % (line, menu.rect)
        close_menus(s, app)
        # L again goes back to the pen, as X leaves the eraser.
        s.key('l')
        zt.wait_for(lambda: _tool_face(s, bar) == pen_face, 5, what='the pen face again')
