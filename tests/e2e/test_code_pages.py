"""Captures and the capture folder under the ANSI code pages of other
locales: the capture's name on disk, the numbering after files already
there, the folder browser's title, a chosen folder as config.ini stores it
and the folder box shows it, a folder the code page cannot hold, and
folders at and past the 255 bytes config.ini holds of one.

One running program per code page walks the whole list, since each code page
needs a Wine of its own locale (a session of its own)."""

import datetime
import os
import shutil
from collections import namedtuple

import pytest

import zt
from test_capture import _jpeg_size
from test_commands import capture_ok, shots_in
from test_folder_browser import Browser
from test_settings import BTN_CAPTURE, DIALOG, IDCANCEL, IDOK, Dialog, config, start

BROWSE_TEXT = '请选择保存位置'
REFUSAL = '无法使用这个文件夹：它的名称含有本系统的语言设置无法保存的字符。请选择其他文件夹。'

REFUSAL_LONG = '无法使用这个文件夹：它的路径太长，超过了可以保存的 255 个字节。请选择路径较短的文件夹。'

# config.ini holds at most 255 bytes of a folder. Both folders go two levels
# down from C:\, since one Linux file name holds at most 255 bytes: the one
# too long of two names of 70 CJK characters (287 bytes in 936, 427 in
# UTF-8), the other of exactly 255 bytes. Under the double-byte code pages
# a CJK character is 2 bytes, under UTF-8 3; only 936 and UTF-8 are tried.
TOO_LONG = ('ztc' + '长' * 70, '长' * 70)
LIMIT_CODE_PAGES = {'936', '65001'}


