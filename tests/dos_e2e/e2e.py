#!/usr/bin/env python3
"""NUMLET.COM and NUMLET87.COM typed at in DOSBox, read from the screen.

usage: e2e.py SCENARIO --programs DIR... --numlet-script PATH --load NAME [--load NAME]
  SCENARIO  prompt:  banner, pop-up at the DOS prompt, a calculation on the
                     number pad, an error message, held movement keys, the
                     edge keys, and the screen exactly as before on closing
            program: keys reach a program that never calls DOS unchanged;
                     the calculator pops up over it and at the prompt
            typed:   a series of key scripts typed on both keyboards, each
                     display equal to the in-memory build's
            mode1:   in 40-column mode 1 Num Lock gives the three tones and
                     leaves the screen untouched
            idle:    with DOS busy (InDOS set) Num Lock only leaves a request,
                     which the next idle call (INT 28h) serves
            x87:     a program's coprocessor registers and control word are
                     the same after a pop-up that computed on the coprocessor
            burst:   keys typed faster than the flash, then Num Lock: all are
                     the calculator's, none reaches DOS; Num Lock ends EEX
            rows:    in 43- and 50-line text the window reaches the last rows
                     (edge key and held M) and closing gives back every row
  --load    the program loaded at the DOS prompt
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import wave
import array

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from dosbox_x import CELL_H, NUMPAD, UNICODE_TO_CP437, DosboxError, Session, poll  # noqa: E402

WINDOW_W, WINDOW_H = 21, 16
BANNER = 'Numlet Version 1.0 (c) 2026 The Numlet developers'
LOADED = 'Numlet is loaded. Press Num Lock to activate.'

# Tokens to X keys: number-pad keys where the calculator key has one.
XKEY = dict(NUMPAD)
XKEY.update({'Ins': 'Insert', 'Del': 'Delete', 'Home': 'Home', 'End': 'End', 'PgUp': 'Prior',
             'PgDn': 'Next', 'Esc': 'Escape', 'Space': 'space', '[': 'bracketleft',
             ']': 'bracketright'})
# The same calculator keys on the main keyboard.
MAIN_XKEY = {str(d): str(d) for d in range(10)}
MAIN_XKEY.update({'.': 'period', 'Enter': 'Return', '+': 'plus', '-': 'minus',
                  '*': 'asterisk', '/': 'slash'})


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Expected:
    """numlet-script's picture of the calculator after a key script."""

    def __init__(self, numlet_script, tokens):
        r = subprocess.run([numlet_script, '--screen', *tokens], capture_output=True, timeout=60)
        if r.returncode != 0:
            raise DosboxError('numlet-script failed on ' + ' '.join(tokens))
        lines = r.stdout.decode('utf-8').split('\n')
        self.display = next(l for l in lines if l.startswith('display: |'))[10:-1]
        col, row = next(l for l in lines if l.startswith('window: '))[8:].split()
        self.col, self.row = int(col), int(row)
        screen = lines[lines.index(next(l for l in lines if l.startswith('window: '))) + 1:][:25]
        self.cells = [[UNICODE_TO_CP437[ch] for ch in line[self.col:self.col + WINDOW_W]]
                      for line in screen[self.row:self.row + WINDOW_H]]


