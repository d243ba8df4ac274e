# Times a window from its cause to its first whole paint: sends Shift+F12 through the XTest
# extension, or starts a command, and prints the milliseconds until a window of that title has
# painted all of itself. Each new top-level window is watched through the DAMAGE extension; the
# rectangles that its own drawing damages are added up until they cover the whole window, but for
# the parts that windows above it hide (a window's drawing never reaches those), so the clock
# stops when the window can be seen whole, not when its frame is mapped nor at a first partial
# paint. One X client, ready before the key or the start: the time is the program's, not that of
# starting a tool for the key and for every look at the windows, nor of the looking.
#   python3 key_to_window.py TITLE [TIMEOUT_SECONDS]
# the key, then a window titled TITLE;
#   python3 key_to_window.py --launch TIMEOUT_SECONDS TITLE COMMAND [ARGUMENTS...]
# the command's start (posix_spawn), then a window of that process whose title begins with TITLE;
# the process is ended after.
import ctypes, os, select, signal, sys, time

from x_client import Attributes, DamageNotify, ul, x, xd, xt

launch = sys.argv[1] == "--launch"
title = (sys.argv[3] if launch else sys.argv[1]).encode()
limit = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
command = sys.argv[4:] if launch else []
child = 0
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
names = [x.XInternAtom(d, b"_NET_WM_NAME", 0), x.XInternAtom(d, b"WM_NAME", 0)]
pid_atom = x.XInternAtom(d, b"_NET_WM_PID", 0)


def prop(w, atom, length):
    kind, fmt, n, after = ul(), ctypes.c_int(), ul(), ul()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    if x.XGetWindowProperty(d, w, atom, 0, length, 0, 0, ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                            ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None, 0, b""
    count = n.value
    value = ctypes.cast(data, ctypes.POINTER(ul))[0] if count and fmt.value == 32 else 0
    text = bytes(data[:count]) if fmt.value == 8 else b""
    x.XFree(data)
    return kind.value, value, text


def name(w):
    for atom in names:
        kind, _, text = prop(w, atom, 256)
        if kind:
            return text
    return b""


# Windows found not to be the one timed: a window is titled before it is shown, so before it
# paints.
others = set()


def wanted(w):
    if w in others:
        return False
    if launch:
        found = prop(w, pid_atom, 1)[1] == child and name(w).startswith(title)
    else:
        found = name(w) == title
    if not found:
        others.add(w)
    return found


def children(w):
    # The window's parent and its children, bottom to top.
    r, parent, kids, n = ul(), ul(), ctypes.POINTER(ul)(), ctypes.c_uint()
    if not x.XQueryTree(d, w, ctypes.byref(r), ctypes.byref(parent), ctypes.byref(kids), ctypes.byref(n)):
        return 0, []
    found = [kids[i] for i in range(n.value)]
    if kids:
        x.XFree(kids)
    return parent.value, found


def hidden(w):
    # The parts of the window, in its own coordinates, that the viewable top-level windows above
    # the one holding it (its window manager's frame) cover.
    top = w
    while True:
        parent = children(top)[0]
        if not parent or parent == root:
            break
        top = parent
    stack = children(root)[1]
    if top not in stack:
        return []
    left, upper, inner = ctypes.c_int(), ctypes.c_int(), ul()
    x.XTranslateCoordinates(d, w, root, 0, 0, ctypes.byref(left), ctypes.byref(upper), ctypes.byref(inner))
    parts = []
    for above in stack[stack.index(top) + 1:]:
        a = Attributes()
        if x.XGetWindowAttributes(d, above, ctypes.byref(a)) and a.map_state == 2 and a.c_class == 1:
            edge = 2 * a.border_width
            parts.append((a.x - left.value, a.y - upper.value, a.width + edge, a.height + edge))
    return parts


def covered(rects, width, height):
    # True when the rectangles cover 0..width x 0..height: in each band between the rectangles'
    # left and right edges, the spans of those crossing it must leave no gap.
    edges = sorted({0, width} | {min(max(r[0], 0), width) for r in rects}
                   | {min(max(r[0] + r[2], 0), width) for r in rects})
    for left, right in zip(edges, edges[1:]):
        if left == right:
            continue
        reach = 0
        for top, bottom in sorted((r[1], r[1] + r[3]) for r in rects if r[0] <= left and r[0] + r[2] >= right):
            if top > reach:
                return False
            reach = max(reach, bottom)
        if reach < height:
            return False
    return True


base, error_base = ctypes.c_int(), ctypes.c_int()
if not xd.XDamageQueryExtension(d, ctypes.byref(base), ctypes.byref(error_base)):
    sys.exit("no DAMAGE extension")
x.XSelectInput(d, root, 1 << 19)  # SubstructureNotifyMask: the top-level windows made
shift, f12 = x.XKeysymToKeycode(d, 0xFFE1), x.XKeysymToKeycode(d, 0xFFC9)
x.XSync(d, 0)
fd = x.XConnectionNumber(d)
event = (ctypes.c_long * 24)()
damage = ctypes.cast(event, ctypes.POINTER(DamageNotify)).contents
# What each watched window's drawing has damaged since its size last changed, with that size.
painted = {}


def stop(code=0):
    if child:
        os.kill(child, signal.SIGKILL)
        os.waitpid(child, 0)
    sys.exit(code)


t0 = time.perf_counter()
if launch:
    null = os.open(os.devnull, os.O_RDWR)
    child = os.posix_spawnp(command[0], command, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1),
                                                                           (os.POSIX_SPAWN_DUP2, null, 2)])
else:
    for code, down in ((shift, 1), (f12, 1), (f12, 0), (shift, 0)):
        xt.XTestFakeKeyEvent(d, code, down, 0)
    x.XFlush(d)
while time.perf_counter() - t0 < limit:
    while x.XPending(d):
        x.XNextEvent(d, event)
        kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
        if kind == 16:  # CreateNotify: a new top-level window, every rectangle of its drawing reported
            xd.XDamageCreate(d, event[5], 0)  # XDamageReportRawRectangles
        elif kind == base.value:  # XDamageNotify
            area, geometry = damage.area, damage.geometry
            size = (geometry.width, geometry.height)
            rects, seen = painted.get(damage.drawable, ([], None))
            if seen != size:
                rects = []
            rects.append((area.x, area.y, area.width, area.height))
            painted[damage.drawable] = (rects, size)
            whole = covered(rects, *size)
            # The last rectangle of a drawing: is the window, but for what hides it, whole now?
            if (whole or not damage.more) and wanted(damage.drawable) \
                    and (whole or covered(rects + hidden(damage.drawable), *size)):
                print("%.1f" % ((time.perf_counter() - t0) * 1000))
                stop()
            if whole:
                painted[damage.drawable] = ([], size)  # another window, painted whole: from scratch
    select.select([fd], [], [], 0.05)
print("no whole paint of a window " + title.decode(), file=sys.stderr)
stop(1)
