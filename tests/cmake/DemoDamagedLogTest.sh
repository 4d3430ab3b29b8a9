#!/usr/bin/env bash
# The demo sign-in on a data folder whose database is damaged in the API log's table: the start
# sets the file aside and rebuilds it, and the demo's call, synchronisation and check-ins go on
# to their end (no crash, no wait for a record the damage dropped). Each kind of damage: a leaf
# page of the table set to 0xFF, and one row's record header made to claim more than it holds.
#
#   DemoDamagedLogTest.sh ROOT BUILD_DIR WORK_DIR
set -uo pipefail
root=$1
build=$2
work=$3
double=""
fail() {
  echo "FAILED: $*"
  [ -f "$work/demo.log" ] && { echo "--- demo.log"; tail -n 30 "$work/demo.log"; }
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
# shellcheck source=../../scripts/api-double.sh
. "$root/scripts/api-double.sh"
trap '[ -z "$double" ] || kill "$double" 2>/dev/null; true' EXIT
start_demo_double "$build" "$work/api-double.log" --run-seconds 600 || fail "the API double did not start"
zestrel="$build/programs/zestrel/zestrel"

for damage in ${DAMAGES:-page record}; do
  rm -rf data
  "$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1 || fail "the first demo sign-in failed"
  file=$(find data -name database.store -type f | head -n 1)
  [ -n "$file" ] || fail "no database after the demo"
  python3 - "$file" "$damage" <<'PY' || fail "could not damage the API log's table ($damage)"
import sqlite3, sys
path, damage = sys.argv[1], sys.argv[2]
db = sqlite3.connect(path)
size = db.execute("PRAGMA page_size").fetchone()[0]
leaves = [r[0] for r in db.execute(
    "SELECT pageno FROM dbstat WHERE name = 'ZRAPIDebugInfo' AND pagetype = 'leaf' ORDER BY pageno")]
db.close()
if not leaves:
    sys.exit("the API log's table has no leaf")
def varint(data, at):
    value = 0
    for i in range(9):
        b = data[at]
        at += 1
        value = (value << 8 | b) if i == 8 else (value << 7 | (b & 0x7F))
        if i == 8 or not b & 0x80:
            break
    return value, at
with open(path, "r+b") as f:
    if damage == "page":
        page = leaves[len(leaves) // 2]
        f.seek((page - 1) * size)
        f.write(b"\xff" * size)
        sys.exit(0)
    # The newest row's record (the log's trim deletes the oldest): its header claims more bytes
    # than the record holds, though the row is still found by its id.
    newest = None
    for page in leaves:
        f.seek((page - 1) * size)
        data = f.read(size)
        head = 100 if page == 1 else 0
        for c in range(int.from_bytes(data[head + 3:head + 5], "big")):
            at = int.from_bytes(data[head + 8 + 2 * c:head + 10 + 2 * c], "big")
            _, at = varint(data, at)
            rowid, at = varint(data, at)
            if newest is None or rowid > newest[0]:
                newest = (rowid, (page - 1) * size + at)
    if newest is None:
        sys.exit("an empty table")
    f.seek(newest[1])
    f.write(b"\xff")
PY
  timeout 120 "$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1
  status=$?
  [ "$status" -eq 124 ] && fail "the demo on the damaged file ($damage) did not end in 120 s"
  [ "$status" -eq 0 ] || fail "the demo on the damaged file ($damage) exited with $status"
  grep -q "runtime error\|got no answer" demo.log && fail "the demo ($damage) met an error"
  grep -q "envelope round trip succeeded" demo.log || fail "the call did not succeed ($damage)"
  # The page case: the call's own record met the damage, and went into the rebuilt file.
  [ "$damage" = record ] || grep -q "^zestrel: POST .*umenguuid" demo.log || fail "the call's record was lost ($damage)"
  [ "$damage" = record ] || [ -f "$file.corrupt" ] || fail "the damaged file ($damage) was not set aside"
done
echo "the demo went on over both kinds of damage"
