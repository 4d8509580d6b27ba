"""导出图片… in the toolbar's menu: every page of the lesson written as a PNG
into a folder chosen in the folder browser, the desktop's ink on
transparency and the board's on the board, while the screen stays as it
was."""

import datetime
import os
import re
import shutil
import subprocess

import pytest

import zt
from test_boards import FREE, PEN, WHITE, _line, _screen_reads, _start_and_ink
from test_folder_browser import Browser
from test_menu import open_menu, popups, shows
from test_pages import NUMBER
from test_settings import BROWSE_TITLE, TITLE, config, start
from test_undo import _active, _screen_equals

# Made by the test in the prefix's C: drive; type-ahead finds it by its
# first letters, which no other folder in C:\ shares.
CHOSEN = 'zx导出 图片'
TYPE_AHEAD = 'zx'
NAME = re.compile(r'^墨迹 (\d{8}-\d{6}) (桌面|白板|黑板) 第(\d\d)页\.png$')

# The height of each page's line; the lines run along x from 150 to 650.
DESKTOP_1, DESKTOP_2, BOARD = 200, 300, 400
INK_X = 400
WM_NULL = 0


def _pictures(folder):
    """The folder's files once every one is a whole PNG; None until then."""
    names = sorted(os.listdir(folder))
    pictures = {}
    for name in names:
        try:
            png = zt.Png.read(os.path.join(folder, name))
        except OSError:
            return None
        if png is None:
            return None
        pictures[name] = png
    return pictures or None


def _stamp_near(stamp, since):
    when = datetime.datetime.strptime(stamp, '%Y%m%d-%H%M%S')
    return since - datetime.timedelta(seconds=1) <= when <= datetime.datetime.now()


def _ink_near(png, y):
    """The picture's pixels across a line at height y, that are the pen's."""
    return [png.px(INK_X, row) for row in range(y - 3, y + 4) if png.px(INK_X, row) == PEN + (255,)]


def _export_by_keys(s, app, bar, leave='Return'):
    """Chooses 导出图片… in the menu, selects C:\\CHOSEN in its folder
    browser and leaves it by `leave`."""
    menu = open_menu(s, app, bar)
    shows(s, menu, ['导出图片…(&I)'])
    s.screenshot('menu')
    s.key('i')
    b = Browser.opened(s, app, bar.hwnd)
    b.select_drive('C:')
    b.press('Right', b.count, '(C:) expanded')
    b.type_ahead(TYPE_AHEAD)
    b.leave(leave)


@pytest.mark.wine10
def test_export_writes_every_page_as_a_png_and_changes_nothing_on_the_screen(s):
    made = os.path.join(s.prefix.path, 'drive_c', CHOSEN)
    os.makedirs(made)
    try:
        _, app, bar, overlay = _start_and_ink(s, '0')
        with app:
            # The desktop's first page holds the line at 200; N makes a
            # second, with a line at 300; W the white board, with one at 400.
            s.key('n')
            zt.wait_for(lambda: s.probe.pixel(640, DESKTOP_1) != PEN, 5,
                        what='N shows a blank second page')
            _line(s, DESKTOP_2, 'a stroke on the second page')
            _active(s, overlay, 'the overlay after a stroke')
            s.key('w')
            _screen_reads(s, WHITE, 'W shows the white board')
            _line(s, BOARD, 'a stroke on the white board')
            zt.wait_for(lambda: s.probe.find_window(cls=NUMBER) is None, 5,
                        what='the page number gone')
            before = s.screenshot('before export')

            since = datetime.datetime.now().replace(microsecond=0)
            _export_by_keys(s, app, bar)

            pictures = zt.wait_for(lambda: (lambda p: p if p and len(p) >= 3 else None)(
                _pictures(made)), 20, what='three PNG pictures in ' + made)
            names = sorted(pictures)
            parsed = [NAME.match(n) for n in names]
            assert all(parsed), 'names: %s' % names
            assert len({m.group(1) for m in parsed}) == 1 and _stamp_near(parsed[0].group(1), since), \
                'one time stamp of the export: %s' % names
            assert [(m.group(2), m.group(3)) for m in parsed] == \
                [('桌面', '01'), ('桌面', '02'), ('白板', '01')], names
            first, second, board = (pictures[n] for n in names)
            for png in pictures.values():
                assert (png.width, png.height) == (s.width, s.height), (png.path, png.width, png.height)

            bad = []
            # The desktop's ink on transparency, each page with its own line.
            for png, ink, other in [(first, DESKTOP_1, DESKTOP_2), (second, DESKTOP_2, DESKTOP_1)]:
                if not _ink_near(png, ink):
                    bad.append((png.path, 'no ink at', ink, [png.px(INK_X, ink + d) for d in (-1, 0, 1)]))
                for where in [(INK_X, other), FREE, (5, 5)]:
                    if png.px(*where)[3] != 0:
                        bad.append((png.path, 'not transparent at', where, png.px(*where)))
            # The board's ink on the white board, opaque.
            if not _ink_near(board, BOARD):
                bad.append((board.path, 'no ink at', BOARD))
            for where in [(INK_X, DESKTOP_1), FREE, (5, 5)]:
                if board.px(*where) != WHITE + (255,):
                    bad.append((board.path, 'not white at', where, board.px(*where)))
            assert bad == [], bad

            # Nothing turned and nothing was told: the white board shows
            # with its ink as before, and no message came.
            _screen_equals(s, before, 'the screen as before the export')
            assert not popups(s, app)
            assert [w.title for w in app.windows() if w.title == '导出图片'] == []
            assert sorted(os.listdir(made)) == names, 'more files came: %s' % os.listdir(made)
    finally:
        shutil.rmtree(made, ignore_errors=True)


