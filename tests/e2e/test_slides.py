"""Ink that follows the slides beneath: the slide show the tests use, and
what a grab of the screen shows of it beneath the overlay."""

import pytest

import zt
from test_commands import draw_line, stroke_across
from test_menu import open_menu, popups
from test_pass_through import overlay_state
from test_settings import config, start

VK_NEXT, VK_PRIOR, VK_LEFT, VK_RIGHT = 0x22, 0x21, 0x25, 0x27


def bars_across(s, y):
    """How many of the slide's bars a row of the screen crosses."""
    row = s.probe.pixels(0, y, s.width, 1)[0]
    on = [c == zt.SLIDE_BARS for c in row]
    return sum(1 for i, b in enumerate(on) if b and (i == 0 or not on[i - 1]))


def test_the_slide_show_turns_on_the_keys_press_and_on_a_click(s):
    """The probe stands in for a presentation: each slide looks unlike the
    others, the keys that turn it are logged with their lParam as the
    keyboard sends them, and it never goes before the first slide."""
    show = s.slides()
    middle = s.height // 2
    assert show.shown() == [1]
    assert s.probe.pixel(5, 5) == zt.slide_background(1)
    assert bars_across(s, middle) == 1

    s.click(s.width // 2, 40)
    show.wait_slide(2)
    assert show.downs() == [(s.width // 2, 40)]
    zt.wait_for(lambda: s.probe.pixel(5, 5) == zt.slide_background(2), 5, what='slide 2 painted')
    assert bars_across(s, middle) == 2

    # The pointer rests on the show, whose X window then takes the keys.
    for key, slide in (('Next', 3), ('Prior', 2), ('Left', 1), ('Left', 1), ('Right', 2)):
        before = len(show.keys())
        s.key(key)
        zt.wait_for(lambda: len(show.keys()) > before, 5, what='%s at the show' % key)
        show.wait_slide(slide)
    assert show.keys() == [VK_NEXT, VK_PRIOR, VK_LEFT, VK_LEFT, VK_RIGHT]
    assert show.shown() == [1, 2, 3, 2, 1, 2]
    zt.wait_for(lambda: bars_across(s, middle) == 2, 5, what='two bars')
    s.screenshot('slide 2')

    # A key from the keyboard: a repeat count of 1, the scan code, the
    # extended flag of the keys between the letters and the number pad,
    # the down state before (0 on a first press) and the transition.
    down = dict(show.key_params())[VK_NEXT]
    assert down & 0xFFFF == 1
    assert (down >> 16) & 0xFF == 0x51
    assert down & (1 << 24), 'Page Down without the extended flag: 0x%08x' % down
    assert not down & (3 << 30)
    up = dict(show.ups())[VK_NEXT]
    assert up == down | (3 << 30)


# ---------------------------------------------------------------- ink that follows the slides

ONE, TWO = 300, 450   # the rows slide 1's and slide 2's strokes are drawn on
MID = 250             # a point of each stroke (drawn from x 100 to 400)


def inked(s, y):
    return bool(stroke_across(s, MID, y))


def wait_ink(s, shown, hidden, what):
    zt.wait_for(lambda: all(inked(s, y) for y in shown) and not any(inked(s, y) for y in hidden),
                5, what=what)


def keyboard_like(lparam, release=False):
    """Whether a key message's lParam reads as Page Down or Page Up from the
    keyboard: one press, the scan code of the page cluster, the extended
    flag, and the previous state and transition bits of a press or a
    release."""
    state = (3 << 30) if release else 0
    return (lparam & 0xFFFF == 1 and (lparam >> 16) & 0xFF in (0x49, 0x51) and
            lparam & (1 << 24) and lparam & (3 << 30) == state)


@pytest.mark.wine10
def test_page_keys_turn_the_slide_beneath_and_its_ink_together(s):
    show = s.slides()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        draw_line(s, ONE)
        s.key('Next')
        show.wait_slide(2)
        wait_ink(s, [], [ONE], "slide 2 without slide 1's ink")
        s.screenshot('slide 2 shown, no ink')
        [(key, press)] = show.key_params()
        assert key == VK_NEXT and keyboard_like(press), 'Page Down as sent: 0x%08x' % press
        zt.wait_for(lambda: show.ups(), 5, what='the release of Page Down at the show')
        [(key, release)] = show.ups()
        assert key == VK_NEXT and release == press | (3 << 30)

        draw_line(s, TWO)
        s.key('Prior')
        show.wait_slide(1)
        wait_ink(s, [ONE], [TWO], "slide 1 with its own ink only")
        s.key('Next')
        show.wait_slide(2)
        wait_ink(s, [TWO], [ONE], "slide 2 with its own ink only")
        s.screenshot('slide 2 with its ink')

        # Undo acts on the page shown: slide 2's stroke goes, slide 1's stays.
        s.key('ctrl+z')
        wait_ink(s, [], [ONE, TWO], "slide 2's stroke taken back")
        s.key('Prior')
        show.wait_slide(1)
        wait_ink(s, [ONE], [TWO], "slide 1's stroke still there")
        assert show.keys() == [VK_NEXT, VK_PRIOR, VK_NEXT, VK_PRIOR]
        assert all(keyboard_like(p) for _, p in show.key_params())
        zt.wait_for(lambda: len(show.ups()) == 4, 5, what='four releases at the show')


def test_a_held_page_key_turns_slide_and_ink_a_repeat_each(s):
    """A remote's held key repeats: each repeat goes on to the show marked as
    one, and the ink turns with every one, past the last page too, so the
    slides and the pages stay together on the way back."""
    show = s.slides()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        draw_line(s, ONE)
        s.xdo('keydown', 'Next', 'sleep', 1.5, 'keyup', 'Next')
        zt.wait_for(lambda: len(show.ups()) == 1, 5, what='the release at the show')
        presses = show.key_params()
        assert len(presses) > 3, 'no repeats at the show: %s' % presses
        assert not presses[0][1] & (1 << 30) and all(p & (1 << 30) for _, p in presses[1:])
        show.wait_slide(1 + len(presses))
        wait_ink(s, [], [ONE], "a later slide without slide 1's ink")
        for slide in range(len(presses), 0, -1):
            s.key('Prior')
            show.wait_slide(slide)
        wait_ink(s, [ONE], [], "slide 1's ink back with slide 1")


def pass_through(s, app, bar, on):
    open_menu(s, app, bar)
    s.key('p')
    zt.wait_for(lambda: overlay_state(s, app) == (on, on), 5,
                what='pass-through %s' % ('on' if on else 'off'))
    zt.wait_for(lambda: not popups(s, app), 5, what='menu closed')


def test_two_slide_shows_keep_their_pages_apart(s):
    """The show beneath gets the keys, and the ink shown is its own; the
    other keeps its slide and its ink until it is beneath again."""
    first = s.slides()
    second = s.slides()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        draw_line(s, ONE)

        # The user goes to the other show while the pointer passes through.
        pass_through(s, app, bar, True)
        s.probe.lower_window(second.hwnd)
        pass_through(s, app, bar, False)
        wait_ink(s, [], [ONE], "the first show without the second's ink")
        draw_line(s, TWO)
        s.key('Next')
        first.wait_slide(2)
        wait_ink(s, [], [ONE, TWO], 'the first show on slide 2 with a blank page')
        assert second.keys() == [] and second.slide() == 1

        pass_through(s, app, bar, True)
        s.probe.lower_window(first.hwnd)
        pass_through(s, app, bar, False)
        wait_ink(s, [ONE], [TWO], 'the second show with its own ink')
        s.key('Next')
        second.wait_slide(2)
        wait_ink(s, [], [ONE, TWO], 'the second show on slide 2 with a blank page')
        s.key('Prior')
        second.wait_slide(1)
        wait_ink(s, [ONE], [TWO], "the second show's slide 1 with its ink")
        assert first.keys() == [VK_NEXT] and first.slide() == 2
