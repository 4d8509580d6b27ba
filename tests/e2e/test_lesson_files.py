"""Lessons as files: 保存墨迹… writes the whole lesson, every view's pages
with their undo steps, through the common Save dialog; 打开墨迹… brings it
back through the Open dialog, and the ink it replaces becomes the last
lesson; a file that is no lesson is refused with a message and changes
nothing."""

import os

import zt
from test_journal import DIALOG, PEN, TINT, WHITE, _activate_overlay, _inked, _step
from test_menu import open_menu, popups
from test_settings import Bar, config, start
from test_undo import _screen_equals

MAGIC = b'\x89ZTINK\r\n'


def _windows_path(path):
    return 'Z:' + path.replace('/', '\\')


def _through_file_dialog(s, app, item, title, path):
    """Chooses the menu's `item` and names `path` in the common dialog it
    opens, by typing it, as a user would."""
    open_menu(s, app, Bar(s, app))
    s.key(item)
    zt.wait_for(lambda: not popups(s, app), 5, what='the menu closed')
    dialog = app.window(cls=DIALOG, title=title, what='the %s dialog' % title)
    s.focus_foreground()
    s.screenshot('the-%s-dialog' % ('save' if item == 's' else 'open'))
    s.key('ctrl+a')
    s.xdo('type', '--delay', 20, _windows_path(path))
    s.key('Return')
    zt.wait_for(lambda: (lambda w: w is None or not w.visible)(s.probe.window(dialog.hwnd)), 10,
                what='the %s dialog gone' % title)


def _message(s, app, what):
    box = app.window(cls=DIALOG, title='Zintora', what=what)
    texts = [s.probe.text(c.hwnd) for c in s.probe.children(box.hwnd)]
    return box, ' '.join(t for t in texts if t)


def test_a_saved_lesson_opens_as_it_was_and_the_ink_it_replaces_is_the_last_lesson(s):
    files = s.workdir('lessons')
    saved = os.path.join(files, 'lesson.ztink')
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        s.move(700, 600)
        zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
        _step(s, app, lambda: s.drag([(100, 150), (500, 150)]), 'a stroke on the desktop')
        s.move(700, 650)
        desktop = s.screenshot('the-desktop-view')
        _activate_overlay(s, app, overlay, at=(700, 700))
        _step(s, app, lambda: s.key('w'), 'the white board')
        zt.wait_for(lambda: s.probe.pixel(400, 500) == WHITE, 5, what='the white board')
        s.move(700, 650)
        board = s.screenshot('the-board-before-its-stroke')
        _step(s, app, lambda: s.drag([(200, 300), (450, 310)]), 'a stroke on the board')
        s.move(700, 650)
        zt.wait_for(lambda: _inked(s, 300, 305, WHITE), 5, what='the board\'s stroke shown')
        lesson = s.screenshot('the-lesson-saved')

        # The name typed without its ending gets the lesson's.
        _through_file_dialog(s, app, 's', '保存墨迹', saved[:-len('.ztink')])
        zt.wait_for(lambda: os.path.exists(saved), 10, what='the lesson file written')
        with open(saved, 'rb') as f:
            assert f.read(len(MAGIC)) == MAGIC, 'the lesson file has no header of its own'
        assert [n for n in os.listdir(files) if n != 'lesson.ztink'] == [], os.listdir(files)

        _step(s, app, lambda: s.drag([(150, 450), (600, 470)]), 'a stroke after the save')
        s.move(700, 650)
        zt.wait_for(lambda: _inked(s, 400, 460, WHITE), 5, what='the later stroke shown')
        later = s.screenshot('drawn-after-the-save')

        _through_file_dialog(s, app, 'o', '打开墨迹', saved)
        s.move(700, 650)
        _screen_equals(s, lesson, 'the saved lesson opened, on the board it showed')
        _activate_overlay(s, app, app.overlay().hwnd, at=(700, 700))
        s.move(700, 650)
        s.key('ctrl+z')
        _screen_equals(s, board, 'Ctrl+Z takes back the saved lesson\'s last stroke')
        s.key('w')
        _screen_equals(s, desktop, 'the desktop\'s page of the saved lesson')

        # Opening lost nothing: the ink it replaced is the last lesson.
        open_menu(s, app, Bar(s, app))
        s.key('r')
        zt.wait_for(lambda: not popups(s, app), 5, what='the menu closed')
        s.move(700, 650)
        _screen_equals(s, later, 'the ink before the opening back as the last lesson')


def test_a_lesson_over_two_slide_shows_opens_with_each_shows_own_ink(s):
    """The saved lesson is the journal compacted, each show's pages alone:
    opened again, each show beneath has its own ink back, and what was
    drawn after the save is gone."""
    from test_commands import draw_line
    from test_slides import ONE, TWO, inked, pass_through, wait_ink
    later = 560
    files = s.workdir('lessons')
    saved = os.path.join(files, 'shows.ztink')
    first = s.slides()
    second = s.slides()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:

        def beneath(show, shown, hidden, what):
            pass_through(s, app, Bar(s, app), True)
            s.probe.lower_window(show.hwnd)
            pass_through(s, app, Bar(s, app), False)
            wait_ink(s, shown, hidden, what)

        _step(s, app, lambda: draw_line(s, ONE), "the second show's stroke")
        beneath(second, [], [ONE], "the first show without the second's ink")
        _step(s, app, lambda: draw_line(s, TWO), "the first show's stroke")
        # Back and forth again: turns between shows already met, which the
        # saved lesson needs no more.
        beneath(first, [ONE], [TWO], "the second show's own ink")
        beneath(second, [TWO], [ONE], "the first show's own ink")
        beneath(first, [ONE], [TWO], "the second show's own ink again")

        _through_file_dialog(s, app, 's', '保存墨迹', saved)
        zt.wait_for(lambda: os.path.exists(saved), 10, what='the lesson file written')
        _step(s, app, lambda: draw_line(s, later), 'a stroke after the save')

        _through_file_dialog(s, app, 'o', '打开墨迹', saved)
        s.move(700, 650)
        wait_ink(s, [ONE], [TWO, later], "the second show's ink as saved")
        s.screenshot('the-second-shows-ink-opened')
        beneath(second, [TWO], [ONE, later], "the first show's ink as saved")
        s.screenshot('the-first-shows-ink-opened')
        assert not inked(s, later)


def test_a_file_that_is_no_lesson_is_refused_with_a_message_and_nothing_changes(s):
    files = s.workdir('lessons')
    bad = os.path.join(files, 'notes.ztink')
    with open(bad, 'wb') as f:
        f.write(b'PK\x03\x04 a zip from a USB stick, not a lesson' * 20)
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        s.move(700, 600)
        zt.wait_for(lambda: s.probe.pixel(700, 300) == TINT, 5, what='the tint on the screen')
        _step(s, app, lambda: s.drag([(100, 150), (500, 150)]), 'a stroke')
        s.move(700, 650)
        drawn = s.screenshot('drawn')
        _through_file_dialog(s, app, 'o', '打开墨迹', bad)
        box, message = _message(s, app, 'the message on the file refused')
        assert 'notes.ztink' in message and '不是 Zintora 的墨迹文件' in message, message
        s.screenshot('the-message')
        s.key('Return')
        zt.wait_for(lambda: (lambda w: w is None or not w.visible)(s.probe.window(box.hwnd)), 5,
                    what='the message gone')
        s.move(700, 650)
        _screen_equals(s, drawn, 'the ink on the screen as it was')
