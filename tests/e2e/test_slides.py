"""Ink that follows the slides beneath: the slide show the tests use, and
what a grab of the screen shows of it beneath the overlay."""

import zt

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
