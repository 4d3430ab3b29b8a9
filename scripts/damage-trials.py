#!/usr/bin/env python3
"""Random damage to a user's database, each start through the real host.

    python3 scripts/damage-trials.py [--build build] [--trials N] [--seed S] [--kinds K,K] [--previous]
                                     [--more-days N] [--keep DIR] [--only N] [--jobs N]
                                     [--sample N | --sample KIND=N,KIND=N] [--case N|TEXT] [--cases-json FILE]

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

The sweeps (--kinds sweeps, or by name) do not draw: each runs every case of one edit where one
bit changes what the store reads first, in the file's own order, so two builds meet the same cases:

- header_bits: each bit of the 100-byte header;
- declaration_bits: each bit of each byte of each table's declaration in the schema;
- schema_names: each bit of each schema row's name and table name;
- version_declared: the version row's byte changed (each bit, and to 3) alone, a letter's case of a
  declaration changed alone (the keyword, the table's name, a column's name and type), and both;
- newer_file: a newer app's file (a table more, or a column more at the end of a table) as it is
  and with its version row changed;
- result_leaf: each leaf of each result table set to 0xFF beside the calendar cards the server
  holds; three starts with the server (each case a server of its own), after which every such
  result must have its value again.

A sweep's start that leaves the user signed out is started once more (locked out: again). Cases
whose schema SQLite no longer reads meet one path: of declaration_bits and schema_names only every
--stride-th of those runs. --sample KIND=N runs every Nth case of a sweep too large for the time
at hand (the output says so); --jobs N runs N cases at once, each in a folder of its own.

Prints one line a trial that went wrong and a summary per kind, then a table of the sweeps'
figures (signed out, locked out, rows of intact pages lost, untold losses, told losses that did
not happen, results left without their value); exits 1 when any went wrong.
"""
import argparse
import json
import multiprocessing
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
# What reading a damaged file may raise (SQLite's message may quote bytes that are no UTF-8).
DB_ERRORS = (sqlite3.DatabaseError, UnicodeDecodeError)
# The sweeps: every case of one edit where one bit changes what the store reads first.
SWEEPS = ["header_bits", "declaration_bits", "schema_names", "version_declared", "newer_file", "result_leaf"]
MORE_SWEEPS = ["index_declaration_bits"]  # by name only: the indexes' declarations, each bit
# Sweeps too large to run whole: every case whose schema still reads, a stride of the rest.
STRIDED = {"declaration_bits", "schema_names", "index_declaration_bits"}
STRIDE = 10
SERVER_KINDS = {"result_leaf"}
RUN_SECONDS = 3
SERVER_RUN_SECONDS = 3
# A result's value, unit and upload mark, as the sweeps compare them.
RESULT_VALUES = {"ZRCardResult": ["value", "unit", "uploadStatus"], "ZRWeightResult": ["currentValue", "serverResultId"],
                 "ZRWalkResult": ["currentValue", "uploadSucceed"], "ZRRunningResult": ["distance", "uploadStatus"]}
SIGNED_IN = "用户已登录"
LOST_TEXT = "未上传的打卡记录无法找回"
KEPT_TEXT = "打卡记录将在同步后找回"
LOST_COUNT = re.compile(r"有(\d+)条未上传的打卡记录无法找回")
# How a start's log names a newer app's file it refused (the alert it shows is not logged).
NEWER_LOGGED = ("newer than this code", "newer version", "更高版本")


def nth(n):
    """3 -> "3rd", 101 -> "101st": a stride as the output names it."""
    n = int(n)
    suffix = "th" if 10 <= n % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return f"{n}{suffix}"


def run(cmd, timeout, **kw):
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True, **kw)
    try:
        out, _ = p.communicate(timeout=timeout)
        return p.returncode, out.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return None, out.decode("utf-8", "replace")


def start_double(build, work, db=None, seed=True):
    """The API double, on a free port, its state in `db` (else in memory): seeded with the demo
    user's history, or (not `seed`) serving the state another double left in that file."""
    log = os.path.join(work, "api-double.log")
    pages = os.path.join(ROOT, "resources", "web")
    f = open(log, "w")
    cmd = [os.path.join(build, "programs/api-double/api-double"), "--token", "demo-token=demo01", "--web-pages", pages,
           "--run-seconds", "900"]
    if db:
        cmd += ["--db", db]
    if seed:  # once a file: a second seeding would double the history
        cmd += ["--seed-days", "45", "--reached-city", "12=杭州@-300", "--game-energy", "800", "--game-friends", "6:4"]
    p = subprocess.Popen(cmd, stdout=f, stderr=subprocess.STDOUT, start_new_session=True)
    for _ in range(600):
        text = open(log).read()
        if "listening on" in text:
            return p, text.split("listening on ", 1)[1].split()[0]
        if p.poll() is not None:
            break
        time.sleep(0.05)
    p.kill()
    raise RuntimeError("the API double did not start:\n" + open(log).read())


def stop_double(p):
    p.terminate()
    try:
        p.wait(30)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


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
    except DB_ERRORS:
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


# ---------------------------------------------------------------- the sweeps
# Where one bit changes what the store reads first, each case one edit (a bit, a byte, a leaf),
# enumerated in the file's own order: the same cases every run of the same folder.

HEADER_FIELDS = [(0, 16, "magic"), (16, 18, "page size"), (18, 19, "write version"), (19, 20, "read version"),
                 (20, 21, "reserved bytes"), (21, 22, "max payload fraction"), (22, 23, "min payload fraction"),
                 (23, 24, "leaf payload fraction"), (24, 28, "change counter"), (28, 32, "page count"),
                 (32, 36, "free-list trunk"), (36, 40, "free-page count"), (40, 44, "schema cookie"),
                 (44, 48, "schema format"), (48, 52, "cache size"), (52, 56, "largest root page"),
                 (56, 60, "text encoding"), (60, 64, "user version"), (64, 68, "incremental vacuum"),
                 (68, 72, "application id"), (72, 92, "reserved"), (92, 96, "version-valid-for"),
                 (96, 100, "library version")]
TYPES = {"TEXT", "INTEGER", "REAL", "BLOB", "NUMERIC"}


def page_size_of(data):
    n = int.from_bytes(data[16:18], "big")
    return 65536 if n == 1 else n


def serial_size(t):
    return [0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0][t] if t < 12 else (t - 12) // 2


