"""The toolbar's menu: where a right click opens it, what it shows, and
what each access key does."""

import time

import pytest

import zt
from test_commands import draw_line, stroke_across
from test_settings import (BTN_CAPTURE, BTN_CLEAR, BTN_COLOUR, BTN_SETTINGS, BTN_TOOL, centre, config,
                           start)

ITEMS = ['橡皮擦(&X)', '激光笔(&J)', '白板(&W)', '黑板(&K)', '全部擦除(&E)', '颜色(&L)', '鼠标穿透(&P)',
         '复制到剪贴板(&C)']
PASS_THROUGH = ITEMS.index('鼠标穿透(&P)')
WINDOW_MENU_MOVE = '移动(&M)'  # 关闭, the default item, is bold
MENU = '#32768'
WS_EX_TRANSPARENT = 0x20
PALETTE_2 = (255, 0, 102)


def popups(s, app):
    return [w for w in s.probe.windows() if w.cls == MENU and w.visible and w.pid == app.pid]


def right_click(s, app, x, y, count=1):
    """Right-clicks (x, y) and waits for `count` menus to show."""
    s.move(x, y)
    time.sleep(0.3)
    s.click(x, y, button=3)
    return zt.wait_for(lambda: len(popups(s, app)) == count and popups(s, app), 5,
                       what='%d menu(s) after a right click at %s' % (count, (x, y)))[0]


def open_menu(s, app, bar):
    bar.bring_in()
    return right_click(s, app, *centre(bar.button(BTN_COLOUR)))


def close_menus(s, app):
    for _ in range(2):
        if popups(s, app):
            s.key('Escape')
    zt.wait_for(lambda: not popups(s, app), 5, what='menus closed')


def shows(s, menu, texts):
    # The menu is drawn a moment after its window shows.
    return zt.wait_for(lambda: (lambda r: all(i.state != 'none' for i in r) and r)(
        s.probe.menu_texts(menu.hwnd, texts)), 3, what='menu texts %s' % texts)


