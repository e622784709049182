# SPDX-License-Identifier: GPL-2.0-or-later
# The window tests' view of the X server and of the program's pictures:
# PNG files decoded and compared, the window's pixels read back, close
# requests sent as a window manager sends them, a desktop's key bindings.
# Usage: window_check.py COMMAND ARGUMENTS (see each command below).
import ctypes, ctypes.util, struct, sys, time, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG file'
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, 'bad CRC in ' + kind.decode()
        chunks[kind] = chunks.get(kind, b'') + body
        at += 12 + length
    assert b'IEND' in chunks, 'no IEND chunk'
    width, height, depth, colour_type = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
    raw = zlib.decompress(chunks[b'IDAT'])
    rows, previous, stride = [], bytearray(width), width
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 1] if x else 0
            b = previous[x]
            c = previous[x - 1] if x else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    plte = chunks.get(b'PLTE', b'')
    palette = ['%02X%02X%02X' % tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    return dict(width=width, height=height, depth=depth, colour_type=colour_type,
                phys=chunks.get(b'pHYs'), palette=palette, rows=rows)

class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]

class Window:
    """The pixels of an X window, as RRGGBB strings."""
    def __init__(self, wid):
        self.x = ctypes.CDLL(ctypes.util.find_library('X11'))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)
        assert self.display, 'cannot open the X display'
        self.wid = wid

    def grab(self, left, top, width, height):
        image = self.x.XGetImage(self.display, self.wid, left, top, width, height, 0xFFFFFFFF, 2)
        assert image, 'XGetImage failed'
        im = image.contents
        assert im.bits_per_pixel == 32, 'unexpected pixel size %d' % im.bits_per_pixel
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        return [['%02X%02X%02X' % (raw[y * im.bytes_per_line + 4 * x + 2],
                                   raw[y * im.bytes_per_line + 4 * x + 1],
                                   raw[y * im.bytes_per_line + 4 * x]) for x in range(im.width)]
                for y in range(im.height)]

def x_library():
    x = ctypes.CDLL(ctypes.util.find_library('X11'))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                           ctypes.c_int, ctypes.c_int, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
    x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    display = x.XOpenDisplay(None)
    assert display, 'cannot open the X display'
    return x, display

def placement(x, display, wid):
    """Where window WID lies on the screen: its left and top on the root
    window, its width and height, and the screen's width and height."""
    def size_of(window):
        parent, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        x.XGetGeometry(display, window, ctypes.byref(parent), ctypes.byref(gx), ctypes.byref(gy),
                       ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value
    root = x.XDefaultRootWindow(display)
    left, top, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x.XTranslateCoordinates(display, wid, root, 0, 0, ctypes.byref(left), ctypes.byref(top),
                            ctypes.byref(child))
    return (left.value, top.value) + size_of(wid) + size_of(root)

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]

class XKeyEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('root', ctypes.c_ulong),
                ('subwindow', ctypes.c_ulong), ('time', ctypes.c_ulong), ('x', ctypes.c_int),
                ('y', ctypes.c_int), ('x_root', ctypes.c_int), ('y_root', ctypes.c_int),
                ('state', ctypes.c_uint), ('keycode', ctypes.c_uint), ('same_screen', ctypes.c_int)]

class XEvent(ctypes.Union):
    _fields_ = [('type', ctypes.c_int), ('xclient', XClientMessageEvent), ('xkey', XKeyEvent),
                ('pad', ctypes.c_long * 24)]

def colours(png):
    return [[png['palette'][i] for i in row] for row in png['rows']]