def table_cells(data, root, page_size):
    """Each leaf cell of the table tree at `root`, in key order: (its page, where its payload
    starts, the payload's size)."""
    out, seen = [], set()

    def walk(n, depth):
        if n in seen or not 1 <= n <= len(data) // page_size or depth > 20:
            return
        seen.add(n)
        base = (n - 1) * page_size
        head = base + (100 if n == 1 else 0)
        inner = data[head] == 0x05
        cells = int.from_bytes(data[head + 3:head + 5], "big")
        first = head + (12 if inner else 8)
        for c in range(cells):
            at = base + int.from_bytes(data[first + 2 * c:first + 2 * c + 2], "big")
            if inner:
                walk(int.from_bytes(data[at:at + 4], "big"), depth + 1)
            elif data[head] == 0x0D:
                size, at = varint(data, at)
                _, at = varint(data, at)
                out.append((n, at, size))
        if inner:
            walk(int.from_bytes(data[head + 8:head + 12], "big"), depth + 1)

    walk(root, 0)
    return out


def payload_places(data, at, size, page_size, usable):
    """The file offset of each byte of a table leaf cell's payload (its local part, then its
    overflow pages)."""
    max_local = usable - 35
    if size <= max_local:
        return list(range(at, at + size))
    min_local = (usable - 12) * 32 // 255 - 23
    k = min_local + (size - min_local) % (usable - 4)
    local = k if k <= max_local else min_local
    places = list(range(at, at + local))
    nxt, left = int.from_bytes(data[at + local:at + local + 4], "big"), size - local
    while nxt and left > 0 and nxt <= len(data) // page_size:
        base = (nxt - 1) * page_size
        take = min(left, usable - 4)
        places += range(base + 4, base + 4 + take)
        left -= take
        nxt = int.from_bytes(data[base:base + 4], "big")
    return places


def schema_rows(data):
    """The rows of the file's schema as its pages hold them, each text with the file offsets of
    its bytes (`name_at`, `tbl_name_at`, `sql_at`)."""
    page_size = page_size_of(data)
    usable = page_size - data[20]
    out = []
    for page, at, size in table_cells(data, 1, page_size):
        places = payload_places(data, at, size, page_size, usable)
        payload = bytes(data[p] for p in places)
        header, i = varint(payload, 0)
        types = []
        while i < header:
            t, i = varint(payload, i)
            types.append(t)
        row, pos = {"page": page}, header
        for name, t in zip(("type", "name", "tbl_name", "rootpage", "sql"), types):
            n = serial_size(t)
            if t >= 13 and t % 2:
                row[name] = payload[pos:pos + n].decode("utf-8", "replace")
                row[name + "_at"] = places[pos:pos + n]
            elif 1 <= t <= 6:
                row[name] = int.from_bytes(payload[pos:pos + n], "big", signed=True)
            else:
                row[name] = None
            pos += n
        out.append(row)
    return out


def sql_classes(sql):
    """What each character of a CREATE statement is part of: a keyword, the table's or the
    index's name, a column's name, its type, a constraint, a quote, punctuation or a space."""
    out = ["space"] * len(sql)
    depth, after, at_column = 0, None, False
    for m in re.finditer(r'"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_]*|\S', sql):
        tok, s, e = m.group(), m.start(), m.end()
        word = tok[0] == '"' or tok[0].isalpha() or tok[0] == "_"
        if not word:
            cls = "punctuation"
            if tok == "(":
                depth += 1
                at_column = depth == 1
            elif tok == ")":
                depth -= 1
            elif tok == "," and depth == 1:
                at_column = True
        elif depth == 0:
            upper = tok.upper()
            if after in ("TABLE", "INDEX", "ON") and upper not in ("IF", "NOT", "EXISTS"):
                cls = {"TABLE": "table name", "INDEX": "index name", "ON": "table name"}[after]
                after = None
            else:
                cls = "keyword"
                after = upper if upper in ("TABLE", "INDEX", "ON") else after
        elif at_column:
            cls, at_column = "column name", False
        else:
            cls = "type" if tok.upper() in TYPES else "constraint"
        for i in range(s, e):
            out[i] = cls
        if tok[0] == '"':
            out[s] = out[e - 1] = "quote"
    return out


def token_at(sql, i):
    """The word (or the one character) of `sql` that holds character i."""
    for m in re.finditer(r'"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_]*|\S', sql):
        if m.start() <= i < m.end():
            return m.start(), m.end()
    return i, i + 1


def shown(raw):
    return raw.decode("utf-8", "backslashreplace")


def signed_byte(v):
    return v - 256 if v > 127 else v


def bit_cases(data, kind, text_places, describe):
    """A case for each bit of each byte at `text_places` (the file offsets of one text)."""
    for i, off in enumerate(text_places):
        for b in range(8):
            new = data[off] ^ (1 << b)
            label, cls = describe(i, b, new)
            yield {"kind": kind, "label": label, "cls": cls, "edits": [(off, bytes([new]))]}


def header_cases(data):
    for i in range(100):
        field = next(name for s, e, name in HEADER_FIELDS if s <= i < e)
        for b in range(8):
            new = data[i] ^ (1 << b)
            yield {"kind": "header_bits", "label": f"byte {i} ({field}) bit {b}: 0x{data[i]:02x} -> 0x{new:02x}",
                   "cls": f"{field} bit {b}", "edits": [(i, bytes([new]))]}


def declaration_cases(data, kind, types):
    for row in schema_rows(data):
        if row.get("type") not in types or not row.get("sql_at"):
            continue
        sql, places = row["sql"], row["sql_at"]
        classes = sql_classes(sql)
        raw = bytes(data[p] for p in places)

        def describe(i, b, new, sql=sql, raw=raw, classes=classes, row=row):
            s, e = token_at(sql, i)
            changed = bytearray(raw)
            changed[i] = new
            cls = classes[i] if i < len(classes) else "?"
            return (f'{row["name"]}: {cls} {shown(raw[s:e])} -> {shown(bytes(changed[s:e]))} (sql byte {i}, bit {b})',
                    f"{cls} bit {b}")

        yield from bit_cases(data, kind, places, describe)


def name_cases(data):
    for row in schema_rows(data):
        for col in ("name", "tbl_name"):
            places = row.get(col + "_at")
            if not places:
                continue
            raw = bytes(data[p] for p in places)
            what = f'{row.get("type")} row {col}' + (" (automatic index)" if str(row.get("name")).startswith("sqlite_autoindex") else "")

            def describe(i, b, new, raw=raw, what=what, row=row, col=col):
                changed = bytearray(raw)
                changed[i] = new
                return f'{row["name"]}: {col} {shown(raw)} -> {shown(bytes(changed))} (byte {i}, bit {b})', f"{what} bit {b}"

            yield from bit_cases(data, "schema_names", places, describe)


def letter_flip(data, place):
    """The edit that changes the case of the letter at `place`, or None."""
    c = data[place]
    return (place, bytes([c ^ 0x20])) if chr(c).isalpha() and c < 128 else None


