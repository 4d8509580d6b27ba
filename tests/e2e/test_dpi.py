"""Scaled displays: at 125, 150 and 200 % the toolbar rests wholly on the
screen and every one of its buttons takes a real click, the settings
dialog and its link fit, strokes keep their physical width, and captures
are the whole physical screen.

Under Wine 8 a program is always DPI-aware; under Wine 10 only one that
says so in its manifest is given the physical screen, as on Windows."""

import os

import pytest

import zt
from test_commands import CLEARED, PALETTE, jpeg, max_red, shots_in, stroke_across
from test_screens import (IN, OUT, _drag, _wait_left, close_box_ends_the_program, scaled,
                          settings_open_and_close, toolbar_rests_slides_out_and_comes_back)
from test_settings import BTN_CAPTURE, BTN_CLEAR, BTN_COLOUR, BTN_TOOL, Bar, config

SCREENS = [
    zt.Screen('1920x1080-120dpi', 1920, 1080, dpi=120),
    zt.Screen('1920x1080-144dpi', 1920, 1080, dpi=144),
    zt.Screen('1920x1080-192dpi', 1920, 1080, dpi=192),
    zt.Screen('3840x2160-144dpi', 3840, 2160, dpi=144),
]

# (tool, width at 96 DPI, how every pixel across its stroke reads): no
# anti-aliasing under Wine, so a line is whole pixels.
TOOLS = [
    ('pen', 1, lambda c: c == PALETTE[0]),
    ('pencil', 5, lambda c: c == PALETTE[0]),
    ('brush', 15, lambda c: 105 <= c[0] <= 140 and c[1:] == (0, 0)),
]


def _wait_out(s, bar, park):
    s.move(*park)
    _wait_left(s, bar, s.width - scaled(OUT, s.screen.dpi), what='toolbar slid out')


