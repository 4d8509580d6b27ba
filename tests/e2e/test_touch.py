"""Touch and pen: the overlay asks the tablet services for no press-and-hold,
no flicks and no feedback, so a contact draws from its first point; the
toolbar keeps the system's defaults. Wine has no tablet services: what can
be seen here is what the program tells them, from another process."""

import time

import pytest

import zt
from test_commands import PALETTE, draw_line

TABLET_PROPERTY = 'MicrosoftTabletPenServiceProperty'
WM_TABLET_QUERYSYSTEMGESTURESTATUS = 0x02CC
# No press-and-hold, pen tap and barrel feedback, flicks, flick keys.
GESTURES_OFF = 0x00110019


@pytest.mark.wine10
def test_overlay_turns_gestures_off_for_other_processes_and_still_draws(s):
    s.move(300, 300)
    with s.app() as app:
        ov = app.overlay()
        bar = app.window(title='Zintora v1.0')
        seen = {
            'overlay property': s.probe.prop(ov.hwnd, TABLET_PROPERTY),
            'overlay answer': s.probe.send(ov.hwnd, WM_TABLET_QUERYSYSTEMGESTURESTATUS) & 0xFFFFFFFF,
            'toolbar property': s.probe.prop(bar.hwnd, TABLET_PROPERTY),
        }
        assert seen == {'overlay property': GESTURES_OFF, 'overlay answer': GESTURES_OFF,
                        'toolbar property': 0}, {k: hex(v) for k, v in seen.items()}
        across = draw_line(s, 200)
        assert across == [PALETTE[0]], across


# ---------------------------------------------------------------- a real touch device

TOUCH_SCREEN = zt.Screen('1024x768-touch', 1024, 768, touch=True)
WM_COMMAND = 0x0111
BTN_TOOL = 1007
TINT = (3, 0, 0)


def ink_rows(s, x, ys, half=4):
    """For each y, the pixels of column x within `half` of it that are not
    the empty overlay: the driver's positions land within a pixel of those
    sent."""
    rows = []
    for y in ys:
        column = [row[0] for row in s.probe.pixels(x, y - half, 1, 2 * half + 1)]
        rows.append([c for c in column if c != TINT])
    return rows


@pytest.mark.wine10
@pytest.mark.skipif(zt.WINE_MAJOR < 10, reason='needs Xorg with the inputtest driver and Wine 10')
@pytest.mark.parametrize('screen_session', [TOUCH_SCREEN], indirect=True, ids=['touch'])
def test_two_fingers_draw_at_once_and_one_undo_takes_both_back(screen):
    """Two fingers drag at once on Xorg's touch device. Wine 10 gives the
    overlay pointer messages of both, and mouse messages of the first too:
    each finger draws its own line with the brush as they move together
    (both lines grow while both are down), the first no darker than
    the second (its mouse messages draw nothing twice), and one Ctrl+Z takes
    both lines back."""
    s = screen
    with s.app() as app:
        ov = app.overlay()
        bar = app.window(title='Zintora v1.0')
        # Pen, pencil, brush: the brush's translucent ink darkens where it
        # is drawn twice.
        for _ in range(2):
            s.probe.send(bar.hwnd, WM_COMMAND, BTN_TOOL)
        ys = (300, 500)
        # Half-way, with both fingers still down, both lines have grown.
        s.touch().drags([((150, y), (750, y)) for y in ys], midway=lambda: zt.wait_for(
            lambda: all(ink_rows(s, 300, ys)), 10, what='both lines while both fingers are down'))
        xs = (300, 450, 600)
        seen = zt.wait_for(lambda: (lambda rows: all(rows) and rows)(
            [r for x in xs for r in ink_rows(s, x, ys)]), 10, what='both fingers\' lines')
        s.screenshot('two-fingers')
        first, second = seen[0::2], seen[1::2]
        assert [max(r) for r in first] == [max(r) for r in second], (first, second)
        assert all(105 <= c[0] <= 140 for r in seen for c in r), seen
        assert not any(ink_rows(s, 450, (400,))), 'a line between the fingers'
        zt.wait_for(lambda: s.probe.focus().active == ov.hwnd, 5, what='the overlay to be active')
        s.key('ctrl+z')
        zt.wait_for(lambda: not any(r for x in xs for r in ink_rows(s, x, ys)), 10,
                    what='one Ctrl+Z to take both lines back')
        s.screenshot('undone')


@pytest.mark.wine10
@pytest.mark.skipif(zt.WINE_MAJOR < 10, reason='needs Xorg with the inputtest driver and Wine 10')
@pytest.mark.parametrize('screen_session', [TOUCH_SCREEN], indirect=True, ids=['touch'])
def test_ctrl_z_with_a_finger_down_takes_its_stroke_back_and_ends_it(screen):
    """A finger lands and draws; Ctrl+Z with the finger still down takes back
    what it drew. The finger moves on and lifts, and nothing of it is left
    on the screen: its step ended with the Ctrl+Z. Input is taken in order,
    so once a later finger's line shows, the first finger's last moves have
    been taken too."""
    s = screen
    with s.app() as app:
        ov = app.overlay()
        dev = s.touch()
        y, later = 400, 600

        def finger(touch_id, row, x0, x1, steps=10):
            for step in range(1, steps + 1):
                dev.touch(touch_id, zt.TOUCH_UPDATE, x0 + (x1 - x0) * step / steps, row)
                dev.sync()
                time.sleep(0.02)

        dev.touch(1, zt.TOUCH_BEGIN, 150, y)
        dev.sync()
        finger(1, y, 150, 600)
        drawn = (300, 450)
        zt.wait_for(lambda: all(ink_rows(s, x, (y,))[0] for x in drawn), 10,
                    what='the finger\'s line while it is down')
        zt.wait_for(lambda: s.probe.focus().active == ov.hwnd, 5, what='the overlay to be active')
        s.key('ctrl+z')
        zt.wait_for(lambda: not any(ink_rows(s, x, (y,))[0] for x in drawn), 10,
                    what='Ctrl+Z to take back the line so far')
        finger(1, y, 600, 900)
        dev.touch(1, zt.TOUCH_END, 900, y)
        dev.sync()

        dev.touch(2, zt.TOUCH_BEGIN, 150, later)
        dev.sync()
        finger(2, later, 150, 600)
        dev.touch(2, zt.TOUCH_END, 600, later)
        dev.sync()
        zt.wait_for(lambda: ink_rows(s, 450, (later,))[0], 10, what='the later finger\'s line')
        s.screenshot('ctrl-z-mid-touch')
        left = {x: ink_rows(s, x, (y,))[0] for x in (300, 450, 700, 850)}
        assert not any(left.values()), left
