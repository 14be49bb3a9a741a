"""DOSBox under its own Xvfb, typed at through xdotool, read from screenshots.

A Session owns one Xvfb display (picked free by Xvfb itself) and one DOSBox
window on it; closing the session ends both. Screens are decoded cell by
cell against the font that FONTCAL.COM shows at the start of every session.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

CELL_W, CELL_H = 8, 16
BLACK = (0, 0, 0)

# Number-pad keys by the calculator key they are, as X key names whose
# keycode DOSBox turns into the number-pad scan code. The level-1 names are
# used so that xdotool never adds Shift (with Num Lock on, Shift turns a
# number-pad digit into a cursor key).
NUMPAD = {
    '0': 'KP_Insert', '1': 'KP_End', '2': 'KP_Down', '3': 'KP_Next',
    '4': 'KP_Left', '5': 'KP_Begin', '6': 'KP_Right', '7': 'KP_Home',
    '8': 'KP_Up', '9': 'KP_Prior', '.': 'KP_Delete', 'Enter': 'KP_Enter',
    '+': 'KP_Add', '-': 'KP_Subtract', '*': 'KP_Multiply', '/': 'KP_Divide',
}


class DosboxError(Exception):
    pass


def poll(predicate, timeout, interval=0.1, what='condition'):
    """Calls predicate until it returns a true value; raises after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = predicate()
        if last:
            return last
        if time.monotonic() > deadline:
            raise DosboxError('timed out waiting for ' + what)
        time.sleep(interval)


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return (self.rgb[i], self.rgb[i + 1], self.rgb[i + 2])

    def cell(self, col, row):
        """The cell's 128 pixels, row by row, as a tuple of RGB triples."""
        out = []
        for y in range(row * CELL_H, row * CELL_H + CELL_H):
            base = (y * self.width + col * CELL_W) * 3
            line = self.rgb[base:base + CELL_W * 3]
            out.extend(tuple(line[i:i + 3]) for i in range(0, CELL_W * 3, 3))
        return tuple(out)

    def halve_width(self):
        """Every other pixel of each line: 40-column text as 8-pixel cells."""
        rgb = bytearray()
        for y in range(self.height):
            line = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width, 2):
                rgb += line[x * 3:x * 3 + 3]
        return Image(self.width // 2, self.height, bytes(rgb))

    def cell_bytes(self, col, row):
        out = bytearray()
        for y in range(row * CELL_H, row * CELL_H + CELL_H):
            base = (y * self.width + col * CELL_W) * 3
            out += self.rgb[base:base + CELL_W * 3]
        return bytes(out)


def parse_ppm(data):
    # P6 header: magic, width, height, maxval, each after white space.
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] not in (b'\n', b''):
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b'P6' or fields[3] != b'255':
        raise DosboxError('unexpected screenshot format')
    width, height = int(fields[1]), int(fields[2])
    rgb = data[i + 1:i + 1 + width * height * 3]
    if len(rgb) != width * height * 3:
        raise DosboxError('short screenshot')
    return Image(width, height, rgb)