def at_the_limit(codec):
    """(folder, subfolder) that C:\\ makes exactly 255 bytes in the codec."""
    first = 'ztd' + '满' * 70
    rest = 255 - len(('C:\\%s\\' % first).encode(codec))
    width = len('满'.encode(codec))
    child = 'x' * (rest % width) + '满' * (rest // width)
    assert len(('C:\\%s\\%s' % (first, child)).encode(codec)) == 255
    return first, child


# Already in the capture folder: the next capture is number 8.
EARLIER = '7、01月01日00时00分.jpg'

# codec: Python's name for the code page. kept: a folder in C:\ that the
# code page holds (932 and 950 with a trail byte 5C, '\'); refused: one it
# cannot hold. Type-ahead tells them apart by their first three letters.
CodePage = namedtuple('CodePage', 'name locale codec kept refused')
CODE_PAGES = [
    CodePage('936', 'zh_CN.UTF-8', 'cp936', 'zta 截图', 'ztb 한글'),
    CodePage('1252', 'en_US.UTF-8', 'cp1252', 'zta Café', 'ztb 截图'),
    CodePage('932', 'ja_JP.UTF-8', 'cp932', 'zta 表示', 'ztb 截图'),
    CodePage('950', 'zh_TW.UTF-8', 'cp950', 'zta 許可', 'ztb 截图'),
    # Hindi has no ANSI code page, so Wine gives it UTF-8, as Windows' "use
    # Unicode UTF-8" option does: every name can be held.
    CodePage('65001', 'hi_IN.UTF-8', 'utf-8', 'zta 截图 Café', None),
]
SCREENS = [zt.DEFAULT_SCREEN if cp.locale == zt.DEFAULT_SCREEN.locale
           else zt.Screen('cp' + cp.name, 1024, 768, locale=cp.locale) for cp in CODE_PAGES]
BY_LOCALE = {cp.locale: cp for cp in CODE_PAGES}


def stored(folder):
    """[(key, value bytes)] of config.ini's [config] section, as the file holds them."""
    with open(os.path.join(folder, 'config.ini'), 'rb') as f:
        lines = f.read().replace(b'\r\n', b'\n').split(b'\n')
    out, inside = [], False
    for line in lines:
        if line.startswith(b'['):
            inside = line.strip().lower() == b'[config]'
        elif inside and b'=' in line:
            key, value = line.split(b'=', 1)
            out.append((key.strip().decode('ascii'), value.strip()))
    return out


def capture_into(s, bar, folder, number):
    """Presses the capture button; None when capture `number` lands in the
    folder under its exact name, otherwise what came instead."""
    before = set(shots_in(folder))
    since = datetime.datetime.now()
    bar.press(BTN_CAPTURE)

    def written():
        names = [n for n in shots_in(folder) if n not in before]
        done = names and all(_jpeg_size(os.path.join(folder, n)) for n in names)
        return names if done else None
    new = zt.wait_for(written, 20, what='a capture in ' + folder)
    if len(new) != 1:
        return new
    return capture_ok(new[0], number, since)


def go_to(b, item):
    """Moves the tree's selection to `item` with the arrow keys."""
    for _ in range(30):
        rows = [r.item for r in b.s.probe.tree(b.tree)]
        here = rows.index(b.caret())
        if rows[here] == item:
            return
        key = 'Down' if rows.index(item) > here else 'Up'
        b.press(key, b.caret, 'selection to move %s' % key)
    raise AssertionError('the arrows never reached row 0x%x' % item)


def select_drive_c(b):
    """Selects (C:) under the row below the desktop that lists it: the
    rows' names and order follow the locale's language."""
    b.tab_to(b.tree, 'the tree')
    rows = b.s.probe.tree(b.tree)
    # '/', the Linux root, lists no drives: tried last.
    for top in sorted((r for r in rows if r.depth == 1 and r.children), key=lambda r: r.text == '/'):
        go_to(b, top.item)
        b.press('Right', b.count, '%s expanded' % top.text)
        drives = [r for r in b.s.probe.tree(b.tree) if r.depth == 2 and r.text.endswith('(C:)')]
        if drives:
            go_to(b, drives[0].item)
            return
        b.press('Left', b.count, '%s collapsed' % top.text)
    raise AssertionError('no row lists (C:): %s' % [r.text for r in rows])


def choose(s, d, name, child=None):
    """Opens the browser and picks C:\\<name> by keys (or the folder `child`
    in it), then Enter. Returns the browser's static texts and the name of
    the row that was selected."""
    b = Browser(s, d, title=None)
    texts = [s.probe.text(c.hwnd) for c in s.probe.children(b.hwnd) if c.cls == 'Static']
    select_drive_c(b)
    b.press('Right', b.count, '(C:) expanded')
    b.type_ahead(name[:3])
    if child:
        b.press('Right', b.count, '%s... expanded' % name[:3])
        b.press('Down', b.caret, 'selection down to its folder')
    row = [r.text for r in s.probe.tree(b.tree) if r.item == b.caret()]
    b.leave('Return')
    return texts, row


def message_box(s, d):
    """The message box the settings dialog owns: (its texts, its hwnd)."""
    box = d.app.window(title=DIALOG, where=lambda w: w.owner == d.hwnd and w.hwnd != d.hwnd,
                       what='message box of the settings dialog')
    return [c.text for c in s.probe.children(box.hwnd)], box.hwnd


def refuse(s, app, bar, bad, name, why, child=None):
    """A folder the code page cannot hold, or one too long for config.ini:
    the user is told why, and the box and config.ini keep what they had,
    through OK too."""
    before = stored(app.folder)
    d = Dialog(s, app, bar)
    box = d.folder()
    texts, row = choose(s, d, name, child)
    if BROWSE_TEXT not in texts:
        bad.append(('browser title', texts))
    if row != [child or name]:
        bad.append(('row selected', row, child or name))
    s.screenshot('refused')
    try:
        texts, mbox = message_box(s, d)
    except AssertionError as e:
        # Without one, what the box and config.ini got is still worth seeing.
        bad.append(('no message box', str(e).splitlines()[0]))
    else:
        if why not in texts:
            bad.append(('message box texts', texts, why))
        zt.wait_for(lambda: s.probe.focus().active == mbox, 5, what='message box active')
        s.key('Return')
        zt.wait_for(lambda: not (s.probe.window(mbox) or {}).get('visible'), 5,
                    what='message box to close on Enter')
    if d.folder() != box:
        bad.append(('box after the refusal', box, d.folder()))
    d.click(IDOK)
    d.wait_gone('OK after the refusal')
    if stored(app.folder) != before:
        bad.append(('stored after the refusal', before, stored(app.folder)))


def keep(s, app, bar, cp, bad, name, child=None):
    """A folder the code page holds: shown, stored in its bytes, shown again."""
    kept = 'C:\\' + name + ('\\' + child if child else '')
    d = Dialog(s, app, bar)
    _, row = choose(s, d, name, child)
    if row != [child or name]:
        bad.append(('row selected', row, child or name))
    if d.folder() != kept:
        bad.append(('box after choosing', d.folder(), kept))
    d.click(IDOK)
    d.wait_gone('OK after choosing')
    want = [('path', kept.encode(cp.codec)), ('autosave', b'0'), ('quitsave', b'0')]
    if stored(app.folder) != want:
        bad.append(('stored', stored(app.folder), want))
    d = Dialog(s, app, bar)
    if d.folder() != kept:
        bad.append(('box reopened', d.folder(), kept))
    d.click(IDCANCEL)
    d.wait_gone('Cancel')


@pytest.mark.wine10
@pytest.mark.parametrize('screen_session', SCREENS, indirect=True,
                         ids=['cp' + cp.name for cp in CODE_PAGES])
def test_captures_and_the_capture_folder_under_the_code_page(screen):
    s = screen
    cp = BY_LOCALE[s.screen.locale]
    drive_c = os.path.join(s.prefix.path, 'drive_c')
    made = [os.path.join(drive_c, n) for n in (cp.kept, cp.refused) if n]
    limits = cp.name in LIMIT_CODE_PAGES
    full = at_the_limit(cp.codec) if limits else None
    nested = [os.path.join(drive_c, *pair) for pair in (TOO_LONG, full)] if limits else []
    shots = s.workdir('shots')
    with open(os.path.join(shots, EARLIER), 'wb') as f:
        f.write(b'x')
    for folder in made + nested:
        os.makedirs(folder)
    bad = []

    def step(what, fn, *args):
        # A step that cannot finish is one more bad row: the steps after it
        # still run, so one run shows everything that is wrong.
        try:
            why = fn(*args)
        except (AssertionError, zt.ProbeError) as e:
            why = str(e).splitlines()[0]
        if why:
            bad.append((what, why))

    try:
        app, bar = start(s, config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(shots)))
        with app:
            step('capture after ' + EARLIER, capture_into, s, bar, shots, 8)
            if cp.refused:
                step('refused ' + cp.refused, refuse, s, app, bar, bad, cp.refused, REFUSAL)
            if limits:
                step('refused as too long', refuse, s, app, bar, bad, TOO_LONG[0], REFUSAL_LONG,
                     TOO_LONG[1])
                step('kept at 255 bytes', keep, s, app, bar, cp, bad, *full)
                step('capture into the folder of 255 bytes', capture_into, s, bar, nested[1], 1)
            step('kept ' + cp.kept, keep, s, app, bar, cp, bad, cp.kept)
            step('capture into ' + cp.kept, capture_into, s, bar, made[0], 1)
        assert bad == [], '\n'.join(repr(b) for b in bad)
    finally:
        for folder in made + [os.path.dirname(n) for n in nested]:
            shutil.rmtree(folder, ignore_errors=True)
