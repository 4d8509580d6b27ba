"""End-to-end harness for Zintora: runs the real exe under Wine on Xvfb.

Python standard library only (pytest drives it from conftest.py). A Session
owns one X server of a given Screen and the probe; the Wine prefix is made
once and handed from session to session, since making one costs about 12 s.
Tests receive a session as `s`.
"""

import atexit
import ctypes
import ctypes.util
import glob
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import zlib
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT_RGB = (32, 80, 128)  # a colour no overlay pixel can have
ROOT_HEX = '#205080'

WS_VISIBLE = 0x10000000
WS_EX_TOPMOST = 0x8
WS_EX_TOOLWINDOW = 0x80
WS_EX_LAYERED = 0x80000

WM_CLOSE = 0x0010
WM_KEYDOWN = 0x0100
WM_LBUTTONDOWN = 0x0201
WM_LBUTTONUP = 0x0202
WM_COMMAND = 0x0111
BM_CLICK = 0x00F5


class Screen(namedtuple('Screen', 'name width height depth dpi x_size desktop locale heads touch')):
    """The primary screen as Windows programs see it.

    depth: bits per pixel of the X screen; dpi: Wine's LogPixels; x_size:
    (width, height) of the X screen when it is larger than the Windows one,
    which only Wine's virtual desktop (desktop=True) can show; locale: the
    Unix locale every Wine process of the session runs under, which sets
    the ANSI code page (zh_CN 936, en_US 1252, ja_JP 932, zh_TW 950);
    heads: the sizes of further monitors, laid out left to right beside the
    primary (Xephyr with Xinerama, nested in an Xvfb of its own); touch: the
    screen is Xorg's dummy one with a touch device of the inputtest driver,
    which a test drives through Session.touch() (Xorg runs as root, in the
    Debian 13 root of tools/wine10.sh).
    """

    def __new__(cls, name, width, height, depth=24, dpi=96, x_size=None, desktop=False,
                locale='zh_CN.UTF-8', heads=(), touch=False):
        heads = tuple(heads)
        if heads and not x_size:
            x_size = (width + sum(w for w, _ in heads), max([height] + [h for _, h in heads]))
        return super().__new__(cls, name, width, height, depth, dpi, x_size or (width, height), desktop,
                               locale, heads, touch)

    def monitors(self):
        """(left, top, right, bottom) of each monitor, the primary first."""
        out, x = [(0, 0, self.width, self.height)], self.width
        for w, h in self.heads:
            out.append((x, 0, x + w, h))
            x += w
        return out


DEFAULT_SCREEN = Screen('1024x768', 1024, 768)


