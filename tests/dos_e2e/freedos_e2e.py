#!/usr/bin/env python3
"""NUMLET.COM or NUMLET87.COM on FreeDOS in QEMU, typed at as a user would,
the screen read exactly from video memory. One boot per group.

usage: freedos_e2e.py GROUP --program NAME --programs DIR... --numlet-script PATH
  GROUP  prompt:  the switches and messages, a second copy refused, a pop-up
                  at the FreeDOS prompt: number-pad and main-keyboard
                  arithmetic, held M, I and grey arrows, the edge keys, the
                  screen exactly as before on closing, the prompt still
                  taking keys; /U unloads it and Num Lock does nothing then
         indos:   a pop-up asked for while a program is inside DOS (writing
                  through INT 21h) comes up when DOS is free; the program's
                  output is all there, in order
         rows:    in 50- and 28-line text the window reaches the last rows,
                  and closing gives back every row exactly
Exit status 77 (a skip) with the reason when the FreeDOS floppy or QEMU is
missing.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from freedos import SKIP_CODE, Machine, MachineError, floppy_missing_reason, poll  # noqa: E402
from e2e import BANNER, LOADED, WINDOW_H, WINDOW_W, Expected  # noqa: E402

USAGE_FIRST = 'Numlet 1.0, a resident pop-up RPN scientific calculator.'
ALREADY = 'Numlet is already loaded: Num Lock pops it up, NUMLET /U unloads it.'
UNLOADED = 'Numlet is unloaded.'

# Calculator keys on the number pad and on the main keyboard, as qcodes.
NUMPAD = {str(d): f'kp_{d}' for d in range(10)}
NUMPAD.update({'.': 'kp_decimal', 'Enter': 'kp_enter', '+': 'kp_add', '-': 'kp_subtract',
               '*': 'kp_multiply', '/': 'kp_divide', '[': 'bracket_left', ']': 'bracket_right'})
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
        files = [self.find(n) for n in ('NUMLET.COM', 'NUMLET87.COM', 'DOSLOOP.COM', 'TEXTROWS.COM')]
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
                                  f'{row if row is not None else exp.row}')

    def outside_same(self, screen, before, col, row):
        return [(c, r) for r in range(before.rows) for c in range(80)
                if not (col <= c < col + WINDOW_W and row <= r < row + WINDOW_H)
                and screen.cell(c, r) != before.cell(c, r)]

    def type_calc(self, tokens, keys=NUMPAD):
        # A key flashes for 250 ms and the BIOS buffer holds 15: a steady pace.
        self.m.keys(*[keys[t] for t in tokens], gap=0.12)

    def command(self, line, expect, timeout=10):
        """Types a command at the prompt; returns the lines it printed."""
        self.m.type_line(line)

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
        self.m.type_line('CLS')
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
        bad = self.outside_same(screen, before, col, row)
        check(not bad, f'held {qcode}: cells outside the window changed: {bad[:8]}')


def group_prompt(s):
    name = s.args.program
    other = 'NUMLET87' if name == 'NUMLET' else 'NUMLET'
    out = s.command(name + ' /?', USAGE_FIRST)
    check(out[0] == USAGE_FIRST and any('/U' in l for l in out) and any('87=' in l for l in out),
          f'usage: {out}')
    out = s.command(name + ' /X', 'Numlet: unknown switch /X (NUMLET /? lists the switches).')
    check(len(out) == 2, f'unknown switch: {out}')
    s.command(name + ' /U', 'Numlet is not loaded.')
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
    time.sleep(0.3)
    s.wait_window(exp, 59, 0)   # the keys typed nothing

    # The edge keys jump.
    for qcode, token in [('pgdn', 'PgDn'), ('home', 'Home'), ('pgup', 'PgUp'), ('end', 'End'),
                         ('z', 'z'), ('a', 'a'), ('w', 'w'), ('s', 's')]:
        tokens.append(token)
        s.m.keys(qcode)
        e = s.expected(tokens)
        screen = s.wait_window(e)
        bad = s.outside_same(screen, before, e.col, e.row)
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
    s.load()
    s.clear()
    s.m.type_line('DOSLOOP')
    s.m.wait_screen(lambda scr: any(l.startswith('DOSLOOP 0') for l in scr.lines()), 10,
                    'DOSLOOP writing')
    s.num_lock()
    exp = s.expected([])
    s.wait_window(exp, timeout=30)
    tokens = ['6', 'Enter', '7', '*']
    s.type_calc(tokens)
    s.wait_window(s.expected(tokens))
    s.num_lock()
    screen = s.m.wait_screen(lambda scr: 'DOSLOOP done' in scr.lines(), 30, 'DOSLOOP done')
    screen = s.m.wait_screen(lambda scr: scr.lines()[-1] == 'A:\\>' or 'A:\\>' in scr.lines(), 10,
                             'the prompt')
    lines = screen.lines()
    done = lines.index('DOSLOOP done')
    numbered = lines[:done]
    first = int(numbered[0].split()[1])
    want = [f'DOSLOOP {n:04d}' for n in range(first, 2000)]
    check(numbered == want and len(numbered) >= 20,
          f'the program\'s output, from line {first}: {numbered}')


def group_rows(s):
    s.load()
    for rows in (50, 28):
        s.m.type_line(f'TEXTROWS {rows}')
        before = s.m.wait_screen(lambda scr: scr.text(0, 0, 8) == 'TEXTROWS', 10, f'{rows} rows',
                                 rows=rows)
        check(s.m.rows() == rows, f'the BIOS reports {s.m.rows()} rows, not {rows}')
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
        s.m.wait_screen(lambda scr: scr == before, 10, f'all {rows} rows exactly as before', rows=rows)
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