def _stroke(s, y, x0, x1, half):
    """A level stroke, drawn and seen to its end; the pixels across the
    middle of its first segment, half above and below."""
    _drag(s, [(x0, y), ((x0 + x1) // 2, y), (x1, y)])
    zt.wait_for(lambda: s.probe.pixel(x1 - 2, y) != (3, 0, 0), 10, what='stroke at y=%d drawn' % y)
    return stroke_across(s, (x0 * 3 + x1) // 4, y, half)


@pytest.mark.wine10
@pytest.mark.parametrize('screen_session', SCREENS, indirect=True, ids=[c.name for c in SCREENS])
def test_scaled_display_keeps_toolbar_dialog_strokes_and_captures_whole(screen):
    s = screen
    w, h, dpi = s.width, s.height, s.screen.dpi
    park = (w // 3, h // 3)
    shots = s.workdir('shots')
    s.move(*park)
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots))) as app:
        ov = app.overlay(timeout=10 + w * h / 1e6 * 3)
        assert ov.rect == (0, 0, w, h), 'overlay %s on a %dx%d screen' % (ov.rect, w, h)
        bar = Bar(s, app)
        left, top, right, bottom = bar.rect()
        s.screenshot('toolbar')
        # Wholly on the screen across. Below, only the bottom frame may pass
        # the screen's edge, as its 4 px do at 96 DPI: the toolbar rests a
        # scaled 60 px above the work area's bottom whatever its height.
        client = s.probe.client(bar.hwnd)
        assert 0 <= left and right <= w and client[1] + client[3] <= h and bottom - h <= scaled(4, dpi), \
            'toolbar %s (client %s) off a %dx%d screen' % (bar.rect(), client, w, h)
        toolbar_rests_slides_out_and_comes_back(s, bar, park)
        s.screenshot('toolbar-out')

        # The tool button walks pen, pencil, brush; each stroke is as wide
        # as the tool's width scaled.
        bad = []
        for i, (tool, width, reads) in enumerate(TOOLS):
            if i:
                bar.press(BTN_TOOL)
                _wait_out(s, bar, park)
            y = h // 5 + i * scaled(40, dpi)
            across = _stroke(s, y, w // 10, w // 2, half=scaled(15, dpi))
            if len(across) != scaled(width, dpi) or not all(reads(c) for c in across):
                bad.append((tool, scaled(width, dpi), across))
        s.screenshot('strokes')
        assert bad == [], 'strokes (tool, width, pixels across): %s' % bad

        # Back to the pen and on to the next colour, then a stroke within
        # 50 px of the lower right corner, where the toolbar rests.
        bar.press(BTN_TOOL)
        bar.press(BTN_COLOUR)
        _wait_out(s, bar, park)
        corner_y = h - 25
        corner = (w - 48, corner_y), (w - 14, corner_y)
        across = _stroke(s, corner_y, corner[0][0], corner[1][0], half=12)
        assert across == [PALETTE[1]] * scaled(1, dpi), 'corner stroke reads %s' % across

        bar.press(BTN_CAPTURE)
        names = zt.wait_for(lambda: shots_in(shots), 30, what='capture from the button')
        zt.wait_for(bar.shown, 10, what='toolbar shown again after the capture')
        img = jpeg(s, os.path.join(shots, names[0]))  # the screen's size, or it fails
        mid = ((corner[0][0] + corner[1][0]) // 2, corner_y)
        assert max_red(img, *mid) > 90, 'corner stroke missing from the capture'
        beside = {p: max_red(img, *p) for p in [(mid[0], corner_y - 12), (mid[0], corner_y + 12)]}
        assert max(beside.values()) < 40, 'capture shows red beside the corner stroke: %s' % beside
        drawn = [(w * 3 // 10, h // 5 + i * scaled(40, dpi)) for i in range(len(TOOLS))]
        assert [max_red(img, *p) > 90 for p in drawn] == [True] * len(TOOLS), 'strokes missing from the capture'

        settings_open_and_close(s, app, bar)

        # The arrow clears and hides the overlay; the tool button shows it
        # again, empty.
        bar.press(BTN_CLEAR)
        zt.wait_for(lambda: not s.probe.window(ov.hwnd).visible, 10, what='overlay hidden by the arrow')
        bar.press(BTN_TOOL)
        zt.wait_for(lambda: s.probe.window(ov.hwnd).visible, 10, what='overlay shown by the tool button')
        zt.wait_for(lambda: s.probe.pixel(*drawn[1]) == CLEARED, 5, what='the cleared canvas')

        close_box_ends_the_program(s, app, bar)


WM_DPICHANGED = 0x02E0
NEW_DPI = 144
# A change of scale and back, through a DPI whose rounding differs from the
# first's: a layout rescaled from the last one lands a pixel off at 120.
DPI_STEPS = (NEW_DPI, 120, 96)


def _layout(s, bar):
    """The toolbar's window, its client area and its buttons, each button
    relative to the client's origin."""
    cx, cy, cw, ch = s.probe.client(bar.hwnd)
    buttons = {c.id: (c.rect[0] - cx, c.rect[1] - cy, c.rect[2] - cx, c.rect[3] - cy)
               for c in s.probe.children(bar.hwnd)}
    return bar.rect(), (cw, ch), buttons


@pytest.mark.wine10
@pytest.mark.parametrize('first', ['overlay', 'toolbar'])
def test_dpi_changes_lay_the_toolbar_out_from_its_start_and_it_slides_out_again(s, first):
    """The system tells the overlay and the toolbar of a new scale in either
    order; the toolbar's window must come out as its client laid out from the
    start plus the frame the system draws at that DPI. Windows redraws the
    frame at the new DPI by itself; neither Wine does on a message sent by
    hand, so here the client shows the two frames' difference below the
    buttons, and only the window's size and the buttons can be exact."""
    w, h = s.width, s.height
    park = (w // 3, h // 3)
    s.move(*park)
    with s.app(config=config(('autosave', '0'), ('quitsave', '0'))) as app:
        ov = app.overlay()
        bar = Bar(s, app)
        start, (cw, ch), buttons = _layout(s, bar)
        # Out first: each change must bring it back to rest.
        toolbar_rests_slides_out_and_comes_back(s, bar, park)
        _wait_out(s, bar, park)
        for dpi in DPI_STEPS:
            # The system sends the new DPI in both words and a rectangle it
            # suggests; the overlay is to keep the primary screen.
            for hwnd in ((bar.hwnd, ov.hwnd) if first == 'toolbar' else (ov.hwnd, bar.hwnd)):
                s.probe.send(hwnd, WM_DPICHANGED, dpi << 16 | dpi, 0)
            after, _, moved = _layout(s, bar)
            assert s.probe.window(ov.hwnd).rect == (0, 0, w, h)
            width = after[2] - after[0]
            assert after[:2] == (w - max(IN, width), h - scaled(60, dpi)), \
                'at %d DPI not back at rest: %s' % (dpi, after)
            fw, fh = s.probe.frame(bar.hwnd, dpi)
            assert (width, after[3] - after[1]) == (scaled(cw, dpi) + fw, scaled(ch, dpi) + fh), \
                'window %s at %d DPI, client %s at start, frame %s' % (after, dpi, (cw, ch), (fw, fh))
            want = {i: tuple(scaled(v, dpi) for v in r) for i, r in buttons.items()}
            assert moved == want, 'buttons %s at %d DPI, want %s' % (moved, dpi, want)
            if dpi == NEW_DPI:
                s.screenshot('toolbar-at-%d-%s-first' % (dpi, first))
            # With the pointer away it goes again by itself.
            _wait_left(s, bar, w - scaled(OUT, dpi), what='toolbar slid out after the change to %d DPI' % dpi)
            if dpi == NEW_DPI:
                # Its buttons take clicks where they now are, and the pencil
                # draws its width at the new DPI.
                bar = Bar(s, app)
                bar.press(BTN_TOOL)
                s.move(*park)
                _wait_left(s, bar, w - scaled(OUT, dpi), what='toolbar slid out')
                across = _stroke(s, h // 2, w // 10, w // 2, half=15)
                assert across == [PALETTE[0]] * scaled(5, NEW_DPI), 'pencil stroke across: %s' % across
        end, client, moved = _layout(s, bar)
        assert (end[2] - end[0], end[3] - end[1], client, moved) == \
            (start[2] - start[0], start[3] - start[1], (cw, ch), buttons), 'back at 96 DPI: %s, at start %s' % (end, start)
