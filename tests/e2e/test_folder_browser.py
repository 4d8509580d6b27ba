"""The folder browser of the settings dialog, driven by keys alone once it
is open: what it puts in the folder box, what OK then stores, and where the
next capture goes."""

import datetime
import itertools
import os
import shutil

import zt
from test_capture import _jpeg_size
from test_commands import capture_ok, jpeg, shots_in
from test_settings import (BROWSE_TITLE, BTN_CAPTURE, ID_BROWSE, IDCANCEL, IDOK, Dialog, centre,
                           config, read_config, shown, start)

TVM_GETCOUNT, TVM_GETNEXTITEM, TVGN_CARET = 0x1105, 0x110A, 9

# Made by the test in the prefix's C: drive. Type-ahead finds it by its
# first letters, which no other folder in C:\ shares; the rest of the name
# carries double-byte characters through the box, config.ini and capture.
CHOSEN = 'zt浏览 截图'
TYPE_AHEAD = 'zt'

# Rows below 我的电脑 once expanded: the drives in letter order, then
# 控制面板. Type-ahead does not find a name that starts with a parenthesis,
# so arrows reach them: (C:) from the top, (Z:) from the bottom, since a
# drive that another test mapped and removed may still be listed between.
KEYS_TO = {'C:': ['Down'], 'Z:': ['End', 'Up']}

OLD = 'Z:\\tmp\\旧 截图'  # the folder stored before the browser opens


class Browser:
    """The folder browser opened from a settings dialog; keys only once open.

    Its caption is Wine's own text in the locale's language: `title` None
    finds it by its owner alone. `Browser.opened` takes one that something
    else opened.
    """

    def __init__(self, s, d, title=BROWSE_TITLE):
        x, y = centre(d.ids[ID_BROWSE].rect)
        # The toolbar's slide-out activates it, and an open browser then
        # loses the keyboard: let the slide-out happen before opening.
        s.move(x, y)
        zt.wait_for(lambda: d.bar.rect()[0] == s.width - 3, 5,
                    what='toolbar out before the browser opens')
        d.click(ID_BROWSE)
        self._attach(s, d.app, d.hwnd, title)

    @classmethod
    def opened(cls, s, app, owner, title=BROWSE_TITLE):
        """The browser of `app` that window `owner` owns, once it shows."""
        browser = cls.__new__(cls)
        browser._attach(s, app, owner, title)
        return browser

    def _attach(self, s, app, owner, title):
        self.s = s
        self.hwnd = app.window(title=title, where=lambda w: w.owner == owner,
                               what='folder browser').hwnd
        kids = s.probe.children(self.hwnd)
        self.tree = [c.hwnd for c in kids if c.cls == 'SysTreeView32'][0]
        self.ok = [c.hwnd for c in kids if c.id == IDOK][0]
        self.cancel = [c.hwnd for c in kids if c.id == IDCANCEL][0]
        zt.wait_for(lambda: self.focus() == self.ok, 5, what="focus on the browser's OK")

    def focus(self):
        return self.s.probe.focus().focus

    def caret(self):
        return self.s.probe.send(self.tree, TVM_GETNEXTITEM, TVGN_CARET, 0)

    def count(self):
        return self.s.probe.send(self.tree, TVM_GETCOUNT)

    def press(self, key, reading, what):
        """Presses a key and waits until `reading` shows its effect."""
        before = reading()
        self.s.key(key)
        zt.wait_for(lambda: reading() != before, 5, what=what)

    def tab_to(self, hwnd, what):
        for _ in range(6):
            if self.focus() == hwnd:
                return
            self.press('Tab', self.focus, 'focus to move on the way to ' + what)
        assert self.focus() == hwnd, 'Tab never reached ' + what

    def select_drive(self, drive):
        self.tab_to(self.tree, 'the tree')
        # 我的电脑 is the last row while nothing below 桌面 is expanded.
        self.press('End', self.caret, '我的电脑 selected')
        self.press('Right', self.count, '我的电脑 expanded')
        for key in KEYS_TO[drive]:
            self.press(key, self.caret, 'selection to move (%s) on the way to %s' % (key, drive))

    def type_ahead(self, text):
        before = self.caret()
        self.s.xdo('type', '--delay', 50, text)
        zt.wait_for(lambda: self.caret() != before, 5, what='type-ahead %r to select' % text)

    def leave(self, key):
        self.s.key(key)
        zt.wait_for(lambda: not shown(self.s, self.hwnd), 5,
                    what='folder browser to close on %s' % key)


