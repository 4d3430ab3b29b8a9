#!/usr/bin/env python3
"""Random damage to a user's database, each start through the real host.

    python3 scripts/damage-trials.py [--build build] [--trials N] [--seed S] [--kinds K,K] [--previous] [--keep DIR]

Makes a demo user's data folder once (the demo sign-in against the API double, then check-ins
the server never had), then for each trial damages a copy of its database in one of the ways a
disk or a crash damages one, starts the app on it (headless, no server) and judges the start:

- it ends (a start that is still running after --timeout seconds is a hang) and does not crash;
- the user is still signed in (the start opened a database);
- every row the salvage kept in the records' tables holds values the undamaged file held (or
  those an undamaged start of the same folder leaves): no row of invented or mixed values;
- every row of a table none of whose pages the damage changed is kept (by its row id);
- a check-in that only the phone had and that did not survive is told (the toast's "有N条未上传"
  or "未上传的打卡记录无法找回"), or was never met (the start did not touch the damage). A warning
  where every one came over is counted apart (needless warnings), as it is no fault but a worry.

With --previous the folder's database is first made a file of the previous schema version, as
that version's app wrote it (tests/app/Shell/stores/), which every start of this version migrates.

Prints one line a trial that went wrong and a summary per kind; exits 1 when any did.
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ["random_page", "ff_page", "cut", "cell_pointers", "flip16", "page_over_leaf", "schema_page", "wal"]
# The records a user keeps; the login, the API log and its cache are the start's own.
CHECKED = ["ZRCalendarCard", "ZRCardResult", "ZRWalkResult", "ZRWeightResult", "ZRCardTarget",
           "ZRCardTargetRecord", "ZRCustomCard", "ZRDailyCard", "ZRSyncInfo", "ZRCommonCard",
           "ZRRunningResult", "ZRWeightTarget", "ZRCardSchedule"]
UPLOADED = 2


def run(cmd, timeout, **kw):
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True, **kw)
    try:
        out, _ = p.communicate(timeout=timeout)
        return p.returncode, out.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return None, out.decode("utf-8", "replace")


def start_double(build, work):
    log = os.path.join(work, "api-double.log")
    pages = os.path.join(ROOT, "resources", "web")
    f = open(log, "w")
    p = subprocess.Popen([os.path.join(build, "programs/api-double/api-double"), "--token", "demo-token=demo01",
                          "--seed-days", "45", "--reached-city", "12=杭州@-300", "--game-energy", "800",
                          "--game-friends", "6:4", "--web-pages", pages, "--run-seconds", "900"],
                         stdout=f, stderr=subprocess.STDOUT)
    for _ in range(600):
        text = open(log).read()
        if "listening on" in text:
            return p, text.split("listening on ", 1)[1].split()[0]
        if p.poll() is not None:
            break
        time.sleep(0.05)
    sys.exit("the API double did not start:\n" + open(log).read())


def store_of(folder):
    for base, _, files in os.walk(folder):
        if "database.store" in files:
            return os.path.join(base, "database.store")
    return None


def columns_of(path):
    """The checked tables' columns, in the file's order."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return {t: [r[1] for r in db.execute(f'PRAGMA table_info("{t}")')] for t in CHECKED}
    finally:
        db.close()