class Calculator:
    """A DOSBox session with the programs on C: and the font learned."""

    def __init__(self, args, autoexec=('FONTCAL', 'KEYECHO'), sound=False):
        self.args = args
        self.drive = tempfile.mkdtemp(prefix='numlet-e2e-drive-')
        for name in ('FONTCAL.COM', 'KEYECHO.COM', 'X87KEEP.COM', 'MEMDUMP.COM', 'IDLECALL.COM',
                     'TEXTROWS.COM', 'NUMLET.COM', 'NUMLET87.COM'):
            found = [d for d in args.programs if os.path.exists(os.path.join(d, name))]
            if not found:
                raise DosboxError(name + ' is in none of ' + ', '.join(args.programs))
            shutil.copy(os.path.join(found[0], name), self.drive)
        self.session = Session(self.drive, list(autoexec), sound=sound)
        self.font = self.session.calibrate()

    def close(self):
        self.session.close()
        shutil.rmtree(self.session.work, ignore_errors=True)
        shutil.rmtree(self.drive, ignore_errors=True)

    def expected(self, tokens):
        return Expected(self.args.numlet_script, tokens)

    # ---- screen ----
    def lines(self, image):
        return self.session.text_lines(image)

    def cell_ok(self, image, col, row, code, attribute=7):
        return image.cell(col, row) == self.font.render(code, attribute)

    def window_at(self, image, expected, col=None, row=None):
        """True when every cell of the window at (col, row) is as expected."""
        col = expected.col if col is None else col
        row = expected.row if row is None else row
        return all(self.cell_ok(image, col + dx, row + dy, expected.cells[dy][dx])
                   for dy in range(WINDOW_H) for dx in range(WINDOW_W))

    def wait_window(self, expected, col=None, row=None, timeout=20):
        what = f'the window with display |{expected.display}| at {col, row}'
        return self.session.wait_for(lambda im: self.window_at(im, expected, col, row),
                                     timeout, what)

    def outside_unchanged(self, image, before, col, row, ignore=()):
        """Cells outside the window equal `before`, but for a cursor blink."""
        bad = []
        for r in range(25):
            for c in range(80):
                if col <= c < col + WINDOW_W and row <= r < row + WINDOW_H:
                    continue
                if (c, r) in ignore:
                    continue
                if image.cell_bytes(c, r) != before.cell_bytes(c, r):
                    bad.append((c, r))
        # The hardware cursor is hidden while the calculator is up; in
        # `before` it may have been drawn (the lowest cell lines).
        if len(bad) == 1:
            a, b = image.cell(*bad[0]), before.cell(*bad[0])
            if all(a[i] == b[i] for i in range(8 * (CELL_H - 3))):
                bad = []
        return bad

    def settled_outside(self, image, before, col, row, timeout=5):
        """Cells outside the window at (col, row) that differ from `before`,
        once the screen has settled. DOSBox reads video memory row by row as
        a frame's time passes, so a frame taken during a fast move may show
        the window at its end below rows read before it got there; only
        cells that stay wrong are a fault. `image` shows the window there."""
        bad = self.outside_unchanged(image, before, col, row)
        deadline = time.monotonic() + timeout
        while bad and time.monotonic() < deadline:
            time.sleep(0.15)
            bad = self.outside_unchanged(self.session.shot(), before, col, row)
        return bad

    def wait_screen_as(self, before, timeout=10):
        """The whole screen pixel for pixel as `before` (cursor phase too)."""
        return self.session.wait_for(lambda im: im.rgb == before.rgb, timeout,
                                     'the screen as it was before')

    def display_text(self, image, col, row):
        return self.font.text(image, col + 2, row + 2, 17)

    # ---- typing ----
    def type_tokens(self, tokens, keyboard=XKEY):
        names = []
        for t in tokens:
            names.append(keyboard.get(t) or XKEY.get(t) or t)
        # Slower than a flash would be too fast: the BIOS buffer holds 15.
        self.session.key(*names, delay=100)

    def load_programs(self):
        for name in self.args.load:
            self.session.type_line(name)
            self.session.wait_for(self.prompt_after_banner, 20, 'the banner of ' + name)
            self.session.type_line('CLS')
            self.session.wait_for(self.only_prompt, 10, 'a clear screen')

    def only_prompt(self, image):
        """The screen CLS leaves: the prompt and nothing else."""
        text = [l for l in self.lines(image) if l]
        return len(text) == 1 and text[0].startswith('C:\\>')

    def prompt_after_banner(self, image):
        lines = self.lines(image)
        # DOS itself starts a new line before the prompt.
        for i in range(len(lines) - 4):
            if lines[i:i + 4] == [BANNER, '', LOADED, '']:
                rest = [l for l in lines[i + 4:] if l]
                return bool(rest) and rest[0].startswith('C:\\>')
        return False

    def num_lock_off_at_keyecho(self):
        """With KEYECHO up: switches Num Lock off if DOSBox started with it on."""
        image = self.session.wait_for_text('KEYECHO', 20)
        if not self.lines(image)[0].endswith('00'):
            self.session.key('Num_Lock')
            self.session.wait_for(lambda im: self.lines(im)[0].endswith('00'), 10,
                                  'Num Lock off')

    def keyecho_words(self, image):
        words = []
        for row in range(1, 5):
            words += self.font.text(image, 0, row, 80).split()
        return words


