"""Pages: on a board N, and the other next keys, turn to the next page and
from the last make a blank one; Backspace, and the other previous keys,
turn back. Each page keeps its own ink and its own undo; the page number
shows for a moment, centred near the bottom, and stays out of a capture;
W and back returns to the desktop's page with its ink."""

import os

import pytest

import zt
from test_boards import PEN, WHITE, _line, _start_and_ink
from test_commands import jpeg, shots_in
from test_undo import _active, _screen_equals

NUMBER = 'ZintoraPageNumber'
FIRST = (640, 300)   # on the first page's stroke
SECOND = (640, 400)  # on the second page's


def _reads(s, point, colour, what):
    zt.wait_for(lambda: s.probe.pixel(*point) == colour, 5,
                what='%s: %s at %s; now %s' % (what, colour, point, s.probe.pixel(*point)))


def _number_shows(s, text):
    """The page number's window, shown with `text`."""
    return zt.wait_for(lambda: (lambda w: w if w and w.title == text else None)(
        s.probe.find_window(cls=NUMBER)), 5, interval=0.05, what='the page number %r' % text)


@pytest.mark.wine10
def test_board_pages_keep_their_ink_and_undo_and_the_number_stays_out_of_captures(s):
    folder, app, bar, overlay = _start_and_ink(s, '0')
    with app:
        desktop = s.screenshot('desktop-inked')
        s.key('w')
        _reads(s, FIRST, WHITE, 'W shows the white board')
        _line(s, FIRST[1], 'a stroke on the first page')

        # From the last page N makes a blank one, and the number says so,
        # centred near the bottom, over the board.
        s.key('n')
        number = _number_shows(s, '2 / 2')
        _reads(s, FIRST, WHITE, 'N shows a blank second page')
        s.screenshot('page-number')
        l, t, r, b = number.rect
        centre = ((l + r) // 2, (t + b) // 2)
        assert abs(centre[0] - s.width // 2) <= 2 and s.height * 2 // 3 < t < b < s.height, \
            'the number is not centred near the bottom: %s' % (number.rect,)
        # A capture taken while it shows leaves it out.
        s.key('ctrl+s')
        names = zt.wait_for(lambda: shots_in(folder), 10, what='a capture by Ctrl+S')
        img = jpeg(s, os.path.join(folder, names[0]))
        # Its plate's corners, off the digits.
        plate = [img.px(l + 5, t + 5), img.px(r - 6, b - 6)]
        assert min(min(p) for p in plate) >= 245, 'the page number is in the capture: %s' % plate
        assert s.probe.find_window(cls=NUMBER) is None, 'the number came back after the grab'

        _line(s, SECOND[1], 'a stroke on the second page')
        _active(s, overlay, 'the overlay after a stroke')
        # Backspace: the first page's ink, and not the second's.
        s.key('BackSpace')
        _number_shows(s, '1 / 2')
        _reads(s, FIRST, PEN, 'Backspace shows the first page\'s ink')
        assert s.probe.pixel(*SECOND) == WHITE, 'the second page\'s ink shows on the first'

        # Ctrl+Z acts on the page shown only.
        s.key('ctrl+z')
        _reads(s, FIRST, WHITE, 'Ctrl+Z takes back the first page\'s stroke')
        s.key('Next')
        _number_shows(s, '2 / 2')
        _reads(s, SECOND, PEN, 'Page Down shows the second page with its stroke')
        assert s.probe.pixel(*FIRST) == WHITE
        s.key('Prior')
        _reads(s, SECOND, WHITE, 'Page Up shows the first page')
        s.key('ctrl+y')
        _reads(s, FIRST, PEN, 'Ctrl+Y brings the first page\'s stroke back')

        # W and back: the desktop's page with its ink, then the board's
        # page where it was left.
        s.key('w')
        _screen_equals(s, desktop, 'the desktop\'s page and its ink')
        s.key('w')
        _reads(s, FIRST, PEN, 'W shows the board\'s first page again')
        assert s.probe.pixel(*SECOND) == WHITE


def test_the_menu_shows_the_page_number_and_turns_pages(s):
    from test_menu import close_menus, open_menu, popups, shows
    folder, app, bar, overlay = _start_and_ink(s, '0')
    with app:
        s.key('w')
        _reads(s, FIRST, WHITE, 'W shows the white board')
        _line(s, FIRST[1], 'a stroke on the first page')
        s.key('Return')
        _number_shows(s, '2 / 2')

        menu = open_menu(s, app, bar)
        # The number's greyed line, "第 2 / 2 页", is drawn below them; the
        # probe's reading of menu text does not find it under Wine 8.
        items = shows(s, menu, ['上一页(&U)', '下一页(&D)', '新建页(&N)'])
        assert [i.state for i in items] == ['text', 'text', 'text'], items
        s.screenshot('menu')
        s.key('u')
        zt.wait_for(lambda: not popups(s, app), 5, what='the menu closed')
        _reads(s, FIRST, PEN, '上一页 shows the first page')
        _number_shows(s, '1 / 2')

        menu = open_menu(s, app, bar)
        # 上一页 is greyed on the first page (the unit table holds it); the
        # probe's reading of greyed menu text there does not find it.
        s.screenshot('menu-on-the-first-page')
        shows(s, menu, ['新建页(&N)'])
        s.key('n')
        zt.wait_for(lambda: not popups(s, app), 5, what='the menu closed')
        _number_shows(s, '3 / 3')
        _reads(s, FIRST, WHITE, '新建页 shows a blank page after the last')
        close_menus(s, app)