def rows(path, columns, uri_mode="ro"):
    """The checked tables' rows as sets of tuples of `columns` (those of the undamaged file: a
    start that migrates adds columns), and the device-only results' ids."""
    out, device_only = {}, set()
    db = sqlite3.connect(f"file:{path}?mode={uri_mode}", uri=True)
    db.text_factory = bytes  # a value that is no UTF-8 is a wrong row, not a failed read
    try:
        names = {n.decode() for n in (r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"))}
        for t in CHECKED:
            if t in names and columns.get(t):
                out[t] = set(db.execute(f'SELECT {", ".join(chr(34) + c + chr(34) for c in columns[t])} FROM "{t}"').fetchall())
        if "ZRCardResult" in names:
            device_only = {r[0].decode("utf-8", "replace") for r in db.execute("SELECT resultId FROM ZRCardResult WHERE uploadStatus != ?", (UPLOADED,))}
    finally:
        db.close()
    return out, device_only


def logs_of(folder):
    logs = os.path.join(folder, "Library", "Caches", "Logs")
    return os.path.join(logs, sorted(os.listdir(logs))[-1])


def pages_of(path):
    """Every page of each checked table's tree (its leaves, inner pages and overflow pages)."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        out = {}
        for name, page in db.execute("SELECT name, pageno FROM dbstat"):
            out.setdefault(name, set()).add(page)
        return out
    finally:
        db.close()


def changed_pages(before, after, page_size):
    a, b = open(before, "rb").read(), open(after, "rb").read()
    count = max(len(a), len(b)) // page_size + 1
    return {n for n in range(1, count + 1) if a[(n - 1) * page_size:n * page_size] != b[(n - 1) * page_size:n * page_size]}


def as_previous_version(path):
    """Makes the closed store at `path` a file of the previous schema version: that version's
    tables as its app wrote them (tests/app/Shell/stores/), each row copied with its row id."""
    db = sqlite3.connect(path)
    version = db.execute("SELECT value FROM _phone_meta WHERE key = 'schemaVersion'").fetchone()[0]
    db.close()
    fixture = os.path.join(ROOT, "tests", "app", "Shell", "stores", f"database-v{version - 1}.sql")
    old = path + ".old"
    if os.path.exists(old):
        os.remove(old)
    db = sqlite3.connect(old)
    db.executescript(open(fixture).read())
    db.execute("ATTACH DATABASE ? AS now", (path,))
    tables = "SELECT name FROM {}.sqlite_master WHERE type = 'table' AND name != '_phone_meta'"
    held = {r[0] for r in db.execute(tables.format("now"))}
    for (t,) in db.execute(tables.format("main")).fetchall():
        if t not in held:
            continue  # a table the app had not made yet: empty in the old file too
        cols = ", ".join(f'"{r[1]}"' for r in db.execute(f'PRAGMA main.table_info("{t}")'))
        db.execute(f'INSERT INTO main."{t}" ({cols}) SELECT {cols} FROM now."{t}"')
    db.commit()
    db.execute("DETACH DATABASE now")
    db.close()
    os.replace(old, path)
    for side in ("-wal", "-shm"):
        if os.path.exists(path + side):
            os.remove(path + side)
    return version - 1


def leaves(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return [(r[0], r[1]) for r in db.execute("SELECT name, pageno FROM dbstat WHERE pagetype = 'leaf'")]
    finally:
        db.close()


def add_device_only(path, n):
    """Check-ins the server never had: copies of stored ones under new ids, never uploaded."""
    db = sqlite3.connect(path)
    cols = [r[1] for r in db.execute('PRAGMA table_info("ZRCalendarCard")')]
    picked = db.execute('SELECT c."resultId" FROM "ZRCalendarCard" c JOIN "ZRCardResult" r USING ("resultId") '
                        'ORDER BY c."_id" DESC LIMIT ?', (n,)).fetchall()
    for i, (rid,) in enumerate(picked):
        new = f"device-only-{i:02d}-{rid}"[:60]
        keep = [c for c in cols if c != "_id"]
        sel = ", ".join("?" if c in ("resultId", "serverResultId") else f'"{c}"' for c in keep)
        db.execute(f'INSERT INTO "ZRCalendarCard" ({", ".join(chr(34) + c + chr(34) for c in keep)}) '
                   f'SELECT {sel} FROM "ZRCalendarCard" WHERE "resultId" = ?',
                   [new if c == "resultId" else "" for c in keep if c in ("resultId", "serverResultId")] + [rid])
        db.execute('INSERT INTO "ZRCardResult" ("resultId", "serverResultId", "value", "unit", "kcal", "uploadStatus") '
                   'SELECT ?, \'\', "value", "unit", "kcal", ? FROM "ZRCardResult" WHERE "resultId" = ?',
                   (new, 0 if i % 2 else 3, rid))
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)").fetchall()
    db.close()


def damage(rng, kind, path, page_size, pages, table_leaves):
    data = bytearray(open(path, "rb").read())
    count = len(data) // page_size

    def page_at(n):
        return (n - 1) * page_size

    if kind == "random_page":
        n = rng.randrange(2, count + 1)
        data[page_at(n):page_at(n) + page_size] = bytes(rng.randrange(256) for _ in range(page_size))
    elif kind == "ff_page":
        n = rng.randrange(2, count + 1)
        data[page_at(n):page_at(n) + page_size] = b"\xff" * page_size
    elif kind == "cut":
        data = data[:int(len(data) * rng.uniform(0.05, 0.95))]
    elif kind == "cell_pointers":
        name, n = rng.choice(table_leaves)
        at = page_at(n) + (100 if n == 1 else 0)
        cells = int.from_bytes(data[at + 3:at + 5], "big")
        for c in rng.sample(range(cells), min(cells, rng.randrange(1, 8))) if cells else []:
            ptr = rng.randrange(page_size - 16, 65536)
            data[at + 8 + 2 * c:at + 10 + 2 * c] = ptr.to_bytes(2, "big")
    elif kind == "flip16":
        n = rng.randrange(1, count + 1)
        for _ in range(16):
            i = page_at(n) + rng.randrange(page_size)
            data[i] ^= rng.randrange(1, 256)
    elif kind == "page_over_leaf":
        _, n = rng.choice(table_leaves)
        other = rng.choice([p for _, p in table_leaves if p != n] or [n])
        data[page_at(n):page_at(n) + page_size] = data[page_at(other):page_at(other) + page_size]
    elif kind == "schema_page":
        if rng.random() < 0.5:
            data[100:page_size] = b"\xff" * (page_size - 100)
        else:
            for _ in range(16):
                i = 100 + rng.randrange(page_size - 100)
                data[i] ^= rng.randrange(1, 256)
    open(path, "wb").write(bytes(data))


def make_wal(path, rng):
    """Leaves a write-ahead log beside `path` that holds real frames (values rewritten as they
    are), then damages bytes inside one frame or cuts the log."""
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA wal_autocheckpoint = 0")
    for t in ("ZRCalendarCard", "ZRCardResult", "ZRWalkResult"):
        db.execute(f'UPDATE "{t}" SET "_id" = "_id"')
        db.commit()
    # Copy the log while the connection still holds it (closing would fold it into the file).
    shutil.copy(path + "-wal", path + "-wal.keep")
    db.close()
    os.replace(path + "-wal.keep", path + "-wal")
    wal = bytearray(open(path + "-wal", "rb").read())
    if len(wal) > 32:
        if rng.random() < 0.5:
            for _ in range(16):
                i = 32 + rng.randrange(len(wal) - 32)
                wal[i] ^= rng.randrange(1, 256)
        else:
            wal = wal[:32 + rng.randrange(len(wal) - 32)]
    open(path + "-wal", "wb").write(bytes(wal))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--trials", type=int, default=80)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--kinds", default=",".join(KINDS))
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--previous", action="store_true", help="damage a file of the previous schema version")
    ap.add_argument("--keep", help="keep the folders of trials that went wrong here")
    args = ap.parse_args()
    kinds = args.kinds.split(",")
    zestrel = os.path.join(args.build, "programs/zestrel/zestrel")
    work = tempfile.mkdtemp(prefix="damage-trials-")
    double, url = start_double(args.build, work)
    try:
        # One folder for every start: the stored login is kept under its path.
        base = os.path.join(work, "folder")
        code, out = run([zestrel, "--no-window", "--data-dir", base, "--demo", "--server", url], 120)
        if code != 0:
            sys.exit("the demo sign-in failed:\n" + out)
        path = store_of(base)
        version = as_previous_version(path) if args.previous else None
        add_device_only(path, 6)
        columns = columns_of(path)
        truth, device_only = rows(path, columns)
        pristine = os.path.join(work, "pristine")
        shutil.copytree(base, pristine)

        def fresh():
            shutil.rmtree(base, ignore_errors=True)
            shutil.copytree(pristine, base)
            return store_of(base)

        # What an undamaged start leaves: the start's own changes are no damage.
        code, out = run([zestrel, "--no-window", "--data-dir", base, "--run-seconds", "3"], args.timeout)
        if code != 0 or "用户已登录" not in open(logs_of(base)).read():
            sys.exit("the undamaged start failed:\n" + out)
        after, _ = rows(store_of(base), columns)
        known = {t: truth.get(t, set()) | after.get(t, set()) for t in CHECKED}
        # Rows by their ids: those an undamaged start keeps are kept wherever their pages read.
        ids = {t: {r[0] for r in truth.get(t, set())} & {r[0] for r in after.get(t, set())} for t in CHECKED if columns[t][:1] == ["_id"]}
        page_size = sqlite3.connect(path).execute("PRAGMA page_size").fetchone()[0]
        table_leaves = [(n, p) for n, p in leaves(path) if n in CHECKED]
        tree_pages = pages_of(path)
        pristine_store = store_of(pristine)
        print(f"damage-trials: {sum(len(v) for v in truth.values())} rows, {len(device_only)} device-only check-ins, "
              f"{os.path.getsize(path) // page_size} pages of {page_size} bytes"
              + (f", a file of the previous version ({version})" if version else ""))

        rng = random.Random(args.seed)
        summary = {k: {"trials": 0, "hangs": 0, "crashes": 0, "signed_out": 0, "wrong": 0, "lost_intact": 0, "untold": 0,
                       "needless": 0, "met": 0, "kept": 0} for k in kinds}
        bad = 0
        for i in range(args.trials):
            kind = kinds[i % len(kinds)]
            s = summary[kind]
            s["trials"] += 1
            folder = base
            store = fresh()
            if kind == "wal":
                make_wal(store, rng)
            else:
                damage(rng, kind, store, page_size, None, table_leaves)
            code, out = run([zestrel, "--no-window", "--data-dir", folder, "--run-seconds", "3"], args.timeout)
            problems = []
            if code is None:
                s["hangs"] += 1
                problems.append("hang")
            elif code != 0 or "runtime error" in out or "AddressSanitizer" in out:
                s["crashes"] += 1
                problems.append(f"exit {code}")
            if code is not None and "用户已登录" not in open(logs_of(folder), errors="replace").read():
                s["signed_out"] += 1
                problems.append("the user was left signed out")
            met = os.path.exists(store + ".corrupt")
            if met and code is not None:
                s["met"] += 1
                try:
                    kept, _ = rows(store, columns)
                except sqlite3.DatabaseError as e:
                    kept = {}
                    problems.append(f"the rebuilt file does not read: {e}")
                if kind != "wal":
                    changed = changed_pages(pristine_store, store + ".corrupt", page_size)
                    for t, want in ids.items():
                        if t == "ZRSyncInfo" or tree_pages.get(t, set()) & changed:
                            continue  # its pages changed; the history's marks are asked for again
                        lost = want - {r[0] for r in kept.get(t, set())}
                        if lost:
                            s["lost_intact"] += len(lost)
                            problems.append(f"{len(lost)} rows of {t} lost, none of whose pages changed")
                wrong = [(t, r) for t in kept for r in kept[t] if r not in known[t]]
                s["kept"] += sum(len(v) for v in kept.values())
                if wrong:
                    s["wrong"] += len(wrong)
                    problems.append(f"{len(wrong)} rows the file did not hold, such as {wrong[0][0]} {wrong[0][1]!r:.200}")
                kept_ids = {r[1].decode("utf-8", "replace") for r in kept.get("ZRCardResult", set()) if isinstance(r[1], bytes)}
                lost = device_only - kept_ids
                told = "未上传的打卡记录无法找回" in out
                if lost and not told:
                    s["untold"] += 1
                    problems.append(f"{len(lost)} device-only check-ins lost and not told")
                elif told and not lost:
                    s["needless"] += 1  # told lost where all came over: not wrong, but a worry for nothing
            if problems:
                bad += 1
                print(f"trial {i} ({kind}, seed {args.seed}): " + "; ".join(problems))
                if args.keep:
                    shutil.copytree(folder, os.path.join(args.keep, f"trial-{i}"), dirs_exist_ok=True)
                    open(os.path.join(args.keep, f"trial-{i}", "start.log"), "w").write(out)
        for k, s in summary.items():
            print(f"damage-trials: {k:15} {s['trials']:4} trials, met {s['met']:4}, hangs {s['hangs']}, crashes {s['crashes']}, "
                  f"signed out {s['signed_out']}, wrong rows {s['wrong']}, lost on intact pages {s['lost_intact']}, "
                  f"untold losses {s['untold']}, needless warnings {s['needless']}, rows kept {s['kept']}")
        return 1 if bad else 0
    finally:
        double.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
