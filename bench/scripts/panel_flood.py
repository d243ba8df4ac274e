# A board on a pseudo-terminal that talks to the terminal's panel, for timing the program once a
# box that held up its reading has closed. Prints the device to choose as the COM port; when the
# file GO appears it opens data.csv as the panel's log, asks for a row too wide for the screen
# ("Limit exceeded" comes up) and a second later sends RECORDS numbered log records, each of two
# parts and the write (32 bytes a record: 37500 of them make 1.2 MB, more than the port keeps
# while the box is up). RECORDS 0 sends none: the reference. Then it reads and drops what the
# program says until it is ended.
#   python3 panel_flood.py GO RECORDS
# Through the program: the COM port (or a link to it) set to the device, SIO in the Module window,
# a log folder chosen when the panel first asks; the caret put at the end of a line in the editor;
# touch GO; once the box is up, key_after_box.py beside this script closes it and types a key.
import os, sys, time, tty

go, count = sys.argv[1], int(sys.argv[2])
master, slave = os.openpty()
tty.setraw(slave)
print(os.ttyname(slave), flush=True)


def message(letter, *fields):
    return b"\x01" + letter + b"\x02".join(fields) + b"\x03"


while not os.path.exists(go):
    time.sleep(0.05)
os.write(master, message(b"Y", b"data.csv", b"0") + message(b"V", b"500", b"w"))
time.sleep(1.0)
records = b"".join(message(b"B", b"k=%09d," % n) + message(b"B", b"v=%09d" % n) + message(b"A") for n in range(count))
sent = 0
while sent < len(records):
    sent += os.write(master, records[sent:sent + 65536])
print("sent %d bytes" % len(records), flush=True)
while True:
    try:
        os.read(master, 65536)
    except OSError:
        time.sleep(0.1)
