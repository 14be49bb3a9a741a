#!/usr/bin/env python3
"""The README's pictures: numlet in a real xterm, NUMLET.COM in DOSBox.

usage: take_screenshots.py --numlet PATH --dos DIR --out DIR

Each picture comes from a real terminal or DOSBox under its own Xvfb,
typed at with xdotool and taken with ImageMagick's import:
  numlet-page0.png  the calculator up over a coloured bash, after 2^10
  numlet-page1.png  the same with page 1 chosen ('[')
  numlet-page2.png  the same with page 2 chosen (']')
  numlet-dos.png    NUMLET.COM up over a DOS directory listing, after 355/113
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'dos_e2e'))
from dosbox_x import NUMPAD, Session, poll  # noqa: E402

# The listed files' time (2026-12-22 12:00 UTC), fixed so that a rerun
# gives the same pictures.
FILE_TIME = 1797940800

# After a key the face flashes it for 250 ms; the pictures wait it out.
SETTLE = 0.8

PROMPT = r'\[\e[1;32m\]ada@workstation\[\e[0m\]:\[\e[1;34m\]~/orbit\[\e[0m\]\$ '
BASHRC = f"""PS1='{PROMPT}'
eval "$(dircolors -b)"
alias ls='ls --color=auto'
alias grep='grep --color=auto'
"""
# A small project to list: a folder, a program, an archive, text.
FILES = {
    'notes.txt': 'burn 1: 2.5 s at 30% thrust\nTODO: check delta-v for burn 2\n'
                 'burn 2: 4.0 s at 45% thrust\nTODO: log the fuel left\n',
    'orbit.c': 'int main(void) { return 0; }\n',
    'README.md': '# orbit\n',
}


class XtermSession(Session):
    """An xterm running `argv` on a fresh Xvfb, in place of DOSBox."""

    def __init__(self, argv, env, work):
        self.work = work
        self.procs = []
        self.font = None
        self._start_x('1280x800x24')
        xterm = subprocess.Popen(
            ['xterm', '-fa', 'Monospace', '-fs', '11', '-geometry', '100x32',
             '-bg', 'black', '-fg', 'grey85', '+bc', '-xrm', 'XTerm*cursorBlink: false',
             '-e', *argv],
            env=dict(env, DISPLAY=self.display), cwd=work, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(xterm)

        def find():
            r = subprocess.run(['xdotool', 'search', '--class', 'xterm'], env=self.env,
                               capture_output=True, text=True)
            ids = r.stdout.split()
            return ids[-1] if ids else None
        self.window = poll(find, 30, 0.2, 'the xterm window')
        # No window manager here: focus the window itself.
        poll(lambda: subprocess.run(['xdotool', 'windowfocus', '--sync', self.window],
                                    env=self.env, capture_output=True, timeout=10).returncode == 0,
             20, 0.2, 'the focus on the xterm window')

    def type_text(self, text):
        self._xdotool('type', '--delay', '40', text)

    def save(self, path):
        save_window(self, path)


def save_window(session, path):
    """The window as a PNG without time stamps, so that a rerun gives the same bytes."""
    subprocess.run(['import', '-window', session.window, '-strip',
                    '-define', 'png:exclude-chunks=date,time', path],
                   env=session.env, check=True, timeout=30)
    print('wrote', path)


def settled(session):
    """Waits until two screenshots a moment apart are the same."""
    last = None
    for _ in range(50):
        time.sleep(SETTLE / 2)
        shot = session.shot().rgb
        if shot == last:
            return
        last = shot


def terminal_pictures(numlet, out):
    work = tempfile.mkdtemp(prefix='numlet-shots-')
    try:
        home = os.path.join(work, 'home')
        project = os.path.join(home, 'orbit')
        os.makedirs(os.path.join(project, 'src'))
        for name, text in FILES.items():
            with open(os.path.join(project, name), 'w') as f:
                f.write(text)
        with open(os.path.join(project, 'launch.sh'), 'w') as f:
            f.write('#!/bin/sh\necho go\n')
        os.chmod(os.path.join(project, 'launch.sh'), 0o755)
        subprocess.run(['tar', 'czf', os.path.join(project, 'logs.tar.gz'), '-C', project, 'notes.txt'],
                       check=True)
        for name in os.listdir(project):
            os.utime(os.path.join(project, name), (FILE_TIME, FILE_TIME))
        rc = os.path.join(work, 'bashrc')
        with open(rc, 'w') as f:
            f.write(BASHRC + f'cd "{project}"\n')
        env = {'HOME': home, 'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'TERM': 'xterm-256color',
               'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8', 'TZ': 'UTC'}
        session = XtermSession([numlet, 'bash', '--noprofile', '--rcfile', rc, '-i'], env, work)
        try:
            settled(session)
            session.type_text('ls -l --time-style=+%Y-%m-%d\n')
            session.type_text('grep -n TODO notes.txt\n')
            settled(session)
            session.key('F12')
            for key in ['2', 'Return', '1', '0', 'bracketright', 'asterisk']:
                session.key(key, delay=150)
            settled(session)
            session.save(os.path.join(out, 'numlet-page0.png'))
            session.key('bracketleft')
            settled(session)
            session.save(os.path.join(out, 'numlet-page1.png'))
            session.key('bracketright')
            settled(session)
            session.save(os.path.join(out, 'numlet-page2.png'))
        finally:
            session.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def dos_picture(dos_dir, out):
    drive = tempfile.mkdtemp(prefix='numlet-shots-dos-')
    try:
        for name in ('NUMLET.COM', 'NUMLET87.COM'):
            shutil.copy(os.path.join(dos_dir, name), drive)
            os.utime(os.path.join(drive, name), (FILE_TIME, FILE_TIME))
        session = Session(drive, ['CLS', 'VER', 'DIR *.COM', 'NUMLET'])
        try:
            settled(session)
            session.key('Num_Lock')
            for key in ['3', '5', '5', 'Enter', '1', '1', '3', '/']:
                session.key(NUMPAD[key], delay=150)
            settled(session)
            save_window(session, os.path.join(out, 'numlet-dos.png'))
        finally:
            session.close()
    finally:
        shutil.rmtree(drive, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--numlet', required=True)
    parser.add_argument('--dos', required=True, help='the folder with NUMLET.COM and NUMLET87.COM')
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    terminal_pictures(os.path.abspath(args.numlet), args.out)
    dos_picture(args.dos, args.out)


if __name__ == '__main__':
    main()
