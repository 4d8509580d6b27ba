"""The journal: ink that outlives the program. Killed without warning, the
program comes back with the lesson as it was, undo steps included, and the
ink drawn over a slide show over the show opened again; ended by
the user, it starts blank and its menu brings the last lesson back; a
damaged journal gives back what came before the damage, says so, and is
kept aside."""

import contextlib
import glob
import os
import subprocess

import pytest

import zt
from test_menu import open_menu, popups
from test_settings import Bar, config, start
from test_shapes import _held_drag
from test_undo import _differences, _screen_equals

JOURNAL = 'Zintora.journal'
TINT = (3, 0, 0)
PEN = (255, 0, 0)
WHITE = (255, 255, 255)
DIALOG = '#32770'
WM_CLOSE, WM_QUERYENDSESSION, WM_ENDSESSION, WM_COMMAND, IDCANCEL = 0x10, 0x11, 0x16, 0x111, 2


def _journal_size(app):
    try:
        return os.path.getsize(os.path.join(app.folder, JOURNAL))
    except FileNotFoundError:
        return 0


def _step(s, app, draw, what):
    """Draws and waits until the step has reached the journal: it is
    written as the step ends."""
    before = _journal_size(app)
    draw()
    zt.wait_for(lambda: _journal_size(app) > before, 5, what='%s in the journal' % what)


def _inked(s, x, y, background, half=12):
    """Whether a stroke crosses the column at x within `half` pixels of y:
    where the pointer's moves land exactly is Wine's to choose."""
    return any(c != background for row in s.probe.pixels(x, y - half, 1, 2 * half + 1)
               for c in row)


@contextlib.contextmanager
def _drawing(s):
    """The program started with no captures of its own and its tint on the
    screen, until the test is done with it."""
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        s.move(700, 600)
        zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
        yield app


def _first_stroke(s, app):
    _step(s, app, lambda: s.drag([(100, 150), (500, 150)]), 'a stroke')


def _activate_overlay(s, app, overlay, at=(600, 700)):
    """A click that draws nothing makes the overlay active, for its keys."""
    s.click(*at)
    zt.wait_for(lambda: s.probe.focus().active == overlay, 5, what='the overlay active')


def _again(s, app):
    """The program started again in the same folder."""
    again = s.app(folder=app.folder)
    again.overlay()
    return again


@pytest.mark.wine10
def test_killed_it_comes_back_as_it_was_and_ctrl_z_takes_back_the_last_stroke(s):
    with _drawing(s) as app:
        _first_stroke(s, app)
        _step(s, app, lambda: _held_drag(s, 'ctrl', [(550, 120), (700, 260), (800, 330)]),
              'a shape')
        s.key('x')
        _step(s, app, lambda: s.drag([(300, 100), (300, 200)]), 'an erase')
        s.key('x')
        s.move(700, 650)
        desktop = s.screenshot('the-desktop-view')
        assert desktop.px(300, 150) == TINT and desktop.px(250, 150) == PEN, 'no erase'
        _step(s, app, lambda: s.key('w'), 'the white board')
        zt.wait_for(lambda: s.probe.pixel(400, 500) == WHITE, 5, what='the white board')
        _step(s, app, lambda: s.drag([(200, 550), (450, 560)]), 'a stroke on the board')
        s.move(700, 650)
        before_last = s.screenshot('before-the-last-stroke')
        _step(s, app, lambda: s.drag([(150, 620), (600, 600)]), 'the last stroke')
        s.move(700, 650)
        zt.wait_for(lambda: _inked(s, 580, 602, WHITE), 5, what='the last stroke shown')
        killed = s.screenshot('before-the-kill')
        app.kill()

    with _again(s, app) as again:
        s.move(700, 650)
        _screen_equals(s, killed, 'the lesson back after the kill')
        overlay = again.overlay().hwnd
        _activate_overlay(s, again, overlay, at=(700, 700))
        s.move(700, 650)
        s.key('ctrl+z')
        _screen_equals(s, before_last, 'the last stroke taken back')
        # The board change was a turn, not a step: W goes back to the
        # desktop's page as it was, and its own undo steps came back too.
        s.key('w')
        _screen_equals(s, desktop, 'the desktop view with its ink back')
        s.key('ctrl+z')
        zt.wait_for(lambda: _inked(s, 300, 150, TINT, half=4), 5,
                    what='Ctrl+Z on the desktop takes back its erase')


