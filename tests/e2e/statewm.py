"""The least window manager that spares Wine its 2 s wait on every hide.

Wine's X11 driver withdraws a managed window (one with a caption, or a
full-screen popup) only once a window manager has marked it mapped in the
window's WM_STATE property, and maps it again only once it is marked
withdrawn; with no window manager it gives up after 2000 ms each time.
This one keeps WM_STATE and nothing else: it maps, moves and stacks every
window exactly as asked, draws no frames, sets no focus and advertises no
EWMH support, so Wine places and stacks its windows as on a bare X server.

    python3 statewm.py    # on $DISPLAY; prints "ready" once it holds the root

Python standard library only (ctypes on libX11).
"""

import ctypes
import ctypes.util
import sys

UNMAP_NOTIFY, DESTROY_NOTIFY, MAP_REQUEST, CONFIGURE_REQUEST, CIRCULATE_REQUEST = 18, 17, 20, 23, 27
SUBSTRUCTURE_NOTIFY_MASK, SUBSTRUCTURE_REDIRECT_MASK = 1 << 19, 1 << 20
WITHDRAWN_STATE, NORMAL_STATE = 0, 1
PROP_MODE_REPLACE = 0
PLACE_ON_TOP = 0
BAD_ACCESS = 10

Window = ctypes.c_ulong


class AnyEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p)]


class MapRequest(ctypes.Structure):  # also the layout of UnmapNotify and DestroyNotify
    _fields_ = AnyEvent._fields_ + [('parent', Window), ('window', Window)]


class ConfigureRequest(ctypes.Structure):
    _fields_ = MapRequest._fields_ + [
        ('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
        ('border_width', ctypes.c_int), ('above', Window), ('detail', ctypes.c_int),
        ('value_mask', ctypes.c_ulong)]


class CirculateRequest(ctypes.Structure):
    _fields_ = MapRequest._fields_ + [('place', ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [('any', AnyEvent), ('map', MapRequest), ('configure', ConfigureRequest),
                ('circulate', CirculateRequest), ('pad', ctypes.c_long * 24)]


class ErrorEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('display', ctypes.c_void_p), ('resourceid', ctypes.c_ulong),
                ('serial', ctypes.c_ulong), ('error_code', ctypes.c_ubyte)]


class WindowChanges(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int),
                ('height', ctypes.c_int), ('border_width', ctypes.c_int), ('sibling', Window),
                ('stack_mode', ctypes.c_int)]


ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ErrorEvent))


def load_xlib():
    x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
    dpy, win, atom, c_int = ctypes.c_void_p, Window, ctypes.c_ulong, ctypes.c_int
    for name, res, args in (
            ('XOpenDisplay', dpy, [ctypes.c_char_p]),
            ('XDefaultRootWindow', win, [dpy]),
            ('XInternAtom', atom, [dpy, ctypes.c_char_p, c_int]),
            ('XSetErrorHandler', ctypes.c_void_p, [ErrorHandler]),
            ('XSelectInput', c_int, [dpy, win, ctypes.c_long]),
            ('XSync', c_int, [dpy, c_int]),
            ('XNextEvent', c_int, [dpy, ctypes.POINTER(Event)]),
            ('XMapWindow', c_int, [dpy, win]),
            ('XRaiseWindow', c_int, [dpy, win]),
            ('XLowerWindow', c_int, [dpy, win]),
            ('XConfigureWindow', c_int, [dpy, win, ctypes.c_uint, ctypes.POINTER(WindowChanges)]),
            ('XChangeProperty', c_int, [dpy, win, atom, atom, c_int, c_int, ctypes.c_void_p, c_int])):
        f = getattr(x, name)
        f.restype, f.argtypes = res, args
    return x


def main():
    x = load_xlib()
    dpy = x.XOpenDisplay(None)
    if not dpy:
        sys.exit('statewm: cannot open the display')
    root = x.XDefaultRootWindow(dpy)
    wm_state = x.XInternAtom(dpy, b'WM_STATE', 0)

    # Only one client may redirect the root; any other failure is a window
    # that went away between its request and our answer, which is harmless.
    taken = []

    @ErrorHandler
    def on_error(_dpy, error):
        if error.contents.error_code == BAD_ACCESS:
            taken.append(True)
        return 0

    x.XSetErrorHandler(on_error)
    x.XSelectInput(dpy, root, SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(dpy, 0)
    if taken:
        sys.exit('statewm: another window manager holds the display')
    print('ready', flush=True)

    def set_state(window, state):
        data = (ctypes.c_long * 2)(state, 0)  # state, icon window
        x.XChangeProperty(dpy, window, wm_state, wm_state, 32, PROP_MODE_REPLACE, data, 2)

    mapped_by_us = set()
    ev = Event()
    while True:
        x.XNextEvent(dpy, ctypes.byref(ev))
        kind = ev.any.type
        if kind == MAP_REQUEST:
            mapped_by_us.add(ev.map.window)
            set_state(ev.map.window, NORMAL_STATE)
            x.XMapWindow(dpy, ev.map.window)
        elif kind == CONFIGURE_REQUEST:
            c = ev.configure
            changes = WindowChanges(c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail)
            x.XConfigureWindow(dpy, c.window, c.value_mask, ctypes.byref(changes))
        elif kind == CIRCULATE_REQUEST:
            restack = x.XRaiseWindow if ev.circulate.place == PLACE_ON_TOP else x.XLowerWindow
            restack(dpy, ev.circulate.window)
        elif kind == UNMAP_NOTIFY and ev.map.window in mapped_by_us:
            set_state(ev.map.window, WITHDRAWN_STATE)
        elif kind == DESTROY_NOTIFY:
            mapped_by_us.discard(ev.map.window)


if __name__ == '__main__':
    main()
