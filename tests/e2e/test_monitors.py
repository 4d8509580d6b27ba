"""A second monitor at the primary's right, as a projector beside a laptop:
the overlay covers the primary alone, the second stays the desktop's, and
the slid-out toolbar shows and takes the pointer only on the primary, and
pass-through hands the keys to a program on the primary.

The rig is Xephyr with two Xinerama heads (Wine 8 told to leave RandR
alone): the root reads black, and what a window has on the second head is
drawn but takes no pointer events, so what can be hit is read from the
window's rectangle and region."""

import os
import subprocess

import pytest

import zt
from test_capture import _jpeg_size
from test_commands import PALETTE, TINT, jpeg, max_red, shots_in, stroke_across
from test_menu import open_menu, popups
from test_pass_through import VK_NEXT, overlay_state
from test_screens import toolbar_rests_slides_out_and_comes_back
from test_settings import BTN_CAPTURE, Bar, config

TWO = zt.Screen('1920x1080+1280x1024', 1920, 1080, heads=[(1280, 1024)])
PRIMARY, SECOND = TWO.monitors()
PARK = (600, 400)
SM_CYVSCROLL = 20


def _window_under_pointer(s):
    out = subprocess.run(['xdotool', 'getmouselocation', '--shell'], env=s.env, check=True,
                         stdout=subprocess.PIPE, timeout=30).stdout.decode()
    return int(dict(l.split('=', 1) for l in out.split())['WINDOW'])


def _root(s):
    out = subprocess.run(['xwininfo', '-root'], env=s.env, check=True, stdout=subprocess.PIPE,
                         timeout=30).stdout.decode()
    return int(out.split('Window id:')[1].split()[0], 16)


def _drag(s, points, pause=0.05):
    (x, y), rest = points[0], points[1:]
    cmd = ['mousemove', x, y, 'sleep', pause, 'mousedown', 1, 'sleep', pause]
    for px, py in rest:
        cmd += ['mousemove', px, py, 'sleep', pause]
    s.xdo(*cmd + ['mouseup', 1, 'sleep', pause])


