"""Quick strokes on a large screen: every move presents only the part of
the canvas its segment changed, and what the screen shows must be exactly
what the whole canvas holds."""

import pytest

import zt
from test_settings import Bar

SCREEN = zt.Screen('1920x1080', 1920, 1080)
WM_DISPLAYCHANGE, WM_COMMAND = 0x007E, 0x0111
BTN_TOOL = 1007


def _zigzag(x0, y0, x1, y1, teeth):
    """Points of a saw from (x0, y0) to (x1, y1), teeth 80 px high."""
    pts = []
    for i in range(teeth + 1):
        x = x0 + (x1 - x0) * i // teeth
        y = y0 + (y1 - y0) * i // teeth + (80 if i % 2 else 0)
        pts.append((x, y))
    return pts


def _fast_drag(s, points):
    """Press, then moves 25 px apart with 5 ms between them: faster than
    the overlay handles them on this screen, so they come in bursts. The
    pointer rests on each corner, or the overlay, drawing to where the
    cursor is when it handles a move, would cut it."""
    cmd = ['mousemove', points[0][0], points[0][1], 'sleep', 0.05, 'mousedown', 1, 'sleep', 0.05]
    for a, b in zip(points, points[1:]):
        n = max(1, max(abs(b[0] - a[0]), abs(b[1] - a[1])) // 25)
        for i in range(1, n + 1):
            cmd += ['mousemove', a[0] + (b[0] - a[0]) * i // n, a[1] + (b[1] - a[1]) * i // n,
                    'sleep', 0.005]
        cmd += ['sleep', 0.15]
    s.xdo(*(cmd + ['mouseup', 1]))


def _settled(s, name):
    """A screenshot once two in a row agree: the overlay has caught up."""
    last = [None]

    def same():
        shot = s.screenshot(name)
        ok = last[0] is not None and shot._data == last[0]._data
        last[0] = shot
        return shot if ok else None
    return zt.wait_for(same, 20, interval=0.3, what='the screen to settle')


def _differences(a, b):
    out = []
    for y in range(0, a.height):
        row = slice(y * a.width * 3, (y + 1) * a.width * 3)
        if a._data[row] != b._data[row]:
            for x in range(a.width):
                if a.px(x, y) != b.px(x, y):
                    out.append(((x, y), a.px(x, y), b.px(x, y)))
                    if len(out) >= 12:
                        return out
    return out


@pytest.mark.parametrize('screen_session', [SCREEN], indirect=True, ids=[SCREEN.name])
def test_quick_strokes_show_every_segment_whole(screen):
    s = screen
    w, h = s.width, s.height
    with s.app() as app:
        ov = app.overlay(timeout=20)
        bar = Bar(s, app)
        legs = {
            # pen, pencil and brush, each crossing what came before, and each
            # running along or into an edge of the screen
            'pen': _zigzag(100, 200, 1500, 200, 28) + [(1500, 0), (1700, 0)],
            'pencil': _zigzag(60, 150, 1400, 420, 24) + [(1919, 420), (1919, 700)],
            'brush': _zigzag(80, 120, 1300, 520, 16) + [(1300, 1079), (600, 1079), (0, 900),
                                                         (0, 600), (1919, 500), (1919, 900)],
        }
        for i, (tool, points) in enumerate(legs.items()):
            if i:
                s.probe.send(bar.hwnd, WM_COMMAND, BTN_TOOL, 0)
            _fast_drag(s, points)
            # Wait for the stroke's end before the next tool: a later move
            # must not draw this one's last leg with the next pen.
            (ax, ay), (bx, by) = points[-2], points[-1]
            n = max(abs(bx - ax), abs(by - ay))
            end = (bx - (bx - ax) * 10 // n, by - (by - ay) * 10 // n)  # flat caps end at the point
            zt.wait_for(lambda: s.probe.pixel(*end)[0] > 90, 20,
                        what='%s stroke drawn to %s' % (tool, end))

        shown = _settled(s, 'drawn')
        drawn = [p for p in shown.grid(step=7) if shown.px(*p)[0] > 90]
        assert len(drawn) > 1500, 'strokes missing: %d pixels drawn' % len(drawn)
        edges = [(1500, 1), (1919, 560), (1300, 1078), (1, 750), (1919, 800)]
        assert [p for p in edges if shown.px(*p)[0] <= 90] == [], 'edge legs not drawn'

        # The whole canvas, presented at once, must change nothing.
        s.probe.send(ov.hwnd, WM_DISPLAYCHANGE, 32, (h << 16) | w)
        whole = _settled(s, 'whole')
        assert _differences(shown, whole) == [], 'pixels the partial presents left out'
        s.key('Escape')
        assert app.wait_exit(15) == 0
