"""Pass-through: the ink stays on the screen, above the program that the
pointer works beneath it, until the tool button brings drawing back."""

import time

import zt
from test_commands import draw_line, stroke_across
from test_menu import open_menu, popups
from test_settings import BTN_TOOL, config, start

WS_EX_TRANSPARENT = 0x20
WHITE = (255, 255, 255)


def overlay_state(s, app):
    w = s.probe.window(app.overlay().hwnd)
    return bool(w.exstyle & WS_EX_TRANSPARENT), w.topmost


def test_a_click_reaches_the_program_beneath_and_the_ink_stays_above_it(s):
    target = s.target(100, 100, 500, 400)
    target.wait_shown()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        y = 300
        pen = draw_line(s, y, 150, 550)
        assert len(pen) == 1, 'the pen draws 1 px: %s' % pen
        open_menu(s, app, bar)
        s.key('p')
        zt.wait_for(lambda: overlay_state(s, app) == (True, True), 5,
                    what='overlay passing the pointer through, topmost')
        zt.wait_for(lambda: not popups(s, app), 5, what='menu closed')
        # Above it in the window order too (the Win32 test checks that);
        # under Wine the X server's restacking can swap the two for a while.
        assert s.probe.window(bar.hwnd).topmost

        # The click reaches the window beneath, which comes to the front of
        # the ordinary windows.
        s.click(350, 200)
        zt.wait_for(lambda: (350, 200) in target.downs(), 5, what='the click on the target')
        time.sleep(0.5)
        shot = s.screenshot('after the click')
        on_stroke = [shot.px(x, y) for x in range(200, 500, 50)]
        assert all(c == (255, 0, 0) for c in on_stroke), 'the ink went behind the target: %s' % on_stroke
        # Wine's X windows keep their stacking without a window manager, so
        # the screenshot alone cannot show a raise: the window order does.
        order = [w.hwnd for w in s.probe.windows()]
        assert order.index(app.overlay().hwnd) < order.index(target.hwnd), 'the target above the ink'
        assert s.probe.window(app.overlay().hwnd).topmost

        # The tool button brings drawing back, not the next tool.
        bar.press(BTN_TOOL)
        zt.wait_for(lambda: overlay_state(s, app) == (False, False), 5,
                    what='overlay taking the pointer again, not topmost')
        assert s.probe.window(bar.hwnd).topmost, 'the toolbar left the topmost band'
        downs = len(target.downs())
        again = draw_line(s, 400, 150, 550)
        assert again == pen, 'the tool changed: %s, then %s' % (pen, again)
        assert len(target.downs()) == downs, 'the stroke reached the target'



VK_NEXT, VK_E = 0x22, 0x45


def test_the_keys_go_to_the_program_beneath_until_drawing_is_back(s):
    """A presenter's remote sends Page Down and letters: with the pointer
    passing through, they reach the program beneath without a click on it,
    and E erases nothing; ending pass-through gives the keys back."""
    target = s.target(100, 100, 500, 400)
    target.wait_shown()
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    try:
        with app:
            overlay = app.overlay().hwnd
            y = 300
            assert len(draw_line(s, y, 150, 550)) == 1
            open_menu(s, app, bar)
            s.key('p')
            zt.wait_for(lambda: overlay_state(s, app) == (True, True), 5,
                        what='overlay passing the pointer through')
            zt.wait_for(lambda: not popups(s, app), 5, what='menu closed')
            # The pointer rests on the ink, away from the toolbar, which
            # slides out meanwhile.
            s.move(350, 450)
            zt.wait_for(lambda: bar.rect()[0] == s.width - 3, 5, what='toolbar slid out')
            s.focus_foreground()
            s.key('Next')
            s.key('e')
            keys = lambda: target.keys() == [VK_NEXT, VK_E]
            try:
                zt.wait_for(keys, 5, what='Page Down and E at the target')
            finally:
                on_stroke = [s.probe.pixel(x, y) for x in range(200, 500, 50)]
                assert all(c == (255, 0, 0) for c in on_stroke), 'E erased the ink: %s' % on_stroke

            s.focus_follows_pointer()
            open_menu(s, app, bar)
            s.key('p')
            zt.wait_for(lambda: overlay_state(s, app) == (False, False), 5,
                        what='overlay taking the pointer again')
            zt.wait_for(lambda: s.probe.focus().foreground == overlay, 5,
                        what='the overlay active again')
            assert target.keys() == [VK_NEXT, VK_E]
    finally:
        s.focus_follows_pointer()