@pytest.mark.wine10
def test_killed_it_comes_back_on_the_board_page_it_showed_with_every_page(s):
    from test_pages import FIRST, SECOND, _number_shows, _reads
    with _drawing(s) as app:
        overlay = app.overlay().hwnd
        _activate_overlay(s, app, overlay, at=(700, 700))
        _step(s, app, lambda: s.key('w'), 'the white board')
        _reads(s, FIRST, WHITE, 'W shows the white board')
        _step(s, app, lambda: s.drag([(150, FIRST[1]), (650, FIRST[1])]), 'the first page\'s stroke')
        _reads(s, FIRST, PEN, 'the first page\'s stroke')
        _activate_overlay(s, app, overlay, at=(700, 700))
        _step(s, app, lambda: s.key('n'), 'a new page')
        _number_shows(s, '2 / 2')
        _step(s, app, lambda: s.drag([(150, SECOND[1]), (650, SECOND[1])]),
              'the second page\'s stroke')
        _reads(s, SECOND, PEN, 'the second page\'s stroke')
        assert s.probe.pixel(*FIRST) == WHITE, 'the first page\'s ink on the second'
        app.kill()

    with _again(s, app) as again:
        s.move(700, 650)
        # The board, on the page it showed: the second page's ink only.
        _reads(s, SECOND, PEN, 'the second page back after the kill')
        assert s.probe.pixel(*FIRST) == WHITE, 'the first page\'s ink on the second after the kill'
        _activate_overlay(s, again, again.overlay().hwnd, at=(700, 700))
        s.key('BackSpace')
        _number_shows(s, '1 / 2')
        _reads(s, FIRST, PEN, 'the first page\'s ink, turned back to')
        assert s.probe.pixel(*SECOND) == WHITE, 'the second page\'s ink on the first'
        # Each page's undo came back with it.
        s.key('ctrl+z')
        _reads(s, FIRST, WHITE, 'Ctrl+Z takes back the first page\'s stroke')
        s.key('Next')
        _reads(s, SECOND, PEN, 'the second page again, its ink kept')


def test_after_esc_the_start_is_blank_and_the_menu_brings_the_lesson_back(s):
    with _drawing(s) as app:
        _first_stroke(s, app)
        s.move(700, 650)
        first = s.screenshot('one-stroke')
        _step(s, app, lambda: s.drag([(120, 300), (300, 420), (480, 300)]), 'a second stroke')
        s.move(700, 650)
        zt.wait_for(lambda: _inked(s, 300, 405, TINT, half=20), 5, what='the second stroke shown')
        drawn = s.screenshot('drawn')
        _activate_overlay(s, app, app.overlay().hwnd)
        s.key('Escape')
        assert app.wait_exit(12) == 0

    with _again(s, app) as again:
        s.move(700, 650)
        zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
        blank = s.screenshot('blank-start')
        assert blank.px(300, 150) == TINT and blank.px(300, 420) == TINT, 'ink at a blank start'
        open_menu(s, again, Bar(s, again))
        s.key('r')
        zt.wait_for(lambda: not popups(s, again), 5, what='the menu closed')
        s.move(700, 650)
        _screen_equals(s, drawn, 'the last lesson back from the menu')
        _activate_overlay(s, again, again.overlay().hwnd, at=(700, 700))
        s.move(700, 650)
        s.key('ctrl+z')
        _screen_equals(s, first, 'its last stroke taken back')