def sounded_stretches(path, rate):
    # The samples of a file of 32-bit floats (one channel) and its stretches
    # of sound as (first, past last) sample numbers; more than 10 ms of
    # silence ends a stretch.
    data = open(path, 'rb').read()
    samples = struct.unpack('<%df' % (len(data) // 4), data[:len(data) // 4 * 4])
    stretches, start, end, quiet = [], None, 0, 0
    for i, v in enumerate(samples + (0.0,) * (rate // 100 + 1)):
        if abs(v) > 1e-6:
            if start is None:
                start = i
            end, quiet = i, 0
        else:
            quiet += 1
            if quiet > rate // 100 and start is not None:
                stretches.append((start, end + 1))
                start = None
    return samples, stretches


def check(condition, what):
    if not condition:
        print('FAIL: ' + what)
        check.failed = True
check.failed = False

command = sys.argv[1]
if command == 'png-complete':
    try:
        read_png(sys.argv[2])
    except Exception:
        sys.exit(1)
elif command == 'png':
    # png FILE WIDTHxHEIGHT ACROSS,DOWN COLOURS [X,Y=lit|dark ...]: size,
    # pixel shape (pixels per unit), the palette's first entries, pixels.
    png = read_png(sys.argv[2])
    size = '%dx%d' % (png['width'], png['height'])
    check(size == sys.argv[3], 'size %s, not %s' % (size, sys.argv[3]))
    check(png['depth'] == 8 and png['colour_type'] == 3, 'not 8-bit indexed')
    phys = png['phys'] and struct.unpack('>IIB', png['phys'])
    want = tuple(map(int, sys.argv[4].split(','))) + (0,)
    check(phys == want, 'pHYs is %s, not %s' % (phys, want))
    colours = sys.argv[5].split(',')
    check(png['palette'][:len(colours)] == colours, 'palette %s, not %s' % (png['palette'], colours))
    for item in sys.argv[6:]:
        point, want = item.split('=')
        x, y = map(int, point.split(','))
        value = png['rows'][y][x]
        check((value != 0) == (want == 'lit'), 'pixel (%d,%d) is %d, should be %s' % (x, y, value, want))
elif command == 'indices':
    # indices FILE X,Y=N ...: the palette index of single pixels.
    png = read_png(sys.argv[2])
    for item in sys.argv[3:]:
        point, want = item.split('=')
        x, y = map(int, point.split(','))
        value = png['rows'][y][x]
        check(value == int(want), 'pixel (%d,%d) is %d, not %s' % (x, y, value, want))
elif command == 'blink':
    # Samples the bottom text row for a second and a half: blinking text
    # must be seen both shown and hidden.
    wid, left, top, width, height = map(int, sys.argv[2:7])
    window = Window(wid)
    counts = []
    for _ in range(15):
        strip = window.grab(left, top, width, height)
        # Near white: the edges of letters are smoothed.
        counts.append(sum(1 for row in strip for c in row if int(c, 16) >= 0xE0E0E0 and
                          all(int(c[i:i + 2], 16) >= 0xE0 for i in (0, 2, 4))))
        time.sleep(0.1)
    check(max(counts) > 0 and min(counts) == 0, 'the blinking text did not blink: %s' % counts)
elif command == 'window':
    # window WID WIDTH HEIGHT then X,Y=RRGGBB checks.
    wid, width, height = map(int, sys.argv[2:5])
    image = Window(wid).grab(0, 0, width, height)
    for item in sys.argv[5:]:
        point, want = item.split('=')
        x, y = map(int, point.split(','))
        check(image[y][x] == want, 'window pixel (%d,%d) is %s, not %s' % (x, y, image[y][x], want))
elif command == 'stripes':
    # stripes WID WIDTH HEIGHT: the picture of one-pixel stripes (columns
    # of colour 3 at odd x left of x 160, rows of it at odd y right of it)
    # must show every stripe the same size: each run of lit screen pixels
    # holds the share of one picture pixel, within a quarter pixel, and is
    # sharp, smoothed over no more than its last fraction.
    wid, width, height = map(int, sys.argv[2:5])
    image = Window(wid).grab(0, 0, width, height)
    # The 4:3 picture, centred, as large as fits.
    pw, ph = (height * 4 // 3, height) if width * 3 > height * 4 else (width, width * 3 // 4)
    px, py = (width - pw) // 2, (height - ph) // 2
    lit = lambda colour: int(colour[0:2], 16) / 0xAA
    def runs(values):
        found, current = [], None
        for value in values + [0]:
            if value > 0.03:
                current = (current or []) + [value]
            elif current:
                found.append(current)
                current = None
        return found[1:-1]  # the first and the last may meet the edge
    def measure(values, share, what):
        pieces = runs(values)
        check(len(pieces) > 20, '%s: only %d stripes found' % (what, len(pieces)))
        for number, piece in enumerate(pieces):
            ink, sharp = sum(piece), sum(1 for v in piece if v > 0.95)
            if abs(ink - share) > 0.25 or sharp < int(share) - 1:
                check(False, '%s: stripe %d is %.2f pixels (%d sharp), not %.2f: %s' % (
                    what, number, ink, sharp, share, ' '.join('%.2f' % v for v in piece)))
                break
    column = px + int(240.5 * pw / 320)
    down = [lit(image[y][column]) for y in range(py + ph * 2 // 200, py + ph * 190 // 200)]
    measure(down, ph / 200, 'rows at %dx%d' % (width, height))
    row = py + int(100.5 * ph / 200)
    across = [lit(image[row][x]) for x in range(px + pw * 2 // 320, px + pw * 158 // 320)]
    measure(across, pw / 320, 'columns at %dx%d' % (width, height))
elif command == 'whole-pixels':
    # whole-pixels WID SHOT: the text screen in the window is drawn with
    # whole pixels, as Print Screen's SHOT (640 by 200) has it: along the
    # middle of each of its first 192 rows, every window pixel is one of the
    # screen's colours, never a blend, and no pixel is left out. The picture
    # is the largest 4:3 centred in the window, or in the part of the window
    # on the screen where the window is larger than the screen.
    x, display = x_library()
    wid = int(sys.argv[2])
    shot = read_png(sys.argv[3])
    rows = colours(shot)
    check(shot['width'] == 640, 'not the text screen')
    left, top, width, height, screen_width, screen_height = placement(x, display, wid)
    def span(at, size, screen):
        if size <= screen:
            return 0, size
        start = min(max(-at, 0), size)
        return start, min(max(screen - at, 0), size) - start
    ax, aw = span(left, width, screen_width)
    ay, ah = span(top, height, screen_height)
    pw, ph = (ah * 4 // 3, ah) if aw * 3 > ah * 4 else (aw, aw * 3 // 4)
    px, py = ax + (aw - pw) // 2, ay + (ah - ph) // 2
    image = Window(wid).grab(px, py, pw, ph)
    collapse = lambda line: [c for i, c in enumerate(line) if i == 0 or line[i - 1] != c]
    for r in range(192):
        line = image[int((r + 0.5) * ph / 200)]
        blended = next((i for i, c in enumerate(line) if c not in shot['palette']), None)
        if blended is not None:
            check(False, 'row %d of %dx%d at %d,%d: blended colour %s at x %d' % (
                r, pw, ph, px, py, line[blended], blended))
            break
        if collapse(line) != collapse(rows[r]):
            check(False, 'row %d of %dx%d at %d,%d: the colours do not follow the screen' % (
                r, pw, ph, px, py))
            break
elif command == 'stripes-picture':
    # stripes-picture FILE: writes the picture the stripes command measures.
    video = bytearray(16384)
    for y in range(192):
        for x in range(320):
            if (x < 160 and x % 2) or (x >= 160 and y % 2):
                at = (y % 2) * 8192 + (y // 2) * 80 + x // 4
                video[at] |= 3 << (6 - 2 * (x % 4))
    open(sys.argv[2], 'wb').write(bytes([0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40]) + video +
                                  b'\x1a')
elif command == 'sound':
    # The title's click, 870 Hz for one clock tick (55 ms), as the audio
    # device got it: 32-bit float samples, one channel.
    rate = int(sys.argv[3])
    data = open(sys.argv[2], 'rb').read()
    samples = struct.unpack('<%df' % (len(data) // 4), data[:len(data) // 4 * 4])
    start = next((i for i, v in enumerate(samples) if abs(v) > 1e-6), None)
    check(start is not None, 'no tone was played')
    if start is not None:
        # The first tone ends where 10 ms of silence begin.
        end, quiet = start, 0
        for i in range(start, len(samples)):
            if abs(samples[i]) > 1e-6:
                end, quiet = i, 0
            else:
                quiet += 1
                if quiet > rate // 100:
                    break
        tone = samples[start:end + 1]
        milliseconds = 1000.0 * len(tone) / rate
        check(abs(milliseconds - 1000 / 18.2) < 3, 'the tone lasted %.1f ms, not 55' % milliseconds)
        rising = [i for i in range(1, len(tone)) if tone[i - 1] < 0 <= tone[i]]
        if len(rising) > 2:
            hz = (len(rising) - 1) * rate / (rising[-1] - rising[0])
            check(abs(hz - 870) < 870 * 0.01, 'the tone is %.1f Hz, not 870' % hz)
        peak = max(abs(v) for v in tone)
        check(0.05 < peak <= 0.5, 'peak level %.3f' % peak)
        # No click: the first and last millisecond rise from and fall to silence.
        ms = rate // 1000
        check(max(abs(v) for v in tone[:ms]) < peak / 2, 'the tone starts with a click')
        check(max(abs(v) for v in tone[-ms:]) < peak / 2, 'the tone ends with a click')
elif command == 'tones':
    # tones FILE RATE: the length in milliseconds of each tone the audio
    # device got (32-bit float samples, one channel), each ended by 10 ms
    # of silence, on one line.
    rate = int(sys.argv[3])
    _, stretches = sounded_stretches(sys.argv[2], rate)
    print(' '.join(str(round(1000 * (past - first) / rate)) for first, past in stretches))
elif command == 'joined':
    # joined FILE RATE MS: a tone of about MS milliseconds (within 3) holds
    # its level all through: tones that follow each other neither dip nor
    # pause between them; only the first and last 4 ms may rise and fall.
    rate, want = int(sys.argv[3]), float(sys.argv[4])
    samples, stretches = sounded_stretches(sys.argv[2], rate)
    ms = lambda piece: 1000.0 * (piece[1] - piece[0]) / rate
    found = [piece for piece in stretches if abs(ms(piece) - want) <= 3]
    check(found, 'no tone of %.0f ms: %s' % (want, ' '.join('%.0f' % ms(p) for p in stretches)))
    for first, last in found[:1]:
        tone, step = samples[first:last], rate // 1000
        peak = max(abs(v) for v in tone)
        for at in range(4 * step, len(tone) - 5 * step, step):
            level = max(abs(v) for v in tone[at:at + step])
            if level < 0.9 * peak:
                check(False, 'the tone dips to %.0f%% of its level %.1f ms in' % (
                    100 * level / peak, 1000.0 * at / rate))
                break
elif command == 'same-picture':
    # same-picture SHOT REFERENCE: the same size and, pixel by pixel, the
    # same colours; the first difference is named.
    shot, reference = read_png(sys.argv[2]), read_png(sys.argv[3])
    size = lambda png: '%dx%d' % (png['width'], png['height'])
    if size(shot) != size(reference):
        check(False, 'the picture is %s, not %s' % (size(shot), size(reference)))
    else:
        a, b = colours(shot), colours(reference)
        first = next(((x, y) for y in range(len(a)) for x in range(len(a[y])) if a[y][x] != b[y][x]),
                     None)
        check(first is None, first and 'pixel (%d,%d) is %s, not %s' % (
            first[0], first[1], a[first[1]][first[0]], b[first[1]][first[0]]))
elif command == 'same-drawing-other-band':
    # same-drawing-other-band SHOT REFERENCE: the drawing area (rows 0 to
    # 191) as in REFERENCE, the status band below it not.
    shot, reference = read_png(sys.argv[2]), read_png(sys.argv[3])
    check(shot['width'] == reference['width'] == 320, 'not the graphics screen')
    if not check.failed:
        a, b = colours(shot), colours(reference)
        first = next(((x, y) for y in range(192) for x in range(320) if a[y][x] != b[y][x]), None)
        check(first is None, first and 'drawing pixel (%d,%d) is %s, not %s' % (
            first[0], first[1], a[first[1]][first[0]], b[first[1]][first[0]]))
        check(a[192:] != b[192:], 'the status band is unchanged')
elif command == 'close':
    # close WID: what a window manager sends when its close button is clicked.
    x, display = x_library()
    wid = int(sys.argv[2])
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = wid
    event.xclient.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    check(x.XSendEvent(display, wid, 0, 0, ctypes.byref(event)) != 0, 'cannot send the close request')
    x.XSync(display, 0)
elif command == 'on-screen':
    # on-screen WID: the window, with the frame its window manager put
    # around it (_NET_FRAME_EXTENTS), lies wholly on the screen.
    x, display = x_library()
    wid = int(sys.argv[2])
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                     ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.POINTER(ctypes.c_long))]
    left, top, width, height, screen_width, screen_height = placement(x, display, wid)
    kind, form, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.POINTER(ctypes.c_long)()
    extents = [0, 0, 0, 0]
    if x.XGetWindowProperty(display, wid, x.XInternAtom(display, b'_NET_FRAME_EXTENTS', 0), 0, 4,
                            0, 6, ctypes.byref(kind), ctypes.byref(form), ctypes.byref(count),
                            ctypes.byref(after), ctypes.byref(data)) == 0 and count.value == 4:
        extents = [data[i] for i in range(4)]
    frame = (left - extents[0], top - extents[2],
             left + width + extents[1], top + height + extents[3])
    check(frame[0] >= 0 and frame[1] >= 0 and frame[2] <= screen_width and
          frame[3] <= screen_height, 'the framed window spans %s on a %dx%d screen' % (
              frame, screen_width, screen_height))
elif command == 'desktop-keys':
    # desktop-keys SECONDS MODIFIER+KEY...: binds the keys on the root
    # window as a desktop does, says "ready", then prints one line for each
    # bound key that reaches it, for SECONDS at most.
    masks = {'shift': 1, 'ctrl': 4, 'alt': 8, 'super': 64}
    x, display = x_library()
    root = x.XDefaultRootWindow(display)
    for name in sys.argv[3:]:
        *modifiers, key = name.split('+')
        code = x.XKeysymToKeycode(display, x.XStringToKeysym(key.encode()))
        assert code, 'no key ' + key
        mask = sum(masks[modifier] for modifier in modifiers)
        # With Num Lock (Mod2) on or off.
        for extra in (0, 16):
            x.XGrabKey(display, code, mask | extra, root, 1, 1, 1)
    x.XSync(display, 0)
    print('ready', flush=True)
    deadline = time.time() + float(sys.argv[2])
    event = XEvent()
    while time.time() < deadline:
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == 2:  # KeyPress
                print('key %d state %d' % (event.xkey.keycode, event.xkey.state), flush=True)
        time.sleep(0.02)
sys.exit(1 if check.failed else 0)
