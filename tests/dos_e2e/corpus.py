#!/usr/bin/env python3
"""Key-script corpus: the DOS build's displays against the in-memory build's.

Makes a fixed corpus of key scripts (every operation, both number bases,
both angle units, every math error, and seeded random mixes), takes the
expected display of each from numlet-script, runs them all through a DOS
corpus runner in headless DOSBox and fails when any script's display
differs (listing every difference). With --host-corpus it also compares
every display shown on the way (math error messages and exponent entry
included) with those of the same runner built for the host.

usage: corpus.py --numlet-script PATH --runner CORPUS.COM --run-com run-com.sh
                 [--host-corpus PATH]
                 [--env NAME=VALUE] [--work DIR] [--print]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scripts  # noqa: E402


def expected_display(numlet_script, tokens):
    """numlet-script's display for the tokens, or None when it starved."""
    r = subprocess.run([numlet_script, *tokens], capture_output=True, timeout=60)
    if r.returncode != 0:
        return None
    for line in r.stdout.decode('utf-8').splitlines():
        if line.startswith('display: |') and line.endswith('|'):
            return line[len('display: |'):-1]
    raise RuntimeError('numlet-script gave no display for ' + ' '.join(tokens))


def read_lines(data):
    lines = data.split(b'\r\n')
    if lines and lines[-1] == b'':
        lines.pop()
    return lines


def compare_trails(host_corpus, work, corpus):
    """Differences between the DOS and host displays seen as keys were taken."""
    with open(os.path.join(work, 'CORPUS.IN'), 'rb') as f:
        host = subprocess.run([host_corpus], stdin=f, capture_output=True, timeout=300, check=True)
    with open(os.path.join(work, 'CORPUS.TRL'), 'rb') as f:
        dos = read_lines(f.read())
    want = read_lines(host.stdout)
    failures = 0
    if len(want) != len(corpus) or len(dos) != len(corpus):
        print(f'trails: {len(corpus)} scripts, host {len(want)}, DOS {len(dos)}', file=sys.stderr)
        return 1
    for (tokens, _), w, d in zip(corpus, want, dos):
        if w != d:
            failures += 1
            print(f'DISPLAYS DIFFER: {" ".join(tokens)}\n  host: {w!r}\n  DOS:  {d!r}',
                  file=sys.stderr)
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--numlet-script', required=True)
    ap.add_argument('--runner', required=True)
    ap.add_argument('--run-com', required=True, help="the runtime's headless DOSBox runner")
    ap.add_argument('--host-corpus')
    ap.add_argument('--env', action='append', default=[])
    ap.add_argument('--work')
    ap.add_argument('--print', action='store_true', help='list the corpus and stop')
    args = ap.parse_args()

    corpus = []
    for tokens in scripts.corpus():
        display = expected_display(args.numlet_script, tokens)
        if display is not None:
            corpus.append((tokens, display))
    if args.print:
        for tokens, display in corpus:
            print(f'|{display}|  {" ".join(tokens)}')
        return 0
    if len(corpus) < 200:
        print(f'corpus: only {len(corpus)} usable scripts', file=sys.stderr)
        return 1

    work = args.work or tempfile.mkdtemp(prefix='numlet-corpus-')
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, 'CORPUS.IN'), 'w', newline='\r\n') as f:
        for tokens, _ in corpus:
            f.write(scripts.to_runner_line(tokens) + '\n')
    env = [a for e in args.env for a in ('-e', e)]
    ran = subprocess.run([args.run_com, '-t', '600', *env, work, args.runner])
    if ran.returncode != 0:
        print(f'corpus: {args.run_com} failed with status {ran.returncode}', file=sys.stderr)
        return 1
    out_path = os.path.join(work, 'CORPUS.OUT')
    if not os.path.exists(out_path):
        print('corpus: the runner wrote no CORPUS.OUT', file=sys.stderr)
        return 1
    with open(out_path, 'rb') as f:
        lines = read_lines(f.read())

    failures = 0
    if len(lines) != len(corpus):
        print(f'corpus: {len(corpus)} scripts but {len(lines)} results', file=sys.stderr)
        failures += 1
    for (tokens, want), got in zip(corpus, lines):
        want_bytes = b'|' + scripts.to_cp437(want) + b'|'
        if got != want_bytes:
            failures += 1
            print(f'DIFFERS: {" ".join(tokens)}\n  in-memory: {want_bytes!r}\n  DOS:       {got!r}',
                  file=sys.stderr)
    if args.host_corpus:
        failures += compare_trails(args.host_corpus, work, corpus)
    print(f'corpus: {len(corpus)} scripts, {failures} differing')
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