def _wine_major():
    try:
        out = subprocess.run(['wine', '--version'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=30).stdout.decode('ascii', 'replace')
    except (OSError, subprocess.TimeoutExpired):
        return 0
    m = re.match(r'wine-(\d+)\.', out)
    return int(m.group(1)) if m else 0


# The major version of the Wine that runs the tests: 8 on Debian 12, 10 in
# the Debian 13 root of tools/wine10.sh; 0 when there is none.
WINE_MAJOR = _wine_major()


# ---------------------------------------------------------------- polling

def wait_for(fn, timeout, interval=0.1, what='condition'):
    """Polls fn() until it returns something truthy, and returns that.

    On timeout raises AssertionError naming `what` and the last value seen,
    which is what a reader of the failure needs to tell "never" from "wrong".
    """
    deadline = time.monotonic() + timeout
    last = None
    last_exc = None
    while True:
        try:
            last = fn()
            last_exc = None
            if last:
                return last
        except AssertionError:
            raise
        except Exception as e:  # a probe call can fail while windows come and go
            last_exc = e
        if time.monotonic() >= deadline:
            seen = repr(last_exc) if last_exc is not None else repr(last)
            if len(seen) > 600:
                seen = seen[:600] + '...'
            raise AssertionError('timed out after %.1f s waiting for %s; last: %s'
                                 % (timeout, what, seen))
        time.sleep(interval)


def near(c1, c2, tol=1):
    return all(abs(a - b) <= tol for a, b in zip(c1, c2))


def winpath(path):
    """Wine maps the Linux root to drive Z:."""
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def _unescape(s):
    if '\\' not in s:
        return s
    out = []
    i = 0
    while i < len(s):
        c = s[i]
        if c == '\\' and i + 1 < len(s):
            n = s[i + 1]
            out.append({'t': '\t', 'n': '\n', 'r': '\r', '\\': '\\'}.get(n, '\\' + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def _lines(text):
    return [l.rstrip('\r') for l in text.replace('\r\n', '\n').split('\n') if l.rstrip('\r') != '']


def _hx(s):
    return int(s, 16)


# ---------------------------------------------------------------- records

class Rec(dict):
    """A probe record: a dict that also allows attribute access."""
    __getattr__ = dict.__getitem__


def _window_rec(f):
    return Rec(hwnd=_hx(f[0]), pid=int(f[1]), cls=_unescape(f[2]), title=_unescape(f[3]),
               style=_hx(f[4]), exstyle=_hx(f[5]),
               rect=(int(f[6]), int(f[7]), int(f[8]), int(f[9])),
               visible=f[10] == '1', owner=_hx(f[11]), topmost=f[12] == '1')


def _child_rec(f):
    return Rec(hwnd=_hx(f[0]), id=int(f[1]), cls=_unescape(f[2]), text=_unescape(f[3]),
               style=_hx(f[4]), rect=(int(f[5]), int(f[6]), int(f[7]), int(f[8])),
               visible=f[9] == '1', parent=_hx(f[10]) if len(f) > 10 else 0)


# ---------------------------------------------------------------- screenshots

class Shot:
    """A screenshot of the X root; px(x, y) -> (r, g, b)."""

    def __init__(self, path, width, height, data):
        self.path, self.width, self.height, self._data = path, width, height, data

    def px(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError('pixel (%d,%d) outside %dx%d' % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self._data[i:i + 3])

    def grid(self, step=32, margin=0):
        """Sample points across the whole screen, edges included."""
        xs = sorted(set(list(range(margin, self.width - margin, step)) + [self.width - 1 - margin]))
        ys = sorted(set(list(range(margin, self.height - margin, step)) + [self.height - 1 - margin]))
        return [(x, y) for y in ys for x in xs]

    def mismatches(self, points, rgb, tol=1):
        return [(p, self.px(*p)) for p in points if not near(self.px(*p), rgb, tol)]


class Png:
    """An 8-bit RGB or RGBA PNG file, read with zlib alone; px(x, y) -> (r, g,
    b, a), a 255 where the file has no alpha. None where the file is not
    such a PNG, or not whole (still being written)."""

    SIGNATURE = b'\x89PNG\r\n\x1a\n'

    def __init__(self, path, width, height, channels, rows):
        self.path, self.width, self.height = path, width, height
        self._channels, self._rows = channels, rows

    @classmethod
    def read(cls, path):
        with open(path, 'rb') as f:
            data = f.read()
        if not data.startswith(cls.SIGNATURE):
            return None
        at, header, packed, ended = len(cls.SIGNATURE), None, [], False
        while at + 8 <= len(data):
            length = int.from_bytes(data[at:at + 4], 'big')
            kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
            if len(body) < length:
                return None
            if kind == b'IHDR':
                header = body
            elif kind == b'IDAT':
                packed.append(body)
            elif kind == b'IEND':
                ended = True
                break
            at += 12 + length
        if not ended or header is None:
            return None
        width, height = int.from_bytes(header[0:4], 'big'), int.from_bytes(header[4:8], 'big')
        depth, colour, interlace = header[8], header[9], header[12]
        channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or channels is None or interlace != 0:
            raise AssertionError('%s: not an 8-bit RGB(A) PNG: depth %d, colour type %d, '
                                 'interlace %d' % (path, depth, colour, interlace))
        raw = zlib.decompress(b''.join(packed))
        stride = width * channels
        assert len(raw) == height * (stride + 1), '%s: %d bytes of rows' % (path, len(raw))
        return cls(path, width, height, channels, cls._unfilter(raw, height, stride, channels))

    @staticmethod
    def _unfilter(raw, height, stride, bpp):
        rows, prior = [], bytearray(stride)
        for y in range(height):
            start = y * (stride + 1)
            kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            if kind == 1:
                for i in range(bpp, stride):
                    row[i] = (row[i] + row[i - bpp]) & 0xFF
            elif kind == 2:
                row = bytearray((a + b) & 0xFF for a, b in zip(row, prior))
            elif kind == 3:
                for i in range(stride):
                    left = row[i - bpp] if i >= bpp else 0
                    row[i] = (row[i] + ((left + prior[i]) >> 1)) & 0xFF
            elif kind == 4:
                for i in range(stride):
                    a = row[i - bpp] if i >= bpp else 0
                    b, c = prior[i], prior[i - bpp] if i >= bpp else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                raise AssertionError('PNG row %d has filter %d' % (y, kind))
            rows.append(row)
            prior = row
        return rows

    def px(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError('pixel (%d,%d) outside %dx%d' % (x, y, self.width, self.height))
        c = self._channels
        p = tuple(self._rows[y][x * c:x * c + c])
        return p if c == 4 else p + (255,)


# ---------------------------------------------------------------- probe

class ProbeError(RuntimeError):
    def __init__(self, args, rc, out, err):
        RuntimeError.__init__(self, 'probe %s -> rc %s: %s' % (' '.join(map(str, args)), rc,
                                                               (err or out).strip()[:300]))
        self.rc = rc
        self.out = out


class Probe:
    """Runs probe.exe inside the session's prefix.

    One `probe serve` process is kept alive and fed commands, because each
    `wine probe.exe` start costs about 0.1 s, too slow for tight polling.
    """

    def __init__(self, session):
        self.s = session
        self._proc = None
        self._buf = b''

    def _start(self):
        self._proc = subprocess.Popen(
            ['wine', self.s.probe_exe, 'serve'], env=self.s.env, cwd=self.s.tmp,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            start_new_session=True)
        self._buf = b''
        os.set_blocking(self._proc.stderr.fileno(), False)

    def stop(self):
        p, self._proc = self._proc, None
        if p and p.poll() is None:
            try:
                p.stdin.close()
                p.wait(timeout=3)
            except Exception:
                _killpg(p)
        for f in (p.stdout, p.stderr) if p else ():
            try:
                f.close()
            except Exception:
                pass

    def _stderr(self):
        try:
            data = self._proc.stderr.read() or b''
        except Exception:
            data = b''
        return data.decode('utf-8', 'replace')

    def run(self, *args, timeout=20, check=True):
        """Returns the output lines of one probe command (CR stripped)."""
        args = [str(a) for a in args]
        if any('\t' in a or '\n' in a for a in args):
            return self.run_once(*args, timeout=timeout, check=check)
        for attempt in (0, 1):
            if self._proc is None or self._proc.poll() is not None:
                self._start()
            try:
                self._proc.stdin.write(('\t'.join(args) + '\n').encode('utf-8'))
                self._proc.stdin.flush()
            except (BrokenPipeError, OSError):
                self.stop()
                if attempt:
                    raise
                continue
            rc, out = self._read_reply(timeout, args)
            if rc is None:  # the serve process died (e.g. wineserver was killed)
                self.stop()
                if attempt:
                    raise ProbeError(args, 'died', '', '')
                continue
            err = self._stderr()
            if check and rc != 0:
                raise ProbeError(args, rc, out, err)
            self.last_rc = rc
            return _lines(out)

    def _read_reply(self, timeout, args):
        deadline = time.monotonic() + timeout
        fd = self._proc.stdout.fileno()
        while True:
            i = self._buf.find(b'\x1e ')
            if i >= 0:
                j = self._buf.find(b'\n', i)
                if j >= 0:
                    out = self._buf[:i].decode('utf-8', 'replace')
                    rc = int(self._buf[i + 2:j].strip())
                    self._buf = self._buf[j + 1:]
                    return rc, out
            left = deadline - time.monotonic()
            if left <= 0:
                self.stop()
                raise ProbeError(args, 'timeout', '', 'no answer in %s s' % timeout)
            r, _, _ = select.select([fd], [], [], left)
            if r:
                chunk = os.read(fd, 65536)
                if not chunk:
                    return None, ''
                self._buf += chunk

    def run_once(self, *args, timeout=20, check=True):
        """A separate `wine probe.exe ...`; for long-running or odd arguments."""
        args = [str(a) for a in args]
        p = subprocess.run(['wine', self.s.probe_exe] + args, env=self.s.env, cwd=self.s.tmp,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        out = p.stdout.decode('utf-8', 'replace')
        if check and p.returncode != 0:
            raise ProbeError(args, p.returncode, out, p.stderr.decode('utf-8', 'replace'))
        self.last_rc = p.returncode
        return _lines(out)

    # -- wrappers

    def windows(self):
        return [_window_rec(l.split('\t')) for l in self.run('windows')]

    def find_window(self, cls=None, title=None, pid=None, visible=True):
        for w in self.windows():
            if cls is not None and w.cls != cls:
                continue
            if title is not None and w.title != title:
                continue
            if pid is not None and w.pid != pid:
                continue
            if visible is not None and w.visible != visible:
                continue
            return w
        return None

    def window(self, hwnd):
        for w in self.windows():
            if w.hwnd == hwnd:
                return w
        return None

    def children(self, hwnd):
        return [_child_rec(l.split('\t')) for l in self.run('children', '0x%x' % hwnd)]

    def pixel(self, x, y):
        return tuple(int(v) for v in self.run('pixel', x, y)[0].split())

    def pixels(self, x, y, w, h, plain=False):
        """Rows of (r, g, b) from a screen BitBlt; `plain` leaves CAPTUREBLT
        out, which on Windows leaves layered windows out of the grab."""
        rows = self.run('pixels-plain' if plain else 'pixels', x, y, w, h)
        return [[tuple(int(v) for v in c.split()) for c in row.split('\t')] for row in rows]

    def lower_window(self, hwnd):
        """Puts the window at the bottom of the window order without
        activating it."""
        self.run('lower', '0x%x' % hwnd)

    def clipboard(self, *points):
        """The clipboard's device-independent bitmap as another program
        reads it: (width, height, bits per pixel, [(r, g, b) at each (x, y)
        point]), or None when it holds none."""
        args = [v for p in points for v in p]
        lines = self.run('clipboard', *args)
        if lines == ['none']:
            return None
        w, h, bits = (int(v) for v in lines[0].split('\t'))
        return w, h, bits, [tuple(int(v) for v in l.split('\t')) for l in lines[1:]]

    def text(self, hwnd):
        lines = self.run('text', '0x%x' % hwnd)
        return _unescape(lines[0]) if lines else ''

    def check(self, hwnd):
        return int(self.run('check', '0x%x' % hwnd)[0])

    def prop(self, hwnd, name):
        """A window property's value, 0 where it is not set."""
        return int(self.run('prop', '0x%x' % hwnd, name)[0])

    def tree(self, hwnd):
        """A tree view's rows in their order: children of expanded items only."""
        return [Rec(item=_hx(f[0]), depth=int(f[1]), children=int(f[2]), state=_hx(f[3]),
                    text=_unescape(f[4]))
                for f in (l.split('\t') for l in self.run('tree', '0x%x' % hwnd))]

    def focus(self):
        f = self.run('focus')[0].split('\t')
        return Rec(focus=_hx(f[0]), active=_hx(f[1]), id=int(f[2]), foreground=_hx(f[3]))

    def send(self, hwnd, msg, wparam=0, lparam=0):
        return int(self.run('send', '0x%x' % hwnd, msg, wparam, lparam)[0].split('\t')[0])

    def post(self, hwnd, msg, wparam=0, lparam=0):
        return self.run('post', '0x%x' % hwnd, msg, wparam, lparam)[0] == '1'

    def cursor(self):
        f = self.run('cursor')[0].split('\t')
        return Rec(flags=_hx(f[0]), handle=_hx(f[1]), x=int(f[2]), y=int(f[3]))

    def workarea(self):
        return tuple(int(v) for v in self.run('workarea')[0].split('\t'))

    def metrics(self):
        return tuple(int(v) for v in self.run('metrics')[0].split('\t'))

    def metric(self, index):
        """GetSystemMetrics(index) as a program in the prefix reads it."""
        return int(self.run('metric', index)[0])

    def display(self):
        """(width, height, bits per pixel, dots per inch) of the primary screen."""
        return tuple(int(v) for v in self.run('display')[0].split('\t'))

    def monitors(self):
        """[(rect, work area, primary)] of each monitor, and the virtual
        screen's (left, top, width, height)."""
        mons, virtual = [], None
        for l in self.run('monitors'):
            f = l.split('\t')
            if f[0] == 'virtual':
                virtual = tuple(int(v) for v in f[1:5])
            else:
                mons.append((tuple(int(v) for v in f[1:5]), tuple(int(v) for v in f[5:9]), f[9] == '1'))
        return mons, virtual

    def region(self, hwnd):
        """The window's region as rectangles in window coordinates, or None
        where it has none (the whole window counts)."""
        lines = self.run('region', '0x%x' % hwnd)
        if lines == ['none']:
            return None
        return [tuple(int(v) for v in l.split('\t')[1:5]) for l in lines if l.startswith('rect')]

    def client(self, hwnd):
        """(x, y, width, height): the client area's screen origin and size."""
        return tuple(int(v) for v in self.run('client', '0x%x' % hwnd)[0].split('\t'))

    def frame(self, hwnd, dpi):
        """(width, height) that the window's frame and caption add to its
        client area at dpi, by the system's metrics for that DPI."""
        return tuple(int(v) for v in self.run('frame', '0x%x' % hwnd, dpi)[0].split('\t'))

    def resize(self, width, height):
        """Changes the primary screen's size (Wine's virtual desktop only)."""
        self.run('resize', width, height)

    def gui(self, pid):
        """(gdi, user) object counts, None where Wine cannot tell."""
        f = self.run('gui', pid)[0].split('\t')
        return tuple(None if v == 'n/a' else int(v) for v in f)

    def procs(self):
        out = []
        for l in self.run('procs'):
            f = l.split('\t')
            out.append(Rec(pid=int(f[0]), ppid=int(f[1]), exe=_unescape(f[2]),
                           path=_unescape(f[3]) if len(f) > 3 else ''))
        return out

    def cmdline(self, pid):
        return _unescape(self.run('cmdline', pid)[0])

    def menu_texts(self, hwnd, texts):
        """How each text shows in an open popup menu (a #32768 window), as
        the user sees it: state 'text', 'grey' or 'none', its place (x, y) in
        the menu window, and `check`, the dark pixels in the check-mark
        column of its row. Under Wine a menu's items cannot be read from
        another process, so the probe draws each text in the menu font and
        looks for it among the menu's pixels."""
        out = []
        for l in self.run('menu-text', '0x%x' % hwnd, *texts):
            f = l.split('\t')
            out.append(Rec(state=f[0], x=int(f[1]), y=int(f[2]), check=int(f[4])))
        return out

    def clipboard_dib(self):
        """(width, height, bits per pixel) of the clipboard's CF_DIB, or None."""
        lines = self.run('clipboard-dib', check=False)
        return tuple(int(v) for v in lines[0].split('\t')) if self.last_rc == 0 and lines else None

    def wait_window(self, cls='-', title='-', seconds=10):
        lines = self.run_once('wait-window', cls or '-', title or '-', seconds,
                              timeout=seconds + 15, check=False)
        return _hx(lines[0]) if self.last_rc == 0 and lines else None


# ---------------------------------------------------------------- processes

def _killpg(p, sig=signal.SIGKILL):
    try:
        os.killpg(p.pid, sig)
    except (ProcessLookupError, PermissionError):
        pass
    try:
        p.wait(timeout=5)
    except Exception:
        pass


# ---------------------------------------------------------------- touch

# X's touch event types, as the inputtest driver takes them.
TOUCH_BEGIN, TOUCH_UPDATE, TOUCH_END = 18, 19, 20
_IT_CLIENT_VERSION, _IT_WAIT_FOR_SYNC, _IT_TOUCH = 0, 1, 6


class _ItValuators(ctypes.Structure):
    _fields_ = [('has_unaccelerated', ctypes.c_uint32), ('mask', ctypes.c_uint8 * 8),
                ('valuators', ctypes.c_double * 64), ('unaccelerated', ctypes.c_double * 64)]


class _ItTouch(ctypes.Structure):
    _fields_ = [('length', ctypes.c_uint32), ('type', ctypes.c_int32), ('touchid', ctypes.c_uint32),
                ('touch_type', ctypes.c_uint32), ('valuators', _ItValuators)]


class _ItVersion(ctypes.Structure):
    _fields_ = [('length', ctypes.c_uint32), ('type', ctypes.c_int32), ('major', ctypes.c_uint16),
                ('minor', ctypes.c_uint16)]


class _ItHeader(ctypes.Structure):
    _fields_ = [('length', ctypes.c_uint32), ('type', ctypes.c_int32)]


def _xorg_touch_config(width, height, socket_path):
    """Xorg's dummy screen of the given size and one touch device of the
    inputtest driver, and no other device: xdotool's XTest devices stay."""
    htotal, vtotal = width + 320, height + 38
    mode = '"%dx%d" %.2f %d %d %d %d %d %d %d %d' % (
        width, height, htotal * vtotal * 60 / 1e6, width, width + 24, width + 160, htotal,
        height, height + 3, height + 9, vtotal)
    return '\n'.join([
        'Section "ServerFlags"',
        '    Option "AutoAddDevices" "false"',
        '    Option "AutoEnableDevices" "false"',
        '    Option "DontVTSwitch" "true"',
        'EndSection',
        'Section "Device"',
        '    Identifier "dummy"',
        '    Driver "dummy"',
        '    VideoRam 64000',
        'EndSection',
        'Section "Monitor"',
        '    Identifier "monitor"',
        '    HorizSync 5.0-1000.0',
        '    VertRefresh 5.0-200.0',
        '    Modeline ' + mode,
        'EndSection',
        'Section "Screen"',
        '    Identifier "screen"',
        '    Device "dummy"',
        '    Monitor "monitor"',
        '    DefaultDepth 24',
        '    SubSection "Display"',
        '        Depth 24',
        '        Modes "%dx%d"' % (width, height),
        '    EndSubSection',
        'EndSection',
        'Section "InputDevice"',
        '    Identifier "touch"',
        '    Driver "inputtest"',
        '    Option "DeviceType" "Touch"',
        '    Option "SocketPath" "%s"' % socket_path,
        '    Option "TouchCount" "5"',
        'EndSection',
        'Section "ServerLayout"',
        '    Identifier "layout"',
        '    Screen "screen"',
        '    InputDevice "touch"',
        'EndSection',
        ''])


class TouchDevice:
    """The inputtest driver's socket: touches as a panel reports them, in
    screen pixels. The driver serves one client for the server's life."""

    def __init__(self, path, width, height):
        self.width, self.height = width, height
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect(path)
        self.sock.sendall(bytes(_ItVersion(ctypes.sizeof(_ItVersion), _IT_CLIENT_VERSION, 1, 1)))
        self._read(ctypes.sizeof(_ItVersion))

    def _read(self, n):
        data = b''
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError('the touch device closed its socket')
            data += chunk
        return data

    def touch(self, touch_id, kind, x, y):
        event = _ItTouch(ctypes.sizeof(_ItTouch), _IT_TOUCH, touch_id, kind)
        event.valuators.mask[0] = 0b11
        event.valuators.valuators[0] = x * 65535.0 / (self.width - 1)
        event.valuators.valuators[1] = y * 65535.0 / (self.height - 1)
        self.sock.sendall(bytes(event))

    def sync(self):
        """Returns once the server has taken every event sent before."""
        self.sock.sendall(bytes(_ItHeader(ctypes.sizeof(_ItHeader), _IT_WAIT_FOR_SYNC)))
        self._read(ctypes.sizeof(_ItHeader))

    def drags(self, paths, steps=20, pause=0.02, midway=None):
        """Several fingers at once: each of `paths` is (start, end); every
        finger lands, moves a step in turn with the others, and lifts.
        `midway`, if given, is called half-way, with every finger down."""
        for i, ((x, y), _) in enumerate(paths):
            self.touch(i + 1, TOUCH_BEGIN, x, y)
        self.sync()
        for step in range(1, steps + 1):
            for i, ((x0, y0), (x1, y1)) in enumerate(paths):
                self.touch(i + 1, TOUCH_UPDATE, x0 + (x1 - x0) * step / steps,
                           y0 + (y1 - y0) * step / steps)
            self.sync()
            time.sleep(pause)
            if midway is not None and step == steps // 2:
                midway()
        for i, (_, (x, y)) in enumerate(paths):
            self.touch(i + 1, TOUCH_END, x, y)
        self.sync()

    def close(self):
        self.sock.close()


class Target:
    """A `probe target` window: logs every left press it receives.

    `log` may be any path (CJK folders included); by default it lives in the
    test's scratch folder.
    """

    command = 'target'

    def __init__(self, session, x, y, w, h, log=None):
        self.s = session
        self.rect = (x, y, x + w, y + h)
        n = len(session._owned)
        self.log = log or os.path.join(session.test_tmp(), '%s-%d.log' % (self.command, n))
        # The probe creates the log itself, so a test can see which name Wine gave it.
        self._stdout_path = os.path.join(session.test_tmp(), '%s-%d.stdout' % (self.command, n))
        self._out = open(self._stdout_path, 'wb')
        self.proc = subprocess.Popen(
            ['wine', session.probe_exe, self.command, winpath(self.log)] + [str(v) for v in (x, y, w, h)],
            env=session.env, cwd=os.path.dirname(self.log), stdout=self._out,
            stderr=subprocess.STDOUT, start_new_session=True)
        session._owned.append(self)
        self.hwnd = None

    def _printed_hwnd(self):
        if self.proc.poll() is not None:
            raise AssertionError('probe target exited: ' + open(self._stdout_path, 'rb').read().decode('utf-8', 'replace'))
        with open(self._stdout_path, 'rb') as f:
            first = f.readline().strip()
        return _hx(first.decode()) if first.startswith(b'0x') else None

    def wait_shown(self, timeout=10):
        """Its own window (by the hwnd it printed), visible; returns the record."""
        self.hwnd = wait_for(self._printed_hwnd, timeout, what='probe target to print its hwnd')
        return wait_for(lambda: (lambda w: w if w and w.visible else None)(self.s.probe.window(self.hwnd)),
                        timeout, what='probe target window 0x%x visible' % self.hwnd)

    def downs(self):
        """[(x, y), ...] in screen coordinates, one per left press received."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, 'rb') as f:
            return [tuple(int(v) for v in l.split()[1:3]) for l in _lines(f.read().decode())
                    if l.startswith('down ')]

    def keys(self):
        """[virtual key, ...]: the WM_KEYDOWN messages it received, in order."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, 'rb') as f:
            return [int(l.split()[1]) for l in _lines(f.read().decode()) if l.startswith('key ')]

    def kill(self):
        if self.proc.poll() is None:
            _killpg(self.proc)
        if not self._out.closed:
            self._out.close()

    close = kill


class Slides(Target):
    """A `probe slides` window: a slide show whose slide N is a background
    of its own colour with N light bars. It turns on the press of Page
    Down, Page Up and the arrows, and forward on a left click."""

    command = 'slides'

    def _records(self, kind):
        if not os.path.exists(self.log):
            return []
        with open(self.log, 'rb') as f:
            return [l.split()[1:] for l in _lines(f.read().decode()) if l.split()[:1] == [kind]]

    def keys(self):
        return [int(r[0]) for r in self._records('key')]

    def key_params(self):
        """[(virtual key, lParam), ...] of the WM_KEYDOWN messages received."""
        return [(int(r[0]), int(r[1], 16)) for r in self._records('key')]

    def ups(self):
        """[(virtual key, lParam), ...] of the WM_KEYUP messages received."""
        return [(int(r[0]), int(r[1], 16)) for r in self._records('up')]

    def shown(self):
        """Every slide it showed, in order, the first at the start."""
        return [int(r[0]) for r in self._records('slide')]

    def slide(self):
        """The slide it shows now (0 before it has shown any)."""
        shown = self.shown()
        return shown[-1] if shown else 0

    def wait_slide(self, n, timeout=5):
        wait_for(lambda: self.slide() == n, timeout,
                 what='slide %d shown (log: %s)' % (n, self.shown()))


# The colours `probe slides` paints slide n with: its background, and the
# colour of its bars.
SLIDE_BACKGROUNDS = [(70, 110, 150), (150, 170, 90), (110, 80, 140), (60, 140, 130),
                     (170, 140, 110), (90, 90, 90), (130, 160, 190), (100, 130, 70)]
SLIDE_BARS = (230, 225, 200)


def slide_background(n):
    return SLIDE_BACKGROUNDS[(n - 1) % len(SLIDE_BACKGROUNDS)]


class App:
    """Zintora.exe copied into its own folder and started there under Wine.

    Use as a context manager: whatever happens, its processes are gone after.
    """

    def __init__(self, session, folder, args=(), config=None, exe=None, start=True, win_exe=None):
        # win_exe: the exe's Windows path when a drive letter other than Z:
        # maps its folder, as Windows reports it for the process.
        self.win_exe = win_exe
        self.s = session
        self.folder = os.path.abspath(folder)
        self.args = [str(a) for a in args]
        src = exe or session.exe
        if not src or not os.path.isfile(src):
            raise AssertionError('program under test not found: %r (pass --exe)' % src)
        os.makedirs(self.folder, exist_ok=True)
        self.exe_name = os.path.basename(src)
        self.exe = os.path.join(self.folder, self.exe_name)
        if not os.path.exists(self.exe):
            shutil.copy2(src, self.exe)
        if config is not None:
            with open(os.path.join(self.folder, 'config.ini'), 'wb') as f:
                f.write(config)
        self.rc_file = os.path.join(self.folder, '.rc-%d' % id(self))
        self.log_path = os.path.join(session.test_dir(), 'app-%s.log' % len(session._owned))
        self.proc = None
        self.pid = None  # Windows pid (not the Linux one)
        session._owned.append(self)
        if start:
            self.start()

    def start(self, timeout=20):
        try:
            os.unlink(self.rc_file)
        except FileNotFoundError:
            pass
        before = {p.pid for p in self.s.probe.procs()}
        self._log = open(self.log_path, 'ab')
        # The exit code is written by sh, so a test can read it after the
        # Linux processes are gone; `wine` returns the program's own code.
        self.proc = subprocess.Popen(
            ['sh', '-c', 'wine "$0" "$@"; echo $? > "%s"' % self.rc_file, self.exe_name] + self.args,
            cwd=self.folder, env=self.s.env, stdout=self._log, stderr=subprocess.STDOUT,
            start_new_session=True)
        want_name, want_path = self.exe_name.lower(), (self.win_exe or winpath(self.exe)).lower()

        def mine():
            if self.exited():
                raise AssertionError('%s exited early with code %s' % (self.exe_name, self.rc()))
            for p in self.s.probe.procs():
                if p.pid in before or p.exe.lower() != want_name:
                    continue
                if not p.path or p.path.lower() == want_path:
                    return p.pid
            return None
        self.pid = wait_for(mine, timeout, what='Windows process of ' + self.exe_name)
        return self

    def linux_pid(self):
        """The Linux process running the program (for /proc figures), or None.

        `wine` becomes the program's process itself, so it is the child of
        the sh that records the exit code.
        """
        if self.proc is None:
            return None
        for d in os.listdir('/proc'):
            if not d.isdigit():
                continue
            try:
                with open('/proc/%s/stat' % d) as f:
                    stat = f.read()
            except OSError:
                continue
            # comm may hold spaces; the fields after its closing bracket do not.
            fields = stat[stat.rfind(')') + 2:].split()
            if int(fields[1]) == self.proc.pid:
                return int(d)
        return None

    def rc(self):
        try:
            with open(self.rc_file) as f:
                t = f.read().strip()
            return int(t) if t else None
        except FileNotFoundError:
            return None

    def exited(self):
        return self.rc() is not None

    def wait_exit(self, timeout=10):
        """The program's exit code; AssertionError if it is still running."""
        wait_for(self.exited, timeout, what='%s to exit' % self.exe_name)
        return self.rc()

    def windows(self, visible=True):
        return [w for w in self.s.probe.windows()
                if w.pid == self.pid and (visible is None or w.visible == visible)]

    def window(self, cls=None, title=None, where=None, timeout=10, what=None):
        """Waits for a top-level window of this process matching all filters."""
        def find():
            for w in self.windows():
                if cls is not None and w.cls != cls:
                    continue
                if title is not None and w.title != title:
                    continue
                if where is not None and not where(w):
                    continue
                return w
            return None
        return wait_for(find, timeout, what=what or 'window of %s (cls=%r title=%r)'
                        % (self.exe_name, cls, title))

    def overlay(self, timeout=10):
        """The full-screen layered tool window."""
        need = WS_EX_LAYERED | WS_EX_TOOLWINDOW
        return self.window(where=lambda w: (w.exstyle & need) == need, timeout=timeout,
                           what='overlay (layered tool window) of %s' % self.exe_name)

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            _killpg(self.proc)
        pid = self.pid
        if pid is not None:
            # The Windows process can outlive its Linux parent briefly; make sure
            # no window of it is left for the next test to trip over.
            try:
                wait_for(lambda: all(p.pid != pid for p in self.s.probe.procs()), 5,
                         what='process %d gone' % pid)
            except AssertionError:
                self.s.kill_wine_processes()
        if getattr(self, '_log', None):
            self._log.close()
            self._log = None

    close = kill

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        return False


# ---------------------------------------------------------------- prefix

class Prefix:
    """One Wine prefix, used by one session at a time.

    Wine reads the X display, the desktop mode and LogPixels when its server
    and desktop process start, and each process takes its code page from its
    own locale, so handing the prefix to another session ends every Wine
    process in it first.
    """

    def __init__(self, path):
        self.path = path
        self.env = dict(os.environ)
        for k in ('WINESERVER', 'WINELOADER', 'WINEDLLPATH', 'DISPLAY'):
            self.env.pop(k, None)
        self.env.update(WINEPREFIX=path, WINEARCH='win32', LC_ALL='zh_CN.UTF-8', LANG='zh_CN.UTF-8',
                        WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=')
        self.owner = None
        self.mode = 'plain'
        self.dpi = 96
        self.xrandr = True

    def make(self, display):
        env = dict(self.env, DISPLAY=display)
        subprocess.run(['wineboot', '-i'], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=180, check=True)
        subprocess.run(['wineserver', '-w'], env=env, timeout=120)

    def end_wine(self):
        """Ends every Wine process of the prefix, its server included."""
        subprocess.run(['wineserver', '-k'], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        try:
            subprocess.run(['wineserver', '-w'], env=self.env, timeout=30)
        except subprocess.TimeoutExpired:
            pass

    def keep_server(self):
        # One server for a session's whole stay: each new server re-reads
        # the registry and costs about half a second on the next wine start.
        subprocess.run(['wineserver', '-p'], env=self.env, timeout=30)


# ---------------------------------------------------------------- session

_live = []  # sessions to tear down on SIGTERM


class Session:
    def __init__(self, exe=None, probe=None, results=None, keep=False, screen=DEFAULT_SCREEN, prefix=None):
        self.exe = os.path.abspath(exe) if exe else None
        self.probe_exe = os.path.abspath(probe) if probe else None
        stamp = time.strftime('%Y%m%d-%H%M%S')
        self.results = os.path.abspath(results or os.path.join('/tmp/zintora-e2e', stamp))
        self.keep = keep
        self.screen = screen
        self.width, self.height = screen.width, screen.height
        self.tmp = None
        self.xvfb = None
        self.xhost = None  # the Xvfb that holds Xephyr, for several monitors
        self.touch_device = None
        self.wm = None
        self.display = None
        self.env = None
        self.prefix = prefix
        self._own_prefix = prefix is None
        self.test_name = 'session'
        self._owned = []
        self._shots = 0
        self.timings = {}
        self.probe = Probe(self)

    def sibling(self, screen):
        """A session of another screen that shares this one's prefix."""
        return Session(exe=self.exe, probe=self.probe_exe, results=self.results, keep=self.keep,
                       screen=screen, prefix=self.prefix)

    @property
    def mode(self):
        return self.prefix.mode

    @property
    def home_mode(self):
        """The desktop mode this session's screen runs in between tests."""
        return 'desktop' if self.screen.desktop else 'plain'

    # -- lifecycle

    def start(self):
        if not self.probe_exe or not os.path.isfile(self.probe_exe):
            raise RuntimeError('probe not found: %r (pass --probe)' % self.probe_exe)
        os.makedirs(self.results, exist_ok=True)
        self.tmp = tempfile.mkdtemp(prefix='zintora-e2e-')
        _live.append(self)
        atexit.register(self.stop)
        t = time.monotonic()
        self._start_x()
        self.timings['xvfb'] = time.monotonic() - t
        t = time.monotonic()
        if self.prefix is None:
            self.prefix = Prefix(os.path.join(self.tmp, 'prefix'))
            self.prefix.make(self.display)
        self.activate()
        self.timings['prefix'] = time.monotonic() - t
        return self

    def _free_display(self, start=90):
        for n in range(start, 200):
            if not (os.path.exists('/tmp/.X%d-lock' % n) or os.path.exists('/tmp/.X11-unix/X%d' % n)):
                return n
        raise RuntimeError('no free X display number')

    def _wait_x(self, server, display, timeout=10):
        env = dict(os.environ, DISPLAY=display)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and server.poll() is None:
            if subprocess.run(['xdpyinfo'], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return env
            time.sleep(0.05)
        return None

    def _start_x(self):
        w, h = self.screen.x_size
        n = 89
        for _ in range(20):
            n = self._free_display(n + 1)
            self.display = ':%d' % n
            log = open(os.path.join(self.tmp, 'xvfb.log'), 'ab')
            if self.screen.heads:
                # Xvfb lays its Xinerama heads over each other; Xephyr lays
                # them side by side, on a host Xvfb large enough to hold them.
                host = ':%d' % self._free_display(n + 1)
                self.xhost = subprocess.Popen(
                    ['Xvfb', host, '-screen', '0', '%dx%dx24' % (w + 16, h + 16), '-nolisten', 'tcp',
                     '-noreset'], stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
                if not self._wait_x(self.xhost, host):
                    _killpg(self.xhost)
                    self.xhost = None
                    continue
                sizes = [(self.screen.width, self.screen.height)] + list(self.screen.heads)
                cmd = ['Xephyr', self.display, '+xinerama', '-ac', '-noreset', '-nolisten', 'tcp']
                for sw, sh in sizes:
                    cmd += ['-screen', '%dx%dx%d' % (sw, sh, self.screen.depth)]
                self.xvfb = subprocess.Popen(cmd, env=dict(os.environ, DISPLAY=host),
                                             stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
            elif self.screen.touch:
                conf = os.path.join(self.tmp, 'xorg-touch.conf')
                with open(conf, 'w') as f:
                    f.write(_xorg_touch_config(w, h, self._touch_socket()))
                self.xvfb = subprocess.Popen(
                    ['Xorg', self.display, '-config', conf, '-noreset', '-nolisten', 'tcp',
                     '-logfile', os.path.join(self.tmp, 'xorg.log'), '-sharevts', '-novtswitch'],
                    stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
            else:
                # -noreset: otherwise the server resets whenever its last client
                # leaves (e.g. after `wineserver -k`) and the root turns black.
                self.xvfb = subprocess.Popen(
                    ['Xvfb', self.display, '-screen', '0', '%dx%dx%d' % (w, h, self.screen.depth),
                     '-nolisten', 'tcp', '-noreset'],
                    stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
            env = self._wait_x(self.xvfb, self.display)
            if env:
                self._start_wm(env)
                subprocess.run(['xsetroot', '-solid', ROOT_HEX], env=env, check=True)
                return
            _killpg(self.xvfb)  # lost a race for this number, or it is stuck: next one
            if self.xhost is not None:
                _killpg(self.xhost)
                self.xhost = None
        raise RuntimeError('could not start Xvfb')

    def _touch_socket(self):
        return os.path.join(self.tmp, 'touch.sock')

    def touch(self):
        """The touch device of a touch screen, connected at the first call."""
        if not self.screen.touch:
            raise RuntimeError('the screen %s has no touch device' % self.screen.name)
        if self.touch_device is None:
            wait_for(lambda: os.path.exists(self._touch_socket()), 10, what='the touch socket')
            self.touch_device = TouchDevice(self._touch_socket(), self.width, self.height)
        return self.touch_device

    def activate(self):
        """Takes the prefix over for this session's display, DPI and mode."""
        px = self.prefix
        if px.owner is self:
            return
        if px.owner is not None:
            px.owner._kill_owned()
            px.owner.probe.stop()
        px.owner = None
        px.end_wine()
        self.env = dict(px.env, DISPLAY=self.display, LC_ALL=self.screen.locale, LANG=self.screen.locale)
        # Xephyr's RandR has one output: Wine makes a monitor of each
        # Xinerama head only when told to leave RandR alone.
        xrandr = not self.screen.heads
        if px.xrandr != xrandr:
            key = r'HKCU\Software\Wine\X11 Driver'
            if xrandr:
                self._reg('delete', key, '/v', 'UseXRandR', check=False)
            else:
                self._reg('add', key, '/v', 'UseXRandR', '/d', 'N')
            px.xrandr = xrandr
            px.end_wine()
        if px.dpi != self.screen.dpi:
            self._reg('add', r'HKCU\Control Panel\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD',
                      '/d', self.screen.dpi)
            px.dpi = self.screen.dpi
            px.end_wine()
        px.owner = self
        px.keep_server()
        self.set_mode(self.home_mode)
        bits = 32 if self.screen.depth == 24 else self.screen.depth
        want = (self.width, self.height, bits, self.screen.dpi)
        wait_for(lambda: self.probe.display() == want, 15, what='Wine to see the screen %s' % (want,))

    def _start_wm(self, env):
        """statewm.py, which only keeps WM_STATE: with no window manager at
        all, Wine waits 2 s on every hide of a window that has a caption."""
        log = os.path.join(self.tmp, 'statewm.log')
        with open(log, 'wb') as err:
            self.wm = subprocess.Popen([sys.executable, os.path.join(HERE, 'statewm.py')], env=env,
                                       stdout=subprocess.PIPE, stderr=err, start_new_session=True)
        ready, _, _ = select.select([self.wm.stdout], [], [], 10)
        if not ready or self.wm.stdout.readline().strip() != b'ready':
            self._stop_wm()
            raise RuntimeError('window manager did not start on %s (%s)' % (self.display, log))

    def _stop_wm(self):
        if self.wm is not None:
            _killpg(self.wm, signal.SIGTERM)
            self.wm.stdout.close()
            self.wm = None

    def kill_wine_processes(self):
        self.probe.stop()
        self.prefix.end_wine()
        self.prefix.keep_server()

    def stop(self):
        if self.tmp is None:
            return
        self._kill_owned()
        self.probe.stop()
        if self.prefix is not None and (self.prefix.owner is self or self._own_prefix):
            self.prefix.end_wine()
            self.prefix.owner = None
        self._stop_wm()
        if self.touch_device is not None:
            self.touch_device.close()
            self.touch_device = None
        if self.xvfb is not None:
            _killpg(self.xvfb, signal.SIGTERM)
            self.xvfb = None
        if self.xhost is not None:
            _killpg(self.xhost, signal.SIGTERM)
            self.xhost = None
        if not self.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)
        self.tmp = None
        if self in _live:
            _live.remove(self)

    # -- per test

    def begin_test(self, name):
        self.activate()
        self.test_name = name
        self._shots = 0
        self._owned = []
        self.forget_journals()

    def forget_journals(self):
        """A program whose own folder cannot be written keeps its journal
        in the prefix's local application data, which every test shares:
        the ink a killed program left there must not come back in the next
        test. The journals beside config.ini go with each test's folder."""
        users = os.path.join(self.env['WINEPREFIX'], 'drive_c', 'users')
        for folder in glob.glob(os.path.join(users, '*', 'AppData', 'Local', 'Zintora')):
            shutil.rmtree(folder, ignore_errors=True)

    def _kill_owned(self):
        # Teardown goes on past a process that is already gone.
        for o in reversed(self._owned):
            try:
                o.kill()
            except Exception:
                pass
        self._owned = []

    def end_test(self):
        self._kill_owned()
        if self.mode != self.home_mode:
            self.set_mode(self.home_mode)
        elif self.strays():
            # Something a test started behind the harness's back: start the
            # next test from a clean Wine, not from its leftovers.
            self.kill_wine_processes()
        # A test may leave the mouse button held or the pointer somewhere odd.
        self.xdo('mouseup', '1')
        self.move(self.width - 1, self.height - 1)

    def strays(self):
        """Windows processes that are neither Wine's own nor the probe."""
        probe = winpath(self.probe_exe).lower()
        return [p for p in self.probe.procs()
                if p.path and not p.path.lower().startswith('c:\\windows\\') and p.path.lower() != probe]

    def test_dir(self):
        """Artefacts of the current test (kept after the run)."""
        d = os.path.join(self.results, self.test_name)
        os.makedirs(d, exist_ok=True)
        return d

    def test_tmp(self):
        d = os.path.join(self.tmp, 'work', self.test_name)
        os.makedirs(d, exist_ok=True)
        return d

    def workdir(self, name):
        """A fresh folder for one App; `name` may hold CJK characters."""
        d = os.path.join(self.test_tmp(), name)
        if os.path.exists(d):
            shutil.rmtree(d)
        os.makedirs(d)
        return d

    def app(self, folder=None, args=(), config=None, **kw):
        if folder is None:
            folder = self.workdir('app%d' % len(self._owned))
        return App(self, folder, args=args, config=config, **kw)

    def target(self, x, y, w, h, log=None):
        return Target(self, x, y, w, h, log=log)

    def slides(self, x=0, y=0, w=None, h=None, log=None):
        """A slide show over the whole screen, or the rectangle given;
        shown once it returns."""
        show = Slides(self, x, y, self.width if w is None else w, self.height if h is None else h,
                      log=log)
        show.wait_shown()
        return show

    # -- desktop modes

    def set_mode(self, mode):
        """'plain' (each window an X window) or 'desktop' (virtual desktop with taskbar).

        Wine reads the choice when its desktop process starts, so every Wine
        process is ended here and the next one starts in the new mode.
        """
        if mode not in ('plain', 'desktop'):
            raise ValueError(mode)
        if mode == self.mode:
            return
        for o in list(self._owned):
            o.kill()
        self.probe.stop()
        if mode == 'desktop':
            self._reg('add', r'HKCU\Software\Wine\Explorer\Desktops', '/v', 'shell',
                      '/d', '%dx%d' % (self.width, self.height))
            self._reg('add', r'HKCU\Software\Wine\Explorer', '/v', 'Desktop', '/d', 'shell')
        else:
            self._reg('delete', r'HKCU\Software\Wine\Explorer', '/v', 'Desktop', check=False)
        self.kill_wine_processes()
        if mode == 'plain':
            _focus_follows_pointer(self.env)
        self.prefix.mode = mode
        want = (0, 0, self.width, self.height - 20) if mode == 'desktop' else (0, 0, self.width, self.height)
        wait_for(lambda: self.probe.workarea() == want, 15, what='work area of %s mode' % mode)

    def _reg(self, *args, check=True):
        subprocess.run(['wine', 'reg'] + [str(a) for a in args] + ['/f'], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=check)

    # -- X input

    def xdo(self, *args):
        subprocess.run(['xdotool'] + [str(a) for a in args], env=self.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL)

    # No --sync: xdotool 3.20160805 then blocks for seconds when the pointer
    # is already at the target point. Xvfb applies XTest moves in order anyway.
    def move(self, x, y):
        self.xdo('mousemove', x, y)

    def click(self, x, y, button=1):
        self.xdo('mousemove', x, y, 'click', button)

    def down(self, x=None, y=None, button=1):
        if x is not None:
            self.move(x, y)
        self.xdo('mousedown', button)

    def up(self, x=None, y=None, button=1):
        if x is not None:
            self.move(x, y)
        self.xdo('mouseup', button)

    def drag(self, points, step_delay=0.01, step=8, button=1):
        """Press at the first point, glide through the rest, release at the last.

        Runs as one xdotool command so the moves are not spaced out by
        process starts.
        """
        pts = list(points)
        # A pause after the press too: a move at once after it is lost.
        cmd = ['mousemove', pts[0][0], pts[0][1], 'sleep', step_delay, 'mousedown', button,
               'sleep', max(step_delay, 0.05)]
        cur = pts[0]
        for nxt in pts[1:]:
            dx, dy = nxt[0] - cur[0], nxt[1] - cur[1]
            n = max(1, int(max(abs(dx), abs(dy)) / step))
            for i in range(1, n + 1):
                cmd += ['mousemove', int(round(cur[0] + dx * i / n)), int(round(cur[1] + dy * i / n)),
                        'sleep', step_delay]
            cur = nxt
        cmd += ['mouseup', button]
        self.xdo(*cmd)

    def key(self, name):
        self.xdo('key', name)

    # Windows gives the keys to the foreground window. Wine 8 on bare X
    # gives them to the X window with the X focus, or under the pointer
    # while the focus is PointerRoot, and moves no X focus to the window it
    # makes foreground: a window manager would. These two play its part.
    def focus_foreground(self):
        """Puts the X focus on the X window of the Windows foreground window,
        whichever program's it is, so keys land where Windows puts them;
        returns that window's handle."""
        hwnd = self.probe.focus().foreground
        xid = self.probe.prop(hwnd, '__wine_x11_whole_window') if hwnd else 0
        if not xid:
            raise AssertionError('no X window for the foreground window 0x%x' % hwnd)
        self.xdo('windowfocus', xid)
        return hwnd

    def focus_follows_pointer(self):
        """The X focus back at PointerRoot, as every test expects it."""
        _focus_follows_pointer(self.env)

    # -- screen

    def screenshot(self, name='shot'):
        """Saves the X root as PNG among the test's artefacts; returns a Shot."""
        self._shots += 1
        path = os.path.join(self.test_dir(), '%02d-%s.png' % (self._shots, name))
        subprocess.run(['import', '-window', 'root', path], env=self.env, check=True, timeout=30)
        raw = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], check=True, timeout=30,
                             stdout=subprocess.PIPE).stdout
        w, h = self.screen.x_size
        if len(raw) != w * h * 3:
            raise RuntimeError('screenshot has %d bytes, expected %d' % (len(raw), w * h * 3))
        return Shot(path, w, h, raw)

    shot = screenshot

    def note(self, name, text):
        with open(os.path.join(self.test_dir(), name), 'w') as f:
            f.write(text)

    def x_cursor(self):
        """The cursor the X server shows, as Wine handed it over: a Rec of
        width, height, hot spot (xhot, yhot) and rows of (r, g, b, a). A
        screenshot leaves the cursor out, and the probe cannot read another
        process's cursor under Wine."""
        return _x_cursor_image(self.env)


def _focus_follows_pointer(env):
    """Gives the X keyboard focus back to whatever window the pointer is in,
    as a fresh X server has it. The virtual desktop takes the focus for its
    own window and leaves it at None when it ends; in plain mode keys would
    then reach no window that Wine does not focus itself, the overlay among
    them."""
    x11 = ctypes.CDLL(ctypes.util.find_library('X11'))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(env['DISPLAY'].encode())
    if display:
        pointer_root = 1  # also RevertToPointerRoot; the time is CurrentTime, 0
        x11.XSetInputFocus(display, pointer_root, pointer_root, 0)
        x11.XCloseDisplay(display)


class _XFixesCursorImage(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short),
                ('width', ctypes.c_ushort), ('height', ctypes.c_ushort),
                ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort),
                ('cursor_serial', ctypes.c_ulong), ('pixels', ctypes.POINTER(ctypes.c_ulong)),
                ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]


def _x_cursor_image(env):
    x11 = ctypes.CDLL(ctypes.util.find_library('X11'))
    xfixes = ctypes.CDLL(ctypes.util.find_library('Xfixes'))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(env['DISPLAY'].encode())
    if not display:
        raise RuntimeError('cannot open display %s' % env['DISPLAY'])
    try:
        image = xfixes.XFixesGetCursorImage(display)
        if not image:
            raise RuntimeError('no cursor image')
        c = image.contents
        # Each pixel is an unsigned long holding 32-bit ARGB.
        argb = [c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height)]
        rows = [[(p >> 16 & 255, p >> 8 & 255, p & 255, p >> 24) for p in argb[y * c.width:(y + 1) * c.width]]
                for y in range(c.height)]
        rec = Rec(width=c.width, height=c.height, xhot=c.xhot, yhot=c.yhot, rows=rows)
        x11.XFree(image)
        return rec
    finally:
        x11.XCloseDisplay(display)


# ---------------------------------------------------------------- helpers for tests

def signal_teardown():
    """Tear every session down on SIGTERM too (as `timeout` sends), so CI
    never keeps a stray Xvfb; pytest itself handles SIGINT."""
    def handler(signum, frame):
        for session in list(reversed(_live)):
            session.stop()
        sys.exit(128 + signum)
    signal.signal(signal.SIGTERM, handler)
