"""The harness proves itself on the probe before anything trusts it."""

import os
import time

import pytest

import zt

TARGET = (100, 100, 300, 200)  # x, y, w, h
WM_COMMAND = 0x0111
CAPTURE = 1006  # the toolbar's capture button: hides the toolbar, grabs, shows it again


def _target(s):
    t = s.target(*TARGET)
    t.wait_shown()
    return t


def test_target_window_is_where_it_was_asked(s):
    t = _target(s)
    w = s.probe.window(t.hwnd)
    x, y, wd, ht = TARGET
    assert w.rect == (x, y, x + wd, y + ht), w.rect
    assert w.visible and w.title == 'probe target', w
    assert not w.topmost and w.owner == 0, w


def test_real_click_inside_target_is_logged_and_outside_is_not(s):
    t = _target(s)
    s.click(600, 500)  # bare root: nobody must hear it
    s.click(250, 180)
    got = zt.wait_for(t.downs, 5, what='a logged press')
    assert got == [(250, 180)], got


def test_screenshot_sees_root_colour_and_windows(s):
    t = _target(s)
    def white_inside():
        sh = s.screenshot('target')
        return sh if sh.px(200, 200) == (255, 255, 255) else None
    shot = zt.wait_for(white_inside, 5, what='white target client area in the screenshot')
    w, h = s.width, s.height
    outside = [(5, 5), (w - 6, 5), (5, h - 8), (w - 6, h - 8), (600, 500), (99, 200), (401, 200)]
    bad = shot.mismatches(outside, zt.ROOT_RGB, tol=0)
    assert bad == [], bad
    # The probe's screen BitBlt agrees with the X screenshot where it matters.
    assert s.probe.pixel(5, 5) == zt.ROOT_RGB, s.probe.pixel(5, 5)
    assert s.probe.pixel(200, 200) == (255, 255, 255), s.probe.pixel(200, 200)


def test_cjk_folder_works_for_wine_paths(s):
    d = s.workdir('截图 测试')
    t = s.target(*TARGET, log=os.path.join(d, '点击.log'))
    t.wait_shown()
    s.click(150, 150)
    assert zt.wait_for(t.downs, 5, what='press logged into the CJK folder') == [(150, 150)]
    # Created by Wine from a UTF-16 name: on disk it must be the same UTF-8 name.
    assert os.listdir(d) == ['点击.log'], os.listdir(d)


def test_hide_and_show_of_captioned_windows_do_not_wait_for_a_window_manager(s):
    # On bare Xvfb, Wine waits up to 2 s for a window manager after each hide
    # of a window with a caption; statewm answers at once.
    t = _target(s)
    started = time.monotonic()
    s.probe.send(t.hwnd, zt.WM_CLOSE)  # returns once the window is hidden and gone
    closed = time.monotonic() - started
    folder = s.workdir('shots')
    config = ('[config]\r\npath=%s\r\nautosave=0\r\nquitsave=0\r\n' % zt.winpath(folder)).encode()
    with s.app(config=config) as app:
        app.overlay()
        bar = app.window(title='Zintora v1.0')
        s.probe.send(bar.hwnd, WM_COMMAND, CAPTURE, 0)  # the first one loads GDI+'s codecs
        started = time.monotonic()
        s.probe.send(bar.hwnd, WM_COMMAND, CAPTURE, 0)
        captured = time.monotonic() - started
        assert len(os.listdir(folder)) == 2, os.listdir(folder)
        assert s.probe.window(bar.hwnd).visible, 'toolbar not shown again after the capture'
    assert max(closed, captured) < 1.0, 'close took %.2f s, capture %.2f s' % (closed, captured)



@pytest.mark.parametrize('args, rc', [
    (['nonsense'], 2),
    (['pixel', '5'], 2),
    (['pixel', '5', 'x'], 2),
    (['text', '0x7ffffff0'], 1),
    (['metrics', '1'], 2),
    (['resize', '800'], 2),
], ids=['unknown-command', 'pixel-without-y', 'pixel-not-a-number', 'text-of-no-window',
        'metrics-with-extra', 'resize-without-height'])
def test_probe_rejects_misuse(s, args, rc):
    s.probe.run(*args, check=False)
    assert s.probe.last_rc == rc


def test_desktop_mode_has_a_taskbar_and_smaller_work_area(s):
    w, h = s.width, s.height
    assert s.probe.workarea() == (0, 0, w, h)
    s.set_mode('desktop')
    assert s.probe.workarea() == (0, 0, w, h - 20)
    bar = zt.wait_for(lambda: s.probe.find_window(cls='Shell_TrayWnd'), 10, what='visible taskbar')
    assert bar.rect == (0, h - 20, w, h), bar.rect
    s.set_mode('plain')
    assert s.probe.workarea() == (0, 0, w, h)
    assert s.probe.find_window(cls='Shell_TrayWnd') is None
    # Every X client left during the switch; the root must keep its colour
    # (it turns black if the X server resets when its last client goes).
    shot = s.screenshot('after-switch')
    bad = shot.mismatches(shot.grid(step=128), zt.ROOT_RGB, tol=0)
    assert bad == [], bad