# Keys typed into KEYECHO with the calculator down: letters the window uses,
# the number pad with Num Lock off, grey keys, shifted and control keys.
ECHO_KEYS = ['a', 'i', 'j', 'k', 'm', 'Z', 'KP_Up', 'KP_Home', 'Up', 'Left', 'Home', 'Prior',
             'Return', 'KP_Enter', 'KP_Add', 'F1', 'Escape', 'Tab', 'BackSpace', 'ctrl+c',
             'bracketleft', 'Insert', 'Delete', 'shift+KP_End', '1']


def echo_round(calc, expected_count):
    calc.session.key(*ECHO_KEYS, delay=60)
    image = calc.session.wait_for(lambda im: len(calc.keyecho_words(im)) >= expected_count, 15,
                                  'the echoed keys')
    return image, calc.keyecho_words(image)


def scenario_prompt(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    for name in calc.args.load:
        s.type_line(name)
    # Every program's banner: the first one's prompt comes before the next.
    image = s.wait_for(lambda im: calc.prompt_after_banner(im) and
                       calc.lines(im).count(BANNER) == len(calc.args.load), 20,
                       'the banners and the prompt')
    lines = calc.lines(image)
    check(lines.count(BANNER) == len(calc.args.load), f'banner lines: {lines}')
    s.type_line('CLS')
    before = s.wait_for(calc.only_prompt, 10, 'a clear screen')

    # Pop up at the prompt (DOS is waiting for input: through the idle call).
    tokens = []
    s.key('Num_Lock')
    image = calc.wait_window(calc.expected(tokens))
    check(not calc.outside_unchanged(image, before, 59, 0), 'screen beside the window changed')

    tokens += ['1', '2', 'Enter', '3', '+']
    calc.type_tokens(tokens)
    calc.wait_window(calc.expected(tokens))

    # A math error shows its message until the next key (a zero divisor is
    # an improper argument).
    calc.type_tokens(['1', 'Enter', '0', '/'])
    s.wait_for(lambda im: calc.display_text(im, 59, 0) == 'Improper Argument', 10,
               'the error message')
    tokens += ['1', 'Enter', '0', '/', '5']
    calc.type_tokens(['5'])
    expected = calc.expected(tokens)
    calc.wait_window(expected)

    # Held movement keys move the window one cell a pass, to the edges.
    for key, col, row in [('m', 59, 9), ('Left', 0, 9), ('i', 0, 0), ('k', 59, 0),
                          ('Down', 59, 9), ('j', 0, 9), ('Up', 0, 0), ('Right', 59, 0)]:
        s.key_down(key)
        try:
            image = calc.wait_window(expected, col, row, 15)
        finally:
            s.key_up(key)
        bad = calc.settled_outside(image, before, col, row)
        check(not bad, f'after held {key}: cells outside the window changed: {bad[:8]}')
    # The keys typed nothing: the edge keys' windows below show the display.

    # The edge keys jump.
    for key, token in [('Next', 'PgDn'), ('Home', 'Home'), ('Prior', 'PgUp'), ('End', 'End'),
                       ('z', 'z'), ('a', 'a'), ('w', 'w'), ('s', 's')]:
        tokens.append(token)
        s.key(key)
        exp = calc.expected(tokens)
        image = calc.wait_window(exp)
        bad = calc.settled_outside(image, before, exp.col, exp.row)
        check(not bad, f'after {key}: cells outside the window changed: {bad[:8]}')

    s.key('Num_Lock')
    calc.wait_screen_as(before)
    report_stack_use(calc, calc.args.load[0])


def symbol(map_path, name):
    with open(map_path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[1] == name and parts[0].startswith('0x'):
                return int(parts[0], 16)
    raise DosboxError(f'no {name} in {map_path}')


def report_stack_use(calc, program):
    """Deepest use of both stacks so far, from the paint left at start-up."""
    name = program.split('.')[0]
    dump_path = os.path.join(calc.drive, 'DUMP.BIN')
    map_path = next(os.path.join(d, name + '.COM.map') for d in calc.args.programs
                    if os.path.exists(os.path.join(d, name + '.COM.map')))
    # The resident block ends at the top of the stack.
    size = (symbol(map_path, '__stack_top') + 15) // 16 * 16
    calc.session.type_line('MEMDUMP ' + name)
    # DOSBox writes the host file in order: its first `size` bytes are there
    # once it is that long.
    poll(lambda: os.path.exists(dump_path) and os.path.getsize(dump_path) >= size, 20, 0.2,
         'DUMP.BIN')
    with open(dump_path, 'rb') as f:
        dump = f.read()
    # The interrupt stack is the lowest part of the program's stack.
    with open(os.path.join(HERE, '..', '..', 'platform', 'dos', 'interrupt_entry.h')) as f:
        interrupt_size = int(re.search(r'interruptStackSize = (\d+)', f.read()).group(1))
    bottom, top = symbol(map_path, '__stack_bottom'), symbol(map_path, '__stack_top')
    figures = {}
    for label, lo, hi in (('own stack', bottom + interrupt_size, top),
                          ('interrupt stack', bottom, bottom + interrupt_size)):
        unused = 0
        while lo + unused < hi and dump[lo + unused] == 0xA5:
            unused += 1
        figures[label] = (hi - lo - unused, hi - lo)
        # Never closer than 128 bytes to the bottom: neither ran into the other.
        check(unused >= 128, f'{label}: only {unused} of {hi - lo} bytes never used')
    print('stack use: ' + ', '.join(f'{k} {used} of {size} bytes'
                                    for k, (used, size) in figures.items()))


def scenario_program(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    _, baseline = echo_round(calc, len(ECHO_KEYS))
    check(len(baseline) == len(ECHO_KEYS), f'KEYECHO read {baseline}')
    s.key('F10')
    calc.load_programs()
    s.type_line('KEYECHO')
    s.wait_for_text('KEYECHO')
    _, words = echo_round(calc, len(ECHO_KEYS))
    check(words == baseline, f'keys changed on their way:\n  without: {baseline}\n  with:    {words}')

    # Over a program that never calls DOS the window comes up at once.
    before = s.shot()
    s.key('Num_Lock')
    tokens = ['[', '/', '7', 'Enter', '6', '*']
    exp = calc.expected(tokens)
    calc.wait_window(calc.expected([]))
    calc.type_tokens(tokens)
    image = calc.wait_window(exp)
    bad = calc.outside_unchanged(image, before, 59, 0, ignore={(78, 0), (79, 0)})
    check(not bad, f'cells outside the window changed: {bad[:8]}')
    s.key('Num_Lock')
    calc.wait_screen_as(before)

    # The program goes on getting its keys.
    s.key('x', 'y')
    image = s.wait_for(lambda im: calc.keyecho_words(im)[len(baseline):] == ['2D78', '1579'], 10,
                       'the keys after the pop-up')
    s.key('F10')
    s.wait_for(lambda im: calc.lines(im)[-1:] != ['KEYECHO'] and
               any(l.startswith('C:\\>') for l in calc.lines(im)), 10, 'the prompt')
    s.type_line('CLS')
    before = s.wait_for(calc.only_prompt, 10, 'a clear screen')
    s.key('Num_Lock')
    tokens = ['[', '/', '5', 'Enter', '5', '+']
    calc.type_tokens(tokens)
    calc.wait_window(calc.expected(tokens))
    s.key('Num_Lock')
    calc.wait_screen_as(before)


def scenario_typed(calc):
    """Scripts typed one after another, Num Lock off and on between them."""
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    typed = [
        (['1', '.', '5', 'Enter', '2', ']', '*'], XKEY),
        ([']', '7'], MAIN_XKEY),
        (['[', 'Enter', '3', '0', ']', '7'], XKEY),
        (['[', '-', '2', '2', ']', '.'], MAIN_XKEY),
        (['[', '+', '1', '0', 'Enter', '[', '6', '-'], XKEY),
        (['[', '+', '7', '[', '7', '0', '5', '[', '7', 'Enter', '2', '/'], MAIN_XKEY),
        (['4', ']', '1', '3', '9', ']', '2', '3', '*'], XKEY),
        (['2', '[', '8', ']', '.', '1'], MAIN_XKEY),
        (['[', '9', '[', '.', ']', '+', 'Ins', '*'], XKEY),
        (['1', '[', '7', '5', '0', '[', '8', '[', '7', ']', '-', '2'], MAIN_XKEY),
    ]
    tokens = []
    for keys, keyboard in typed:
        # An 'x' (no calculator key) ends each script: a person's Num Lock
        # comes passes after the last key, so a one-key page has ended, but
        # numlet-script turns Num Lock off at the first pass with no key.
        keys = keys + ['x']
        s.key('Num_Lock')
        calc.type_tokens(keys, keyboard)
        tokens += keys
        exp = calc.expected(tokens)
        # Only the display: the in-memory picture is taken before a one-key
        # page returns to page 0.
        try:
            s.wait_for(lambda im: calc.display_text(im, exp.col, exp.row) == exp.display, 20,
                       'the display')
        except DosboxError:
            got = calc.display_text(s.shot(), exp.col, exp.row)
            raise Failure(f'display |{got}| after {keys}, in-memory |{exp.display}|')
        s.key('Num_Lock')
        s.wait_for(lambda im: calc.display_text(im, exp.col, exp.row) != exp.display, 10,
                   'the window to close')
        tokens.append('Pop')


def scenario_burst(calc):
    """Keys typed faster than the calculator takes them, then Num Lock: all
    of them are the calculator's and none reaches DOS; Num Lock while the
    exponent is typed closes the calculator at once."""
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    before = s.shot()
    s.key('Num_Lock')
    calc.wait_window(calc.expected([]))
    s.key(*[XKEY[t] for t in ['1', '2', '3', 'Enter', '4', '5', '6', '+']], 'Num_Lock', delay=100)
    calc.wait_screen_as(before, 20)
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        check(calc.only_prompt(s.shot()), 'keys typed for the calculator reached DOS')
    s.key('Num_Lock')
    s.wait_for(lambda im: calc.display_text(im, 59, 0) == '579.0000         ', 10, 'X = 579')
    # EEX waits for its own key; Num Lock ends it as that key would.
    calc.type_tokens(['5', '[', '7', '2'])
    s.key('Num_Lock')
    calc.wait_screen_as(before, 20)
    s.key('Num_Lock')
    s.wait_for(lambda im: calc.display_text(im, 59, 0) == '500.0000         ', 10, 'X = 5 x 10^2')
    s.key('Num_Lock')
    calc.wait_screen_as(before)


def tone_runs(path):
    """(frequency, seconds) of each steady tone in a DOSBox wave capture."""
    w = wave.open(path)
    channels, rate = w.getnchannels(), w.getframerate()
    samples = array.array('h')
    samples.frombytes(w.readframes(w.getnframes()))
    left = samples[0::channels]
    step = rate // 50
    runs = []
    for i in range(0, len(left) - step, step):
        seg = left[i:i + step]
        if max(seg) - min(seg) < 1000:
            hz = 0
        else:
            mid = (max(seg) + min(seg)) / 2
            crossings = sum(1 for j in range(1, len(seg)) if (seg[j - 1] < mid) != (seg[j] < mid))
            hz = round(crossings / 2 * 50 / 25) * 25
        if runs and abs(runs[-1][0] - hz) <= 50:
            runs[-1][1] += 1 / 50
        else:
            runs.append([hz, 1 / 50])
    return [(hz, t) for hz, t in runs if hz and t >= 0.06]


def scenario_mode1(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    s.type_line('KEYECHO 4')
    before = s.wait_for(lambda im: calc.font.text(im.halve_width(), 0, 0, 7) == 'KEYECHO', 15,
                        'KEYECHO in 40 columns')
    s.key('ctrl+F6')          # DOSBox starts recording its sound
    captures = os.path.join(s.work, 'capture')

    def waves():
        return ([os.path.join(captures, f) for f in os.listdir(captures) if f.endswith('.wav')]
                if os.path.isdir(captures) else [])
    poll(waves, 10, 0.05, 'DOSBox to start recording')
    s.key('Num_Lock')
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        image = s.shot()
        # Everything but the shift-flag cells of KEYECHO's title row.
        same = all(image.cell_bytes(c, r) == before.cell_bytes(c, r)
                   for r in range(25) for c in range(80) if not (r == 0 and c >= 76))
        check(same, 'the screen changed in mode 1')
    s.key('ctrl+F6')

    def finished(path):
        # DOSBox fills in the RIFF size when it stops recording.
        with open(path, 'rb') as f:
            header = f.read(8)
        return len(header) == 8 and int.from_bytes(header[4:], 'little') == os.path.getsize(path) - 8
    poll(lambda: all(finished(w) for w in waves()), 10, 0.05, 'DOSBox to end the recording')
    s.key('Num_Lock')
    s.key('y')
    s.wait_for(lambda im: calc.font.text(im.halve_width(), 0, 1, 4) == '1579', 10,
               'the key after the tones')
    check(len(waves()) == 1, f'sound captures: {waves()}')
    runs = tone_runs(waves()[0])
    check(len(runs) >= 3 and all(abs(hz - want) <= want * 0.04
                                 for (hz, _), want in zip(runs, [1000, 1250, 1500])),
          f'tones heard (Hz, s): {runs}')
    for hz, seconds in runs[:3]:
        check(0.09 <= seconds <= 0.22, f'tone {hz} Hz lasted {seconds:.2f} s')


def scenario_x87(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    s.type_line('X87KEEP')
    before = s.wait_for_text('X87KEEP')
    s.key('Num_Lock')
    tokens = ['2', ']', '.', '3', ']', '7', 'x']   # 'x': back on page 0 (see typed)
    calc.type_tokens(tokens)
    calc.wait_window(calc.expected(tokens))
    s.key('Num_Lock')
    calc.wait_screen_as(before)
    s.key('F10')
    result = os.path.join(calc.drive, 'X87KEEP.TXT')
    poll(lambda: os.path.exists(result) and os.path.getsize(result) > 0, 10, 0.2, 'X87KEEP.TXT')
    with open(result, 'rb') as f:
        text = f.read()
    check(text == b'KEPT\r\n', f'the interrupted program\'s coprocessor state: {text!r}')


def scenario_idle(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    s.type_line('IDLECALL')
    before = s.wait_for_text('IDLECALL')
    # DOS busy: the keystrokes leave the request pending, nothing shows
    # (IDLECALL itself takes the keys typed meanwhile).
    s.key('Num_Lock', 'shift')
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        check(s.shot().rgb == before.rgb, 'the calculator came up while DOS was busy')
    # The idle call brings it up.
    s.key('F9')
    calc.wait_window(calc.expected([]))
    tokens = ['1', '2', 'Enter', '3', '-']
    calc.type_tokens(tokens)
    calc.wait_window(calc.expected(tokens))
    s.key('Num_Lock')
    calc.wait_screen_as(before)
    # Switched on and off again while DOS is busy: the idle call opens the
    # window and closes it at once.
    s.key('Num_Lock', 'Num_Lock', 'F9')
    time.sleep(1.0)
    calc.wait_screen_as(before)
    s.key('F10')
    s.wait_for(lambda im: any(l.startswith('C:\\>') for l in calc.lines(im)), 10, 'the prompt')


def scenario_rows(calc):
    s = calc.session
    calc.num_lock_off_at_keyecho()
    s.key('F10')
    calc.load_programs()
    for rows, lines in ((43, 350), (50, 400)):
        s.type_line(f'TEXTROWS {rows}')
        # TEXTROWS fills every row with coloured cells, the last row too.
        ch = lines // rows

        def filled(im):
            return (im.height == lines and im.width == 640 and
                    any(im.rgb[(lines - 1 - y) * 640 * 3:(lines - y) * 640 * 3].count(0) < 640 * 3
                        for y in range(ch)))
        before = s.wait_for(filled, 20, f'{rows} rows of TEXTROWS')

        def block(im, col, row):
            return [im.rgb[((row * ch + y) * 640 + col * 8) * 3:((row * ch + y) * 640 + (col + WINDOW_W) * 8) * 3]
                    for y in range(WINDOW_H * ch)]

        def only_window_at(im, col, row, window=None):
            # The window's cells differ from the screen (or are `window`),
            # every other pixel is as before.
            inside = block(im, col, row)
            if window is not None and inside != window:
                return False
            if window is None and inside == block(before, col, row):
                return False
            top, bottom = row * ch * 640 * 3, (row + WINDOW_H) * ch * 640 * 3
            if im.rgb[:top] != before.rgb[:top] or im.rgb[bottom:] != before.rgb[bottom:]:
                return False
            for y in range(row * ch, (row + WINDOW_H) * ch):
                left, right = (y * 640 + col * 8) * 3, (y * 640 + (col + WINDOW_W) * 8) * 3
                if (im.rgb[y * 640 * 3:left] != before.rgb[y * 640 * 3:left] or
                        im.rgb[right:(y + 1) * 640 * 3] != before.rgb[right:(y + 1) * 640 * 3]):
                    return False
            return True

        last = rows - WINDOW_H
        s.key('Num_Lock')
        image = s.wait_for(lambda im: only_window_at(im, 59, 0), 20, f'the window at 59,0 of {rows}')
        window = block(image, 59, 0)
        # The edge key and a held key both reach the last rows; the window
        # looks the same wherever it is.
        s.key('z')
        s.wait_for(lambda im: only_window_at(im, 59, last, window), 10, f'the window at 59,{last}')
        s.key('w')
        s.wait_for(lambda im: only_window_at(im, 59, 0, window), 10, 'the window back at 59,0')
        s.key_down('m')
        try:
            s.wait_for(lambda im: only_window_at(im, 59, last, window), 20,
                       f'held M to 59,{last}')
        finally:
            s.key_up('m')
        s.key('a')
        s.wait_for(lambda im: only_window_at(im, 0, last, window), 10, f'the window at 0,{last}')
        s.key('w', 's')
        s.wait_for(lambda im: only_window_at(im, 59, 0, window), 10, 'the window at 59,0 again')
        s.key('Num_Lock')
        s.wait_for(lambda im: im.rgb == before.rgb, 10, f'all {rows} rows exactly as before')
        s.key('F10')
        s.wait_for(lambda im: im.height == 400 and any(l.startswith('C:\\>') for l in calc.lines(im)),
                   10, 'the prompt in 25 rows')


SCENARIOS = {'prompt': scenario_prompt, 'program': scenario_program, 'typed': scenario_typed,
             'mode1': scenario_mode1, 'x87': scenario_x87, 'idle': scenario_idle,
             'burst': scenario_burst, 'rows': scenario_rows}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('scenario', choices=sorted(SCENARIOS))
    ap.add_argument('--programs', action='append', required=True,
                    help='a folder with .COM files (given once or more)')
    ap.add_argument('--numlet-script', required=True)
    ap.add_argument('--load', action='append', required=True)
    args = ap.parse_args()
    calc = Calculator(args, sound=args.scenario == 'mode1')
    try:
        SCENARIOS[args.scenario](calc)
    except (Failure, DosboxError) as e:
        shot = os.path.join(tempfile.gettempdir(), f'numlet-e2e-{args.scenario}-{os.getpid()}.ppm')
        try:
            subprocess.run(['import', '-window', calc.session.window, shot], env=calc.session.env,
                           timeout=30)
            print('last screen: ' + shot, file=sys.stderr)
            for line in calc.lines(calc.session.shot()):
                print('  |' + line, file=sys.stderr)
        except Exception:
            pass
        print(f'FAILED: {e}', file=sys.stderr)
        return 1
    finally:
        calc.close()
    print(f'{args.scenario} with {" + ".join(args.load)}: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
