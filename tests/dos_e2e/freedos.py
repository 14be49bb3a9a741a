"""FreeDOS in QEMU: booted from a copy of the team's floppy, typed at
through QMP, its text screen read exactly from guest memory.

A Machine owns one qemu-system-i386 (no display) and its QMP socket; closing
it ends QEMU and removes its folder. Keys go through the emulated keyboard
controller (QMP send-key, and input-send-event for a key held down); the
screen is read with QMP pmemsave from B8000h (B0000h in mode 7), two bytes a
cell as video memory holds them.

QEMU runs with -global i8042.kbd-throttle=on: without it its keyboard
controller hands the next queued byte to a second read of port 60h in the
same interrupt, so a handler that reads the port and then chains to the BIOS
would make every grey (E0-prefixed) key arrive twice as its main-keyboard
twin. With it the controller behaves as a real one does.
"""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
FLOPPY = os.path.join(ROOT, '..', 'shared', 'freedos', 'freedos-boot-1440k.img')
SKIP_CODE = 77   # CTest's SKIP_RETURN_CODE for these tests


class MachineError(Exception):
    pass


def floppy_missing_reason():
    """Why the FreeDOS tests cannot run here, or None when they can."""
    if not os.path.isfile(FLOPPY):
        return f'no FreeDOS floppy at {os.path.relpath(FLOPPY, ROOT)} (outside the team\'s checkout)'
    for tool in ('qemu-system-i386', 'mcopy'):
        if shutil.which(tool) is None:
            return f'{tool} is not installed (scripts/install-deps.sh installs it)'
    return None


