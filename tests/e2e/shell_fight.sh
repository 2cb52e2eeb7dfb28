#!/usr/bin/env bash
# shell_fight.sh -- --fight: battles fought by the game's own battle code for the balance tool.
# A seed gives the same battles again, a weak foe is beaten, an overwhelming one wins, one
# nobody can end is called off, the careful player's heals reach the battle, and every bad
# argument is refused with exit 2.
set -euo pipefail
bin=$1 data=$2 scratch=$3
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
PYTHONPATH="$here/../tools" python3 - "$bin" "$data" "$scratch" <<'PY'
import json
import subprocess
import sys

from inspect_save import put

BIN, DATA, OUT = sys.argv[1:4]


def state(name, fields=()):
    """바우 alone on the road of region 5, as a new game has him, with `fields` changed."""
    blob = bytearray(open(f"{DATA}/install.dta", "rb").read())
    for field, value in {"partySize": 1, "mapNumber": 5, "posX": 39, "posY": 30, **dict(fields)}.items():
        put(blob, field, value)
    path = f"{OUT}/{name}.state"
    open(path, "wb").write(blob)
    return path


def run(*args):
    return subprocess.run([BIN, "--data", DATA, *args], capture_output=True, text=True)


def battles(*args):
    done = run("--fight", *args)
    if done.returncode != 0:
        sys.exit(f"FAIL: --fight {' '.join(args)}: exit {done.returncode}: {done.stderr}")
    return [json.loads(line) for line in done.stdout.splitlines()]


def expect(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)


alone = state("alone")
first = battles(alone, "--foe", "1", "--count", "2", "--runs", "40", "--seed", "9")
expect([b["run"] for b in first] == list(range(1, 41)), "one line a battle, numbered from 1")
expect(battles(alone, "--foe", "1", "--count", "2", "--runs", "40", "--seed", "9") == first,
       "the same seed fights the same battles")
expect(battles(alone, "--foe", "1", "--count", "2", "--runs", "40", "--seed", "10") != first,
       "another seed fights other battles")

won = battles(alone, "--foe", "1", "--runs", "50")
expect(all(b["end"] == "won" and 1 <= b["rounds"] < 200 and 0 <= b["hpLost"] < 90 for b in won),
       f"바우 beats one 들쥐떼 and lives: {won[:3]}")
expect(any(b["hpLost"] > 0 for b in won), "the 들쥐떼 strikes back now and then")

lost = battles(alone, "--foe", "22", "--count", "4", "--runs", "20")
expect(all(b["end"] == "lost" and b["hpLost"] == 90 for b in lost), f"four 먹구름대왕 fell 바우: {lost[:3]}")

# Asleep from the start with hp for hundreds of bites: called off, and the next battle fought.
sleeper = state("sleeper", {"heroes[0].hp": 30000, "heroes[0].hpMax": 30000, "heroes[0].status": 2})
called_off = battles(sleeper, "--foe", "1", "--runs", "2")
expect([(b["end"], b["rounds"]) for b in called_off] == [("undecided", 200)] * 2 and
       all(0 < b["hpLost"] < 30000 for b in called_off), f"a battle nobody can end is called off: {called_off}")

# A healing spell he can pay a hundred times: the careful player casts it, plain blows never do.
healer = state("healer", {"heroes[0].mp": 100, "heroes[0].defenceSpells[0].kind": 1,
                          "heroes[0].defenceSpells[0].power": 60, "heroes[0].defenceSpells[0].mpCost": 1})
ends = lambda play: {b["end"] for b in battles(healer, "--foe", "3", "--count", "2", "--runs", "50", "--play", play)}
expect(ends("plain") == {"lost"} and ends("full") == {"won"},
       f"two 산적 beat 바우's blows and lose to his heals: {ends('plain')}, {ends('full')}")

open(f"{OUT}/short.state", "wb").write(b"\0" * 100)
fight = ["--fight", alone, "--foe", "1"]
for args, message in [
        (["--fight", alone], "--fight needs --foe TYPE"),
        (["--fight"], "--fight needs a state file"),
        (["--fight", alone, "--foe", "23"], "--foe takes an enemy type 1..22"),
        ([*fight, "--count", "5"], "--count takes a number of enemies 1..4"),
        ([*fight, "--runs", "0"], "--runs takes a number of battles 1..1000000"),
        ([*fight, "--seed", "-1"], "--seed takes a whole number 0..4294967295"),
        ([*fight, "--seed", "4294967296"], "--seed takes a whole number 0..4294967295"),
        ([*fight, "--play", "wild"], "--play takes plain or full"),
        (["--foe", "3"], "--foe, --count, --runs, --seed and --play go with --fight STATE"),
        (["--fight", f"{OUT}/short.state", "--foe", "1"],
         f"--fight: {OUT}/short.state is not a game state (a save file's 4207 bytes)"),
        (["--fight", f"{OUT}/none.state", "--foe", "1"],
         f"--fight: {OUT}/none.state is not a game state (a save file's 4207 bytes)")]:
    done = run(*args)
    expect(done.returncode == 2 and done.stderr.splitlines()[0] == "ravmel: " + message and not done.stdout,
           f"{args}: exit {done.returncode}, {done.stderr!r} (want 2 and '{message}')")

done = subprocess.run([BIN, "--data", OUT, "--fight", alone, "--foe", "3"], capture_output=True, text=True)
expect(done.returncode == 1 and "enemy.dta: record 0 or 3 is missing" in done.stderr and not done.stdout,
       f"no enemy.dta: exit {done.returncode}, {done.stderr!r}")
print("ok")
PY
