#!/usr/bin/env bash
# The demo on a data folder of the previous schema version, as every user has it when a new
# version is installed, with a leaf of the check-in results damaged (the migration step reads
# them): the demo starts as the app starts, so the file is set aside, salvaged as a file of its
# own version and migrated, and a check-in whose request was out when the app ended (its answer
# unknown) is taken for the server's copy the history brings, once, not sent again.
#
#   DemoPreviousVersionTest.sh ROOT BUILD_DIR WORK_DIR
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

"$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1 || fail "the first demo sign-in failed"
file=$(find data -name database.store -type f | head -n 1)
[ -n "$file" ] || fail "no database after the demo"
marked=$(python3 - "$root" "$file" <<'PY'
import os, runpy, sqlite3, sys
root, path = sys.argv[1], sys.argv[2]
# The damage trials' own rewrite of a store as the previous version's app wrote it.
trials = runpy.run_path(os.path.join(root, "scripts", "damage-trials.py"), run_name="trials")
previous = trials["as_previous_version"](path)
db = sqlite3.connect(path)
# A check-in of the history whose request was out and whose answer never came: no server id.
rid = db.execute('SELECT c."resultId" FROM "ZRCalendarCard" c JOIN "ZRCardResult" r USING ("resultId") '
                 'WHERE c."serverResultId" != \'\' ORDER BY c."_id" LIMIT 1').fetchone()[0]
db.execute('UPDATE "ZRCalendarCard" SET "serverResultId" = \'\' WHERE "resultId" = ?', (rid,))
db.execute('UPDATE "ZRCardResult" SET "serverResultId" = \'\', "uploadStatus" = 1 WHERE "resultId" = ?', (rid,))
# A version that keeps the word of an upload's answer marked it unknown as the request went out.
if "uploadAnswerUnknown" in [r[1] for r in db.execute('PRAGMA table_info("ZRCalendarCard")')]:
    db.execute('UPDATE "ZRCalendarCard" SET "uploadAnswerUnknown" = 1 WHERE "resultId" = ?', (rid,))
db.commit()
size = db.execute("PRAGMA page_size").fetchone()[0]
leaves = [r[0] for r in db.execute("SELECT pageno FROM dbstat WHERE name = 'ZRCardResult' AND pagetype = 'leaf' ORDER BY pageno")]
db.close()
# The marked result stays on a leaf that reads: the last one is damaged, or the first where
# the marked one lies on the last.
victim = leaves[-1] if len(leaves) > 1 else None
if victim is None:
    sys.exit("the results' table has one leaf")
data = open(path, "rb").read()
if ("%s" % rid).encode() in data[(victim - 1) * size:victim * size]:
    victim = leaves[0]
with open(path, "r+b") as f:
    f.seek((victim - 1) * size)
    f.write(b"\xff" * size)
print(rid, previous + 1)
PY
) || fail "could not make the folder a damaged file of the previous version"
timeout 120 "$zestrel" --no-window --data-dir data --demo --server "$url" >demo.log 2>&1
status=$?
[ "$status" -eq 124 ] && fail "the demo on the previous version's damaged file did not end in 120 s"
[ "$status" -eq 0 ] || fail "the demo on the previous version's damaged file exited with $status"
grep -q "reopened the stored login" demo.log || fail "the stored login did not reopen (the user was signed out)"
[ -f "$file.corrupt" ] || fail "the damaged file was not set aside"
python3 - "$file" $marked <<'PY' || fail "the migrated file does not hold what it should"
import sqlite3, sys
path, rid, current = sys.argv[1], sys.argv[2], int(sys.argv[3])
db = sqlite3.connect(path)
version = db.execute("SELECT value FROM _phone_meta WHERE key = 'schemaVersion'").fetchone()[0]
rows = db.execute('SELECT "serverResultId" FROM "ZRCalendarCard" WHERE "resultId" = ?', (rid,)).fetchall()
if version != current:
    sys.exit(f"not migrated (version {version}, not {current})")
if len(rows) != 1 or not rows[0][0]:
    sys.exit(f"the check-in whose answer was lost is {rows!r}: not linked to the server's copy")
PY
echo "the demo migrated the previous version's damaged file and linked the check-in whose answer was lost"