class Font:
    """Glyphs learned from FONTCAL.COM's screen: code -> 128-bit mask."""

    def __init__(self, image):
        self.mask = {}
        self.fg = image.pixel(0, 8 * CELL_H)   # cell of code 0 in attribute 112: all background
        self.bg = BLACK
        for code in range(256):
            cell = image.cell(code % 32, code // 32)
            self.mask[code] = tuple(p != BLACK for p in cell)
        reverse = image.cell(0xDB % 32, 8 + 0xDB // 32)
        if any(p != BLACK for p in reverse) or self.fg == BLACK:
            raise DosboxError('font calibration screen not as expected')
        # Prefer printable ASCII, then the rest, when glyphs coincide.
        order = list(range(0x20, 0x7F)) + [c for c in range(256) if not 0x20 <= c < 0x7F]
        self.code_of = {}
        for code in order:
            self.code_of.setdefault(self.mask[code], code)

    def render(self, code, attribute):
        """The 128 pixels a cell shows for code in attribute 7 or 112."""
        fg, bg = (self.fg, self.bg) if attribute == 7 else (self.bg, self.fg)
        if attribute not in (7, 112):
            raise ValueError('only attributes 7 and 112 are calibrated')
        return tuple(fg if on else bg for on in self.mask[code])

    def decode(self, image, col, row):
        """(code, attribute) of a cell in attribute 7 or 112, else None."""
        cell = image.cell(col, row)
        colours = set(cell)
        if not colours <= {self.fg, self.bg}:
            return None
        for attribute, fg in ((7, self.fg), (112, self.bg)):
            code = self.code_of.get(tuple(p == fg for p in cell))
            if code is not None:
                return code, attribute
        return None

    def text(self, image, col, row, length):
        """The characters of a run of cells; '?' where a cell is unknown."""
        out = []
        for c in range(col, col + length):
            got = self.decode(image, c, row)
            out.append(chr(got[0]) if got and 0x20 <= got[0] < 0x7F else '?' if not got else CP437[got[0]])
        return ''.join(out)

    def screen_lines(self, image, columns=80, rows=25):
        return [self.text(image, 0, r, columns).rstrip() for r in range(rows)]


def load_cp437():
    """Code page 437 as the project's own table maps it to Unicode."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, '..', '..', 'platform', 'common', 'cp437.cpp')
    table = []
    with open(path, encoding='utf-8') as f:
        text = f.read()
    body = text[text.index('{') + 1:text.index('};')]
    for line in body.splitlines():
        line = line.split('//')[0]
        table += [chr(int(v, 16)) for v in line.replace(',', ' ').split() if v.startswith('0x')]
    if len(table) != 256:
        raise DosboxError('could not read the code page 437 table')
    return table


CP437 = load_cp437()
UNICODE_TO_CP437 = {}
for _code in list(range(0x20, 0x7F)) + list(range(0x20)) + list(range(0x7F, 0x100)):
    UNICODE_TO_CP437.setdefault(CP437[_code], _code)   # a blank is 20h, not 00h


def run_headless(drive, commands, timeout=120):
    """Runs DOS commands in DOSBox without a display; files stay in drive.

    For several programs in one session (programs that stay resident for
    the next); one program alone runs through the runtime's run-com.sh.
    """
    home = os.path.join(drive, '.home')
    os.makedirs(home, exist_ok=True)
    conf = os.path.join(drive, '.dosbox.conf')
    with open(conf, 'w') as f:
        f.write('[sdl]\noutput=surface\n[cpu]\ncore=normal\ncycles=max\n[mixer]\nnosound=true\n'
                '[dos]\nems=false\numb=false\n[autoexec]\n')
        f.write(f'mount c "{drive}"\nc:\n')
        for c in commands:
            f.write(c + '\n')
        f.write('exit\n')
    env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy', HOME=home)
    with open(os.path.join(drive, '.dosbox.log'), 'w') as log:
        subprocess.run(['dosbox', '-conf', conf, '-exit'], env=env, stdin=subprocess.DEVNULL,
                       stdout=log, stderr=subprocess.STDOUT, timeout=timeout,
                       start_new_session=True)


class Session:
    """One Xvfb and one DOSBox; `autoexec` lines run after C: is mounted."""

    def __init__(self, drive_dir, autoexec, cycles='fixed 20000', sound=False,
                 machine='svga_s3', work_dir=None):
        self.drive_dir = os.path.abspath(drive_dir)
        self.work = work_dir or tempfile.mkdtemp(prefix='numlet-dosbox-')
        self.procs = []
        self.font = None
        # Now and then DOSBox cannot open a display that has just answered
        # xdotool; a fresh X server and DOSBox then start fine.
        for attempt in range(3):
            try:
                self._start_x()
                self._start_dosbox(autoexec, cycles, sound, machine)
                return
            except DosboxError:
                self.close()
                if attempt == 2:
                    raise
            except Exception:
                self.close()
                raise

    def _start_x(self, screen='1024x768x24'):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_fd), '-screen', '0', screen,
             '-nolisten', 'tcp'],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(xvfb)
        os.close(write_fd)
        number = b''
        deadline = time.monotonic() + 20
        while not number.endswith(b'\n'):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise DosboxError('Xvfb did not start')
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        self.display = ':' + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)

        def answers():
            r = subprocess.run(['xdotool', 'getdisplaygeometry'], env=self.env,
                               capture_output=True)
            return r.returncode == 0
        poll(answers, 20, 0.1, 'the X server ' + self.display)

    def _start_dosbox(self, autoexec, cycles, sound, machine):
        home = os.path.join(self.work, 'home')
        os.makedirs(home, exist_ok=True)
        conf = os.path.join(self.work, 'dosbox.conf')
        # With sound, the mixer runs (on SDL's silent driver) so that DOSBox
        # can record what it plays (Ctrl-Alt-F5) into capture/.
        mixer = 'nosound=false\nrate=22050' if sound else 'nosound=true'
        with open(conf, 'w') as f:
            f.write(f"""[sdl]
fullscreen=false
output=surface
windowresolution=original
autolock=false
[dosbox]
machine={machine}
memsize=16
captures={os.path.join(self.work, 'capture')}
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cputype=auto
cycles={cycles}
[mixer]
{mixer}
[speaker]
pcspeaker=true
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=true
ems=false
umb=false
[autoexec]
mount c "{self.drive_dir}"
c:
""")
            for line in autoexec:
                f.write(line + '\n')
        # SDL 1.2 turns lock keys into one event per toggle unless told not
        # to; DOSBox then sees Num Lock pressed and released every time.
        env = dict(self.env, HOME=home, SDL_DISABLE_LOCK_KEYS='1', SDL_AUDIODRIVER='dummy')
        self.log = open(os.path.join(self.work, 'dosbox.log'), 'w')
        dosbox = subprocess.Popen(['dosbox', '-conf', conf], env=env, stdin=subprocess.DEVNULL,
                                  stdout=self.log, stderr=subprocess.STDOUT, cwd=self.work,
                                  start_new_session=True)
        self.procs.append(dosbox)

        def find():
            if dosbox.poll() is not None:
                raise DosboxError('DOSBox ended early; see ' + self.log.name)
            r = subprocess.run(['xdotool', 'search', '--class', 'dosbox'], env=self.env,
                               capture_output=True, text=True)
            ids = r.stdout.split()
            return ids[-1] if ids else None
        self.window = poll(find, 30, 0.2, 'the DOSBox window')

        def focus():
            # Keys reach DOSBox only once its window has the focus.
            r = subprocess.run(['xdotool', 'windowfocus', '--sync', self.window], env=self.env,
                               capture_output=True, timeout=10)
            return r.returncode == 0
        poll(focus, 20, 0.2, 'the focus on the DOSBox window')

    def _xdotool(self, *args):
        subprocess.run(['xdotool', *args], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    # ---- typing ----
    def key(self, *names, delay=80):
        """Presses and releases each X key in turn."""
        for name in names:
            self._xdotool('key', '--delay', str(delay), name)
            time.sleep(delay / 1000)

    def key_down(self, name):
        self._xdotool('keydown', name)

    def key_up(self, name):
        self._xdotool('keyup', name)

    def type_line(self, text):
        self._xdotool('type', '--delay', '60', text)
        self.key('Return')

    # ---- looking ----
    def shot(self):
        r = subprocess.run(['import', '-window', self.window, '-depth', '8', 'ppm:-'], env=self.env,
                           capture_output=True, timeout=30)
        if r.returncode != 0:
            raise DosboxError('screenshot failed: ' + r.stderr.decode(errors='replace'))
        return parse_ppm(r.stdout)

    def wait_for(self, predicate, timeout=20, what='screen'):
        """Screenshots until predicate(image) is true; returns that image."""
        def attempt():
            image = self.shot()
            return image if predicate(image) else None
        return poll(attempt, timeout, 0.15, what)

    def calibrate(self):
        """Learns the font from FONTCAL.COM's screen, then ends FONTCAL."""
        def ready(image):
            if image.width != 640 or image.height != 400:
                return False
            try:
                Font(image)
                return True
            except DosboxError:
                return False
        image = self.wait_for(ready, 30, 'the font calibration screen')
        self.font = Font(image)
        self.key('space')
        return self.font

    def text_lines(self, image):
        return self.font.screen_lines(image)

    def wait_for_text(self, text, timeout=20):
        return self.wait_for(lambda im: any(text in line for line in self.text_lines(im)),
                             timeout, repr(text))

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.procs = []
        if getattr(self, 'log', None):
            self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        shutil.rmtree(self.work, ignore_errors=True)
