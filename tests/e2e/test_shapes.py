"""Shapes: keys held at the press turn a stroke into a straight line (Shift),
a rectangle (Ctrl), an ellipse (Tab) or an arrow (Ctrl+Shift) from the press
point to the pointer, drawn over the screen as it was before the press."""

import math
import os

import zt
from test_commands import jpeg, max_red, shots_folder, shots_in
from test_settings import BTN_TOOL, config, start
from test_strokes import _away_from, _dist, _drag, _max_red, _seg_points, _shot_when
from test_undo import _active, _screen_equals

TINT = (3, 0, 0)
PEN = (255, 0, 0)
PAUSE = 0.05
WM_COMMAND = 0x0111


def _held_drag(s, keys, points, let_go_after=None):
    """Holds `keys` from before the press, glides through the points in
    steps of 20 px, and lets the keys go after the release, or after the
    move to points[let_go_after] if given."""
    (x, y), rest = points[0], points[1:]
    cmd = ['mousemove', x, y, 'sleep', PAUSE, 'keydown', keys, 'sleep', PAUSE,
           'mousedown', 1, 'sleep', PAUSE]
    for i, (a, b) in enumerate(zip(points, rest), 1):
        for p in _seg_points(a, b, step=20)[1:]:
            cmd += ['mousemove', p[0], p[1], 'sleep', 0.01]
        cmd += ['sleep', PAUSE]
        if i == let_go_after:
            cmd += ['keyup', keys, 'sleep', PAUSE]
    cmd += ['mouseup', 1, 'sleep', PAUSE]
    if let_go_after is None:
        cmd += ['keyup', keys]
    s.xdo(*cmd)


def _head(a, tip, length):
    """The ends of an arrow head's two sides at `tip` of a shaft from `a`."""
    dx, dy = a[0] - tip[0], a[1] - tip[1]
    n = math.hypot(dx, dy)
    out = []
    for sign in (1, -1):
        c, s_ = math.cos(math.radians(30)), sign * math.sin(math.radians(30))
        out.append((tip[0] + (dx * c - dy * s_) * length / n, tip[1] + (dx * s_ + dy * c) * length / n))
    return out


def _ink_beside(shot, a, b, near, radius=12):
    """Inked pixels within `radius` of `near` and more than 2 px off the line
    a-b, counted on its one side and on its other."""
    left = right = 0
    for x in range(int(near[0]) - radius, int(near[0]) + radius + 1):
        for y in range(int(near[1]) - radius, int(near[1]) + radius + 1):
            if math.hypot(x - near[0], y - near[1]) > radius or _dist((x, y), a, b) <= 2:
                continue
            if shot.px(x, y)[0] < 200:
                continue
            if (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) > 0:
                left += 1
            else:
                right += 1
    return left, right


