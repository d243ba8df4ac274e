# Closes the box that has the focus with Return, at once types "x", and prints the milliseconds
# from the Return until the screen region X,Y,W,H (root coordinates: where the x is to show, just
# right of the editor's caret, clear of the caret itself) differs from what it showed before. It
# clicks nothing: the window manager may hand a click on after a key typed behind it, so the
# caret is put in place before the box comes up. One X client, ready before the keys.
#   python3 key_after_box.py X Y W H
import ctypes, sys, time

from x_client import ul, x, xt

rx, ry, rw, rh = map(int, sys.argv[1:5])
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ul, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ul,
                        ctypes.c_int]
x.XGetPixel.restype = ul
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
ZPixmap = 2


def region():
    image = x.XGetImage(d, root, rx, ry, rw, rh, 0xFFFFFFFF, ZPixmap)
    return tuple(x.XGetPixel(image, i, j) for j in range(rh) for i in range(rw))


before = region()
enter = x.XKeysymToKeycode(d, 0xFF0D)
key = x.XKeysymToKeycode(d, ord("x"))
t0 = time.perf_counter()
xt.XTestFakeKeyEvent(d, enter, 1, 0)
xt.XTestFakeKeyEvent(d, enter, 0, 0)
x.XFlush(d)
time.sleep(0.02)
xt.XTestFakeKeyEvent(d, key, 1, 0)
xt.XTestFakeKeyEvent(d, key, 0, 0)
x.XFlush(d)
while region() == before:
    if time.perf_counter() - t0 > 30:
        sys.exit("the region did not change within 30 s")
    time.sleep(0.005)
print("%.0f" % ((time.perf_counter() - t0) * 1000), flush=True)
