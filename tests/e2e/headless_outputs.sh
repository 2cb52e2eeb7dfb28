#!/usr/bin/env bash
# What the run writes never destroys what it names: a symlink is followed to
# the file it names, a FIFO with a reader, a pipe and a character device are
# written through, anything else is refused before the game starts (exit 2);
# a write that fails ends the run with exit 1, also under a file size limit.
# Devices are made here (mknod, when run as root), never the system's own.
set -euo pipefail
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out/elsewhere"
cd "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'wait 2000\nkey Enter\nwait 1500\n' > walk.txt
size() { stat -c %s "$1"; }

# Symlinks to files elsewhere, for every output: the files they name are
# written (made or replaced), the links stay links.
echo old > elsewhere/final.bin
ln -s elsewhere/final.bin final.link
ln -s "$out/elsewhere/new.trace" trace.link
ln -s elsewhere/run.keys keys.link
ln -s elsewhere/shot.png shot.link
ln -s elsewhere/dump.state state.link
printf 'wait 2000\nshot shot.link\nstate state.link\nkey Enter\nwait 1500\n' > linked.txt
"$bin" --data "$data" --script linked.txt --final-state final.link --trace trace.link \
    --record keys.link 2> err.txt || { cat err.txt >&2; fail "symlinked outputs: exit code $?"; }
for link in final.link trace.link keys.link shot.link state.link; do
    [ -L "$link" ] || fail "$link was replaced"
done
[ "$(size elsewhere/final.bin)" = 4207 ] || fail "the final state is not where the link points"
[ "$(size elsewhere/dump.state)" = 4207 ] || fail "the state is not where the link points"
grep -q '^[0-9]* quit$' elsewhere/new.trace || fail "the trace is not where the link points"
[ -s elsewhere/run.keys ] && [ -s elsewhere/shot.png ] || fail "recording or shot missing"
ls elsewhere | grep -q '\.tmp$' && fail "a temporary file was left"

# FIFOs with a reader (there before the run, as a `cat` would be): written
# through. Each reader has the FIFO open (the marker says so) before the
# run starts, reads until the run's writer closes it, and ends with the test.
read_fifo() {
    python3 - "$1" "$2" <<'PY'
import errno, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
open(sys.argv[1] + ".open", "w").close()
got, connected = b"", False
for _ in range(6000):  # a minute at most
    try:
        chunk = os.read(fd, 65536)
    except BlockingIOError:
        connected = True
        time.sleep(0.01)
        continue
    if chunk:
        got, connected = got + chunk, True
    elif connected:
        break  # the writer closed it
    else:
        time.sleep(0.01)  # no writer yet
open(sys.argv[2], "wb").write(got)
PY
}
mkfifo state.fifo trace.fifo shot.fifo
read_fifo state.fifo got.state & r1=$!
read_fifo trace.fifo got.trace & r2=$!
read_fifo shot.fifo got.png & r3=$!
trap 'kill $r1 $r2 $r3 2>/dev/null || true' EXIT
for _ in $(seq 500); do
    [ -e state.fifo.open ] && [ -e trace.fifo.open ] && [ -e shot.fifo.open ] && break
    sleep 0.02
done
printf 'wait 2000\nshot shot.fifo\nkey Enter\nwait 1500\n' > fifo.txt
"$bin" --data "$data" --script fifo.txt --final-state state.fifo --trace trace.fifo 2> err.txt ||
    { cat err.txt >&2; fail "outputs to FIFOs: exit code $?"; }
wait $r1 $r2 $r3
for fifo in state.fifo trace.fifo shot.fifo; do [ -p "$fifo" ] || fail "$fifo was replaced"; done
[ "$(size got.state)" = 4207 ] || fail "the state did not come through the FIFO"
grep -q '^[0-9]* quit$' got.trace || fail "the trace did not come through the FIFO"
[ "$(head -c 4 got.png | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no PNG through the FIFO"

# A symlink of our own to the program's standard output, read through a pipe.
ln -s /proc/self/fd/1 stdout.link
"$bin" --data "$data" --script walk.txt --final-state stdout.link 2> err.txt | cat > piped.bin
[ "$(size piped.bin)" = 4207 ] || fail "the state did not come through the pipe"
[ -L stdout.link ] || fail "the link to standard output was replaced"
# A reader that goes away early fails the writes (exit 1), it does not kill the run.
# The trace is longer than a pipe holds (some 180 KB of key events), so the
# run is still writing when the reader has gone, however the two are scheduled.
printf 'key Left 5000\nwait 100\n' > long.txt
{ status=0; "$bin" --data "$data" --script long.txt --trace stdout.link 2> err.txt || status=$?
  echo "$status" > status.txt; } | head -c 100 > head.out
status=$(cat status.txt)
[ "$status" -eq 1 ] && grep -q "cannot write the trace" err.txt ||
    { cat err.txt >&2; fail "a pipe closed early: exit code $status"; }

# Refused before the game starts: a directory, a socket, a FIFO nobody
# reads, a name in no directory, for the options and the script's files.
mkdir folder
mkfifo lonely.fifo
python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' sock
for file in folder sock lonely.fifo no/such/dir; do
    for opt in --final-state --trace --record state shot; do
        case $opt in
        --*) args=(--script walk.txt "$opt" "$file") ;;
        *) printf 'wait 100\n%s %s\n' "$opt" "$file" > refused.txt; args=(--script refused.txt) ;;
        esac
        status=0
        timeout 10 "$bin" --data "$data" "${args[@]}" 2> err.txt || status=$?
        [ "$status" -eq 2 ] && grep -q "cannot write $file" err.txt ||
            { cat err.txt >&2; fail "$opt $file: exit code $status"; }
    done
done
[ -d folder ] && [ -S sock ] && [ -p lonely.fifo ] || fail "a refused output was changed"

# Devices of our own (as root): written through and left in place; a full
# one fails the write and the run (exit 1), as a `shot` or `state` does.
if [ "$(id -u)" = 0 ]; then
    mknod null c 1 3
    mknod full c 1 7
    printf 'wait 2000\nshot null\nstate null\nwait 100\n' > null.txt
    "$bin" --data "$data" --script null.txt --final-state null --trace null --record null \
        2> err.txt || { cat err.txt >&2; fail "a null device: exit code $?"; }
    [ -c null ] || fail "the null device was replaced"
    for opt in --final-state "state" "shot"; do
        case $opt in
        --*) args=(--script walk.txt "$opt" full) ;;
        *) printf 'wait 2000\n%s full\nwait 100\n' "$opt" > full.txt; args=(--script full.txt) ;;
        esac
        status=0
        "$bin" --data "$data" "${args[@]}" 2> err.txt || status=$?
        [ "$status" -eq 1 ] && grep -q "cannot write.*full" err.txt ||
            { cat err.txt >&2; fail "$opt on a full device: exit code $status"; }
        [ -c full ] || fail "the full device was replaced"
    done
fi

# A file size limit fails the write, not the program: exit 1, the file named.
for opt in --final-state --trace; do
    rm -f limited.out
    status=0
    (ulimit -f 1 && exec "$bin" --data "$data" --script long.txt "$opt" limited.out) 2> err.txt ||
        status=$?
    [ "$status" -eq 1 ] && grep -q "cannot write.*limited.out" err.txt ||
        { cat err.txt >&2; fail "$opt over the file size limit: exit code $status"; }
done
echo ok