def captures(folder):
    """The complete JPEGs in a folder; None while one is still being written."""
    names = [n for n in shots_in(folder) if n.endswith('.jpg')]
    if any(_jpeg_size(os.path.join(folder, n)) is None for n in names):
        return None
    return names


def test_folder_chosen_by_keys_is_stored_and_receives_the_next_capture(s):
    made = os.path.join(s.prefix.path, 'drive_c', CHOSEN)
    os.makedirs(made)
    try:
        old = s.workdir('old')
        app, bar = start(s, config(('autosave', '0'), ('quitsave', '0'), path=zt.winpath(old)))
        with app:
            d = Dialog(s, app, bar)
            b = Browser(s, d)
            b.select_drive('C:')
            b.press('Right', b.count, '(C:) expanded')
            b.type_ahead(TYPE_AHEAD)
            b.leave('Return')
            want = 'C:\\' + CHOSEN
            assert d.folder() == want, d.folder()
            d.click(IDOK)
            d.wait_gone('OK')
            got = read_config(app.folder)
            assert got == [('path', want), ('autosave', '0'), ('quitsave', '0')], got

            since = datetime.datetime.now()
            bar.press(BTN_CAPTURE)
            names = zt.wait_for(lambda: captures(made), 15, what='a capture in ' + want)
            assert len(names) == 1 and capture_ok(names[0], 1, since) is None, names
            path = os.path.join(made, names[0])
            assert os.path.getsize(path) > 0, path
            jpeg(s, path)  # decodes to a picture of the whole screen
            assert shots_in(old) == [], shots_in(old)
    finally:
        shutil.rmtree(made, ignore_errors=True)


def _esc(b):
    b.leave('Escape')


def _cancel_button(b):
    b.tab_to(b.cancel, 'Cancel')
    b.leave('space')


# (path stored, what, drive selected first or None, how to leave); rows
# with the same stored path share one opening of the settings dialog.
CANCEL_ROWS = [
    (OLD, 'Esc at once', None, _esc),
    (OLD, 'Cancel at once', None, _cancel_button),
    (OLD, '(C:) selected, then Esc', 'C:', _esc),
    (OLD, '(Z:) selected, then Cancel', 'Z:', _cancel_button),
    (None, '(C:) selected, then Cancel', 'C:', _cancel_button),
]


def test_cancelled_browser_leaves_the_folder_box_and_the_stored_path(s):
    app, bar = start(s)
    with app:
        bad = []
        for stored, rows in itertools.groupby(CANCEL_ROWS, key=lambda r: r[0]):
            with open(os.path.join(app.folder, 'config.ini'), 'wb') as f:
                f.write(config(('autosave', '0'), ('quitsave', '0'), path=stored))
            before = read_config(app.folder)
            d = Dialog(s, app, bar)
            for _, what, drive, leave in rows:
                box = d.folder()
                b = Browser(s, d)
                if drive:
                    b.select_drive(drive)
                leave(b)
                if d.folder() != box:
                    bad.append((what, box, d.folder()))
            d.click(IDOK)
            d.wait_gone('OK')
            if read_config(app.folder) != before:
                bad.append(('stored after OK', before, read_config(app.folder)))
        assert bad == [], '(row, box before, box after): %s' % bad


# (drive, its root inside the prefix where a capture may be written, or
# None for the Linux root)
DRIVE_ROWS = [
    ('C:', 'drive_c'),
    ('Z:', None),
]


def test_drive_root_chosen_by_keys_shows_and_stores_its_backslash(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0'), path=OLD))
    with app:
        bad = []
        for drive, root in DRIVE_ROWS:
            d = Dialog(s, app, bar)
            b = Browser(s, d)
            b.select_drive(drive)
            b.leave('Return')
            box = d.folder()
            d.click(IDOK)
            d.wait_gone(drive)
            stored = dict(read_config(app.folder)).get('path')
            want = drive + '\\'
            if (box, stored) != (want, want):
                bad.append((drive, box, stored))
            elif root:
                # The root's separator and the one before the file name make
                # two; the capture must still land in the root.
                folder = os.path.join(s.prefix.path, root)
                since = datetime.datetime.now()
                bar.press(BTN_CAPTURE)
                try:
                    names = zt.wait_for(lambda: captures(folder), 15, what='a capture in ' + want)
                    if len(names) != 1 or capture_ok(names[0], 1, since):
                        bad.append((drive, 'captures in the root', names))
                finally:
                    for n in shots_in(folder):
                        if n.endswith('.jpg'):
                            os.unlink(os.path.join(folder, n))
        assert bad == [], '(drive, box, stored): %s' % bad
