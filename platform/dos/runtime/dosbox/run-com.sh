#!/usr/bin/env bash
# Runs one DOS program in headless DOSBox and leaves the files it made.
#
# usage: run-com.sh [-t SECONDS] [-c CYCLES] [-p PREFIX] [-e NAME=VALUE]... [-o OUTFILE] DIR PROGRAM.COM [ARGS...]
#   DIR          folder mounted as drive C: (made if missing); the program is
#                copied into it and run from there, so every file it writes
#                stays in DIR
#   -o OUTFILE   DOS name of the file standard output is redirected to
#                (default OUT.TXT, in DIR)
#   -e NAME=VAL  SET NAME=VAL in DOS before the program runs (e.g. -e 87=N:
#                software floating point; -e 87=Y: the coprocessor)
#   -t SECONDS   give up after this long (default 120)
#   -p PREFIX    a DOS command the program is run through, e.g. "loadfix -600"
#                (DOSBox's LOADFIX takes that many KB of memory first)
#   -c CYCLES    DOSBox's cycles setting (default max). For long batch runs
#                "fixed 1000000" is about twice as fast: max holds back.
# Exit status: 0 when DOSBox ran to the end and the output file exists;
# 2 on a usage error; 3 on a timeout; 4 when no output file was made.
# Needs no display, no sound and no standard input; works as root.
set -euo pipefail

timeout_s=120
cycles=max
outfile=OUT.TXT
prefix=
envs=()
while getopts "t:c:p:e:o:" opt; do
  case $opt in
    t) timeout_s=$OPTARG ;;
    c) cycles=$OPTARG ;;
    p) prefix="$OPTARG " ;;
    e) envs+=("$OPTARG") ;;
    o) outfile=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
  echo "usage: $0 [-t SECONDS] [-c CYCLES] [-p PREFIX] [-e NAME=VALUE]... [-o OUTFILE] DIR PROGRAM.COM [ARGS...]" >&2
  exit 2
fi
dir=$1 program=$2
shift 2

name=$(basename "$program" | tr '[:lower:]' '[:upper:]')
for n in "$name" "$(echo "$outfile" | tr '[:lower:]' '[:upper:]')"; do
  if ! [[ $n =~ ^[A-Z0-9_~-]{1,8}(\.[A-Z0-9_~-]{1,3})?$ ]]; then
    echo "run-com.sh: $n is not a DOS 8.3 file name" >&2
    exit 2
  fi
done
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
cp "$program" "$dir/$name"
rm -f "$dir/$outfile"

# DOSBox keeps its own settings under $HOME; give it a private one.
home="$dir/.dosbox-home"
mkdir -p "$home"
conf="$dir/.dosbox.conf"
{
  cat <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[render]
frameskip=10
[cpu]
core=normal
cputype=auto
cycles=$cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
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
mount c "$dir"
c:
CONF
  for e in "${envs[@]}"; do echo "set $e"; done
  echo "$prefix$name $* > $outfile"
  echo "exit"
} > "$conf"

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$home" \
  timeout -k 5 "$timeout_s" dosbox -conf "$conf" -exit </dev/null >"$dir/.dosbox.log" 2>&1 || status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "run-com.sh: $name did not finish within ${timeout_s}s" >&2
  exit 3
fi
# DOS stores names in upper case; look the output up either way.
found=$(find "$dir" -maxdepth 1 -iname "$outfile" -print -quit)
if [ -z "$found" ]; then
  echo "run-com.sh: $name made no $outfile (DOSBox log: $dir/.dosbox.log)" >&2
  exit 4
fi
[ "$found" = "$dir/$outfile" ] || mv "$found" "$dir/$outfile"
exit 0
