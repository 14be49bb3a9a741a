"""Key scripts for the DOS tests, in numlet-script's tokens.

Page 1 is reached with '[' and page 2 with ']' (or Ins and Del); the
operation keys are those of the dispatch table (engine/dispatch_table.cpp).
"""

import random

from dosbox_x import UNICODE_TO_CP437

P1, P2 = '[', ']'

# One entry per key meaning: the tokens that reach it from page 0.
OPS = {
    'add': ['+'], 'sub': ['-'], 'mul': ['*'], 'div': ['/'],
    'clx': [P1, '/'], 'swap': [P1, '*'], 'chs': [P1, '8'], 'pi': [P1, '9'],
    'roll': [P1, '0'], 'square': [P1, '.'], 'hex': [P1, '+'], 'deg': [P1, 'Enter'],
    'recip': [P2, '/'], 'pow': [P2, '*'], 'exp': [P2, '-'], 'sin': [P2, '7'],
    'cos': [P2, '8'], 'tan': [P2, '9'], 'asin': [P2, '4'], 'acos': [P2, '5'],
    'atan': [P2, '6'], 'lst': [P2, '3'], 'tenpow': [P2, '0'], 'sqrt': [P2, '.'],
    'ln': [P2, '+'], 'log': [P2, 'Enter'],
}
UNARY = ['chs', 'square', 'recip', 'exp', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan',
         'tenpow', 'sqrt', 'ln', 'log']
BINARY = ['add', 'sub', 'mul', 'div', 'pow']

# Token names of the BIOS words numlet-script knows by name.
NAMED = {'Enter': 0x0D, 'Ins': 0x5200, 'Del': 0x5300, 'Home': 0x4700, 'End': 0x4F00,
         'PgUp': 0x4900, 'PgDn': 0x5100, 'Esc': 0x1B, 'Space': 0x20}


def num(text):
    """Tokens that type a number: digits, '.', CHS, and EEX with its exponent."""
    out = []
    mantissa, _, exponent = text.partition('e')
    negative = mantissa.startswith('-')
    for c in mantissa.lstrip('-'):
        out.append(c)
    if negative:
        out += OPS['chs']
    if exponent:
        # EEX, the digits, CHS for a negative exponent, and EEX again.
        out += [P1, '7'] + list(exponent.lstrip('-'))
        if exponent.startswith('-'):
            out += [P1, '8']
        out += [P1, '7']
    return out


def op(name):
    return list(OPS[name])


def fix(digits):
    return [P1, '-', str(digits)]


def sto(register):
    return [P2, '1', str(register)]


def rcl(register):
    return [P2, '2', str(register)]


def binary(a, b, name):
    return num(a) + ['Enter'] + num(b) + op(name)


def unary(a, name):
    return num(a) + op(name)