def _ellipse_points(box, n=360):
    l, t, r, b = box
    cx, cy, ax, ay = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    return [(cx + ax * math.cos(2 * math.pi * i / n), cy + ay * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def _sides(box):
    l, t, r, b = box
    return [((l, t), (r, t)), ((r, t), (r, b)), ((r, b), (l, b)), ((l, b), (l, t))]


def _free(points):
    """Clear of the toolbar at the lower right."""
    return [p for p in points if not (p[0] >= 780 and p[1] >= 690)]


LINE = [(60, 60), (160, 180), (260, 40), (360, 190), (460, 110)]
RECT = [(560, 60), (700, 300), (960, 240)]
ELLIPSE = [(60, 300), (300, 660), (460, 600)]
ARROW = [(540, 420), (700, 620), (940, 520)]


def test_keys_held_at_the_press_draw_a_line_a_rectangle_an_ellipse_and_an_arrow(s):
    with s.app() as app:
        app.overlay()
        # Letting Shift go during the drag changes nothing.
        _held_drag(s, 'shift', LINE, let_go_after=1)
        _held_drag(s, 'ctrl', RECT)
        _held_drag(s, 'Tab', ELLIPSE)
        _held_drag(s, 'ctrl+shift', ARROW)
        shot = _shot_when(s, lambda sh: _max_red(sh, (940, 520)) == 255, 'shapes',
                          'the arrow drawn to its end')

        a, b = LINE[0], LINE[-1]
        weak = [p for p in _seg_points(a, b, step=5) if _max_red(shot, p) < 250]
        assert weak == [], ('the straight line has gaps', weak[:8])
        bends = _away_from([p for q, r in zip(LINE, LINE[1:]) for p in _seg_points(q, r, step=5)],
                           [(a, b)], 4)
        assert len(bends) > 50 and shot.mismatches(bends, TINT, tol=1) == [], \
            'the zigzag was drawn, not the line'

        rect = (RECT[0][0], RECT[0][1], RECT[-1][0], RECT[-1][1])
        weak = [p for q, r in _sides(rect) for p in _seg_points(q, r, step=5) if _max_red(shot, p) < 250]
        assert weak == [], ('the rectangle has gaps', weak[:8])
        inside = [(x, y) for x in range(rect[0] + 4, rect[2] - 3, 8) for y in range(rect[1] + 4, rect[3] - 3, 8)]
        assert shot.mismatches(inside, TINT, tol=1) == [], 'the rectangle is not clear inside'

        box = (ELLIPSE[0][0], ELLIPSE[0][1], ELLIPSE[-1][0], ELLIPSE[-1][1])
        cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
        touches = {p: _max_red(shot, p) for p in [(cx, box[1]), (cx, box[3]), (box[0], cy), (box[2], cy)]}
        assert all(v == 255 for v in touches.values()), ('the ellipse misses a side of its box', touches)
        weak = [p for p in _ellipse_points(box, 120) if _max_red(shot, (round(p[0]), round(p[1]))) < 250]
        assert weak == [], ('the ellipse has gaps', weak[:8])
        corners = [(x + dx, y + dy) for x in box[0::2] for y in box[1::2] for dx in range(-8, 9, 2)
                   for dy in range(-8, 9, 2)]
        assert shot.mismatches(corners, TINT, tol=1) == [], 'ink in a corner of the ellipse box'

        a, tip = ARROW[0], ARROW[-1]
        weak = [p for p in _seg_points(a, tip, step=5) if _max_red(shot, p) < 250]
        assert weak == [], ('the shaft has gaps', weak[:8])
        back = (tip[0] + (a[0] - tip[0]) * 6 / math.dist(a, tip), tip[1] + (a[1] - tip[1]) * 6 / math.dist(a, tip))
        at_tip = _ink_beside(shot, a, tip, back)
        start_ = (a[0] + (tip[0] - a[0]) * 6 / math.dist(a, tip), a[1] + (tip[1] - a[1]) * 6 / math.dist(a, tip))
        at_start = _ink_beside(shot, a, tip, start_)
        assert min(at_tip) >= 4 and at_start == (0, 0), \
            ('head pixels either side at the tip, and at the start', at_tip, at_start)

        # Nothing else: the figures the rubber band showed on the way are gone.
        head = [(tip, h) for h in _head(a, tip, 10)]
        figures = ([(LINE[0], LINE[-1])] + _sides(rect) + [(ARROW[0], ARROW[-1])] + head +
                   list(zip(_ellipse_points(box), _ellipse_points(box)[1:] + _ellipse_points(box)[:1])))
        rest = _free(_away_from(shot.grid(step=8), figures, 3))
        bad = shot.mismatches(rest, TINT, tol=1)
        assert len(rest) > 9000 and bad == [], (len(rest), bad[:8])
        s.key('Escape')
        assert app.wait_exit(12) == 0


def test_ctrl_z_takes_a_shape_back_exactly_and_a_press_without_a_move_is_no_action(s):
    with s.app() as app:
        overlay = app.overlay().hwnd
        _drag(s, [(100, 500), (600, 500)])
        before = _shot_when(s, lambda sh: sh.px(590, 500) == PEN, 'before', 'a freehand stroke')
        _held_drag(s, 'ctrl', [(200, 200), (400, 300), (500, 400)])
        shape = _shot_when(s, lambda sh: _max_red(sh, (500, 300)) == 255, 'shape', 'the rectangle')
        # Ctrl held for a press and release without a move: no figure, no action.
        s.xdo('mousemove', 300, 600, 'sleep', PAUSE, 'keydown', 'ctrl', 'sleep', PAUSE, 'mousedown', 1,
              'sleep', PAUSE, 'mouseup', 1, 'sleep', PAUSE, 'keyup', 'ctrl')
        _active(s, overlay, 'the overlay')
        s.key('ctrl+z')
        _screen_equals(s, before, 'the shape undone')
        s.key('ctrl+y')
        _screen_equals(s, shape, 'the shape redone')
        s.key('ctrl+z')
        s.key('ctrl+z')
        zt.wait_for(lambda: s.probe.pixel(350, 500) == TINT, 5, what='the freehand stroke undone')
        s.key('Escape')
        assert app.wait_exit(12) == 0


def test_a_brush_rectangle_is_translucent_and_builds_up_over_a_stroke_not_over_itself(s):
    with s.app() as app:
        app.overlay()
        bar = app.window(title='Zintora v1.0').hwnd
        for _ in range(2):
            s.probe.send(bar, WM_COMMAND, BTN_TOOL, 0)
        _drag(s, [(400, 80), (400, 420)])
        zt.wait_for(lambda: s.probe.pixel(400, 410)[0] > 100, 5, what='the brush stroke')
        _held_drag(s, 'ctrl', [(200, 150), (300, 300), (600, 350)])
        shot = _shot_when(s, lambda sh: sh.px(500, 350)[0] > 100, 'brush', 'the brush rectangle')
        side, corner, crossing, inside = (shot.px(300, 150), shot.px(200, 150), shot.px(400, 150),
                                          shot.px(300, 250))
        assert 100 <= side[0] <= 200 and side[1:] == (0, 0), ('not translucent', side)
        assert zt.near(corner, side, tol=2), ('the sides build up where they meet', corner, side)
        assert crossing[0] > side[0] + 40, ('no build-up over the stroke', crossing, side)
        assert inside == TINT, inside
        # The middle of the earlier stroke passes inside the box untouched.
        assert zt.near(shot.px(400, 250), shot.px(400, 100), tol=2)
        s.key('Escape')
        assert app.wait_exit(12) == 0


def test_the_fifth_release_a_shapes_writes_the_automatic_capture(s):
    folder, win_folder = shots_folder(s)
    app, bar = start(s, config(('autosave', '1'), ('quitsave', '0'), path=win_folder))
    with app:
        for x in (100, 200, 300, 400):
            s.xdo('mousemove', x, 600, 'sleep', PAUSE, 'click', 1, 'sleep', PAUSE)
        _held_drag(s, 'ctrl', [(150, 150), (450, 350)])
        names = zt.wait_for(lambda: shots_in(folder), 10, what='the capture of the fifth release')
        img = jpeg(s, os.path.join(folder, names[0]))
        assert max_red(img, 300, 150) > 90 and max_red(img, 450, 250) > 90, 'the shape is not in the capture'
        assert max_red(img, 300, 250, r=3) < 40, 'the rectangle is filled in the capture'
        assert len(shots_in(folder)) == 1, shots_in(folder)
        s.key('Escape')
        assert app.wait_exit(12) == 0


def test_tab_moves_no_focus_on_the_toolbar_and_draws_nothing_on_its_own(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        overlay = app.overlay().hwnd
        _drag(s, [(100, 200), (500, 200)])
        zt.wait_for(lambda: s.probe.pixel(490, 200) == PEN, 5, what='a stroke')
        bar.bring_in()
        _active(s, bar.hwnd, 'the toolbar')
        focus = s.probe.focus()
        s.xdo('key', '--delay', 50, 'Tab', 'Tab', 'shift+Tab', 'Tab', 'ctrl+Tab', 'ctrl+z')
        # Keys come in order: once the undo shows, the tabs were handled.
        zt.wait_for(lambda: s.probe.pixel(300, 200) == TINT, 5, what='the stroke undone from the toolbar')
        assert s.probe.focus() == focus, 'Tab moved the focus on the toolbar'

        # On the overlay Tab alone does nothing, and once let go the next
        # stroke is freehand again.
        # The toolbar's slide-out activates it; the click after it gives
        # the keys to the overlay.
        s.move(600, 500)
        zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')
        s.click(600, 500)
        _active(s, overlay, 'the overlay after a click')
        s.key('Tab')
        zigzag = [(150, 400), (250, 300), (350, 400)]
        _drag(s, zigzag)
        shot = _shot_when(s, lambda sh: _max_red(sh, (250, 302)) == 255, 'freehand',
                          'a freehand stroke through its corner')
        assert _max_red(shot, (250, 400)) < 10, 'an ellipse or a line, not the freehand stroke'
        assert shot.px(300, 200) == TINT, 'Tab did something on the overlay'
        _active(s, overlay, 'the overlay after the stroke')
        s.key('Escape')
        assert app.wait_exit(12) == 0
