#!/usr/bin/env python3
"""Random damage to a user's database, each start through the real host.

    python3 scripts/damage-trials.py [--build build] [--trials N] [--seed S] [--kinds K,K] [--previous]
                                     [--more-days N] [--keep DIR] [--only N]

Makes a demo user's data folder once (the demo sign-in against the API double, then check-ins
the server never had), then for each trial damages a copy of its database in one of the ways a
disk or a crash damages one, starts the app on it (headless, no server) and judges the start:

- it ends (a start that is still running after --timeout seconds is a hang) and does not crash;
- the user is still signed in (the start opened a database);
- every row the salvage kept in the records' tables holds values the undamaged file held (or
  those an undamaged start of the same folder leaves): no row of invented or mixed values;
- every row of a table none of whose pages the damage changed is kept (by its row id), and so is
  every row whose own pages (its leaf, its overflow pages) the damage did not change;
- a check-in that only the phone had (a card's or a weigh-in, its calendar row and its result) and
  that did not survive whole is told (the toast's "有N条未上传", N at least the number lost, or
  "未上传的打卡记录无法找回"). A warning where every one came over is counted apart (needless
  warnings), as it is no fault but a worry; so is a count above the number lost;
- a start that did not meet the damage (nothing set aside) lost no row and changed none but as
  an undamaged start does (a version row read as another version re-runs no migration step).

With --previous the folder's database is first made a file of the previous schema version, as
that version's app wrote it (tests/app/Shell/stores/), which every start of this version migrates.
With --more-days N the folder holds N more days of history before the demo's (its check-ins
copied further back, each under new ids): the calendar's and the results' trees get pages above
their leaves. Every folder has a free list (the pages of a table dropped once), as a file some
rows were deleted from has.

Prints one line a trial that went wrong and a summary per kind; exits 1 when any did.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ["random_page", "ff_page", "cut", "cell_pointers", "flip16", "page_over_leaf", "schema_page", "wal",
         "empty_leaf", "free_entry", "version_bit"]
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
    start that migrates adds columns)."""
    out = {}
    db = sqlite3.connect(f"file:{path}?mode={uri_mode}", uri=True)
    db.text_factory = bytes  # a value that is no UTF-8 is a wrong row, not a failed read
    try:
        names = {n.decode() for n in (r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"))}
        for t in CHECKED:
            if t in names and columns.get(t):
                out[t] = set(db.execute(f'SELECT {", ".join(chr(34) + c + chr(34) for c in columns[t])} FROM "{t}"').fetchall())
    finally:
        db.close()
    return out


def device_only_of(path):
    """The check-ins only the phone has: a card's whose result is not uploaded, and a weigh-in
    whose calendar row has no server id (an upload sets the card's id only). Each by its id, with
    the table of its result."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        out = {r[0]: "ZRCardResult" for r in db.execute("SELECT resultId FROM ZRCardResult WHERE uploadStatus != ?", (UPLOADED,))}
        out.update({r[0]: "ZRWeightResult" for r in db.execute(
            'SELECT w."resultId" FROM "ZRWeightResult" w JOIN "ZRCalendarCard" c USING ("resultId") WHERE c."serverResultId" = \'\'')})
        return out
    finally:
        db.close()


def lost_of(path, device_only):
    """Those of `device_only` whose calendar row or result is not in the file at `path`."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        names = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        def ids(t):
            return {r[0] for r in db.execute(f'SELECT resultId FROM "{t}"')} if t in names else set()
        calendar = ids("ZRCalendarCard")
        results = {t: ids(t) for t in ("ZRCardResult", "ZRWeightResult")}
        return {i for i, t in device_only.items() if i not in calendar or i not in results[t]}
    except sqlite3.DatabaseError:
        return set(device_only)
    finally:
        db.close()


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


def varint(data, at):
    v = 0
    for i in range(9):
        b = data[at + i]
        if i == 8:
            return (v << 8) | b, at + 9
        v = (v << 7) | (b & 0x7F)
        if not b & 0x80:
            return v, at + i + 1
    return v, at + 9


def row_pages(path, page_size):
    """Per checked table, each row's pages by its row id: its leaf and its overflow pages."""
    data = open(path, "rb").read()
    usable = page_size
    max_local, min_local = usable - 35, (usable - 12) * 32 // 255 - 23
    out = {}
    for name, leaf in leaves(path):
        if name not in CHECKED:
            continue
        base = (leaf - 1) * page_size
        head = base + (100 if leaf == 1 else 0)
        cells = int.from_bytes(data[head + 3:head + 5], "big")
        for c in range(cells):
            at = base + int.from_bytes(data[head + 8 + 2 * c:head + 10 + 2 * c], "big")
            size, at = varint(data, at)
            rowid, at = varint(data, at)
            pages = {leaf}
            if size > max_local:
                k = min_local + (size - min_local) % (usable - 4)
                local = k if k <= max_local else min_local
                nxt, left = int.from_bytes(data[at + local:at + local + 4], "big"), size - local
                while nxt and left > 0 and len(pages) < 10000:
                    pages.add(nxt)
                    left -= usable - 4
                    nxt = int.from_bytes(data[(nxt - 1) * page_size:(nxt - 1) * page_size + 4], "big")
            out.setdefault(name, {})[rowid] = pages
    return out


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
    db.execute("PRAGMA journal_mode = WAL")  # as the store keeps every file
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


def add_more_days(path, days):
    """Copies the history's check-ins (calendar rows and their results) further back, each copy
    under new ids, until `days` more days are there."""
    db = sqlite3.connect(path)
    span = db.execute('SELECT julianday(max("date")) - julianday(min("date")) + 1 FROM "ZRCalendarCard"').fetchone()[0]
    span = max(1, int(span or 1))
    cal = [r[1] for r in db.execute('PRAGMA table_info("ZRCalendarCard")') if r[1] != "_id"]
    base = db.execute(f'SELECT {", ".join(chr(34) + c + chr(34) for c in cal)} FROM "ZRCalendarCard" ORDER BY "_id"').fetchall()
    results = {}
    for t in ("ZRCardResult", "ZRWeightResult", "ZRWalkResult"):
        cols = [r[1] for r in db.execute(f'PRAGMA table_info("{t}")') if r[1] != "_id"]
        results[t] = (cols, {r[cols.index("resultId")]: r for r in
                             db.execute(f'SELECT {", ".join(chr(34) + c + chr(34) for c in cols)} FROM "{t}"').fetchall()})
    at = {c: i for i, c in enumerate(cal)}
    for k in range(1, days // span + 2):
        shift = k * span
        if shift > days:
            break
        for row in base:
            row = list(row)
            old = row[at["resultId"]]
            new = f"{old[:40]}-back{k:03d}"
            row[at["resultId"]] = new
            if row[at["serverResultId"]]:
                row[at["serverResultId"]] = f"{row[at['serverResultId']]}-{k}"
            row[at["date"]] = db.execute("SELECT date(?, ?)", (row[at["date"]], f"-{shift} days")).fetchone()[0]
            row[at["timeIntervalSince1970"]] = (row[at["timeIntervalSince1970"]] or 0) - shift * 86400
            db.execute(f'INSERT INTO "ZRCalendarCard" ({", ".join(chr(34) + c + chr(34) for c in cal)}) VALUES ({", ".join("?" * len(cal))})', row)
            for t, (cols, by_id) in results.items():
                if old in by_id:
                    r = list(by_id[old])
                    r[cols.index("resultId")] = new
                    if "serverResultId" in cols and r[cols.index("serverResultId")]:
                        r[cols.index("serverResultId")] = f"{r[cols.index('serverResultId')]}-{k}"
                    db.execute(f'INSERT INTO "{t}" ({", ".join(chr(34) + c + chr(34) for c in cols)}) VALUES ({", ".join("?" * len(cols))})', r)
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)").fetchall()
    db.close()


def add_free_list(path):
    """Gives the file a free list: the pages of a table made and dropped."""
    db = sqlite3.connect(path)
    db.execute('CREATE TABLE "dropped" ("x")')
    db.execute('WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO "dropped" SELECT randomblob(3000) FROM n')
    db.commit()
    db.execute('DROP TABLE "dropped"')
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)").fetchall()
    db.close()


def add_device_only(path, n):
    """Check-ins the server never had: copies of stored ones under new ids, never uploaded (cards'
    and weigh-ins')."""
    db = sqlite3.connect(path)
    cols = [r[1] for r in db.execute('PRAGMA table_info("ZRCalendarCard")')]
    keep = [c for c in cols if c != "_id"]
    sel = ", ".join("?" if c in ("resultId", "serverResultId") else f'"{c}"' for c in keep)

    def copy_card(rid, new):
        db.execute(f'INSERT INTO "ZRCalendarCard" ({", ".join(chr(34) + c + chr(34) for c in keep)}) '
                   f'SELECT {sel} FROM "ZRCalendarCard" WHERE "resultId" = ?',
                   [new if c == "resultId" else "" for c in keep if c in ("resultId", "serverResultId")] + [rid])

    picked = db.execute('SELECT c."resultId" FROM "ZRCalendarCard" c JOIN "ZRCardResult" r USING ("resultId") '
                        'ORDER BY c."_id" DESC LIMIT ?', (n,)).fetchall()
    for i, (rid,) in enumerate(picked):
        new = f"device-only-{i:02d}-{rid}"[:60]
        copy_card(rid, new)
        db.execute('INSERT INTO "ZRCardResult" ("resultId", "serverResultId", "value", "unit", "kcal", "uploadStatus") '
                   'SELECT ?, \'\', "value", "unit", "kcal", ? FROM "ZRCardResult" WHERE "resultId" = ?',
                   (new, 0 if i % 2 else 3, rid))
    wcols = [r[1] for r in db.execute('PRAGMA table_info("ZRWeightResult")') if r[1] != "_id"]
    wsel = ", ".join("?" if c in ("resultId", "serverResultId") else f'"{c}"' for c in wcols)
    weighed = db.execute('SELECT c."resultId" FROM "ZRCalendarCard" c JOIN "ZRWeightResult" w USING ("resultId") '
                         'ORDER BY c."_id" DESC LIMIT 2').fetchall()
    for i, (rid,) in enumerate(weighed):
        new = f"device-only-weight-{i:02d}-{rid}"[:60]
        copy_card(rid, new)
        db.execute(f'INSERT INTO "ZRWeightResult" ({", ".join(chr(34) + c + chr(34) for c in wcols)}) '
                   f'SELECT {wsel} FROM "ZRWeightResult" WHERE "resultId" = ?',
                   [new if c == "resultId" else "" for c in wcols if c in ("resultId", "serverResultId")] + [rid])
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)").fetchall()
    db.close()


