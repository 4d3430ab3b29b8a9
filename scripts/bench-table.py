#!/usr/bin/env python3
"""The table step of scripts/bench.sh: reads the runs' outputs in WORK (each program's summary
lines, JSON files and memory lines, a file a round) and writes the table into OUT. bench.sh runs
it with its own arguments; a test runs it on made-up runs to check how goals are judged.

A goal is judged by its own words. One that ends "in every run" (a frame or an opening the user
meets each time: every frame under 16 ms, the map under 300 ms each time it opens) is met only
when every run meets it, and otherwise reads "**not met** (N of M runs)"; any other goal is met
when the runs' median meets it, the runs that did not named beside the verdict.

With --only (ONLY, the regular expression) and an OUT that a full run wrote, the rows of the
programs that ran replace theirs and the others are kept, under a line that says which were
remade, when, at what commit."""
import json, os, re, statistics, sys

work, out, runs, reps, started, commit, cores, model, memory, cpus, failed, felt, memscripts, only, *programs = sys.argv[1:]
felt, memscripts = felt.split(), memscripts.split()
loads = [float(x) for x in open(os.path.join(work, "loads")).read().split()]

def median(v):
    return statistics.median(v) if v else None

def duration(s):
    if s >= 1: return "%.3f s" % s
    if s >= 1e-3: return "%.3f ms" % (s * 1e3)
    if s >= 1e-6: return "%.3f µs" % (s * 1e6)
    return "%.1f ns" % (s * 1e9)

def ratio(v):
    v = sorted(v)
    if not v: return "–"
    if len(v) == 1: return "%.3f" % v[0]
    return "%.3f (%.3f–%.3f)" % (median(v), v[0], v[-1])

# The spread of a row's runs, largest over smallest; over 10 % the row is noisy: its figure moves
# more between runs of the same command than most changes it would be read for.
NOISY = 1.10
def spread(v):
    v = sorted(x for x in v if x is not None)
    if len(v) < 2: return "–"
    if v[0] <= 0: return "–" if v[-1] <= 0 else "**noisy**"
    k = v[-1] / v[0]
    return ("**noisy** (%.2f)" % k) if k > NOISY else "%.2f" % k


# The anchored rows' goals, as each benchmark's header states them: (program, start of the row's
# "what", the goal as the table shows it, the tests). A test is (figure, comparison, bound): the
# figure is "cpu" (the CPU ratio), "wall" (the wall ratio) or "subject" (the subject's CPU time,
# in seconds). A row that no entry names has no goal of its own and shows "–".
ANCHOR_GOALS = [
    ("photo_beautify", "smoothing / OpenCV", "< 1 by process CPU", [("cpu", "<", 1.0)]),
    ("photo_beautify", "", "≤ 1.1", [("cpu", "<=", 1.1)]),
    ("png_compress", "", "no slower: ≤ 1.0 by wall", [("wall", "<=", 1.0)]),
    ("quillon_3d", "OBJ load", "≤ 1.0", [("cpu", "<=", 1.0)]),
    ("quillon_3d", "skinned frame", "≤ 1.3, < 4 ms", [("cpu", "<=", 1.3), ("subject", "<", 4e-3)]),
    ("quillon_armature", "walker binary", "≤ 0.25", [("cpu", "<=", 0.25)]),
    ("quillon_editor_scene", "load, timeline built", "≤ 0.25, < 5 ms", [("cpu", "<=", 0.25), ("subject", "<", 5e-3)]),
    ("quillon_image_decode", "", "≤ 1.1", [("cpu", "<=", 1.1)]),
    ("quillon_math_vs_glm", "Vec3Normalize", "≤ 1.0", [("cpu", "<=", 1.0)]),
    ("quillon_particles3d", "", "≤ 1.3, < 4 ms", [("cpu", "<=", 1.3), ("subject", "<", 4e-3)]),
    ("quillon_pu_script", "compile and translate", "< 5 ms", [("subject", "<", 5e-3)]),
    ("quillon_pu_script", "second load", "< 0.5 ms", [("subject", "<", 0.5e-3)]),
    ("quillon_sprites", "batch node", "≤ 1.15", [("cpu", "<=", 1.15)]),
    ("quillon_sprites", "auto-batched", "≤ 1.4", [("cpu", "<=", 1.4)]),
    ("quillon_text", "label, first layout", "≤ 1.0", [("cpu", "<=", 1.0)]),
    ("quillon_text", "2D particles", "≤ 1.0", [("cpu", "<=", 1.0)]),
    ("store_vs_sqlite", "", "≤ 1.2", [("cpu", "<=", 1.2)]),
]
# "same GL work" rows set the engine against the GL sequence it issues: figures to read, no goal.
NO_GOAL = [("quillon_sprites", "same GL work"), ("quillon_sprites", "the engine's GL sequence")]

