#!/usr/bin/env python3
"""Drops files on an X window the way a file manager does, through the X drag-and-drop protocol
(XDND): it owns the drag's selection, enters the window, moves to the point, drops there and
hands over the paths as a text/uri-list when the window asks for them. Wine turns such a drop on
a window that accepts files into the WM_DROPFILES message a drop from the shell gives.

  xdnd-drop.py <window id> <x> <y> <path>...

The point is on the screen. Exit status 0 once the window has accepted and finished the drop,
1 when it refused it or did not answer within ten seconds. Needs only libX11 (through ctypes).
"""
import ctypes
import ctypes.util
import os
import sys
import time
import urllib.parse

Atom = ctypes.c_ulong
XWindow = ctypes.c_ulong


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", XWindow), ("message_type", Atom), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", XWindow), ("requestor", XWindow), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", XWindow), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage),
                ("request", SelectionRequest), ("notify", SelectionNotify),
                ("pad", ctypes.c_long * 24)]


SELECTION_NOTIFY, SELECTION_REQUEST, CLIENT_MESSAGE = 31, 30, 33
XA_ATOM = 4
PROP_MODE_REPLACE = 0

x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = XWindow
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = Atom
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XCreateSimpleWindow.restype = XWindow
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, XWindow, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, XWindow, ctypes.c_ulong]
x.XSendEvent.argtypes = [ctypes.c_void_p, XWindow, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XChangeProperty.argtypes = [ctypes.c_void_p, XWindow, Atom, Atom, ctypes.c_int, ctypes.c_int,
                              ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, XWindow, Atom, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, Atom, ctypes.POINTER(Atom),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_void_p)]
x.XQueryTree.argtypes = [ctypes.c_void_p, XWindow, ctypes.POINTER(XWindow),
                         ctypes.POINTER(XWindow), ctypes.POINTER(ctypes.POINTER(XWindow)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFree.argtypes = [ctypes.c_void_p]


def aware_version(display, window, aware):
    """The XDND version the window announces, or None."""
    kind, form = Atom(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, aware, 0, 1, 0, XA_ATOM, ctypes.byref(kind),
                            ctypes.byref(form), ctypes.byref(count), ctypes.byref(after),
                            ctypes.byref(data)) != 0 or not data.value:
        return None
    version = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
    x.XFree(data)
    return version


def drop_target(display, window, aware):
    """The window or the first of its descendants that takes drops, with its version."""
    version = aware_version(display, window, aware)
    if version is not None:
        return window, version
    root, parent = XWindow(), XWindow()
    children, count = ctypes.POINTER(XWindow)(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                        ctypes.byref(children), ctypes.byref(count)):
        return None, None
    found = (None, None)
    for i in range(count.value):
        found = drop_target(display, children[i], aware)
        if found[0]:
            break
    if children:
        x.XFree(children)
    return found


def main():
    if len(sys.argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    window, point_x, point_y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    uris = "".join("file://" + urllib.parse.quote(os.path.abspath(path)) + "\r\n"
                   for path in sys.argv[4:]).encode()

    display = x.XOpenDisplay(None)
    if not display:
        sys.stderr.write("xdnd-drop: cannot open the display\n")
        return 1

    def atom(name):
        return x.XInternAtom(display, name.encode(), 0)

    names = ["XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
             "XdndDrop", "XdndFinished", "XdndActionCopy", "text/uri-list"]
    atoms = {name: atom(name) for name in names}
    target, version = drop_target(display, window, atoms["XdndAware"])
    if not target:
        sys.stderr.write("xdnd-drop: window 0x%x takes no drops\n" % window)
        return 1
    source = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    x.XSetSelectionOwner(display, atoms["XdndSelection"], source, 0)

    def send(kind, *values):
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = target
        event.client.message_type = atoms[kind]
        event.client.format = 32
        event.client.l[0] = source
        for i, value in enumerate(values, 1):
            event.client.l[i] = value
        x.XSendEvent(display, target, 0, 0, ctypes.byref(event))
        x.XFlush(display)

    def answer(request):
        """Hands the paths to a window that asks for the drag's selection."""
        reply = Event()
        reply.notify.type = SELECTION_NOTIFY
        reply.notify.requestor = request.requestor
        reply.notify.selection = request.selection
        reply.notify.target = request.target
        reply.notify.time = request.time
        reply.notify.property = 0
        if request.target == atoms["text/uri-list"]:
            x.XChangeProperty(display, request.requestor, request.property, request.target, 8,
                              PROP_MODE_REPLACE, uris, len(uris))
            reply.notify.property = request.property
        x.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(reply))
        x.XFlush(display)

    def wait_for(kind):
        """Answers requests until a message of the kind arrives; its data, or None."""
        end = time.monotonic() + 10
        event = Event()
        while time.monotonic() < end:
            if not x.XPending(display):
                time.sleep(0.005)
                continue
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == SELECTION_REQUEST:
                answer(event.request)
            elif event.type == CLIENT_MESSAGE and event.client.message_type == atoms[kind]:
                return list(event.client.l)
        return None

    send("XdndEnter", min(version, 5) << 24, atoms["text/uri-list"], 0, 0)
    send("XdndPosition", 0, (point_x << 16) | point_y, 0, atoms["XdndActionCopy"])
    status = wait_for("XdndStatus")
    if not status or not status[1] & 1:
        sys.stderr.write("xdnd-drop: the window %s the drop\n" %
                         ("refused" if status else "did not answer"))
        return 1
    send("XdndDrop", 0, 0)
    if not wait_for("XdndFinished"):
        sys.stderr.write("xdnd-drop: the window did not finish the drop\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
