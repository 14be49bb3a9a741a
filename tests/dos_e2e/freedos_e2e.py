#!/usr/bin/env python3
"""NUMLET.COM or NUMLET87.COM on FreeDOS in QEMU, typed at as a user would,
the screen read exactly from video memory. One boot per group.

usage: freedos_e2e.py GROUP --program NAME --programs DIR... --numlet-script PATH
  GROUP  prompt:  the switches, their messages and exit codes, a second
                  copy refused, a pop-up
                  at the FreeDOS prompt: number-pad and main-keyboard
                  arithmetic, held M, I and grey arrows, the edge keys, the
                  screen exactly as before on closing, the prompt still
                  taking keys; /U unloads it and Num Lock does nothing then
         indos:   with a slow link below Numlet in the keyboard chain
                  (SLOWKEYS.COM): a pop-up asked for while a program is
                  inside DOS (writing through INT 21h) comes up when DOS is
                  free, and the program's output is all there, in order;
                  keys typed faster than the calculator takes them, then
                  Num Lock, are all the calculator's and none reaches the
                  prompt; Num Lock ends an exponent being typed; grey keys
                  and held arrows reach the calculator exactly once; /U
                  refused once a later program has taken INT 9
         rows:    in 50- and 28-line text and in mode 7 the window reaches
                  the last rows, and closing gives back every row exactly
Exit status 77 (a skip) with the reason when the FreeDOS floppy or QEMU is
missing.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from freedos import (SKIP_CODE, Machine, MachineError, char_keys, floppy_missing_reason,  # noqa: E402
                     poll)
from e2e import BANNER, LOADED, WINDOW_H, WINDOW_W, Expected  # noqa: E402

USAGE = ['Numlet 1.0, a resident pop-up RPN scientific calculator.',
         '',
         'NUMLET      loads it: Num Lock then pops it up over any text screen',
         'NUMLET /U   unloads it',
         'NUMLET /?   shows this text',
         '',
         'Keys: the number pad, or the same keys on the main keyboard; [ or Ins:',
         'page 1 for one key, ] or Del: page 2. Hold I J K M or an arrow to move',
         'the window; a s w z or Home End PgUp PgDn jump it to an edge. Num Lock',
         'again takes it down and leaves the screen as it was.',
         'SET 87=N: software arithmetic, SET 87=Y: the coprocessor (NUMLET.COM);',
         'NUMLET87.COM requires a coprocessor.']
PROMPT = 'A:\\>'
ALREADY = 'Numlet is already loaded: Num Lock pops it up, NUMLET /U unloads it.'
UNLOADED = 'Numlet is unloaded.'

# Calculator keys on the number pad and on the main keyboard, as qcodes.
NUMPAD = {str(d): f'kp_{d}' for d in range(10)}
NUMPAD.update({'.': 'kp_decimal', 'Enter': 'kp_enter', '+': 'kp_add', '-': 'kp_subtract',
               '*': 'kp_multiply', '/': 'kp_divide', '[': 'bracket_left', ']': 'bracket_right'})
GREY = {'Ins': 'insert', 'Del': 'delete', 'Home': 'home', 'End': 'end', 'PgUp': 'pgup',
        'PgDn': 'pgdn'}
MAIN = {str(d): str(d) for d in range(10)}
MAIN.update({'.': 'dot', 'Enter': 'ret', '+': ['shift', 'equal'], '-': 'minus',
             '*': ['shift', '8'], '/': 'slash', '[': 'bracket_left', ']': 'bracket_right'})


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    def __init__(self, args):
        self.args = args
        self.mono = False   # the screen at B0000h (mode 7)
        files = [self.find(n) for n in ('NUMLET.COM', 'NUMLET87.COM', 'DOSLOOP.COM', 'TEXTROWS.COM',
                                        'SLOWKEYS.COM')]
        self.m = Machine(files)

    def find(self, name):
        for d in self.args.programs:
            if os.path.exists(os.path.join(d, name)):
                return os.path.join(d, name)
        raise MachineError(f'{name} is in none of {self.args.programs}')

    def expected(self, tokens):
        return Expected(self.args.numlet_script, tokens)

    def window_ok(self, screen, exp, col=None, row=None):
        col = exp.col if col is None else col
        row = exp.row if row is None else row
        return all(screen.cell(col + dx, row + dy) == (exp.cells[dy][dx], 7)
                   for dy in range(WINDOW_H) for dx in range(WINDOW_W))

    def wait_window(self, exp, col=None, row=None, timeout=15):
        return self.m.wait_screen(lambda s: self.window_ok(s, exp, col, row), timeout,
                                  f'the window |{exp.display}| at {col if col is not None else exp.col},'
                                  f'{row if row is not None else exp.row}', mono=self.mono)

    def outside_same(self, screen, before, col, row):
        return [(c, r) for r in range(before.rows) for c in range(80)
                if not (col <= c < col + WINDOW_W and row <= r < row + WINDOW_H)
                and screen.cell(c, r) != before.cell(c, r)]

    def settled_outside(self, screen, before, col, row, timeout=5):
        """Cells outside the window at (col, row) that stay different from
        `before`: pmemsave copies video memory while the PC runs, so a copy
        taken during a fast move may hold rows from before the window got
        there. `screen` shows the window there."""
        bad = self.outside_same(screen, before, col, row)
        deadline = time.monotonic() + timeout
        while bad and time.monotonic() < deadline:
            time.sleep(0.1)
            bad = self.outside_same(self.m.screen(before.rows, self.mono), before, col, row)
        return bad

    def type_calc(self, tokens, keys=NUMPAD):
        # A key flashes for 250 ms and the BIOS buffer holds 15: a steady pace.
        self.m.keys(*[keys[t] for t in tokens], gap=0.12)

    def type_command(self, line):
        """Types a command at the prompt and Enter, briskly but a few keys at
        a time, each lot once the shell has echoed the last: QEMU's keyboard
        holds 16 bytes, and a host slow to run the PC must not find it full."""
        def echoed(typed):
            col, row = self.m.cursor()
            return (col == len(PROMPT) + len(typed) and
                    self.m.screen().text(0, row, col) == PROMPT + typed)
        start = 0
        while start < len(line):
            end, size = start, 0
            while end < len(line) and size + 2 * len(char_keys(line[end])) <= 12:
                size += 2 * len(char_keys(line[end]))
                end += 1
            self.m.keys(*[char_keys(c) for c in line[start:end]], gap=0, hold_ms=10)
            poll(lambda: echoed(line[:end]), 10, f'the prompt to echo {line[:end]!r}', 0.02)
            start = end
        self.m.keys('ret', gap=0, hold_ms=10)

    def command(self, line, expect, timeout=10):
        """Types a command at the prompt; returns the lines it printed."""
        self.type_command(line)

        def printed(s):
            lines = s.lines()
            for i in range(len(lines) - 1, -1, -1):
                if lines[i] == 'A:\\>' + line:
                    rest = lines[i + 1:]
                    if any(l == 'A:\\>' for l in rest) and expect in rest:
                        return rest[:rest.index('A:\\>')]
            return None
        screen = self.m.wait_screen(printed, timeout, f'{expect!r} after {line}')
        return printed(screen)

    def clear(self):
        self.type_command('CLS')
        return self.m.wait_screen(lambda s: [l for l in s.lines() if l] == ['A:\\>'], 10,
                                  'a clear screen')

    def load(self):
        out = self.command(self.args.program, LOADED)
        check(out[:4] == [BANNER, '', LOADED, ''], f'{self.args.program} printed {out}')

    def num_lock(self):
        self.m.keys('num_lock')

    def hold(self, qcode, exp, col, row, before):
        self.m.key_event(qcode, True)
        try:
            screen = self.wait_window(exp, col, row)
        finally:
            self.m.key_event(qcode, False)
        bad = self.settled_outside(screen, before, col, row)
        check(not bad, f'held {qcode}: cells outside the window changed: {bad[:8]}')


def group_prompt(s):
    name = s.args.program
    other = 'NUMLET87' if name == 'NUMLET' else 'NUMLET'
    out = s.command(name + ' /?', USAGE[-1])
    check(out == USAGE + [''], f'usage: {out}')
    out = s.command('IF ERRORLEVEL 1 ECHO failed', 'A:\\>')
    check('failed' not in out, '/? gave a non-zero exit code')
    for word in ('/X', '/UU', '-?', 'U'):
        out = s.command(f'{name} {word}', f'Numlet: unknown switch {word} (NUMLET /? lists the switches).')
        check(len(out) == 2, f'unknown switch {word}: {out}')
        s.command('IF ERRORLEVEL 2 ECHO refused', 'refused')
    s.command(name + ' /U', 'Numlet is not loaded.')
    s.command('IF ERRORLEVEL 1 ECHO refused', 'refused')
    s.load()
    s.command(name, ALREADY)
    s.command('IF ERRORLEVEL 1 ECHO refused', 'refused')
    s.command(other, ALREADY)
    before = s.clear()

    # Up at the prompt, over an unchanged screen.
    s.num_lock()
    tokens = []
    screen = s.wait_window(s.expected(tokens))
    check(not s.outside_same(screen, before, 59, 0), 'the screen beside the window changed')
    tokens += ['1', '2', 'Enter', '3', '+']
    s.type_calc(['1', '2', 'Enter', '3', '+'])
    s.wait_window(s.expected(tokens))
    tokens += ['4', '.', '5', '*', '7', '-', '2', 'Enter', '/']
    s.type_calc(['4', '.', '5', '*', '7', '-', '2', 'Enter', '/'], MAIN)
    exp = s.expected(tokens)
    s.wait_window(exp)

    # Held keys move it one cell a pass to the edges; grey arrows too (the
    # keyboard controller as a real one: each grey key once).
    for qcode, col, row in [('m', 59, 9), ('left', 0, 9), ('i', 0, 0), ('right', 59, 0),
                            ('down', 59, 9), ('j', 0, 9), ('up', 0, 0), ('k', 59, 0)]:
        s.hold(qcode, exp, col, row, before)
    # The keys typed nothing: the edge keys' windows below show the display.

    # The edge keys jump.
    for qcode, token in [('pgdn', 'PgDn'), ('home', 'Home'), ('pgup', 'PgUp'), ('end', 'End'),
                         ('z', 'z'), ('a', 'a'), ('w', 'w'), ('s', 's')]:
        tokens.append(token)
        s.m.keys(qcode)
        e = s.expected(tokens)
        screen = s.wait_window(e)
        bad = s.settled_outside(screen, before, e.col, e.row)
        check(not bad, f'after {qcode}: cells outside the window changed: {bad[:8]}')

    s.num_lock()
    s.m.wait_screen(lambda scr: scr == before, 10, 'the screen exactly as before')
    check(not s.m.num_lock_on(), 'Num Lock still on')
    out = s.command('ECHO still typing', 'still typing')
    check(out == ['still typing', ''], f'the prompt after the pop-up: {out}')

    # Unloaded: Num Lock is only Num Lock again, and it loads again.
    s.command(name + ' /U', UNLOADED)
    before = s.clear()
    s.num_lock()
    poll(s.m.num_lock_on, 10, 'Num Lock on after /U')
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        check(s.m.screen() == before, 'something showed after /U')
    s.num_lock()
    s.command(other + ' /U', 'Numlet is not loaded.')
    s.load()
    s.clear()
    s.num_lock()
    s.wait_window(s.expected([]))
    s.num_lock()


def group_indos(s):
    # Below Numlet, SLOWKEYS holds every keystroke a few milliseconds before
    # the BIOS reads the port: time enough for the keyboard's next byte.
    s.command('SLOWKEYS', 'SLOWKEYS on INT 9')
    s.load()
    s.clear()
    s.type_command('DOSLOOP')
    s.m.wait_screen(lambda scr: any(l.startswith('DOSLOOP 0') for l in scr.lines()), 10,
                    'DOSLOOP writing')
    s.num_lock()
    # Asked for inside DOS, the pop-up waits for a keystroke that finds DOS
    # free (DOSLOOP is outside DOS only between its calls, however fast the
    # machine) or for the idle call at the prompt once DOSLOOP has ended.
    # A Shift keystroke puts nothing into the keyboard buffer.
    tokens = []
    exp = s.expected(tokens)
    deadline = time.monotonic() + 120
    while not s.window_ok(s.m.screen(), exp):
        check(time.monotonic() < deadline, 'no pop-up during DOSLOOP or at the prompt after it')
        s.m.keys('shift', gap=0.1)
    tokens += ['6', 'Enter', '7', '*']
    s.type_calc(['6', 'Enter', '7', '*'])
    s.wait_window(s.expected(tokens))
    s.num_lock()
    screen = s.m.wait_screen(lambda scr: 'DOSLOOP done' in scr.lines(), 120, 'DOSLOOP done')
    screen = s.m.wait_screen(lambda scr: 'A:\\>' in scr.lines(), 10, 'the prompt')
    lines = screen.lines()
    done = lines.index('DOSLOOP done')
    numbered = lines[:done]
    first = int(numbered[0].split()[1])
    want = [f'DOSLOOP {n:04d}' for n in range(first, 2000)]
    check(numbered == want and len(numbered) >= 20,
          f'the program\'s output, from line {first}: {numbered}')

    # Keys typed faster than the flash, 100 ms apart, then Num Lock: all are
    # the calculator's, in order, and none reaches the prompt.
    before = s.clear()
    s.num_lock()
    s.wait_window(s.expected(tokens))
    burst = ['1', '2', '3', 'Enter', '4', '5', '6', '+']
    s.m.keys(*[NUMPAD[t] for t in burst], 'num_lock', gap=0.1)
    s.m.wait_screen(lambda scr: scr == before, 30, 'the screen as before the burst')
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        check(s.m.screen() == before, 'keys typed for the calculator reached the prompt')
    tokens += burst + ['Pop']
    s.num_lock()
    s.wait_window(s.expected(tokens))
    check(s.expected(tokens).display.strip() == '579.0000', 'the burst gives 579')

    # Num Lock while the exponent is typed closes at once; the exponent
    # counts, as if EEX's own key had ended it.
    eex = ['5', '[', '7', '2']
    s.type_calc(eex)
    s.num_lock()
    s.m.wait_screen(lambda scr: scr == before, 20, 'the screen as before, Num Lock during EEX')
    tokens += eex + ['Pop']
    s.num_lock()
    exp = s.expected(tokens)
    check(exp.display.strip() == '500.0000', f'5 EEX 2 shows {exp.display!r}')
    s.wait_window(exp)

    # Grey keys, two bytes each: held arrows move the window and type
    # nothing; grey Enter, / and Insert each count once.
    for qcode, col, row in [('left', 0, 0), ('down', 0, 9), ('right', 59, 9), ('up', 59, 0)]:
        s.hold(qcode, exp, col, row, before)
    grey = ['8', 'Ins', '8', 'Enter', '2', '/']
    tokens += grey
    s.m.keys(*[GREY.get(t, NUMPAD.get(t)) for t in grey], gap=0.12)
    exp = s.expected(tokens)
    check(exp.display.strip() == '-4.0000', f'8 CHS Enter 2 / shows {exp.display!r}')
    s.wait_window(exp)
    s.num_lock()
    s.m.wait_screen(lambda scr: scr == before, 20, 'the screen as before')

    # A program loaded after it has taken INT 9: /U says so and changes
    # nothing; the calculator comes up as it was left.
    s.command('SLOWKEYS', 'SLOWKEYS on INT 9')
    s.command(s.args.program + ' /U',
              'Numlet cannot be unloaded: a program loaded after it has taken INT 09h.')
    s.command('IF ERRORLEVEL 1 ECHO refused', 'refused')
    before = s.clear()
    s.num_lock()
    s.wait_window(exp)
    s.num_lock()
    s.m.wait_screen(lambda scr: scr == before, 20, 'the screen as before, after the refused /U')


def group_rows(s):
    s.load()
    for rows, argument, mono in ((50, '50', False), (28, '28', False), (25, '7', True)):
        s.mono = mono
        s.type_command(f'TEXTROWS {argument}')
        before = s.m.wait_screen(lambda scr: scr.text(0, 0, 8) == 'TEXTROWS', 10, f'{rows} rows',
                                 rows=rows, mono=mono)
        check(s.m.rows() == rows, f'the BIOS reports {s.m.rows()} rows, not {rows}')
        check(s.m.memory(0x449, 1)[0] == (7 if mono else 3), 'not the video mode asked for')
        s.num_lock()
        exp = s.expected([])
        s.wait_window(exp, 59, 0)
        s.hold('m', exp, 59, rows - WINDOW_H, before)
        s.m.keys('w')
        s.wait_window(exp, 59, 0)
        s.m.keys('z')
        screen = s.wait_window(exp, 59, rows - WINDOW_H)
        check(not s.outside_same(screen, before, 59, rows - WINDOW_H), 'cells outside the window changed')
        s.m.keys('a')
        s.wait_window(exp, 0, rows - WINDOW_H)
        s.num_lock()
        s.m.wait_screen(lambda scr: scr == before, 10, f'all {rows} rows exactly as before', rows=rows,
                        mono=mono)
        s.mono = False
        s.m.keys('f10')
        s.m.wait_screen(lambda scr: 'A:\\>' in scr.lines(), 10, 'the prompt in 25 rows', rows=25)
        s.m.keys('num_lock')   # a fresh start for the next height: the window back at the top
        s.wait_window(exp, 0, 9)
        s.m.keys('s', 'w')
        s.wait_window(exp, 59, 0)
        s.num_lock()


GROUPS = {'prompt': group_prompt, 'indos': group_indos, 'rows': group_rows}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('group', choices=sorted(GROUPS))
    ap.add_argument('--program', required=True, choices=['NUMLET', 'NUMLET87'])
    ap.add_argument('--programs', action='append', required=True)
    ap.add_argument('--numlet-script', required=True)
    args = ap.parse_args()
    reason = floppy_missing_reason()
    if reason:
        print(f'skipped: {reason}')
        return SKIP_CODE
    try:
        s = Session(args)
    except MachineError as e:
        print(f'FAILED: FreeDOS did not start: {e}', file=sys.stderr)
        return 1
    try:
        GROUPS[args.group](s)
    except (Failure, MachineError) as e:
        try:
            print('last screen:', file=sys.stderr)
            for line in s.m.lines():
                print('  |' + line, file=sys.stderr)
        except Exception:
            pass
        print(f'FAILED: {e}', file=sys.stderr)
        return 1
    finally:
        s.m.close()
    print(f'{args.group} with {args.program} on FreeDOS: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