def test_a_damaged_journal_gives_back_what_came_before_says_so_and_is_kept(s):
    with _drawing(s) as app:
        _first_stroke(s, app)
        s.move(700, 650)
        first = s.screenshot('one-stroke')
        middle = _journal_size(app)
        _step(s, app, lambda: s.drag([(120, 300), (300, 420), (480, 300)]), 'a second stroke')
        _step(s, app, lambda: s.drag([(100, 500), (500, 520)]), 'a third stroke')
        app.kill()

    path = os.path.join(app.folder, JOURNAL)
    with open(path, 'r+b') as f:
        # A byte inside the second stroke's points: its CRC no longer holds.
        f.seek(middle + 20)
        byte = f.read(1)
        f.seek(middle + 20)
        f.write(bytes([byte[0] ^ 0x55]))
    with open(path, 'rb') as f:
        damaged = f.read()

    with _again(s, app) as again:
        box = again.window(cls=DIALOG, title='Zintora', what='the message on the damage')
        texts = [s.probe.text(c.hwnd) for c in s.probe.children(box.hwnd)]
        message = ' '.join(t for t in texts if t)
        assert '已恢复' in message and ' 1 步' in message, message
        aside = glob.glob(os.path.join(app.folder, 'Zintora.damaged-*.journal'))
        assert len(aside) == 1, os.listdir(app.folder)
        assert os.path.basename(aside[0]) in message, message
        with open(aside[0], 'rb') as f:
            assert f.read() == damaged, 'the damaged journal was not kept whole'
        s.screenshot('the-message')
        s.key('Return')
        zt.wait_for(lambda: (lambda w: w is None or not w.visible)(s.probe.window(box.hwnd)), 5,
                    what='the message gone')
        s.move(700, 650)
        _screen_equals(s, first, 'the stroke before the damage back, and nothing after')


def test_where_its_own_folder_cannot_be_written_it_keeps_the_journal_in_local_app_data(s):
    folder = s.workdir('read-only')
    app = s.app(folder=folder, config=config(('autosave', '0'), ('quitsave', '0')), start=False)
    if subprocess.run(['chattr', '+i', folder], capture_output=True).returncode != 0:
        pytest.skip('chattr cannot make the folder read-only here')
    try:
        with app:
            app.start()
            app.overlay()
            s.move(700, 600)
            zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
            s.drag([(100, 150), (500, 150)])
            local = os.path.join(s.env['WINEPREFIX'], 'drive_c', 'users', '*', 'AppData', 'Local',
                                 'Zintora', JOURNAL)
            zt.wait_for(lambda: glob.glob(local), 5, what='the journal in the local app data')
            s.move(700, 650)
            drawn = s.screenshot('drawn')
            app.kill()
        assert not os.path.exists(os.path.join(folder, JOURNAL))
        with _again(s, app):
            s.move(700, 650)
            _screen_equals(s, drawn, 'the stroke back from the local app data')
    finally:
        subprocess.run(['chattr', '-i', folder], check=False)


def test_after_the_session_ends_the_ink_comes_back(s):
    with _drawing(s) as app:
        _first_stroke(s, app)
        s.move(700, 650)
        drawn = s.screenshot('drawn')
        overlay = app.overlay().hwnd
        assert s.probe.send(overlay, WM_QUERYENDSESSION) == 1, 'the session may not end'
        s.probe.send(overlay, WM_ENDSESSION, 1, 0)
        # Windows ends the process now; ended as the user's exit ends it
        # instead, it is still no exit the user chose.
        s.probe.post(overlay, WM_COMMAND, IDCANCEL, 0)
        assert app.wait_exit(12) == 0

    with _again(s, app):
        s.move(700, 650)
        _screen_equals(s, drawn, 'the ink back after the session ended')


def _opened_again(s, show):
    """The slide show closed and opened again: a new window, on slide 1."""
    s.probe.post(show.hwnd, WM_CLOSE)
    zt.wait_for(lambda: s.probe.window(show.hwnd) is None, 5, what='the slide show closed')
    show.kill()
    return s.slides()


def test_killed_over_a_slide_show_its_ink_comes_back_over_the_show_opened_again(s):
    """The slide show opened again after a crash is a new window: it takes
    the ink that showed when the program died, with its pages, and after a
    second crash, the show opened once more, it takes them again."""
    from test_commands import draw_line
    from test_slides import ONE, wait_ink
    show = s.slides()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        _step(s, app, lambda: draw_line(s, ONE), "the slide's stroke")
        app.kill()

    for crash in ('the crash', 'a second crash'):
        show = _opened_again(s, show)
        with _again(s, app) as again:
            wait_ink(s, [ONE], [], 'the ink over the show opened again after %s' % crash)
            s.screenshot('the ink back over the new show after %s' % crash)
            # The pages are the new window's: they turn with its slides.
            _activate_overlay(s, again, again.overlay().hwnd, at=(700, 700))
            s.key('Next')
            show.wait_slide(2)
            wait_ink(s, [], [ONE], "slide 2 without slide 1's ink")
            s.key('Prior')
            show.wait_slide(1)
            wait_ink(s, [ONE], [], "slide 1's ink back with slide 1")
            again.kill()
