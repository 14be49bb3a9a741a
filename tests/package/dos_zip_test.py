#!/usr/bin/env python3
"""NUMLET.ZIP as a DOS user unpacks it: exactly NUMLET.COM, NUMLET87.COM and
README.TXT, in 8.3 names, the programs byte for byte as built, the README
plain ASCII with CR LF line ends, lines TYPE shows whole on 80 columns, and
the points a user needs (loading, the switches, 87=, QEMU and DOSBox).

usage: dos_zip_test.py NUMLET.ZIP PROGRAM_DIR README_SOURCE
"""

import os
import re
import sys
import zipfile

NAMES = ['NUMLET.COM', 'NUMLET87.COM', 'README.TXT']
EIGHT_THREE = re.compile(r'[A-Z0-9_-]{1,8}\.[A-Z0-9]{1,3}\Z')
README_MENTIONS = ['NUMLET /U', 'NUMLET /?', 'SET 87=Y', 'SET 87=N', 'Num Lock',
                   '-global i8042.kbd-throttle=on', 'SDL_DISABLE_LOCK_KEYS=1']


def main():
    zip_path, program_dir, readme_source = sys.argv[1:4]
    failures = []
    with zipfile.ZipFile(zip_path) as z:
        if z.testzip() is not None:
            failures.append(f'a damaged member: {z.testzip()}')
        names = [i.filename for i in z.infolist()]
        if sorted(names) != sorted(NAMES):
            failures.append(f'members {names}, not {NAMES}')
        failures += [f'{n} is no 8.3 name' for n in names if not EIGHT_THREE.match(n)]
        for name in ('NUMLET.COM', 'NUMLET87.COM'):
            if name in names:
                with open(os.path.join(program_dir, name), 'rb') as f:
                    if z.read(name) != f.read():
                        failures.append(f'{name} differs from the one built')
        readme = z.read('README.TXT') if 'README.TXT' in names else b''
    with open(readme_source, 'rb') as f:
        source = f.read()
    if readme.replace(b'\r\n', b'\n') != source or readme.count(b'\n') != readme.count(b'\r\n'):
        failures.append('README.TXT is not its source with CR LF line ends')
    if not readme.endswith(b'\r\n'):
        failures.append('README.TXT does not end with CR LF')
    if any(b > 0x7E or (b < 0x20 and b not in b'\r\n') for b in readme):
        failures.append('README.TXT holds bytes outside printable ASCII')
    long = [l for l in readme.split(b'\r\n') if len(l) > 79]
    if long:
        failures.append(f'README.TXT has {len(long)} lines over 79 columns, as {long[0][:40]!r}')
    text = readme.decode('ascii', 'replace')
    failures += [f'README.TXT never mentions {m!r}' for m in README_MENTIONS
                 if m not in ' '.join(text.split())]
    for f in failures:
        print('FAILED: ' + f, file=sys.stderr)
    if not failures:
        print(f'{os.path.basename(zip_path)}: {", ".join(names)}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