@pytest.mark.parametrize('screen_session', [TWO], indirect=True, ids=[TWO.name])
def test_overlay_covers_the_primary_alone_and_the_second_stays_the_desktops(screen):
    s = screen
    monitors, virtual = s.probe.monitors()
    assert [(m[0], m[2]) for m in monitors] == [(PRIMARY, True), (SECOND, False)], monitors
    assert virtual == (0, 0, 3200, 1080), virtual
    shots = s.workdir('shots')
    s.move(*PARK)
    with s.app(config=config(('autosave', '1'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        ov = app.overlay(timeout=15)
        assert ov.rect == PRIMARY, 'overlay %s' % (ov.rect,)

        # Over the second monitor the pointer is over the desktop, and a
        # drag there leaves the screen as it was, on both monitors.
        y = 300
        s.move(2500, y)
        zt.wait_for(lambda: _window_under_pointer(s) == _root(s), 5,
                    what='the desktop under the pointer on the second monitor')
        before = s.probe.pixels(2100, y - 5, 900, 11)
        _drag(s, [(2100, y), (2500, y), (2990, y)])
        assert s.probe.pixels(2100, y - 5, 900, 11) == before, 'a drag on the second monitor drew'
        assert stroke_across(s, 600, y) == [], 'a drag on the second monitor drew on the primary'

        # A stroke on the primary draws; the fifth release writes a capture
        # of the primary alone.
        _drag(s, [(200, y), (800, y)])
        zt.wait_for(lambda: stroke_across(s, 500, y) == [PALETTE[0]], 5, what='stroke on the primary')
        for _ in range(4):
            s.click(900, 700)
        names = zt.wait_for(lambda: shots_in(shots), 30, what='the fifth-release capture')
        path = os.path.join(shots, names[0])
        zt.wait_for(lambda: _jpeg_size(path), 10, what='the capture written whole')
        img = jpeg(s, path)  # 1920 x 1080, or it fails
        assert max_red(img, 500, y) > 90, 'stroke missing from the capture'
        s.screenshot('two-monitors')


@pytest.mark.parametrize('screen_session', [TWO], indirect=True, ids=[TWO.name])
def test_slid_out_toolbar_shows_and_takes_the_pointer_only_on_the_primary(screen):
    s = screen
    shots = s.workdir('shots')
    s.move(*PARK)
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        app.overlay(timeout=15)
        bar = Bar(s, app)
        assert s.probe.region(bar.hwnd) is None, 'a region on the resting toolbar'
        toolbar_rests_slides_out_and_comes_back(s, bar, PARK)
        left, top, right, bottom = bar.rect()
        assert left == PRIMARY[2] - 3 and right > SECOND[0], 'slid out to %s' % (bar.rect(),)
        shot = s.screenshot('slid-out')

        # What can show and be hit: the region, or the whole window where
        # there is none, in screen coordinates.
        region = s.probe.region(bar.hwnd)
        whole = [(0, 0, right - left, bottom - top)]
        parts = [(left + l, top + t, left + r, top + b) for l, t, r, b in region or whole]
        beyond = [p for p in parts if p[2] > PRIMARY[2] or p[3] > PRIMARY[3]]
        assert parts and beyond == [], 'toolbar %s shows and takes the pointer at %s' % (bar.rect(), parts)
        # Its foot ends above the down arrow of a maximised window's scroll
        # bar, at the work area's lower right corner.
        foot = s.probe.workarea()[3] - s.probe.metric(SM_CYVSCROLL)
        assert parts == [(left, top, PRIMARY[2], min(bottom, PRIMARY[3], foot))], parts
        # Nothing of it on the second monitor: there the desktop shows, as
        # it does far from the toolbar.
        desktop = shot.px(SECOND[2] - 10, SECOND[3] - 10)
        drawn = [(x, y) for x in range(SECOND[0], right, 4) for y in range(top, min(bottom, SECOND[3]), 4)
                 if shot.px(x, y) != desktop]
        assert drawn == [], 'toolbar drawn on the second monitor at %s' % drawn[:8]
        # Its strip on the primary shows it.
        assert shot.px(PRIMARY[2] - 2, top + 30) != TINT

        # Touching the strip brings it in, whole, and its buttons work.
        bar.press(BTN_CAPTURE)
        assert s.probe.region(bar.hwnd) is None, 'a region left on the toolbar slid in'
        names = zt.wait_for(lambda: shots_in(shots), 30, what='capture from the button')
        path = os.path.join(shots, names[0])
        zt.wait_for(lambda: _jpeg_size(path), 10, what='the capture written whole')
        jpeg(s, path)  # the primary's 1920 x 1080


@pytest.mark.parametrize('screen_session', [TWO], indirect=True, ids=[TWO.name])
def test_pass_through_gives_the_keys_to_the_program_on_the_primary_not_one_above_it_elsewhere(screen):
    """Slides on the primary and another program on the projector, above
    them in the window order: a remote's Page Down after pass-through is
    turned on must turn the slides, which lie under the ink."""
    s = screen
    slides = s.target(200, 150, 600, 400)
    slides.wait_shown()
    other = s.target(SECOND[0] + 180, 150, 600, 400)
    other.wait_shown()
    order = [w.hwnd for w in s.probe.windows()]
    assert order.index(other.hwnd) < order.index(slides.hwnd), 'the second screen\'s window is not above'
    s.move(*PARK)
    try:
        with s.app(config=config(('autosave', '0'), ('quitsave', '0'))) as app:
            app.overlay(timeout=15)
            bar = Bar(s, app)
            open_menu(s, app, bar)
            s.key('p')
            zt.wait_for(lambda: overlay_state(s, app) == (True, True), 5,
                        what='overlay passing the pointer through')
            zt.wait_for(lambda: not popups(s, app), 5, what='menu closed')
            zt.wait_for(lambda: s.probe.focus().foreground == slides.hwnd, 5,
                        what='the slides active, not 0x%x on the second screen' % other.hwnd)
            s.focus_foreground()
            s.key('Next')
            zt.wait_for(lambda: slides.keys() == [VK_NEXT], 5, what='Page Down at the slides')
            assert other.keys() == [], 'the other screen\'s window took keys: %s' % other.keys()
    finally:
        s.focus_follows_pointer()
