# Types characters into a window through the XTest extension, one at a time, and prints for each
# the milliseconds from the key to the first paint of the window that follows it (an X damage,
# through the DAMAGE extension). One X client, ready before the keys, so that the time is the
# program's. Between keys it waits until the window has been still for a while, so that one key's
# painting does not count for the next.
#   python3 type_latency.py WINDOW_ID COUNT [TEXT]
# WINDOW_ID is the program's own top-level window (as xdotool search finds it); TEXT (default
# "abc ") is typed over and over until COUNT keys have gone; letters and space only.
import ctypes, select, sys, time

from x_client import x, xd, xt

window, count = int(sys.argv[1]), int(sys.argv[2])
text = sys.argv[3] if len(sys.argv) > 3 else "abc "
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
base, error_base = ctypes.c_int(), ctypes.c_int()
if not xd.XDamageQueryExtension(d, ctypes.byref(base), ctypes.byref(error_base)):
    sys.exit("no DAMAGE extension")
xd.XDamageCreate(d, window, 0)  # XDamageReportRawRectangles: every paint
x.XSync(d, 0)
fd = x.XConnectionNumber(d)
event = (ctypes.c_long * 24)()

def drain():
    # The damage events waiting: True when there was one.
    seen = False
    while x.XPending(d):
        x.XNextEvent(d, event)
        seen = seen or ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == base.value
    return seen

def settle(quiet):
    # Until no paint has come for `quiet` seconds.
    last = time.perf_counter()
    while time.perf_counter() - last < quiet:
        select.select([fd], [], [], quiet / 4)
        if drain():
            last = time.perf_counter()

codes = {c: x.XKeysymToKeycode(d, 0x20 if c == " " else ord(c)) for c in set(text)}
settle(0.3)
for i in range(count):
    code = codes[text[i % len(text)]]
    t0 = time.perf_counter()
    xt.XTestFakeKeyEvent(d, code, 1, 0)
    xt.XTestFakeKeyEvent(d, code, 0, 0)
    x.XFlush(d)
    while True:
        if drain():
            break
        if time.perf_counter() - t0 > 5:
            sys.exit("no paint after a key")
        select.select([fd], [], [], 0.05)
    print("%.2f" % ((time.perf_counter() - t0) * 1000), flush=True)
    settle(0.03)