def anchor_goal(name, what):
    if any(name == n and w in what for n, w in NO_GOAL): return None
    for n, start, text, tests in ANCHOR_GOALS:
        if n == name and what.startswith(start): return text, tests
    return None

COMPARE = {"<": lambda a, b: a < b, "<=": lambda a, b: a <= b}
EVERY_RUN = " in every run"

def every_run(goal):
    """The goal's text without its "in every run", and whether it had it."""
    return (goal[:-len(EVERY_RUN)], True) if goal.endswith(EVERY_RUN) else (goal, False)

def verdict(every, missed, total, median_holds):
    """A goal met in every run or by the median (see the top): missed of total runs missed it."""
    if total == 0: return "–"
    if every: return "met" if missed == 0 else "**not met** (%d of %d runs)" % (missed, total)
    if not median_holds: return "**not met**"
    return "met" if missed == 0 else "met (%d of %d runs not)" % (missed, total)

rows, notes = [], []
for name in programs:
    pairs = {}
    for round in range(int(runs)):
        path = os.path.join(work, "%s.%d.tsv" % (name, round))
        if not os.path.exists(path): continue
        for line in open(path):
            f = line.rstrip("\n").split("\t")
            if len(f) != 9: continue
            title, what, subject, anchor = f[:4]
            sw, aw, sc, ac = map(float, f[5:9])
            p = pairs.setdefault(what, {"anchor": anchor, "sw": [], "aw": [], "sc": [], "ac": [], "rw": [], "rc": []})
            p["sw"].append(sw); p["aw"].append(aw); p["sc"].append(sc); p["ac"].append(ac)
            if aw > 0: p["rw"].append(sw / aw)
            if ac > 0: p["rc"].append(sc / ac)
    if not pairs:
        notes.append("`%s` gave no figures (see its output: it failed or skipped every pair)" % name)
    for what, p in pairs.items():
        goal = anchor_goal(name, what)
        if goal is None:
            goal_text, met = "–", "–"
        else:
            goal_text, tests = goal
            # Each run judged on all its tests at once: a run meets the goal when every test holds.
            figures = {"cpu": p["rc"], "wall": p["rw"], "subject": p["sc"]}
            runs_seen = min(len(figures[f]) for f, _, _ in tests)
            per_run = [tuple(figures[f][i] for f, _, _ in tests) for i in range(runs_seen)]
            holds = lambda v: all(COMPARE[op](x, bound) for x, (_, op, bound) in zip(v, tests))
            medians = tuple(median(figures[f]) for f, _, _ in tests)
            missed = sum(1 for v in per_run if not holds(v))
            met = verdict(every_run(goal_text)[1], missed, len(per_run), bool(per_run) and holds(medians))
        rows.append("| `%s` | %s | %s | %s | %s | %s | %d | %s | %s | %s |" % (
            name, what.replace("|", "\\|"), duration(median(p["sc"])), duration(median(p["ac"])),
            ratio(p["rc"]), ratio(p["rw"]), len(p["rw"]), spread(p["rc"]), goal_text, met))

