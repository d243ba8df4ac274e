# Sends Shift+F12 through the XTest extension and waits, on the X events, until a viewable window
# has the title given (as `xdotool search --onlyvisible --name` would find it); prints the
# milliseconds between the key and the moment the window's frame was mapped. One X client, ready
# before the key: the time is the program's, not that of starting a tool for the key and for every
# look at the windows, nor of the looking itself (while the window manager takes in the program's
# next windows it holds the server, and a look can wait 10-20 ms for it).
#   python3 key_to_window.py TITLE [TIMEOUT_SECONDS]
# With --launch it starts the command instead of sending the key, waits until a window of that
# process (_NET_WM_PID) is viewable, prints the milliseconds from the start, and ends the process:
#   python3 key_to_window.py --launch TIMEOUT_SECONDS COMMAND [ARGUMENTS...]
# With --paint it starts the command and prints the milliseconds until the first paint (the first
# X damage, through the DAMAGE extension) of a window of that process whose title begins with
# TITLE, and ends the process:
#   python3 key_to_window.py --paint TIMEOUT_SECONDS TITLE COMMAND [ARGUMENTS...]
import ctypes, select, subprocess, sys, time

from x_client import Attributes, ul, vp, x, xd, xt

paint = sys.argv[1] == "--paint"
launch = sys.argv[1] == "--launch" or paint
title = sys.argv[3].encode() if paint else b"" if launch else sys.argv[1].encode()
limit = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
command = sys.argv[4:] if paint else sys.argv[3:] if launch else []
child = None
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
names = [x.XInternAtom(d, b"_NET_WM_NAME", 0), x.XInternAtom(d, b"WM_NAME", 0)]
pid_atom = x.XInternAtom(d, b"_NET_WM_PID", 0)

def pid(w):
    kind, fmt, n, after = ul(), ctypes.c_int(), ul(), ul()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    if x.XGetWindowProperty(d, w, pid_atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                            ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return 0
    value = ctypes.cast(data, ctypes.POINTER(ul))[0] if n.value else 0
    x.XFree(data)
    return value

def wanted(w):
    return pid(w) == child.pid if launch else name(w) == title

def name(w):
    for atom in names:
        kind, fmt, n, after = ul(), ctypes.c_int(), ul(), ul()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if x.XGetWindowProperty(d, w, atom, 0, 256, 0, 0, ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                                ctypes.byref(after), ctypes.byref(data)) == 0 and data:
            text = bytes(data[: n.value])
            x.XFree(data)
            if kind.value:
                return text
    return b""

def viewable(w):
    a = Attributes()
    return x.XGetWindowAttributes(d, w, ctypes.byref(a)) != 0 and a.map_state == 2

def search(w):
    # 2 when the window or one inside it has the title and is viewable (as xdotool --onlyvisible
    # finds it), 1 when one has the title but is not viewable yet, else 0.
    if wanted(w):
        return 2 if viewable(w) else 1
    r, p, kids, n = ul(), ul(), ctypes.POINTER(ul)(), ctypes.c_uint()
    if not x.XQueryTree(d, w, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return 0
    children = [kids[i] for i in range(n.value)]
    if kids:
        x.XFree(kids)
    best = 0
    for c in children:
        best = max(best, search(c))
        if best == 2:
            break
    return best

x.XSelectInput(d, root, 1 << 19)  # SubstructureNotifyMask: the frames that are mapped, the windows made
damage_event = None
if paint:
    base, error_base = ctypes.c_int(), ctypes.c_int()
    if not xd.XDamageQueryExtension(d, ctypes.byref(base), ctypes.byref(error_base)):
        sys.exit("no DAMAGE extension")
    damage_event = base.value  # XDamageNotify
shift, f12 = x.XKeysymToKeycode(d, 0xFFE1), x.XKeysymToKeycode(d, 0xFFC9)
x.XSync(d, 0)
fd = x.XConnectionNumber(d)
event = (ctypes.c_long * 24)()
t0 = time.perf_counter()
if launch:
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
else:
    for code, down in ((shift, 1), (f12, 1), (f12, 0), (shift, 0)):
        xt.XTestFakeKeyEvent(d, code, down, 0)
    x.XFlush(d)
# The windows mapped on the root (the frames of new windows) since the key, still to look into,
# each with the time its mapping was read and whether it was looked into before.
mapped = {}
while time.perf_counter() - t0 < limit:
    while x.XPending(d):
        x.XNextEvent(d, event)
        kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
        if paint:
            if kind == 16:  # CreateNotify: a new top-level window, watched for its first damage
                xd.XDamageCreate(d, event[5], 3)  # XDamageReportNonEmpty
            elif kind == damage_event and pid(event[4]) == child.pid and name(event[4]).startswith(title):
                print("%.1f" % ((time.perf_counter() - t0) * 1000))
                child.kill()
                child.wait()
                sys.exit(0)
            continue
        if kind == 19:  # MapNotify: its window
            mapped.setdefault(event[5], [time.perf_counter(), False])
    for w, (seen, looked) in list(mapped.items()):
        state = search(w)
        if state == 2:
            # Viewable at the first look: it was from the moment its frame was mapped (the window
            # manager maps the frame last), however long the looking took while the server was
            # busy with the program's next windows. Otherwise from now.
            at = seen if not looked else time.perf_counter()
            print("%.1f" % ((at - t0) * 1000))
            if child:
                child.kill()
                child.wait()
            sys.exit(0)
        if state == 0:
            del mapped[w]
        else:
            mapped[w][1] = True
    # Events read while the windows were looked at wait in the queue, not on the socket.
    if x.XPending(d):
        continue
    # A frame may be shown before its window is viewable: then look again shortly.
    select.select([fd], [], [], 0.001 if mapped else 0.05)
if child:
    child.kill()
sys.exit("no window " + (" ".join(command) if launch else title.decode()))