def poll(predicate, timeout, what, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise MachineError('timed out waiting for ' + what)
        time.sleep(interval)


# Characters as they are typed on a US keyboard: QMP qcodes, shifted or not.
_PLAIN = {' ': 'spc', '\n': 'ret', '.': 'dot', ',': 'comma', '/': 'slash', '\\': 'backslash',
          '-': 'minus', '=': 'equal', ';': 'semicolon', "'": 'apostrophe', '[': 'bracket_left',
          ']': 'bracket_right', '`': 'grave_accent'}
_SHIFTED = {':': 'semicolon', '>': 'dot', '<': 'comma', '?': 'slash', '+': 'equal', '*': '8',
            '_': 'minus', '"': 'apostrophe', '|': 'backslash', '!': '1', '%': '5', '(': '9',
            ')': '0', '^': '6', '&': '7', '$': '4', '#': '3', '@': '2'}


def char_keys(c):
    """The qcodes pressed together to type character c."""
    if c.isalpha() and c.isascii():
        return ['shift', c.lower()] if c.isupper() else [c]
    if c.isdigit():
        return [c]
    if c in _PLAIN:
        return [_PLAIN[c]]
    if c in _SHIFTED:
        return ['shift', _SHIFTED[c]]
    raise MachineError(f'no key for {c!r}')


class Screen:
    """A text screen as video memory held it: rows of columns, 2 bytes a cell."""

    def __init__(self, data, columns=80):
        self.data, self.columns = data, columns
        self.rows = len(data) // (columns * 2)

    def cell(self, col, row):
        at = (row * self.columns + col) * 2
        return self.data[at], self.data[at + 1]

    def char(self, col, row):
        return self.data[(row * self.columns + col) * 2]

    def text(self, col, row, width):
        at = (row * self.columns + col) * 2
        return bytes(self.data[at:at + width * 2:2]).decode('cp437')

    def lines(self):
        return [self.text(0, r, self.columns).rstrip() for r in range(self.rows)]

    def __eq__(self, other):
        return isinstance(other, Screen) and self.data == other.data


class Machine:
    """FreeDOS booted to its prompt with `files` copied onto drive A:."""

    def __init__(self, files, memory_mb=16):
        self.work = tempfile.mkdtemp(prefix='numlet-freedos-')
        self.image = os.path.join(self.work, 'fd.img')
        shutil.copyfile(FLOPPY, self.image)
        os.chmod(self.image, 0o644)
        for path in files:
            subprocess.run(['mcopy', '-o', '-i', self.image, path, '::/' + os.path.basename(path)],
                           check=True, capture_output=True)
        self.socket_path = os.path.join(self.work, 'qmp.sock')
        self.log = open(os.path.join(self.work, 'qemu.log'), 'w')
        self.qemu = subprocess.Popen(
            ['qemu-system-i386', '-nodefaults', '-vga', 'std', '-display', 'none',
             '-m', str(memory_mb), '-drive', f'file={self.image},format=raw,if=floppy',
             '-boot', 'a', '-global', 'i8042.kbd-throttle=on',
             '-qmp', f'unix:{self.socket_path},server=on,wait=off'],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        try:
            poll(lambda: os.path.exists(self.socket_path) or self.qemu.poll() is not None, 20,
                 'the QMP socket')
            if self.qemu.poll() is not None:
                raise MachineError('QEMU ended at start: see ' + self.log.name)
            self.qmp = socket.socket(socket.AF_UNIX)
            self.qmp.connect(self.socket_path)
            self.qmp_file = self.qmp.makefile('rw')
            self.qmp_file.readline()   # the greeting
            self.command('qmp_capabilities')
            self.dump_path = os.path.join(self.work, 'screen.bin')
            # AUTOEXEC.BAT ends with CLS: the prompt alone on the top row.
            self.wait_screen(lambda s: s.lines()[0] == 'A:\\>' and not any(s.lines()[1:]), 60,
                             'the FreeDOS prompt')
        except Exception:
            self.close()
            raise

    def close(self):
        if self.qemu.poll() is None:
            self.qemu.kill()
        self.qemu.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def command(self, name, **arguments):
        request = {'execute': name}
        if arguments:
            request['arguments'] = arguments
        self.qmp_file.write(json.dumps(request) + '\n')
        self.qmp_file.flush()
        while True:
            line = self.qmp_file.readline()
            if not line:
                raise MachineError('QMP closed during ' + name)
            reply = json.loads(line)
            if 'error' in reply:
                raise MachineError(f'QMP {name}: {reply["error"]}')
            if 'return' in reply:
                return reply['return']

    # ---- memory and screen ----
    def memory(self, address, size):
        self.command('pmemsave', val=address, size=size, filename=self.dump_path)
        with open(self.dump_path, 'rb') as f:
            return f.read()

    def rows(self):
        """Rows of the text screen as the BIOS reports them (0040:0084 + 1)."""
        last = self.memory(0x484, 1)[0]
        return last + 1 if last >= 24 else 25

    def screen(self, rows=None, mono=False):
        rows = self.rows() if rows is None else rows
        return Screen(self.memory(0xB0000 if mono else 0xB8000, 80 * rows * 2))

    def wait_screen(self, predicate, timeout, what, rows=None, mono=False):
        return poll(lambda: (lambda s: predicate(s) and s)(self.screen(rows, mono)), timeout, what)

    def lines(self):
        return self.screen().lines()

    # ---- keys ----
    def keys(self, *chords, gap=0.05, hold_ms=40):
        """Presses each chord (a qcode or a list of qcodes held together)."""
        for chord in chords:
            codes = [chord] if isinstance(chord, str) else list(chord)
            self.command('send-key', keys=[{'type': 'qcode', 'data': c} for c in codes],
                         **{'hold-time': hold_ms})
            time.sleep(gap)

    def key_event(self, qcode, down):
        self.command('input-send-event', events=[
            {'type': 'key', 'data': {'down': down, 'key': {'type': 'qcode', 'data': qcode}}}])

    def type_text(self, text, gap=0.03):
        self.keys(*[char_keys(c) for c in text], gap=gap)

    def type_line(self, text):
        self.type_text(text + '\n')

    def num_lock_on(self):
        return self.memory(0x417, 1)[0] & 0x20 != 0