# The felt rows: (program, benchmark, field of its JSON output, what, unit, goal). A benchmark is
# its run name or the start of it ("BM_SynchronizeYears/9" is "BM_SynchronizeYears/9/iterations:3/
# real_time"); a field is "real_time" (wall, in ms) or one of its counters.
FELT = [
    ("game_map", "BM_GameMapPanFrame20Companions", "real_time", "map pan frame, 20 companions: wall", "ms", "< 16 ms"),
    ("game_map", "BM_GameMapPanFrame20Companions", "cpu_ms", "map pan frame, 20 companions: main-thread CPU", "ms", "< 8 ms"),
    ("game_map", "BM_GameMapColdOpenToFirstFrame/20", "real_time", "map cold opening, 20 companions: wall", "ms", "< 300 ms in every run"),
    ("game_map", "BM_GameMapColdOpenToFirstFrame/20", "cpu_ms", "map cold opening, 20 companions: main-thread CPU", "ms", "< 300 ms in every run"),
    ("game_map", "BM_GameMapMemoryAfterTenOpenings", "growth_KiB", "map: resident growth, ten openings after one", "KiB", "≤ 100 KiB"),
    # malloc's bytes in use beside the resident size: where the heap does not grow, the resident
    # growth is what the allocator keeps of freed memory.
    ("game_map", "BM_GameMapMemoryAfterTenOpenings", "heap_growth_KiB", "map: heap in use, growth over ten openings after one", "KiB", "≤ 100 KiB"),
    ("game_map", "BM_GameMapMemoryAfterTenOpenings", "map_heap_MiB", "map: heap the open map holds", "MiB", "≤ 35 MiB"),
    ("social_lists", "BM_FriendsListPagedScrollFrame", "frame_cpu_ms_max", "5,000-friend list: longest frame, CPU", "ms", "< 16 ms in every run"),
    ("social_lists", "BM_FriendsListPagedScrollFrame", "frames_over_16ms_cpu", "5,000-friend list: frames over 16 ms", "", "0 in every run"),
    ("punch_panel", "BM_PunchPanelOpeningFrame", "frame_cpu_ms_max", "check-in: punch panel opening, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("punch_panel", "BM_PunchPanelOpeningFrame", "frame_cpu_ms_mean", "check-in: punch panel opening, mean frame, CPU", "ms", "< 16 ms"),
    ("punch_panel", "BM_PunchPanelOpeningFrame", "frames_over_16ms_cpu", "check-in: punch panel opening, frames over 16 ms", "", "0 in every run"),
    ("punch_panel", "BM_PunchPanelOpeningFrame", "cold_first_frame_cpu_ms", "check-in: the process's first panel frame (fonts loaded), CPU", "ms", "–"),
    ("punch_panel", "BM_ValueKeypadFrame", "frame_cpu_ms_max", "check-in: value keypad, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("punch_panel", "BM_ValueKeypadFrame", "frames_over_16ms_cpu", "check-in: value keypad, frames over 16 ms", "", "0 in every run"),
    ("punch_panel", "BM_CheckInTipFrame", "frame_cpu_ms_max", "check-in: the tip, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("punch_panel", "BM_CheckInTipFrame", "frames_over_16ms_cpu", "check-in: the tip, frames over 16 ms", "", "0 in every run"),
    ("punch_panel", "BM_EnergyCardFrame", "frame_cpu_ms_max", "check-in: the energy card, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("punch_panel", "BM_EnergyCardFrame", "frames_over_16ms_cpu", "check-in: the energy card, frames over 16 ms", "", "0 in every run"),
    ("calendar_home", "BM_MonthPageSwipeFrame", "frame_cpu_ms_max", "home: month page swipe, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("calendar_home", "BM_MonthPageSwipeFrame", "frames_over_16ms_cpu", "home: month page swipe, frames over 16 ms", "", "0 in every run"),
    ("calendar_home", "BM_MonthWeekSwitchFrame", "frame_cpu_ms_max", "home: month/week switch, longest frame, CPU", "ms", "< 16 ms in every run"),
    ("calendar_home", "BM_MonthWeekSwitchFrame", "frames_over_16ms_cpu", "home: month/week switch, frames over 16 ms", "", "0 in every run"),
    ("calendar_home", "BM_TimelineScrollFrame", "frame_cpu_ms_max", "timeline scroll: longest frame, CPU", "ms", "< 16 ms in every run"),
    ("calendar_home", "BM_TimelineScrollFrame", "frames_over_16ms_cpu", "timeline scroll: frames over 16 ms", "", "0 in every run"),
    # The skins list's tap from the home screen: the tap and the work it queues (the list pushed,
    # laid out, its cards made), then the frames of the push until every skyline is in.
    ("calendar_home", "BM_SkinsListTap", "tap_cpu_ms", "skins list: the tap, main-thread CPU", "ms", "< 16 ms in every run"),
    ("calendar_home", "BM_SkinsListTap", "tap_wall_ms", "skins list: the tap, wall", "ms", "–"),
    ("calendar_home", "BM_SkinsListTap", "frame_cpu_ms_max", "skins list: frames after the tap, until the skylines are in, longest, CPU", "ms", "< 16 ms in every run"),
    ("calendar_home", "BM_SkinsListTap", "frames_over_16ms_cpu", "skins list: frames after the tap, over 16 ms", "", "0 in every run"),
    # One, ten and thirty years: the CPU a check-in costs reads the same on all three when the
    # merge is linear (the goal: within a quarter of the one-year row's). The CPU rows are the main
    # thread's alone; the replies are read on the HTTP client's network thread, whose own row
    # follows (its CPU a check-in: parsing the replies and whatever is made of them there).
    ("card_sync", "BM_SynchronizeYears/1", "wall_ms", "sync of 1 year: wall", "ms", "≤ 1.5 × main-thread CPU"),
    ("card_sync", "BM_SynchronizeYears/1", "cpu_ms", "sync of 1 year: main-thread CPU", "ms", "–"),
    ("card_sync", "BM_SynchronizeYears/1", "cpu_us_per_checkin", "sync of 1 year: main-thread CPU a check-in", "µs", "–"),
    ("card_sync", "BM_SynchronizeYears/1", "net_cpu_us_per_checkin", "sync of 1 year: network thread's CPU a check-in (the replies read)", "µs", "–"),
    ("card_sync", "BM_SynchronizeYears/10", "wall_ms", "sync of 10 years: wall", "ms", "≤ 1.5 × main-thread CPU"),
    ("card_sync", "BM_SynchronizeYears/10", "cpu_ms", "sync of 10 years: main-thread CPU", "ms", "–"),
    ("card_sync", "BM_SynchronizeYears/10", "cpu_us_per_checkin", "sync of 10 years: main-thread CPU a check-in", "µs", "≤ 1.25 × 1 year"),
    ("card_sync", "BM_SynchronizeYears/10", "net_cpu_us_per_checkin", "sync of 10 years: network thread's CPU a check-in (the replies read)", "µs", "–"),
    ("card_sync", "BM_SynchronizeYears/30", "wall_ms", "sync of 30 years: wall", "ms", "< 1,000 ms, ≤ 1.5 × main-thread CPU"),
    ("card_sync", "BM_SynchronizeYears/30", "cpu_ms", "sync of 30 years: main-thread CPU", "ms", "–"),
    ("card_sync", "BM_SynchronizeYears/30", "cpu_us_per_checkin", "sync of 30 years: main-thread CPU a check-in", "µs", "≤ 1.25 × 1 year"),
    ("card_sync", "BM_SynchronizeYears/30", "net_cpu_us_per_checkin", "sync of 30 years: network thread's CPU a check-in (the replies read)", "µs", "–"),
    ("card_sync", "BM_SynchronizeYears/30", "wall_over_cpu", "sync of 30 years: wall over main-thread CPU", "", "≤ 1.5"),
    # The same 10 years asked for again into the database that holds them (a rebuilt file's path):
    # the merge looks each known card's result up, to give back those a damaged file lost.
    ("card_sync", "BM_SynchronizeAgain/10", "cpu_us_per_checkin", "sync of 10 years again, every check-in known: main-thread CPU a check-in", "µs", "–"),
    # The app's start on 30 years of history, on one core (the benchmark pins itself), to the
    # first frame; the opening's check of every page of the file is timed inside it.
    ("app_startup", "BM_StartupYears/30", "real_time", "start on 30 years (one core): wall, to the first frame", "ms", "< 640 ms"),
    ("app_startup", "BM_StartupYears/30", "cpu_ms", "start on 30 years (one core): the process's CPU", "ms", "–"),
    ("app_startup", "BM_StartupYears/30", "check_ms", "start on 30 years (one core): the opening's check of every page", "ms", "< 135 ms"),
    ("app_startup", "BM_StartupYears/30", "open_ms", "start on 30 years (one core): the store's whole opening of the file, alone", "ms", "–"),
    ("app_startup", "BM_StartupYears/30", "home_ms", "start on 30 years (one core): the hand-over to the home's first frame, after it", "ms", "–"),
    ("app_startup", "BM_StartupYears/30", "store_MB", "start on 30 years: the user database", "MB", "–"),
]
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def felt_runs(name):
    """Each round's benchmarks of a felt program: {run name: [its repetitions' entries]}."""
    out = []
    for round in range(int(runs)):
        path = os.path.join(work, "%s.%d.json" % (name, round))
        if not os.path.exists(path): continue
        try:
            data = json.load(open(path))
        except ValueError:
            continue
        by = {}
        for b in data.get("benchmarks", []):
            if b.get("run_type") != "iteration" or b.get("error_occurred"): continue
            by.setdefault(b.get("run_name", b.get("name")), []).append(b)
        out.append(by)
    return out

def value(entry, field):
    if field == "real_time":
        return entry["real_time"] * TO_MS.get(entry.get("time_unit", "ns"), 1e-6)
    v = entry.get(field)
    return float(v) if isinstance(v, (int, float)) else None

def figure(v, unit):
    if v is None: return "–"
    text = ("%.0f" % v) if abs(v) >= 100 or unit == "" and float(v).is_integer() else ("%.2f" % v)
    return text + (" " + unit if unit else "")

def span(v, unit):
    v = sorted(v)
    if len(v) < 2: return "–"
    return "%s–%s" % (figure(v[0], ""), figure(v[-1], unit))

# A felt or memory goal as the table writes it, read back into a test of a run's figure: "< 16 ms",
# "≤ 35 MiB", "0" (none at all), "≤ 1.5 × main-thread CPU" (the run's wall over its main thread's
# CPU), "≤ 1.25 × 1 year" (against the median of the one-year row of the same figure). Several are
# joined by ", "; "in every run" at the end asks it of every run (see the top).
def goal_tests(goal):
    tests = []
    for part in every_run(goal)[0].split(", "):
        part = part.strip()
        m = re.match(r"^([<≤]) ([0-9][0-9,]*(?:\.[0-9]+)?)(?: × (main-thread CPU|1 year))?(?: ?[A-Za-zµ]+)?$", part)
        if part == "0":
            tests.append(("value", "<=", 0.0))
        elif m:
            bound = float(m.group(2).replace(",", ""))
            tests.append(({"main-thread CPU": "over_cpu", "1 year": "over_1y"}.get(m.group(3), "value"),
                          "<" if m.group(1) == "<" else "<=", bound))
        else:
            return None
    return tests

def judge(goal, per_run):
    """per_run: one {"value", "over_cpu", "over_1y"} a run; the verdict as the goal's words ask,
    with the runs that missed."""
    tests = goal_tests(goal)
    if tests is None or not per_run: return "–"
    holds = lambda r: all(r.get(f) is not None and COMPARE[op](r[f], bound) for f, op, bound in tests)
    medians = {f: median([r[f] for r in per_run if r.get(f) is not None]) for f, _, _ in tests}
    if any(m is None for m in medians.values()): return "–"  # a figure it is judged by is missing
    missed = sum(1 for r in per_run if not holds(r))
    return verdict(every_run(goal)[1], missed, len(per_run), holds(medians))

felt_rows = []
one_year = {}
for name in felt:
    rounds = felt_runs(name)
    if not rounds:
        notes.append("`%s` gave no figures (see its output: it failed)" % name)
        continue
    for program, bench, field, what, unit, goal in FELT:
        if program != name: continue
        per_run, judged = [], []
        for by in rounds:
            entries = [e for key, es in by.items() if key == bench or key.startswith(bench + "/") for e in es]
            vals = [x for x in (value(e, field) for e in entries) if x is not None]
            if not vals: continue
            per_run.append(median(vals))
            cpu_vals = [x for x in (value(e, "cpu_ms") for e in entries) if x is not None]
            judged.append({"value": per_run[-1],
                           "over_cpu": per_run[-1] / median(cpu_vals) if cpu_vals and median(cpu_vals) > 0 else None})
        if not per_run: continue
        if bench.endswith("/1"): one_year[field] = median(per_run)
        for r in judged:
            r["over_1y"] = r["value"] / one_year[field] if one_year.get(field) else None
        felt_rows.append("| `%s` | %s | %s | %s | %d | %s | %s | %s |" % (
            name, what, figure(median(per_run), unit), span(per_run, unit), len(per_run), spread(per_run), goal,
            judge(goal, judged)))

# What the map's two memory rows are made of, from the memory benchmark's own counters (medians
# over the runs): the heap the open map holds by holder, and the ten openings' growth beside the
# same measured in a process without glibc's per-thread cache of freed blocks.
def felt_median(name, bench, field):
    per_run = []
    for by in felt_runs(name):
        vals = [x for key, es in by.items() if key == bench or key.startswith(bench + "/")
                for x in (value(e, field) for e in es) if x is not None]
        if vals: per_run.append(median(vals))
    return median(per_run)

if "game_map" in felt:
    m = {k: felt_median("game_map", "BM_GameMapMemoryAfterTenOpenings", k) for k in (
        "map_heap_MiB", "map_tex_halves_MiB", "map_tex_pictures_MiB", "map_tex_avatars_MiB", "map_tex_text_MiB",
        "map_framebuffer_MiB", "map_renderer_MiB", "map_rest_built_MiB", "map_rest_frames_MiB", "growth_KiB",
        "growth_main_arena_KiB", "free_chunks_growth", "heap_growth_KiB", "no_tcache_growth_KiB",
        "no_tcache_heap_growth_KiB")}
    tex = ("map_tex_halves_MiB", "map_tex_pictures_MiB", "map_tex_avatars_MiB", "map_tex_text_MiB")
    if all(m[k] is not None for k in ("map_heap_MiB", "map_framebuffer_MiB", "map_renderer_MiB", "map_rest_built_MiB",
                                      "map_rest_frames_MiB") + tex):
        notes.append(
            "map: heap the open map holds, %.1f MiB: textures %.1f by the engine's count (map halves %.1f, the app's "
            "pictures %.1f, companions' avatars %.1f, text %.1f), the frame buffer %.1f, the engine's vertex and index "
            "batches %.1f, %.1f more before the first frame (the GL context and its programs, the scene, text caches) "
            "and %.1f added by the frames, mostly llvmpipe's binned frames, kept until it reuses their scene; without "
            "the frames' share the map holds %.1f MiB" % (
                m["map_heap_MiB"], sum(m[k] for k in tex), *(m[k] for k in tex), m["map_framebuffer_MiB"],
                m["map_renderer_MiB"], m["map_rest_built_MiB"], m["map_rest_frames_MiB"],
                m["map_heap_MiB"] - m["map_rest_frames_MiB"]))
    if all(m[k] is not None for k in ("growth_KiB", "growth_main_arena_KiB", "free_chunks_growth", "heap_growth_KiB")):
        text = ("map: resident growth, ten openings after one, %.0f KiB: %.0f of it in the main arena's [heap] (%.0f "
                "more free blocks in it, the heap in use %+.0f KiB)" % (
                    m["growth_KiB"], m["growth_main_arena_KiB"], m["free_chunks_growth"], m["heap_growth_KiB"]))
        if m["no_tcache_growth_KiB"] is not None and m["no_tcache_heap_growth_KiB"] is not None:
            text += ("; with glibc's per-thread cache off (glibc.malloc.tcache_count=0, a child process) the same "
                     "openings grow it %.0f KiB and the heap %.0f KiB: the growth is the freed blocks that cache keeps, "
                     "counted in use, and the free space they split" % (
                         m["no_tcache_growth_KiB"], m["no_tcache_heap_growth_KiB"]))
        notes.append(text)

# The memory scripts' lines: "name   123.4 MiB" a process; the GL floor's line is "(GL floor)".
def memory_runs(name):
    out = []
    for round in range(int(runs)):
        path = os.path.join(work, "%s.%d.txt" % (name, round))
        if not os.path.exists(path): continue
        got = {}
        for line in open(path):
            m = re.match(r"^(.*?)\s+([0-9.]+) MiB\s*$", line.rstrip("\n"))
            if m: got[m.group(1).strip()] = float(m.group(2))
        out.append(got)
    return out

# The memory scripts' breakdown lines ("breakdown NAME total=... heap=... driver=..."): each round's
# {name: {kind: MiB}}.
def breakdown_runs(name):
    out = []
    for round in range(int(runs)):
        path = os.path.join(work, "%s.%d.txt" % (name, round))
        if not os.path.exists(path): continue
        got = {}
        for line in open(path):
            m = re.match(r"^breakdown (.*?) ((?:\w+=[0-9.]+ ?)+)$", line.rstrip("\n"))
            if m: got[m.group(1)] = {k: float(v) for k, v in (kv.split("=") for kv in m.group(2).split())}
        out.append(got)
    return out

KINDS = (("heap", "heap (malloc, the driver's buffers among it)"), ("libraries", "the libraries' pages"),
         ("program", "the program's code"), ("fonts", "font files"), ("driver", "the GL driver's pages"),
         ("other", "other"))
def holds(scene, rounds):
    """What a scene holds over the floor, kind by kind (medians over the runs), largest first."""
    parts = []
    for kind, text in KINDS:
        over = [r[scene][kind] - r["(GL floor)"][kind] for r in rounds
                if scene in r and "(GL floor)" in r and kind in r[scene] and kind in r["(GL floor)"]]
        if over and abs(median(over)) >= 0.5: parts.append((median(over), text))
    parts.sort(key=lambda p: -abs(p[0]))
    return ", ".join("%s %+.1f MiB" % (text, v) for v, text in parts)

memory_rows = []
demo = memory_runs("demo_memory") if "demo_memory" in memscripts else []
demo_parts = breakdown_runs("demo_memory") if "demo_memory" in memscripts else []
host = memory_runs("host_memory") if "host_memory" in memscripts else []
floors = [r.get("(GL floor)") for r in demo]
def memory_row(program, what, per_run, goal):
    per_run = [x for x in per_run if x is not None]
    if not per_run: return
    memory_rows.append("| `%s` | %s | %s | %s | %d | %s | %s | %s |" % (
        program, what, figure(median(per_run), "MiB"), span(per_run, "MiB"), len(per_run), spread(per_run), goal,
        judge(goal, [{"value": x} for x in per_run])))
if demo:
    memory_row("demo_memory", "the GL floor (the project's GL set-up alone)", floors, "–")
    scenes = [k for k in demo[0] if k != "(GL floor)"]
    for scene in scenes:
        over = [r[scene] - f for r, f in zip(demo, floors) if scene in r and f is not None]
        memory_row("demo_memory", "demo scene `%s` over the floor" % scene, over, "≤ 12 MiB")
        if over and median(over) > 12 and holds(scene, demo_parts):
            notes.append("demo scene `%s` over the floor holds: %s (each kind at its largest in a second "
                         "pass, bench/resident_breakdown.py)" % (scene, holds(scene, demo_parts)))
# The host's scenarios as they are (most draw no GL), the game map's over the floor as well.
for scenario in (host[0] if host else {}):
    memory_row("host_memory", "host `%s`: peak resident" % scenario, [r.get(scenario) for r in host], "–")
    if scenario == "game-map" and floors and all(f is not None for f in floors):
        over = [r[scenario] - f for r, f in zip(host, floors) if scenario in r]
        memory_row("host_memory", "host `%s` over the floor" % scenario, over, "≤ 60 MiB")
for name, got in (("demo_memory", demo), ("host_memory", host)):
    if name in memscripts and not any(got):
        notes.append("`%s` gave no figures (see its output: it failed)" % name)

pinned = 0
if cpus != "none":
    for part in cpus.split(","):
        lo, _, hi = part.partition("-")
        pinned += (int(hi) - int(lo) + 1) if hi else 1
header = [
    "- date: %s, commit %s" % (started, commit),
    "- runs: %s of every program, in rounds, each round in another order; repetitions: %s a run; the photo album: %s photos" % (
        runs, reps, os.environ.get("ZESTREL_BENCH_PHOTOS", "2000")),
    "- cores: %s on the machine (%s), %s of memory; programs pinned to %s" % (
        cores, model, memory, ("%d cores (%s)" % (pinned, cpus)) if cpus != "none" else "none (unpinned)"),
    "- load average (1 min) over the runs: %.1f at the start, %.1f at the end, %.1f–%.1f between" % (loads[0], loads[-1], min(loads), max(loads)),
]
ran = set(programs) | set(felt) | set(memscripts)
failed_names = set(failed.split())

# A row's program, its first cell.
def row_program(row):
    m = re.match(r"^\| `([^`]+)` \|", row)
    return m.group(1) if m else None

# The programs a note speaks of: those it names, the map's (game_map) and the demo scenes'
# (demo_memory).
def note_programs(note):
    names = set(re.findall(r"`([a-z0-9_]+)`", note))
    if note.startswith("map:"): names.add("game_map")
    if note.startswith("demo scene"): names.add("demo_memory")
    return names

# With --only over a table a run wrote: its sections, header lines and notes, to merge into.
def read_table(path):
    if not only or not os.path.exists(path): return None
    text = open(path).read().split("\n")
    if not text or text[0] != "# Benchmarks" or not any(l.startswith("Made by `scripts/bench.sh") for l in text): return None
    old = {"head": [], "anchored": [], "felt": [], "memory": [], "notes": []}
    section, tables_started = "anchored", False
    for l in text:
        if l == "## What a user feels": section = "felt"
        elif l == "## Memory": section = "memory"
        elif l.startswith("| `"): old[section].append(l); tables_started = True
        elif l.startswith("- ") and not tables_started: old["head"].append(l)
        elif l.startswith("- "): old["notes"].append(l[2:])
    return old

def merged(old_rows, new_rows):
    """The old rows with those of the programs that ran replaced, in place, by the new ones."""
    out, placed = [], set()
    by_program = {}
    for r in new_rows: by_program.setdefault(row_program(r), []).append(r)
    for r in old_rows:
        name = row_program(r)
        if name not in ran: out.append(r)
        elif name not in placed:
            out += by_program.get(name, [])
            placed.add(name)
    for name, rs in by_program.items():
        if name not in placed: out += rs
    return out

old = read_table(out)
if old is not None:
    rows, felt_rows, memory_rows = merged(old["anchored"], rows), merged(old["felt"], felt_rows), merged(old["memory"], memory_rows)
    kept = []
    for n in old["notes"]:
        if n.startswith("failed in some round: "):
            failed_names |= set(re.findall(r"`([a-z0-9_]+)`", n)) - ran
        elif not (note_programs(n) & ran):
            kept.append(n)
    notes[:0] = kept
    # An earlier remake's line keeps only the programs whose rows it still made.
    made = []
    for l in old["head"]:
        m = re.match(r"^- the rows of (.*?) remade by (.*)$", l)
        if not m:
            made.append(l)
            continue
        left = [n for n in re.findall(r"`([a-z0-9_]+)`", m.group(1)) if n not in ran]
        if left: made.append("- the rows of %s remade by %s" % (", ".join("`%s`" % n for n in left), m.group(2)))
    made.append("- the rows of %s remade by `--only '%s'`: date %s, commit %s; runs %s, repetitions %s; load %.1f–%.1f" % (
        ", ".join("`%s`" % n for n in sorted(ran)), only, started, commit, runs, reps, min(loads), max(loads)))
    header = made
    made_by = next(l for l in open(out).read().split("\n") if l.startswith("Made by `scripts/bench.sh"))
else:
    made_by = "Made by `scripts/bench.sh --runs %s --repetitions %s`; run it again to remake this file." % (runs, reps)

lines = [
    "# Benchmarks",
    "",
    made_by,
    "The first table sets each subject beside its anchor, the same work done the plain way in its own",
    "fastest setup. A run takes each side's median over its interleaved repetitions; the ratio is",
    "subject over anchor (below 1: the subject is faster), given as the median over the runs with",
    "their range. On a shared machine compare the ratios, not the times. The second table holds the",
    "figures a user feels, against their goals, and the third the memory over the GL floor: each",
    "the median over the runs of a run's median over its repetitions (the memory scripts: one",
    "pass a run). Spread is a row's largest run over its smallest; a row over %d %% is noisy." % int((NOISY - 1) * 100 + 0.5),
    "A goal that ends \"in every run\" is met when every run meets it; any other, when the median does.",
    "",
] + header + [""]
if rows:
    lines += [
        "| program | what | subject CPU | anchor CPU | CPU ratio | wall ratio | runs | spread | goal | verdict |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ] + rows + [""]
if felt_rows:
    lines += [
        "## What a user feels",
        "",
        "| program | what | median | range | runs | spread | goal | verdict |",
        "|---|---|---|---|---|---|---|---|",
    ] + felt_rows + [""]
if memory_rows:
    lines += [
        "## Memory",
        "",
        "| program | what | median | range | runs | spread | goal | verdict |",
        "|---|---|---|---|---|---|---|---|",
    ] + memory_rows + [""]
if failed_names:
    notes.append("failed in some round: " + ", ".join("`%s`" % n for n in sorted(failed_names)))
if notes:
    lines += ["- " + n for n in notes] + [""]
while lines and lines[-1] == "": lines.pop()
rows = rows + felt_rows + memory_rows
os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
tmp = out + ".tmp"
with open(tmp, "w") as f:
    f.write("\n".join(lines) + "\n")
os.replace(tmp, out)
print("bench.sh: wrote %s (%d rows)" % (out, len(rows)), file=sys.stderr)