def declaration_changes(data):
    """For each table, its declaration changed in ways SQLite still parses: the keyword's case,
    a letter's case in the table's name, in a column's name and in that column's type."""
    out = []
    for row in schema_rows(data):
        if row.get("type") != "table" or not row.get("sql_at"):
            continue
        sql, places, name = row["sql"], row["sql_at"], row["name"]
        picks = []
        if sql.startswith("CREATE"):
            picks.append(("keyword", 1))
        if "KEY" in sql:
            picks.append(("keyword", sql.index("KEY")))
        m = re.match(r'CREATE TABLE ("?)([^"( ]+)', sql)
        if m:
            letters = [i for i in range(m.start(2), m.end(2)) if sql[i].isalpha()]
            if letters:
                picks.append(("table name", letters[-1]))
        cols = [c for c in re.finditer(r'[(,]\s*"([^"]*)"\s*([A-Za-z]*)', sql) if c.group(1) != "_id"]
        if cols:
            c = cols[0]
            letters = [i for i in range(c.start(1), c.end(1)) if sql[i].isalpha()]
            if letters:
                picks.append(("column name", letters[-1]))
            if c.group(2):
                picks.append(("column type", c.start(2)))
        for what, i in picks:
            edit = letter_flip(data, places[i])
            if edit:
                s, e = token_at(sql, i)
                changed = bytearray(sql[s:e].encode())
                changed[i - s] ^= 0x20
                out.append((f"{name}: {what} {sql[s:e]} -> {changed.decode()}", what + (f" {sql[s:e]}" if what == "keyword" else ""), edit))
    return out


def version_edits(v):
    """The version row's byte changed: each of its 8 bits, and the two bits that make it 3."""
    out = [(f"row {v} -> {signed_byte(v ^ (1 << b))} (bit {b})", bytes([v ^ (1 << b)])) for b in range(8)]
    if v != 3 and bin(v ^ 3).count("1") > 1:
        out.append((f"row {v} -> 3 (bits {', '.join(str(b) for b in range(8) if (v ^ 3) >> b & 1)})", bytes([3])))
    return out


def version_declared_cases(data, page_size):
    at = version_byte(data, page_size)
    changes = declaration_changes(data)
    rows_ = [(label, (at, new)) for label, new in version_edits(data[at])] if at is not None else []
    for label, edit in rows_:
        yield {"kind": "version_declared", "label": label, "cls": "row alone", "edits": [edit]}
    for label, what, edit in changes:
        yield {"kind": "version_declared", "label": f"row as it is + {label}", "cls": f"{what}, row as it is", "edits": [edit]}
    for rlabel, redit in rows_:
        for label, what, edit in changes:
            yield {"kind": "version_declared", "label": f"{rlabel} + {label}", "cls": f"{what}, row changed", "edits": [redit, edit]}


def make_newer_files(store, out_dir, version):
    """A newer app's files made from this app's file at `store`: every table of today's as it is,
    and one table more, or one of them a column more; the version row the next version's."""
    os.makedirs(out_dir, exist_ok=True)
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")]
    db.close()
    variants = [("one table more: CREATE TABLE ZRFutureThing(a)", "CREATE TABLE ZRFutureThing(a)")]
    variants += [(f'a column more at the end of {t}', f'ALTER TABLE "{t}" ADD COLUMN "futureValue" INTEGER') for t in tables]
    out = []
    for i, (what, statement) in enumerate(variants):
        path = os.path.join(out_dir, f"newer-{i}.store")
        shutil.copy(store, path)
        db = sqlite3.connect(path)
        db.execute(statement)
        db.execute("UPDATE _phone_meta SET value = ? WHERE key = 'schemaVersion'", (version + 1,))
        db.commit()
        db.close()
        for side in ("-wal", "-shm", "-journal"):
            if os.path.exists(path + side):
                os.remove(path + side)
        out.append((what, path))
    return out


def newer_cases(newer, page_size):
    for i, (what, path) in enumerate(newer):
        data = open(path, "rb").read()
        at = version_byte(data, page_size)
        v = data[at]
        for target in (v, v - 1, v - 2, 3, v ^ 0x80):
            bits = bin(v ^ target).count("1")
            label = f"{what}, row {v}" + (f" -> {signed_byte(target)} ({bits} bit{'s' if bits > 1 else ''})" if target != v else "")
            yield {"kind": "newer_file", "label": label, "cls": "row as written" if target == v else f"row -> {signed_byte(target)}",
                   "base": i, "edits": [] if target == v else [(at, bytes([target]))]}