def version_byte(data, page_size):
    """Where the meta row's schema version (one byte) lies."""
    at = data.find(b"schemaVersion")
    while at >= 0:
        # The row's record: the key's text, then its value; a version of 2 to 127 is one byte.
        if at + 13 < len(data) and 2 <= data[at + 13] <= 127:
            return at + 13
        at = data.find(b"schemaVersion", at + 1)
    return None


def count_pages(data, page_size):
    return len(data) // page_size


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
    elif kind == "empty_leaf":
        _, n = rng.choice(table_leaves)
        leaf = bytearray(page_size)
        leaf[0] = 0x0D
        leaf[5:7] = (page_size & 0xFFFF).to_bytes(2, "big")
        data[page_at(n):page_at(n) + page_size] = bytes(leaf)
    elif kind == "free_entry":
        trunk = int.from_bytes(data[32:36], "big")
        count = int.from_bytes(data[page_at(trunk) + 4:page_at(trunk) + 8], "big") if 1 < trunk <= count_pages(data, page_size) else 0
        if count:
            _, n = rng.choice(table_leaves)
            i = page_at(trunk) + 8 + 4 * rng.randrange(count)
            data[i:i + 4] = n.to_bytes(4, "big")
    elif kind == "version_bit":
        at = version_byte(data, page_size)
        if at is not None:
            data[at] ^= 1 << rng.randrange(8)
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
    ap.add_argument("--more-days", type=int, default=0, help="so many more days of history before the demo's")
    ap.add_argument("--keep", help="keep the folders of trials that went wrong or worried here")
    ap.add_argument("--only", type=int, help="start the app in trial N only (the others' damage made for the same draws)")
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
        if args.more_days:
            add_more_days(path, args.more_days)
        version = as_previous_version(path) if args.previous else None
        add_device_only(path, 6)
        add_free_list(path)
        columns = columns_of(path)
        truth = rows(path, columns)
        device_only = device_only_of(path)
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
        after = rows(store_of(base), columns)
        known = {t: truth.get(t, set()) | after.get(t, set()) for t in CHECKED}
        # Rows by their ids: those an undamaged start keeps are kept wherever their pages read.
        ids = {t: {r[0] for r in truth.get(t, set())} & {r[0] for r in after.get(t, set())} for t in CHECKED if columns[t][:1] == ["_id"]}
        # Where things lie in the file each trial damages: the undamaged start has changed the
        # folder's (a file of the previous version it migrated, its rows moved).
        pristine_store = store_of(pristine)
        page_size = sqlite3.connect(pristine_store).execute("PRAGMA page_size").fetchone()[0]
        table_leaves = [(n, p) for n, p in leaves(pristine_store) if n in CHECKED]
        tree_pages = pages_of(pristine_store)
        row_places = row_pages(pristine_store, page_size)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(pristine_store, os.path.join(args.keep, "pristine.store"))
        print(f"damage-trials: {sum(len(v) for v in truth.values())} rows, {len(device_only)} device-only check-ins, "
              f"{os.path.getsize(path) // page_size} pages of {page_size} bytes"
              + (f", a file of the previous version ({version})" if version else ""))

        rng = random.Random(args.seed)
        summary = {k: {"trials": 0, "hangs": 0, "crashes": 0, "signed_out": 0, "wrong": 0, "lost_intact": 0, "untold": 0,
                       "needless": 0, "overcounted": 0, "lost_intact_pages": 0, "met": 0, "kept": 0, "unmet_lost": 0, "unmet_changed": 0} for k in kinds}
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
            if args.only is not None and i != args.only:
                s["trials"] -= 1
                continue  # its random draws made, for the trial asked for
            code, out = run([zestrel, "--no-window", "--data-dir", folder, "--run-seconds", "3"], args.timeout)
            problems, worried = [], False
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
                    kept = rows(store, columns)
                except sqlite3.DatabaseError as e:
                    kept = {}
                    problems.append(f"the rebuilt file does not read: {e}")
                if kind != "wal":
                    changed = changed_pages(pristine_store, store + ".corrupt", page_size)
                    for t, want in ids.items():
                        if t == "ZRSyncInfo":
                            continue  # the history's marks are asked for again
                        lost = want - {r[0] for r in kept.get(t, set())}
                        # Rows whose own pages (leaf, overflow) the damage left alone.
                        on_intact = {r for r in lost if not row_places.get(t, {}).get(r, {0}) & changed}
                        if on_intact:
                            s["lost_intact_pages"] += len(on_intact)
                            problems.append(f"{len(on_intact)} rows of {t} lost whose own pages did not change, such as {sorted(on_intact)[:3]}")
                        if lost and not tree_pages.get(t, set()) & changed:
                            s["lost_intact"] += len(lost)
                            problems.append(f"{len(lost)} rows of {t} lost, none of whose pages changed")
                wrong = [(t, r) for t in kept for r in kept[t] if r not in known[t]]
                s["kept"] += sum(len(v) for v in kept.values())
                if wrong:
                    s["wrong"] += len(wrong)
                    problems.append(f"{len(wrong)} rows the file did not hold, such as {wrong[0][0]} {wrong[0][1]!r:.200}")
                lost = lost_of(store, device_only)
                told = "未上传的打卡记录无法找回" in out
                counted = re.search(r"有(\d+)条未上传的打卡记录无法找回", out)
                if lost and (not told or (counted and int(counted.group(1)) < len(lost))):
                    s["untold"] += 1
                    problems.append(f"{len(lost)} device-only check-ins lost, " +
                                    (f"{counted.group(1)} told" if counted else "not told"))
                elif told and not lost:
                    s["needless"] += 1  # told lost where all came over: not wrong, but a worry for nothing
                    print(f"trial {i} ({kind}, seed {args.seed}): worry: told a loss, every device-only check-in came over")
                    worried = True
                elif counted and int(counted.group(1)) > len(lost):
                    s["overcounted"] += 1
                    print(f"trial {i} ({kind}, seed {args.seed}): worry: told {counted.group(1)} lost, {len(lost)} were")
                    worried = True
            elif code is not None:
                # The damage was not met: the start read the file as sound, and must have lost and
                # changed nothing (a version row it read as another version's re-runs no step).
                try:
                    now = rows(store, columns)
                    gone = sum(len(want - {r[0] for r in now.get(t, set())}) for t, want in ids.items() if t != "ZRSyncInfo")
                    other = sum(1 for t in now for r in now[t] if r not in known[t])
                except sqlite3.DatabaseError as e:
                    gone, other = -1, 0
                    problems.append(f"the file the start kept does not read: {e}")
                if gone > 0:
                    s["unmet_lost"] += gone
                    problems.append(f"{gone} rows lost without the damage met")
                if other:
                    s["unmet_changed"] += other
                    if kind == "version_bit":
                        problems.append(f"{other} rows changed without the damage met")
            if problems:
                bad += 1
                print(f"trial {i} ({kind}, seed {args.seed}): " + "; ".join(problems))
            if (problems or worried) and args.keep:
                shutil.copytree(folder, os.path.join(args.keep, f"trial-{i}"), dirs_exist_ok=True)
                open(os.path.join(args.keep, f"trial-{i}", "start.log"), "w").write(out)
        for k, s in summary.items():
            print(f"damage-trials: {k:15} {s['trials']:4} trials, met {s['met']:4}, hangs {s['hangs']}, crashes {s['crashes']}, "
                  f"signed out {s['signed_out']}, wrong rows {s['wrong']}, lost from tables left alone {s['lost_intact']}, "
                  f"lost from pages left alone {s['lost_intact_pages']}, "
                  f"untold losses {s['untold']}, needless warnings {s['needless']}, counts above the loss {s['overcounted']}, "
                  f"unmet: rows lost {s['unmet_lost']}, rows changed {s['unmet_changed']}, rows kept {s['kept']}")
        print("damage-trials-json: " + json.dumps(summary))
        return 1 if bad else 0
    finally:
        double.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