def test_right_click_opens_the_menu_at_the_pointer_and_the_caption_keeps_the_window_menu(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        bar.bring_in()
        free = (bar.rect()[2] - 8, bar.button(BTN_COLOUR)[3] + 2)
        for where in [centre(bar.button(BTN_CLEAR)), centre(bar.button(BTN_TOOL)), free]:
            bar.bring_in()
            menu = right_click(s, app, *where)
            l, t, r, b = menu.rect
            # Its corner is at the pointer, or it is pushed just inside the
            # screen's edge.
            assert l == where[0] or (r == s.width and l < where[0]), (where, menu.rect)
            assert t == where[1] or (b in (where[1], s.height) and t < where[1]), (where, menu.rect)
            items = shows(s, menu, ITEMS)
            ys = [i.y for i in items]
            assert ys == sorted(ys) and len(set(ys)) == len(ys), 'items out of order: %s' % items
            assert {i.x for i in items} == {items[0].x}, items
            assert [i.state for i in items] == ['text'] * len(ITEMS), items
            assert [i.check for i in items] == [0] * len(ITEMS), 'checked: %s' % items
            # The separators: wider gaps before the colours and before the
            # last lesson.
            steps = [b - a for a, b in zip(ys, ys[1:])]
            gap = ITEMS.index('全部擦除(&E)')
            assert steps[gap] > max(steps[:gap] + steps[gap + 1:]), steps
            s.screenshot('menu')

            # Open, it keeps the toolbar in though the pointer is away.
            s.move((l + r) // 2, t + 4)
            time.sleep(1.5)
            assert bar.rect()[0] == bar.home_x, 'slid out under the menu'
            close_menus(s, app)
            # Closed, it slides out at a tick as after a hit test.
            zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 3, what='slid out after the menu')

        bar.bring_in()
        l, t, r, _ = bar.rect()
        menu = right_click(s, app, (l + r) // 2 - 30, t + 8)
        s.screenshot('window menu')
        shows(s, menu, [WINDOW_MENU_MOVE])
        found = s.probe.menu_texts(menu.hwnd, [ITEMS[0], ITEMS[PASS_THROUGH]])
        assert [f.state for f in found] == ['none', 'none'], found
        close_menus(s, app)


SM_MENUDROPALIGNMENT = 40
BUTTONS = [BTN_CLEAR, BTN_COLOUR, BTN_TOOL, BTN_CAPTURE, BTN_SETTINGS]


def set_menu_drop_alignment(s, right):
    """The hand setting of Windows' Tablet PC settings: menus open to the
    left of the point for the right hand. Wine reads it from the registry
    when its processes start, so every Wine process of the prefix is ended
    after the change."""
    s._reg('add', r'HKCU\Control Panel\Desktop', '/v', 'MenuDropAlignment', '/d', '1' if right else '0')
    s.kill_wine_processes()
    zt.wait_for(lambda: s.probe.metric(SM_MENUDROPALIGNMENT) == int(right), 15,
                what='SM_MENUDROPALIGNMENT %d' % right)


@pytest.mark.parametrize('right', [False, True], ids=['left-hand', 'right-hand'])
def test_right_click_opens_the_menu_on_the_side_the_hand_setting_asks(s, right):
    set_menu_drop_alignment(s, right)
    try:
        app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
        with app:
            bar.bring_in()
            # The toolbar's left end, so that a menu opening to the right
            # still fits on the screen.
            l, t, r, b = min((bar.button(c) for c in BUTTONS), key=lambda rect: rect[0])
            where = (l + 4, (t + b) // 2)
            menu = right_click(s, app, *where)
            shows(s, menu, ITEMS)
            s.screenshot('menu')
            left, top, right_edge, bottom = menu.rect
            assert left < right_edge <= s.width, menu.rect
            if right:
                assert right_edge == where[0], ('right', where, menu.rect)
            else:
                # Opened to the right, or, where that does not fit, pushed
                # just inside the screen's edge: never right-aligned.
                assert left == where[0] or (right_edge == s.width and left < where[0]), (
                    'left', where, menu.rect)
            close_menus(s, app)
    finally:
        set_menu_drop_alignment(s, False)


def colour_face(s, bar):
    return s.probe.pixel(*centre(bar.button(BTN_COLOUR)))


def choose_second_colour(s, app, bar):
    colours = zt.wait_for(lambda: len(popups(s, app)) == 2 and popups(s, app), 5,
                          what='colour submenu')[0]
    s.screenshot('colours')
    l, t, r, b = colours.rect
    assert r - l > 5 * 36 and b - t > 4 * 36, 'not a grid of finger-sized swatches: %s' % (colours.rect,)
    # The current colour, the first, is ringed; the highlight starts there.
    s.key('Down')
    s.key('Down')
    s.key('Return')
    zt.wait_for(lambda: colour_face(s, bar) == PALETTE_2, 5, what='colour face of entry 2')
    y = 300
    across = draw_line(s, y)
    assert across and all(c == PALETTE_2 for c in across), across


def pass_through_on(s, app, bar):
    ov = app.overlay()
    zt.wait_for(lambda: (lambda w: w.exstyle & WS_EX_TRANSPARENT and w.topmost)(
        s.probe.window(ov.hwnd)), 5, what='overlay passing the pointer through, topmost')
    menu = open_menu(s, app, bar)
    item = shows(s, menu, [ITEMS[PASS_THROUGH]])[0]
    assert item.check > 0, 'pass-through not shown checked: %s' % item
    s.key('p')
    zt.wait_for(lambda: (lambda w: not w.exstyle & WS_EX_TRANSPARENT and not w.topmost)(
        s.probe.window(ov.hwnd)), 5, what='overlay taking the pointer again, not topmost')


def copied(s, app, bar):
    size = zt.wait_for(s.probe.clipboard_dib, 10, what='a CF_DIB on the clipboard')
    assert size[:2] == (s.width, s.height) or size[:2] == (s.width, -s.height), size


def eraser_chosen(s, app, bar):
    zt.wait_for(lambda: s.probe.pixels(*bar.face_box(BTN_TOOL)) != bar.pen_face, 5,
                what='the eraser on the tool face')
    menu = open_menu(s, app, bar)
    assert shows(s, menu, [ITEMS[0]])[0].check > 0, 'eraser not shown checked'
    close_menus(s, app)


def laser_chosen(s, app, bar):
    zt.wait_for(lambda: s.probe.pixels(*bar.face_box(BTN_TOOL)) != bar.pen_face, 5,
                what='the laser on the tool face')
    menu = open_menu(s, app, bar)
    assert shows(s, menu, [ITEMS[1]])[0].check > 0, 'laser not shown checked'
    close_menus(s, app)


def board(colour, item):
    def check(s, app, bar):
        zt.wait_for(lambda: s.probe.pixel(200, 200) == colour, 5, what='the screen reads %s' % (colour,))
        menu = open_menu(s, app, bar)
        assert shows(s, menu, [ITEMS[item]])[0].check > 0, '%s not shown checked' % ITEMS[item]
        close_menus(s, app)
    return check


def ink_gone(s, app, bar):
    zt.wait_for(lambda: not stroke_across(s, 250, 150), 5, what='the ink erased')
    assert app.overlay().visible


# (key, what the user then sees); X, W, K and E act through the eraser and
# board commands.
KEYS = [
    ('l', choose_second_colour),
    ('p', pass_through_on),
    ('c', copied),
    ('x', eraser_chosen),
    ('j', laser_chosen),
    ('w', board((255, 255, 255), 2)),
    ('k', board((0, 0, 0), 3)),
    ('e', ink_gone),
]


@pytest.mark.parametrize('key,sees', KEYS, ids=[k for k, _ in KEYS])
def test_access_key(s, key, sees):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        draw_line(s, 150)
        tool = bar.button(BTN_TOOL)
        bar.face_box = lambda cid: (lambda r: (r[0], r[1], r[2] - r[0], r[3] - r[1]))(bar.button(cid))
        bar.pen_face = s.probe.pixels(*bar.face_box(BTN_TOOL))
        assert tool
        open_menu(s, app, bar)
        s.key(key)
        sees(s, app, bar)


def test_shift_f10_and_the_menu_key_open_one_menu_at_the_toolbar(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        for key in ['shift+F10', 'Menu']:
            # Resting on its caption makes the toolbar the active window.
            bar.bring_in()
            s.key(key)
            menu = zt.wait_for(lambda: popups(s, app), 5, what='a menu after %s' % key)[0]
            # At the toolbar's client area, or pushed up just inside the
            # screen's bottom edge.
            x, y = s.probe.client(bar.hwnd)[:2]
            l, t, _, b = menu.rect
            assert l == x and (t == y or (b == s.height and t < y)), (key, menu.rect, (x, y))
            shows(s, menu, ITEMS)
            close_menus(s, app)
            # The menu key's release, or the key's own default handling,
            # must not open it a second time.
            time.sleep(1)
            assert popups(s, app) == [], 'a second menu after %s' % key