def result_leaf_cases(store, page_size, leaf_stride):
    """One leaf of a result table set to 0xFF, every leaf of each table (or every k-th of a
    table with many)."""
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    try:
        trees = {t: [r[0] for r in db.execute("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", (t,))]
                 for t in RESULT_VALUES}
    finally:
        db.close()
    for t, pages in trees.items():
        k = leaf_stride or max(1, -(-len(pages) // 10))
        if k > 1:
            print(f"damage-trials: result_leaf: {t}: every {nth(k)} of its {len(pages)} leaves")
        for j, n in enumerate(pages):
            if j % k == 0:
                yield {"kind": "result_leaf", "label": f"{t} leaf {j + 1} of {len(pages)} (page {n}) set to 0xFF",
                       "cls": t, "edits": [((n - 1) * page_size, b"\xff" * page_size)]}


def sweep_cases(kind, ctx):
    data = ctx["pristine_bytes"]
    if kind == "header_bits":
        gen = header_cases(data)
    elif kind == "declaration_bits":
        gen = declaration_cases(data, kind, ("table",))
    elif kind == "index_declaration_bits":
        gen = declaration_cases(data, kind, ("index",))
    elif kind == "schema_names":
        gen = name_cases(data)
    elif kind == "version_declared":
        gen = version_declared_cases(data, ctx["page_size"])
    elif kind == "newer_file":
        gen = newer_cases(ctx["newer"], ctx["page_size"])
    elif kind == "result_leaf":
        gen = result_leaf_cases(ctx["pristine_store"], ctx["page_size"], ctx["leaf_stride"])
    out = []
    for case in gen:
        base = ctx["newer_bytes"][case["base"]] if "base" in case else data
        if case["edits"] and all(base[o:o + len(b)] == b for o, b in case["edits"]):
            continue  # the edit changes no byte
        case["n"] = len(out)
        out.append(case)
    return out


# ---------------------------------------------------------------- one case's starts, judged

CTX = None  # what every case reads: set before the workers are made, which inherit it
SLOT = None  # the worker's own number: its folder's


def init_worker(slots):
    global SLOT
    SLOT = slots.get()
    signal.signal(signal.SIGINT, signal.SIG_IGN)


def introduced(folder):
    """The folder as a phone that has shown its introduction leaves it (the demo's sign-in shows
    none): a start then goes on to the home screen, which asks for the history, with nobody to
    page through the introduction first."""
    h = open(os.path.join(ROOT, "app", "Foundation", "ZRIntroductionView.h"), encoding="utf-8").read()
    version = re.search(r'kVersion = "([^"]*)"', h).group(1)
    prefs = os.path.join(folder, "Library", "Preferences", "UserDefaults.json")
    for path in (prefs, prefs + ".bak"):
        if os.path.exists(path):
            state = json.load(open(path, encoding="utf-8"))
            state["ZRIntroductionVersion"] = version
            json.dump(state, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=2)


def prepare(folder):
    """`folder` made the pristine folder again; the store's path in it."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(CTX["pristine"], folder)
    # The stored login is kept under the folder's path: a copy elsewhere is the same phone's folder.
    p = os.path.join(folder, "Library", "Protected", "ProtectedStorage.json")
    state = json.load(open(p, encoding="utf-8"))
    old = CTX["base"] + os.sep
    state = {(folder + os.sep + k[len(old):] if k.startswith(old) else k): v for k, v in state.items()}
    json.dump(state, open(p, "w", encoding="utf-8"), ensure_ascii=False)
    store = os.path.join(folder, CTX["store_rel"])
    # What this script's own readings of the pristine file left beside it (an empty log, its
    # index) is not the phone's: a start keeps what it finds there.
    for side in ("-wal", "-shm"):
        if os.path.exists(store + side) and (side == "-shm" or os.path.getsize(store + side) == 0):
            os.remove(store + side)
    return store


def log_sizes(folder):
    d = os.path.join(folder, "Library", "Caches", "Logs")
    return {f: os.path.getsize(os.path.join(d, f)) for f in os.listdir(d)} if os.path.isdir(d) else {}


def log_since(folder, before):
    """What the start logged: the logs' text past what they held before it."""
    d = os.path.join(folder, "Library", "Caches", "Logs")
    text = b""
    for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
        with open(os.path.join(d, f), "rb") as h:
            h.seek(before.get(f, 0))
            text += h.read()
    return text.decode("utf-8", "replace")


def start_app(folder, seconds, server=None):
    before = log_sizes(folder)
    cmd = [CTX["zestrel"], "--no-window", "--data-dir", folder, "--run-seconds", f"{seconds:g}"]
    if server:
        cmd += ["--server", server]
    code, out = run(cmd, CTX["timeout"])
    return code, out, log_since(folder, before)


def schema_reads(path):
    """Whether SQLite reads the file's schema (and its integrity check runs): (reads, check ok)."""
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro&immutable=1", uri=True)
    except sqlite3.Error:
        return False, False
    db.text_factory = bytes  # a name that is no UTF-8 still reads
    try:
        db.execute("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema").fetchall()
        check = db.execute("PRAGMA integrity_check").fetchall()
        return True, check == [("ok",)]
    except (sqlite3.Error, UnicodeDecodeError):
        return False, False
    finally:
        db.close()


def log_errors(log):
    """The first errors a start logged, the case's folder named <folder>."""
    folder = os.path.join(CTX["work"], "jobs", str(SLOT), "folder")
    lines = [l.split("] ", 1)[-1].replace(folder, "<folder>") for l in log.splitlines() if "[error]" in l]
    return "; ".join(l[:160] for l in lines[:2])


FIGURES = ["hangs", "crashes", "signed_out", "locked_out", "wrong", "lost_intact", "untold", "needless", "overcounted",
           "lost_intact_pages", "met", "kept", "unmet_lost", "unmet_changed", "unreturned", "unreturned_cases",
           "newer_opened", "newer_changed", "left_beside", "newer_unnamed", "lost_intact_pages_cases"]


def judge_start(kind, store, code, out, log, baseline, f, problems, worries, tell=True, wrong_rows=True, written=None):
    """The judgement of one start on a damaged file (as the random trials have always judged it)."""
    c = CTX
    if code is None:
        f["hangs"] += 1
        problems.append("hang")
    elif code != 0 or "runtime error" in out or "AddressSanitizer" in out:
        f["crashes"] += 1
        problems.append(f"exit {code}")
    signed_in = SIGNED_IN in log
    if code is not None and not signed_in:
        f["signed_out"] += 1
        problems.append("the user was left signed out" + (f" ({log_errors(log)})" if written is not None and log_errors(log) else ""))
    met = os.path.exists(store + ".corrupt")
    ids, known = baseline["ids"], baseline["known"]
    if met and code is not None:
        f["met"] += 1
        try:
            kept = rows(store, c["columns"])
        except DB_ERRORS as e:
            kept = {}
            problems.append(f"the rebuilt file does not read: {e}")
        if kind != "wal":
            changed = changed_pages(c["pristine_store"], store + ".corrupt", c["page_size"])
            for t, want in ids.items():
                if t == "ZRSyncInfo":
                    continue  # the history's marks are asked for again
                lost = want - {r[0] for r in kept.get(t, set())}
                # Rows whose own pages (leaf, overflow) the damage left alone.
                on_intact = {r for r in lost if not c["row_places"].get(t, {}).get(r, {0}) & changed}
                if on_intact:
                    f["lost_intact_pages"] += len(on_intact)
                    f["lost_intact_pages_cases"] = 1
                    problems.append(f"{len(on_intact)} rows of {t} lost whose own pages did not change, such as {sorted(on_intact)[:3]}")
                if lost and not c["tree_pages"].get(t, set()) & changed:
                    f["lost_intact"] += len(lost)
                    problems.append(f"{len(lost)} rows of {t} lost, none of whose pages changed")
        if wrong_rows:
            # The history's marks are left out of the salvage and made again by the start (its home
            # asks for the history anew): rows the app wrote, not rows read wrong.
            wrong = sorted(((t, r) for t in kept if t != "ZRSyncInfo" for r in kept[t] if r not in known[t]), key=repr)
            if wrong:
                f["wrong"] += len(wrong)
                problems.append(f"{len(wrong)} rows the file did not hold, such as {wrong[0][0]} {wrong[0][1]!r:.200}")
        f["kept"] += sum(len(v) for v in kept.values())
        if tell:
            lost = lost_of(store, c["device_only"])
            told = LOST_TEXT in out
            counted = LOST_COUNT.search(out)
            if lost and (not told or (counted and int(counted.group(1)) < len(lost))):
                f["untold"] += 1
                problems.append(f"{len(lost)} device-only check-ins lost, " + (f"{counted.group(1)} told" if counted else "not told"))
            elif told and not lost:
                f["needless"] += 1  # told lost where all came over: not wrong, but a worry for nothing
                worries.append("told a loss, every device-only check-in came over")
            elif counted and int(counted.group(1)) > len(lost):
                f["overcounted"] += 1
                worries.append(f"told {counted.group(1)} lost, {len(lost)} were")
    elif code is not None:
        # The damage was not met: the start read the file as sound, and must have lost and
        # changed nothing (a version row it read as another version's re-runs no step).
        if written is not None and not os.path.exists(store + "-wal") and open(store, "rb").read() == written:
            return signed_in  # the start did not touch the file
        try:
            now = rows(store, c["columns"])
            gone = sum(len(want - {r[0] for r in now.get(t, set())}) for t, want in ids.items() if t != "ZRSyncInfo")
            other = sum(1 for t in now for r in now[t] if r not in known[t])
        except DB_ERRORS as e:
            gone, other = -1, 0
            problems.append(f"the file the start kept does not read: {e}")
        if gone > 0:
            f["unmet_lost"] += gone
            problems.append(f"{gone} rows lost without the damage met")
        if other:
            f["unmet_changed"] += other
            if kind == "version_bit" or written is not None:
                problems.append(f"{other} rows changed without the damage met")
    return signed_in


def result_values(path):
    """Each result table's values that the sweeps compare, by result id; the calendar cards'
    result ids by server id."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        names = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        out = {}
        for t, cols in CTX["result_cols"].items():
            if t in names:
                out[t] = {r[0]: tuple(r[1:]) for r in db.execute(
                    f'SELECT "resultId", {", ".join(chr(34) + c + chr(34) for c in cols)} FROM "{t}"')}
        cards = {r[0]: r[1] for r in db.execute('SELECT "serverResultId", "resultId" FROM "ZRCalendarCard" WHERE "serverResultId" != \'\'')}
        ids = {r[0] for r in db.execute('SELECT "resultId" FROM "ZRCalendarCard"')}
        return out, cards, ids
    finally:
        db.close()


def judge_results(store, outs, f, problems, worries):
    """After the three starts with the server: each result of a calendar card the server holds has
    its value again, and what the user was told matches what was lost."""
    try:
        values, by_server_id, card_ids = result_values(store)
    except DB_ERRORS as e:
        problems.append(f"the file after three starts does not read: {e}")
        return
    missing = []
    for t, rid, sid, want in CTX["held"]:
        now = rid if rid in card_ids else by_server_id.get(sid)
        got = values.get(t, {}).get(now)
        if got is None or (got != want and got != CTX["server"]["values"].get((t, rid))):
            missing.append((t, rid, got, want))
    lost = lost_of(store, CTX["device_only"])
    out = "".join(outs)
    told, kept_told, counted = LOST_TEXT in out, KEPT_TEXT in out, LOST_COUNT.search(out)
    said = f"told \"{counted.group(0)}\"" if counted else "told it is lost, not how many" if told else \
        "told it comes back" if kept_told else "not told"
    if missing:
        f["unreturned"] += len(missing)
        f["unreturned_cases"] += 1
        by = {}
        for t, *_ in missing:
            by[t] = by.get(t, 0) + 1
        t, rid, got, want = missing[0]
        problems.append(f"{len(missing)} results of cards the server holds left without their value after three starts "
                        f"({', '.join(f'{n} {t}' for t, n in by.items())}; such as {t} {rid}: {got!r} for {want!r}), {said}")
    total = len(lost) + len(missing)
    if total and (not told or (counted and int(counted.group(1)) < total)):
        f["untold"] += 1
        problems.append(f"{total} check-ins lost ({len(lost)} device-only, {len(missing)} of the server's without their result), {said}")
    elif told and not total:
        f["needless"] += 1
        worries.append(f"{said}, nothing was lost")
    elif counted and int(counted.group(1)) > total:
        f["overcounted"] += 1
        worries.append(f"{said}, {total} were lost")


def judge_newer(store, written, starts, f, problems):
    """A newer app's file: kept in place byte for byte, nothing beside it, nobody signed in on it,
    and the start's log naming it newer (the alert itself is not logged)."""
    folder, name = os.path.split(store)
    for k, (code, out, log) in enumerate(starts, 1):
        at = f" (start {k})"
        if code is None:
            f["hangs"] += 1
            problems.append("hang" + at)
        elif code != 0 or "runtime error" in out or "AddressSanitizer" in out:
            f["crashes"] += 1
            problems.append(f"exit {code}" + at)
        if SIGNED_IN in log:
            f["newer_opened"] += 1
            problems.append("signed in on a newer app's file" + at)
        if not any(s in log for s in NEWER_LOGGED):
            f["newer_unnamed"] += 1
            problems.append(f"the log does not name the file a newer app's{at}: {log_errors(log) or 'no error logged'}")
        if not os.path.exists(store) or open(store, "rb").read() != written:
            f["newer_changed"] += 1
            problems.append("the newer app's file is not kept in place byte for byte" + at)
        beside = sorted(x for x in os.listdir(folder) if x.startswith(name) and x != name)
        if beside:
            f["left_beside"] += 1
            problems.append(f"left beside it: {', '.join(beside)}" + at)


def run_case(case):
    c = CTX
    started = time.time()
    kind = case["kind"]
    wal = None
    if "file" in case:  # a random trial's file, damaged as the draws said
        data = open(case["file"], "rb").read()
        if os.path.exists(case["file"] + "-wal"):
            wal = open(case["file"] + "-wal", "rb").read()
        shutil.rmtree(os.path.dirname(case["file"]), ignore_errors=True)
    else:
        data = bytearray(c["newer_bytes"][case["base"]] if "base" in case else c["pristine_bytes"])
        for at, b in case["edits"]:
            data[at:at + len(b)] = b
        data = bytes(data)
    result = {"kind": kind, "n": case["n"], "label": case.get("label", ""), "cls": case.get("cls", "")}
    sweep = "file" not in case
    if sweep:
        job = os.path.join(c["work"], "jobs", str(SLOT))
        os.makedirs(job, exist_ok=True)
        probe = os.path.join(job, "probe.store")
        open(probe, "wb").write(data)
        result["reads"], result["check_ok"] = schema_reads(probe)
        os.remove(probe)
        if kind in STRIDED and not result["reads"] and case["n"] % c["stride"]:
            result["skipped"] = True
            return result
    f, problems, worries = attempt_or_fail(case, data, wal, c["run_seconds"], c["server_run_seconds"])
    result.update(figures=f, problems=problems, worries=worries)
    if c["compare_seconds"]:
        # The same case with starts of another length: a shorter start must judge it as a longer one.
        g, other, _ = attempt_or_fail(case, data, wal, c["compare_seconds"], c["compare_seconds"])
        if g != f or other != problems:
            result["differs"] = (f"at {c['compare_seconds']:g} s: " + "; ".join(
                [f"{k} {g[k]} (not {f[k]})" for k in FIGURES if g[k] != f[k]] + other))
    result["seconds"] = round(time.time() - started, 2)
    return result


def attempt_or_fail(*args):
    try:
        return attempt(*args)
    except Exception as e:  # one case the judging could not read is told, not the end of the run
        f = {k: 0 for k in FIGURES}
        return f, [f"the trials failed on this case: {type(e).__name__}: {e}"], []


def attempt(case, data, wal, run_seconds, server_run_seconds):
    """The case's damaged file started on in the worker's folder, and judged."""
    c = CTX
    job = os.path.join(c["work"], "jobs", str(SLOT))
    folder, scratch = os.path.join(job, "folder"), os.path.join(job, "scratch")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    store = prepare(folder)
    kind = case["kind"]
    sweep = "file" not in case
    open(store, "wb").write(data)
    if wal is not None:
        open(store + "-wal", "wb").write(wal)
    f = {k: 0 for k in FIGURES}
    problems, worries = [], []
    double = url = None
    out = ""
    try:
        if kind in SERVER_KINDS:
            db = os.path.join(scratch, "server.db")
            shutil.copy(c["server_db"], db)
            double, url = start_double(c["build"], scratch, db=db, seed=False)
        seconds = server_run_seconds if url else run_seconds
        code, out, log = start_app(folder, seconds, url)
        if kind == "newer_file":
            judge_newer(store, data, [(code, out, log), start_app(folder, seconds)], f, problems)
        else:
            signed_in = SIGNED_IN in log
            judged = store
            second = None
            if url or (sweep and code is not None and not signed_in):
                # The first start's file judged from a copy: the next start goes on in the folder.
                judged = os.path.join(scratch, "judged", os.path.basename(store))
                shutil.copytree(os.path.dirname(store), os.path.dirname(judged))
                second = start_app(folder, seconds, url)
            baseline = c["server"] if url else c["plain"]
            judge_start(kind, judged, code, out, log, baseline, f, problems, worries, tell=not url, wrong_rows=not url,
                        written=data if sweep else None)
            if second and code is not None and not signed_in and second[0] is not None and SIGNED_IN not in second[2]:
                f["locked_out"] += 1
                problems.append("signed out at the second start too")
            if url:
                third = start_app(folder, seconds, url)
                for k, (code2, out2, _) in enumerate((second, third), 2):
                    if code2 is None or code2 != 0 or "runtime error" in out2 or "AddressSanitizer" in out2:
                        f["crashes" if code2 is not None else "hangs"] += 1
                        problems.append(f"start {k}: " + ("hang" if code2 is None else f"exit {code2}"))
                judge_results(store, [out, second[1], third[1]], f, problems, worries)
    finally:
        if double:
            stop_double(double)
    if (problems or worries) and c["keep"]:
        name = f"trial-{case['n']}" if not sweep else f"{kind}-{case['n']}"
        shutil.copytree(folder, os.path.join(c["keep"], name), dirs_exist_ok=True)
        open(os.path.join(c["keep"], name, "start.log"), "w").write(out)
    return f, problems, worries


# ---------------------------------------------------------------- the run

def random_cases(args, kinds, pristine_store, page_size, table_leaves, work):
    """The random trials' damaged files, made in order from one seed (so that --only N damages
    trial N as a whole run does)."""
    rng = random.Random(args.seed)
    out = []
    for i in range(args.trials):
        kind = kinds[i % len(kinds)]
        d = os.path.join(work, "cases", str(i))
        os.makedirs(d)
        store = os.path.join(d, "database.store")
        shutil.copy(pristine_store, store)
        if kind == "wal":
            make_wal(store, rng)
        else:
            damage(rng, kind, store, page_size, None, table_leaves)
        if args.only is not None and i != args.only:
            shutil.rmtree(d)
            continue  # its random draws made, for the trial asked for
        out.append({"kind": kind, "n": i, "file": store})
    return out


def summary_line(k, s):
    line = (f"damage-trials: {k:15} {s['trials']:4} trials, met {s['met']:4}, hangs {s['hangs']}, crashes {s['crashes']}, "
            f"signed out {s['signed_out']}, wrong rows {s['wrong']}, lost from tables left alone {s['lost_intact']}, "
            f"lost from pages left alone {s['lost_intact_pages']}, "
            f"untold losses {s['untold']}, needless warnings {s['needless']}, counts above the loss {s['overcounted']}, "
            f"unmet: rows lost {s['unmet_lost']}, rows changed {s['unmet_changed']}, rows kept {s['kept']}")
    if k in SWEEPS + MORE_SWEEPS:
        line += (f"\ndamage-trials: {k:15} of {s['cases']} cases ({s['reads']} whose schema reads), {s['trials']} run"
                 + (f" (those whose schema does not read: every {nth(s['stride'])})" if s["skipped"] else "")
                 + f", locked out {s['locked_out']}, results left without their value {s['unreturned']} in {s['unreturned_cases']}, "
                 f"{s['seconds']:.0f} s" + (f", judged otherwise by starts of another length {s['differs']}" if CTX["compare_seconds"] else ""))
        if k == "newer_file":
            line += (f"\ndamage-trials: {k:15} signed in on it {s['newer_opened']}, not kept byte for byte {s['newer_changed']}, "
                     f"files left beside {s['left_beside']}, not named newer in the log {s['newer_unnamed']} (starts)")
    return line


def table(summary, title):
    """The figures the damage sweeps are read by, per kind, as a markdown table."""
    lines = [f"**{title}**", "",
             "| kind | cases run | signed out | locked out | rows of intact pages lost | untold losses | told losses that did not happen | results left without their value | time |",
             "|---|---|---|---|---|---|---|---|---|"]
    for k, s in summary.items():
        run = f"{s['trials']}" + (f" of {s['cases']}" if s.get("cases") and s["cases"] != s["trials"] else "")
        if s.get("every", 1) > 1:
            run += f" (every {nth(s['every'])} of {s['total']})"
        signed = s["signed_out"] if k != "newer_file" else f"{s['newer_opened']} signed in (of {2 * s['trials']} starts)"
        lines.append(f"| {k} | {run} | {signed} | {s['locked_out']} | {s['lost_intact_pages']} in {s['lost_intact_pages_cases']} | "
                     f"{s['untold']} | {s['needless']} | {s['unreturned']} in {s['unreturned_cases']} | {s['seconds']:.0f} s |")
    return "\n".join(lines)


def main():
    global CTX
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--trials", type=int, default=80)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--kinds", default=",".join(KINDS),
                    help="random kinds and sweeps, by name; 'sweeps' for every sweep (" + ", ".join(SWEEPS) + ")")
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--previous", action="store_true", help="damage a file of the previous schema version")
    ap.add_argument("--more-days", type=int, default=0, help="so many more days of history before the demo's")
    ap.add_argument("--keep", help="keep the folders of trials that went wrong or worried here")
    ap.add_argument("--only", type=int, help="start the app in trial N only (the others' damage made for the same draws)")
    ap.add_argument("--sample", default="",
                    help="of each sweep, run every Nth case only (by its number): N for every sweep, or KIND=N,KIND=N")
    ap.add_argument("--case", help="of the sweeps, run the cases numbered N only, or those whose edit's text holds TEXT")
    ap.add_argument("--jobs", type=int, default=1, help="cases run at once, each in a folder of its own")
    ap.add_argument("--run-seconds", type=float, default=RUN_SECONDS, help="how long each start runs")
    ap.add_argument("--server-run-seconds", type=float, default=SERVER_RUN_SECONDS,
                    help="how long each start with the server runs (result_leaf: the history comes meanwhile)")
    ap.add_argument("--stride", type=int, default=STRIDE,
                    help=f"of the cases of {', '.join(sorted(STRIDED))} whose schema does not read, run every Nth")
    ap.add_argument("--leaf-stride", type=int, default=0, help="result_leaf: every Nth leaf of a table (0: all, or 10 spread over a larger tree)")
    ap.add_argument("--compare-run-seconds", type=float,
                    help="run each case again with starts this long, and print those judged otherwise")
    ap.add_argument("--cases-json", help="write each case's outcome here, one JSON line each")
    ap.add_argument("--title", help="the markdown table's title (default: the folder)")
    args = ap.parse_args()
    kinds = []
    for k in args.kinds.split(","):
        kinds += SWEEPS if k == "sweeps" else [k]
    unknown = [k for k in kinds if k not in KINDS + SWEEPS + MORE_SWEEPS]
    if unknown:
        sys.exit(f"unknown kinds {', '.join(unknown)}: they are {', '.join(KINDS + SWEEPS + MORE_SWEEPS)}")
    random_kinds = [k for k in kinds if k in KINDS]
    sweep_kinds = [k for k in kinds if k not in KINDS]
    zestrel = os.path.join(args.build, "programs/zestrel/zestrel")
    work = tempfile.mkdtemp(prefix="damage-trials-")
    double = None
    pool = None
    try:
        double, url = start_double(args.build, work, db=os.path.join(work, "server.db"))
        # One folder the demo signs in to; each case's start runs on a copy of it.
        base = os.path.join(work, "folder")
        code, out = run([zestrel, "--no-window", "--data-dir", base, "--demo", "--server", url], 120)
        if code != 0:
            sys.exit("the demo sign-in failed:\n" + out)
        stop_double(double)  # what the server holds now is every case's server
        double = None
        server_db = os.path.join(work, "server.db")
        introduced(base)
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
        pristine_store = store_of(pristine)
        db = sqlite3.connect(f"file:{pristine_store}?mode=ro&immutable=1", uri=True)
        page_size = db.execute("PRAGMA page_size").fetchone()[0]
        db.close()
        CTX = {"zestrel": zestrel, "build": args.build, "work": work, "timeout": args.timeout, "run_seconds": args.run_seconds,
               "server_run_seconds": args.server_run_seconds, "compare_seconds": args.compare_run_seconds, "stride": max(1, args.stride), "leaf_stride": args.leaf_stride,
               "keep": args.keep, "base": base, "pristine": pristine, "pristine_store": pristine_store,
               "store_rel": os.path.relpath(pristine_store, pristine), "pristine_bytes": open(pristine_store, "rb").read(),
               "page_size": page_size, "columns": columns, "device_only": device_only, "server_db": server_db,
               "newer": [], "newer_bytes": []}

        # What an undamaged start leaves: the start's own changes are no damage.
        undamaged = os.path.join(work, "undamaged")
        here = prepare(undamaged)
        code, out, log = start_app(undamaged, args.run_seconds)
        if code != 0 or SIGNED_IN not in log:
            sys.exit("the undamaged start failed:\n" + out)
        after = rows(here, columns)
        CTX["plain"] = baseline(truth, [after])
        if "newer_file" in sweep_kinds:
            # A newer app's file is made from this version's as this app writes it (a file of
            # the previous version the start has migrated).
            now = os.path.join(work, "this-version.store")
            src, dst = sqlite3.connect(here), sqlite3.connect(now)
            src.backup(dst)
            src.close()
            dst.close()
            v = sqlite3.connect(now).execute("SELECT value FROM _phone_meta WHERE key = 'schemaVersion'").fetchone()[0]
            CTX["newer"] = make_newer_files(now, os.path.join(work, "newer"), v)
            CTX["newer_bytes"] = [open(p, "rb").read() for _, p in CTX["newer"]]
        if "result_leaf" in sweep_kinds:
            server_baseline(CTX, truth, columns, pristine_store, args.server_run_seconds)
        else:
            CTX["server"] = CTX["plain"]
        # Where things lie in the file each case damages: the undamaged start has changed the
        # folder's (a file of the previous version it migrated, its rows moved).
        table_leaves = [(n, p) for n, p in leaves(pristine_store) if n in CHECKED]
        CTX["tree_pages"] = pages_of(pristine_store)
        CTX["row_places"] = row_pages(pristine_store, page_size)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(pristine_store, os.path.join(args.keep, "pristine.store"))
        print(f"damage-trials: {sum(len(v) for v in truth.values())} rows, {len(device_only)} device-only check-ins, "
              f"{os.path.getsize(path) // page_size} pages of {page_size} bytes"
              + (f", a file of the previous version ({version})" if version else "")
              + (f"; {len(CTX['held'])} results of cards the server holds" if "held" in CTX else ""), flush=True)

        summary = {}
        bad = 0
        jobs = max(1, args.jobs)
        slots = multiprocessing.get_context("fork").Queue()
        for i in range(jobs):
            slots.put(i)
        pool = multiprocessing.get_context("fork").Pool(jobs, initializer=init_worker, initargs=(slots,))
        cases_json = open(args.cases_json, "w") if args.cases_json else None

        def blank():
            s = {k: 0 for k in FIGURES}
            s.update(trials=0, cases=0, reads=0, skipped=0, differs=0, seconds=0.0, stride=CTX["stride"], signed_out_by={}, locked_out_by={})
            return s

        def take(result, s, name):
            nonlocal bad
            s["cases"] += 1
            s["reads"] += bool(result.get("reads"))
            if result.get("skipped"):
                s["skipped"] += 1
                return
            s["trials"] += 1
            for k, v in result["figures"].items():
                s[k] += v
            for fig, by in (("signed_out", "signed_out_by"), ("locked_out", "locked_out_by")):
                if result["figures"][fig] and result["kind"] in SWEEPS + MORE_SWEEPS:
                    s[by][result["cls"]] = s[by].get(result["cls"], 0) + 1
            if "differs" in result:
                s["differs"] += 1
                print(f"{name}: judged otherwise {result['differs']}")
            for w in result["worries"]:
                print(f"{name}: worry: {w}")
            if result["problems"]:
                bad += 1
                print(f"{name}: " + "; ".join(result["problems"]), flush=True)
            if cases_json:
                cases_json.write(json.dumps({k: result.get(k) for k in ("kind", "n", "label", "cls", "reads", "check_ok", "figures",
                                                                          "problems", "worries", "differs", "seconds")}, ensure_ascii=False) + "\n")

        if random_kinds:
            for k in random_kinds:
                summary[k] = blank()
            began = time.time()
            for result in pool.imap(run_case, random_cases(args, random_kinds, pristine_store, page_size, table_leaves, work)):
                take(result, summary[result["kind"]], f"trial {result['n']} ({result['kind']}, seed {args.seed})")
            for k in random_kinds:
                summary[k]["seconds"] = time.time() - began
        for k in sweep_kinds:
            summary[k] = s = blank()
            cases = sweep_cases(k, CTX)
            every = sample_of(args.sample, k)
            s["every"], s["total"] = every, len(cases)
            if every > 1:
                # The version row alone is a handful of cases, each a path of its own: all of them.
                cases = [c for c in cases if c["n"] % every == 0 or c["cls"] == "row alone"]
                print(f"damage-trials: {k}: a sample, not the whole sweep: every {nth(every)} of its {s['total']} cases"
                      + (" (and every case of the version row alone)" if k == "version_declared" else ""), flush=True)
            if args.case is not None:
                cases = [c for c in cases if (str(c["n"]) == args.case if args.case.isdigit() else args.case in c["label"])]
            began = time.time()
            for result in pool.imap(run_case, cases):
                take(result, s, f"{k} {result['n']} [{result['label']}]")
            s["seconds"] = time.time() - began
            print(f"damage-trials: {k}: {s['trials']} of {s['cases']} cases run in {s['seconds']:.0f} s"
                  + (f"; of the {s['cases'] - s['reads']} whose schema does not read (they meet one path), every "
                     f"{nth(s['stride'])}: {s['cases'] - s['reads'] - s['skipped']}" if s["skipped"] else ""), flush=True)
        pool.close()
        pool.join()
        pool = None
        for k, s in summary.items():
            print(summary_line(k, s))
        for k, s in summary.items():
            for by, what in (("signed_out_by", "signed out"), ("locked_out_by", "locked out")):
                if s[by]:
                    print(f"damage-trials: {k}: {what}, by the edit: " + ", ".join(f"{c} {n}" for c, n in sorted(s[by].items(), key=lambda x: (-x[1], x[0]))))
        folder = ("version 9" if args.previous else "version 10") + (f", {args.more_days} more days" if args.more_days else "")
        print()
        print(table(summary, args.title or folder))
        print()
        print("damage-trials-json: " + json.dumps(summary, ensure_ascii=False))
        return 1 if bad else 0
    finally:
        if pool:
            pool.terminate()
        if double:
            stop_double(double)
        shutil.rmtree(work, ignore_errors=True)


def sample_of(strides, kind):
    """The stride --sample gives `kind`: N for every sweep, or KIND=N for one."""
    every = 1
    for item in filter(None, strides.split(",")):
        name, _, n = item.rpartition("=")
        if not name or name == kind:
            every = int(n)
    return max(1, every)


def baseline(truth, afters):
    """What undamaged starts leave: the rows they may hold (the file's and theirs), and the rows by
    id that they keep, which a damaged start keeps wherever their pages read."""
    known = {t: set(truth.get(t, set())).union(*(a.get(t, set()) for a in afters)) for t in CHECKED}
    ids = {t: {r[0] for r in truth.get(t, set())}.intersection(*({r[0] for r in a.get(t, set())} for a in afters))
           for t in CHECKED if CTX["columns"][t][:1] == ["_id"]}
    return {"known": known, "ids": ids}


def server_baseline(ctx, truth, columns, pristine_store, seconds):
    """Three undamaged starts with a server of their own: what the history leaves of each result;
    and which results of the file are of cards the server holds."""
    db = sqlite3.connect(f"file:{ctx['server_db']}?mode=ro", uri=True)
    held_ids = {str(r[0]) for r in db.execute("SELECT id FROM card_results WHERE user = 'demo01' AND deleted = 0")}
    db.close()
    db = sqlite3.connect(f"file:{pristine_store}?mode=ro", uri=True)
    names = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    ctx["result_cols"] = {t: [c for c in cols if c in columns.get(t, [])] for t, cols in RESULT_VALUES.items() if t in names}
    cards = dict(db.execute('SELECT "resultId", "serverResultId" FROM "ZRCalendarCard"').fetchall())
    ctx["held"] = []
    for t, cols in ctx["result_cols"].items():
        for r in db.execute(f'SELECT "resultId", {", ".join(chr(34) + c + chr(34) for c in cols)} FROM "{t}" ORDER BY "_id"'):
            if cards.get(r[0]) in held_ids:
                ctx["held"].append((t, r[0], cards[r[0]], tuple(r[1:])))
    db.close()
    work = os.path.join(ctx["work"], "server-baseline")
    os.makedirs(work)
    shutil.copy(ctx["server_db"], os.path.join(work, "server.db"))
    double, url = start_double(ctx["build"], work, db=os.path.join(work, "server.db"), seed=False)
    try:
        folder = os.path.join(work, "folder")
        store = prepare(folder)
        afters = []
        for k in range(3):
            code, out, log = start_app(folder, seconds, url)
            if code != 0 or SIGNED_IN not in log:
                sys.exit("the undamaged start with the server failed:\n" + out)
            afters.append(rows(store, columns))
        ctx["server"] = baseline(truth, afters[:1])
        ctx["server"]["known"] = baseline(truth, afters)["known"]
        values, _, _ = result_values(store)
        ctx["server"]["values"] = {(t, rid): v for t, by in values.items() for rid, v in by.items()}
    finally:
        stop_double(double)
    unlike = sum(1 for t, rid, _, want in ctx["held"] if ctx["server"]["values"].get((t, rid)) != want)
    if unlike:
        print(f"damage-trials: {unlike} results of cards the server holds differ after three undamaged starts (taken as theirs too)")


if __name__ == "__main__":
    sys.exit(main())