def crafted():
    s = []
    # Arithmetic in decimal, including stack lift, LAST X and the stack ops.
    for a, b in [('12', '3'), ('7', '0.5'), ('1.5', '-2'), ('99999', '1'), ('0.001', '1000'),
                 ('123456789', '987654321'), ('1e10', '3'), ('-4', '-8')]:
        for name in BINARY:
            s.append(binary(a, b, name))
    for a in ['0', '1', '2', '0.5', '-0.5', '10', '100', '-1', '3.14159', '1e-5', '45', '90',
              '180', '1e50']:
        for name in UNARY:
            s.append(unary(a, name))
    # The same functions in degrees.
    for a in ['0', '30', '45', '60', '90', '180', '270', '-45', '0.5', '1']:
        for name in ['sin', 'cos', 'tan', 'asin', 'acos', 'atan']:
            s.append(op('deg') + unary(a, name))
    s.append(op('deg') + op('deg') + unary('1', 'sin'))
    # Stack operations and registers.
    s += [
        num('1') + ['Enter'] + num('2') + ['Enter'] + num('3') + ['Enter'] + num('4') + op('roll'),
        num('1') + ['Enter'] + num('2') + op('swap'),
        num('5') + op('clx') + num('7') + op('add'),
        num('3') + ['Enter'] + num('4') + op('mul') + op('lst'),
        num('42') + sto(3) + op('clx') + rcl(3),
        num('8') + sto(9) + num('1') + rcl(9) + op('add'),
        rcl(0) + num('1') + op('add'),
        op('pi') + ['Enter'] + op('mul'),
        num('2') + ['Enter'] + ['Enter'] + op('mul') + op('mul'),
        num('1') + ['Enter'] + num('2') + op('roll') + op('roll') + op('roll'),
        num('12.5') + op('chs') + op('chs'),
        ['.', '5'], ['.', '.', '5'], ['0', '0', '1'],
    ]
    # Display formats: FIX 0..9, large and small numbers, scientific form.
    for digits in range(10):
        s.append(fix(digits) + num('2') + op('sqrt'))
        s.append(fix(digits) + num('1234567.891'))
    for a in ['1e15', '1e16', '1e17', '123456789012', '1e-3', '1e-6', '1e-12', '-1e20', '1e99',
              '9.99999e99', '1e-99', '5e-99']:
        s.append(num(a) + ['Enter'])
    s.append(num('9') + op('square') + op('square') + op('square') + op('square'))
    # Hexadecimal mode: digits, letters, arithmetic, negative values, back.
    s += [
        op('hex'),
        op('hex') + [P1, '1', P1, '2', P1, '6'],
        op('hex') + num('10') + ['Enter'] + num('3') + op('add'),
        op('hex') + num('10') + ['Enter'] + num('3') + op('sub'),
        op('hex') + num('3') + ['Enter'] + num('10') + op('sub'),
        op('hex') + num('7') + ['Enter'] + num('6') + op('mul'),
        op('hex') + num('64') + ['Enter'] + num('7') + op('div'),
        op('hex') + num('1') + op('chs'),
        op('hex') + num('5') + op('square'),
        op('hex') + num('9') + op('sqrt') + num('1'),
        num('255') + op('hex'),
        num('-1') + op('hex'),
        num('4294967296') + op('hex'),
        num('2147483648') + op('hex'),
        num('1e30') + op('hex'),
        op('hex') + [P1, '1', P1, '6'] + op('hex'),
        op('hex') + num('8') + op('pi'),
        op('hex') + num('9') + op('sin') + num('1'),
        op('hex') + num('1') + ['Enter'] + num('0') + op('div') + num('1'),
        op('hex') + num('7') + op('recip') + num('1'),
        op('hex') + num('100') + op('ln'),
        op('hex') + fix(3) + num('12'),
        op('hex') + num('12') + [P1, '7'] + num('3'),
        op('hex') + [P1, '6', P1, '6'] + op('swap'),
    ]
    # Every math error, each followed by a key to go on with.
    errors = [
        num('1') + ['Enter'] + num('0') + op('div'),
        unary('0', 'recip'),
        unary('-4', 'sqrt'),
        unary('0', 'ln'), unary('-1', 'ln'),
        unary('0', 'log'), unary('-10', 'log'),
        unary('2', 'asin'), unary('-3', 'acos'),
        unary('1000', 'exp'), unary('-1000', 'exp'),
        unary('400', 'tenpow'), unary('-400', 'tenpow'),
        binary('10', '400', 'pow'), binary('0', '-1', 'pow'), binary('-8', '0.5', 'pow'),
        binary('10', '-400', 'pow'), binary('0', '0', 'pow'),
        op('deg') + unary('90', 'tan'),
        unary('1e20', 'sin'), unary('1e20', 'cos'), unary('1e20', 'tan'),
        unary('1e200', 'square'),
        num('1e99') + ['Enter'] + num('10') + op('mul'),
        num('1e-99') + ['Enter'] + num('10') + op('div'),
        num('1e99') + ['Enter'] + op('add'),
    ]
    for e in errors:
        s.append(e + ['1'])
        s.append(e + ['Enter'])
    # Pop-ups: the state lives on from one to the next.
    s += [
        num('5') + ['Pop'] + num('6') + op('add'),
        op('hex') + ['Pop'] + num('10'),
        fix(2) + ['Pop'] + op('pi'),
        num('3') + [P1, 'Pop', '8'],
    ]
    # The edge keys and the alias keys of the pages.
    s += [
        ['a', '1'], ['s', '2'], ['w', '3'], ['z', '4'], ['Home', 'PgDn', '5'],
        ['End', 'PgUp', '6'], ['Ins', '9'], ['Del', '.'], [P1, 'Home', '9'],
        [P1, P1, '5'], [P1, P2, '4'], [P2, P2, '4'],
        ['1', 'Esc', '2'], ['1', 'x', '2'], ['7', 'Space', '+'],
    ]
    return s


def randomised(count, seed):
    rng = random.Random(seed)
    alphabet = (['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.'] * 3 +
                ['Enter'] * 4 + ['+', '-', '*', '/'] * 2 + [P1, P2] * 3)
    out = []
    for _ in range(count):
        length = rng.randint(3, 16)
        tokens = [rng.choice(alphabet) for _ in range(length)]
        tokens.append(rng.choice(['1', 'Enter', '+']))
        out.append(tokens)
    return out


def corpus():
    return crafted() + randomised(150, 1987)


def to_runner_line(tokens):
    """A CORPUS.IN line: hexadecimal key codes, P for a new pop-up."""
    words = []
    for t in tokens:
        if t == 'Pop':
            words.append('P')
        elif t in NAMED:
            words.append(f'{NAMED[t]:X}')
        elif t.lower().startswith('0x'):
            words.append(t[2:].upper())
        elif len(t) == 1:
            words.append(f'{ord(t):X}')
        else:
            raise ValueError('unknown token ' + t)
    return ' '.join(words)


def to_cp437(text):
    return bytes(UNICODE_TO_CP437[c] for c in text)
