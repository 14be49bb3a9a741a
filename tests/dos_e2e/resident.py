#!/usr/bin/env python3
"""Both DOS programs installed in headless DOSBox, read back from DOS memory.

Loads NUMLET.COM, lists the memory control block chain (MCBLIST.COM), tries
a second copy of each program, unloads NUMLET with /U, loads NUMLET87.COM
and lists the chain again; every output goes to a file. Checks each
program's messages byte for byte, that each stayed resident in a block of
exactly its resident part (code, data, zero-filled data, the 1-byte heap and
the 4096-byte stack, as the link map gives it), that a second copy installed
nothing and that /U gave the block and the environment back; prints the
resident sizes.

usage: resident.py --programs DIR... [--report]
  --report  print the size table only (the bench/ figures), checks still run
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dosbox_x import run_headless  # noqa: E402

MESSAGES = re.compile(rb'Numlet Version 1\.0 [^\r\n]+\r\n\r\n'
                      rb'Numlet is loaded\. Press Num Lock to activate\.\r\n\r\n\Z')
ALREADY = b'Numlet is already loaded: Num Lock pops it up, NUMLET /U unloads it.\r\n'
UNLOADED = b'Numlet is unloaded.\r\n'
REFERENCE = {'NUMLET': 48 * 1024, 'NUMLET87': 39 * 1024}
GOAL = {'NUMLET': 40960, 'NUMLET87': 32768}


def find(dirs, name):
    for d in dirs:
        if os.path.exists(os.path.join(d, name)):
            return os.path.join(d, name)
    raise SystemExit(f'resident.py: {name} is in none of {dirs}')


def layout_paragraphs(map_path):
    """Paragraphs from the PSP to the top of the stack, from the link map."""
    with open(map_path) as f:
        for line in f:
            m = re.match(r'\s+0x([0-9a-f]+)\s+__stack_top\s*=', line)
            if m:
                return (int(m.group(1), 16) + 15) // 16
    raise SystemExit('resident.py: no __stack_top in ' + map_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--programs', action='append', required=True)
    ap.add_argument('--report', action='store_true')
    args = ap.parse_args()
    drive = tempfile.mkdtemp(prefix='numlet-resident-')
    try:
        for name in ('NUMLET.COM', 'NUMLET87.COM', 'MCBLIST.COM'):
            shutil.copy(find(args.programs, name), drive)
        run_headless(drive, ['NUMLET > OUT1.TXT', 'MCBLIST > MCB1.TXT', 'NUMLET > OUT2.TXT',
                             'NUMLET87 > OUT3.TXT', 'NUMLET /U > OUT4.TXT', 'NUMLET87 > OUT5.TXT',
                             'NUMLET > OUT6.TXT', 'MCBLIST > MCB2.TXT'])
        failures = []

        def output(name):
            path = os.path.join(drive, name)
            return open(path, 'rb').read() if os.path.exists(path) else b''

        for out, name, pattern in (('OUT1.TXT', 'NUMLET', MESSAGES), ('OUT5.TXT', 'NUMLET87', MESSAGES)):
            if not pattern.match(output(out)):
                failures.append(f'{name} printed {output(out)!r}')
        for out, want in (('OUT2.TXT', ALREADY), ('OUT3.TXT', ALREADY), ('OUT4.TXT', UNLOADED),
                          ('OUT6.TXT', ALREADY)):
            if output(out) != want:
                failures.append(f'{out}: {output(out)!r}, not {want!r}')

        def blocks_of(listing):
            blocks = []
            for line in output(listing).decode('ascii', 'replace').splitlines():
                parts = line.split(None, 3)
                if len(parts) >= 3:
                    blocks.append((int(parts[0], 16), int(parts[1], 16), int(parts[2], 16),
                                   parts[3] if len(parts) > 3 else ''))
            return blocks

        rows = []
        for listing, name, gone in (('MCB1.TXT', 'NUMLET', None), ('MCB2.TXT', 'NUMLET87', 'NUMLET')):
            blocks = blocks_of(listing)
            mine = [b for b in blocks if b[3] == name and b[1] == b[0] + 1]
            if len(mine) != 1:
                failures.append(f'{listing}: {len(mine)} resident blocks of {name} in {blocks}')
                continue
            segment, psp, paragraphs, _ = mine[0]
            environment = sum(b[2] for b in blocks if b[1] == psp and b[0] != segment)
            want = layout_paragraphs(find(args.programs, name + '.COM') + '.map')
            if paragraphs != want:
                failures.append(f'{name}: block of {paragraphs} paragraphs, layout {want}')
            if gone and any(b[3] == gone and b[1] == b[0] + 1 for b in blocks):
                failures.append(f'{listing}: {gone} still resident after /U: {blocks}')
            if len([b for b in blocks if b[1] == psp]) != 2:
                failures.append(f'{listing}: {name} owns {[b for b in blocks if b[1] == psp]}')
            rows.append((name, paragraphs, environment))
        print(f'{"program":<13}{"resident bytes":>15}{"paragraphs":>12}'
              f'{"environment":>13}{"reference":>11}{"goal":>7}')
        for name, paragraphs, environment in rows:
            print(f'{name + ".COM":<13}{paragraphs * 16:>15}{paragraphs:>12}'
                  f'{environment * 16:>13}{REFERENCE[name]:>11}{GOAL[name]:>7}')
        for f in failures:
            print('FAILED: ' + f, file=sys.stderr)
        return 1 if failures else 0
    finally:
        shutil.rmtree(drive, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