# The name the export gives the desktop's only page at each second of the
# next two minutes: files already there under them must stay as they are.
def _names_taken(made):
    now = datetime.datetime.now()
    kept = {}
    for second in range(120):
        stamp = (now + datetime.timedelta(seconds=second)).strftime('%Y%m%d-%H%M%S')
        kept['墨迹 %s 桌面 第01页.png' % stamp] = ('kept ' + stamp).encode()
    for name, data in kept.items():
        with open(os.path.join(made, name), 'wb') as f:
            f.write(data)
    return kept


def _written_beside(s, app, made, kept):
    def written():
        new = [n for n in os.listdir(made) if n not in kept]
        try:
            return new if new and all(zt.Png.read(os.path.join(made, n)) for n in new) else None
        except OSError:  # a temporary file moved away meanwhile
            return None
    new = zt.wait_for(written, 20, what='a picture beside the files there')
    assert len(new) == 1 and re.match(r'^墨迹 \d{8}-\d{6} 桌面 第01页-2\.png$', new[0]), new
    changed = [n for n, data in kept.items() if open(os.path.join(made, n), 'rb').read() != data]
    assert changed == [], 'files replaced: %s' % changed
    assert [w.title for w in app.windows() if w.title == '导出图片'] == []


def _read_only(made):
    subprocess.run(['chattr', '+i', made], check=True)
    return {}


def _disk_full(made):
    """A disk of one page, filled: files can be made there, not written."""
    subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=4k', 'tmpfs', made], check=True)
    with open(os.path.join(made, 'filler'), 'wb') as f:
        f.write(bytes(4096))
    return {'filler': bytes(4096)}


def _failure_told(s, app, made, kept):
    box = app.window(title='导出图片', what='the message of a failed export')
    texts = [c.text for c in s.probe.children(box.hwnd)]
    assert any('导出图片失败' in t and '已写入 0 张，共 1 张' in t for t in texts), texts
    s.screenshot('failure told')
    # No picture, whole or in part, and no temporary file left behind.
    assert sorted(os.listdir(made)) == sorted(kept), os.listdir(made)


def _nothing_written(s, app, made, kept):
    # The export would run in the toolbar's thread before it answers.
    s.probe.send(app.window(title=TITLE).hwnd, WM_NULL)
    assert os.listdir(made) == []
    assert [w.title for w in app.windows() if w.title == '导出图片'] == []


# (what, how the folder is made, the key that leaves the browser, what the
# user then finds)
FOLDER_ROWS = [
    ('names-taken', _names_taken, 'Return', _written_beside),
    ('read-only', _read_only, 'Return', _failure_told),
    ('disk-full', _disk_full, 'Return', _failure_told),
    ('cancelled', lambda made: {}, 'Escape', _nothing_written),
]


@pytest.mark.parametrize('prepare,leave,finds', [r[1:] for r in FOLDER_ROWS],
                         ids=[r[0] for r in FOLDER_ROWS])
def test_export_never_replaces_a_file_tells_a_failure_and_cancels(s, prepare, leave, finds):
    made = os.path.join(s.prefix.path, 'drive_c', CHOSEN)
    os.makedirs(made)
    try:
        _, app, bar, _ = _start_and_ink(s, '0')
        with app:
            kept = prepare(made)
            _export_by_keys(s, app, bar, leave)
            finds(s, app, made, kept)
    finally:
        subprocess.run(['chattr', '-i', made], check=False)
        subprocess.run(['umount', made], check=False, stderr=subprocess.DEVNULL)
        shutil.rmtree(made, ignore_errors=True)


def test_export_of_a_lesson_without_ink_says_so_and_asks_for_no_folder(s):
    app, bar = start(s, config(('autosave', '0'), ('quitsave', '0')))
    with app:
        menu = open_menu(s, app, bar)
        shows(s, menu, ['导出图片…(&I)'])
        s.key('i')
        box = app.window(title='导出图片', what='the message that there is nothing to export')
        texts = [c.text for c in s.probe.children(box.hwnd)]
        assert any('还没有墨迹' in t for t in texts), texts
        s.screenshot('nothing to export')
        assert app.windows() and not [w for w in app.windows() if w.title == BROWSE_TITLE], \
            'a folder browser opened'
