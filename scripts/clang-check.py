#!/usr/bin/env python3
"""Does clang accept what g++ just built? Parses the build's translation units with clang++ -fsyntax-only.

    python3 scripts/clang-check.py BUILD_DIR [--jobs N] [--all]

The normal build uses g++, but scripts/fuzz.sh builds the libraries and the fuzz targets with
clang, and clang refuses a few forms g++ takes (a structured binding named inside a nested
lambda, for one). Parsing costs a fraction of a compile (no code is generated), so the test
command runs this after the build over what the fuzz build compiles: every translation unit
except the test programs' and the benchmarks' (--all takes those too).

The commands come from BUILD_DIR/compile_commands.json with clang++ in place of the compiler and
warnings off (clang's set differs from g++'s; only a refusal counts). They are run through a
ninja file in BUILD_DIR/clang-check/, whose stamps and header dependencies make a second run
parse only what changed. It prints a line as it starts, one each tenth of the way (and at least
every 30 s: minutes on two busy cores) and a closing one. Exits 1, naming each refused source with
clang's errors, when clang refuses any; 2 when it cannot run.
"""
import argparse
import json
import os
import queue
import re
import resource
import shlex
import shutil
import subprocess
import sys
import threading
import time

# Dropped from the g++ commands: g++-only options and warnings as errors.
DROPPED = {"-Werror", "-Winvalid-pch", "-Wno-subobject-linkage"}


def ninja_escape(text):
    return text.replace("$", "$$").replace(" ", "$ ").replace(":", "$:")


def plain_header(header, work):
    """A copy of CMake's precompiled-header source away from its .gch, which clang cannot read
    and would take in its place. Rewritten only when it changed, so that ninja parses nothing again."""
    copy = os.path.join(work, "pch", os.path.relpath(header, "/").replace(os.sep, "__"))
    with open(header, encoding="utf-8") as f:
        text = f.read()
    try:
        with open(copy, encoding="utf-8") as f:
            if f.read() == text:
                return copy
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(copy), exist_ok=True)
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text)
    return copy


def clang_arguments(command, work):
    """The g++ command's arguments for clang: no output file, no precompiled header."""
    args = shlex.split(command)[1:]
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-c"):  # the object, and the source (given to the rule as its input)
            i += 2
            continue
        if a == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            out += ["-include", plain_header(args[i + 1], work)]
            i += 2
            continue
        if a not in DROPPED:
            out.append(a)
        i += 1
    return out


def parse_progress(status):
    """(done, total, source) from ninja's "[done/total] clang SOURCE" after the status prefix."""
    counts, _, description = status.partition("] ")
    try:
        done, total = (int(n) for n in counts.lstrip("[").split("/"))
    except ValueError:
        return 0, 0, ""
    source = description[len("clang "):] if description.startswith("clang ") else description
    return done, total, source


def shown(path):
    """A source as the progress lines name it: a unity batch by its target, any other from the
    top of the tree when it lies inside."""
    batch = re.search(r"CMakeFiles/([^/]+)\.dir/Unity/unity_(\d+)_cxx\.cxx$", path)
    if batch:
        return f"{batch.group(1)}'s unity batch {batch.group(2)}"
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rel = os.path.relpath(path, top) if os.path.isabs(path) else path
    return path if rel.startswith("..") else rel


def checked(entry, build, take_all):
    """Whether the entry is one this check parses."""
    command = entry["command"]
    if "-x c++-header" in command or entry["file"].endswith("cmake_pch.hxx.cxx"):
        return False  # the precompiled header itself
    if take_all:
        return True
    rel = os.path.relpath(entry["file"], build)
    if rel.startswith(".."):
        rel = os.path.relpath(entry["file"], os.path.dirname(os.path.abspath(__file__)) + "/..")
    return not rel.startswith(("tests/", "bench/"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--all", action="store_true", help="the tests' and benchmarks' units too")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    database = os.path.join(build, "compile_commands.json")
    clang = shutil.which("clang++")
    ninja = shutil.which("ninja")
    if not os.path.isfile(database):
        print(f"clang check: no {database}: build first (scripts/build.sh)", file=sys.stderr)
        return 2
    if not clang or not ninja:
        missing = "clang++" if not clang else "ninja"
        print(f"clang check: {missing} is not installed (scripts/install-deps.sh installs it)", file=sys.stderr)
        return 2

    with open(database, encoding="utf-8") as f:
        entries = [e for e in json.load(f) if checked(e, build, options.all)]
    work = os.path.join(build, "clang-check")
    os.makedirs(work, exist_ok=True)
    lines = [
        "ninja_required_version = 1.10",
        "rule parse",
        "  command = cd $dir && $clang $args -fsyntax-only -w -MD -MT $out -MF $out.d $in && touch $out",
        "  depfile = $out.d",
        "  deps = gcc",
        "  description = clang $in",
        f"clang = {clang.replace('$', '$$')}",
    ]
    stamps = []
    for entry in entries:
        source = os.path.join(entry["directory"], entry["file"])
        # One stamp for each object g++ makes: a source compiled into several programs is parsed
        # with each one's options.
        command = shlex.split(entry["command"])
        output = command[command.index("-o") + 1] if "-o" in command else entry["file"]
        rel = os.path.relpath(os.path.join(entry["directory"], output), build)
        stamp = os.path.join(work, "stamps", rel.replace(os.sep, "__") + ".ok")
        stamps.append(stamp)
        args = " ".join(shlex.quote(a) for a in clang_arguments(entry["command"], work))
        lines += [
            f"build {ninja_escape(stamp)}: parse {ninja_escape(source)}",
            f"  dir = {shlex.quote(entry['directory']).replace('$', '$$')}",
            f"  args = {args.replace('$', '$$')}",
        ]
    lines.append("default " + " ".join(ninja_escape(s) for s in stamps))
    os.makedirs(os.path.join(work, "stamps"), exist_ok=True)
    with open(os.path.join(work, "build.ninja"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    jobs = max(1, options.jobs)
    started = time.monotonic()
    progress = "clang-check progress "
    print(f"clang check: {len(entries)} translation units; parsing those changed since the last run "
          f"with clang++, {jobs} at a time", flush=True)
    # ninja prints "FAILED: <stamp>", the command, then clang's errors; the rest is progress, a
    # "[done/total] clang SOURCE" line as each unit is parsed. Read as it comes, so that a long
    # parse (minutes on two busy cores) says how far it is.
    run = subprocess.Popen([ninja, "-C", work, "-k", "0", "-j", str(jobs)],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           env=dict(os.environ, NINJA_STATUS=progress + "[%f/%t] "))
    # A thread hands ninja's lines over, so that a unit that parses for long still gets its line.
    lines_in = queue.Queue()

    def hand_over():
        for text in run.stdout:
            lines_in.put(text)
        lines_in.put(None)

    threading.Thread(target=hand_over, daemon=True).start()
    refused, report, inside, output = [], [], False, []
    said_at, said_step, done, total = started, 0, 0, 0
    while True:
        try:
            line = lines_in.get(timeout=max(0.1, said_at + 30 - time.monotonic()))
        except queue.Empty:
            said_at = time.monotonic()
            so_far = f"{done} of {total} parsed" if total else "none parsed yet"
            print(f"clang check: {so_far} ({said_at - started:.0f} s), still parsing", flush=True)
            continue
        if line is None:
            break
        line = line.rstrip("\n")
        output.append(line)
        if line.startswith("FAILED: "):
            inside = True
            refused.append(line)
            report.append("")
            continue
        if line.startswith(progress):
            inside = False
            done, total, source = parse_progress(line[len(progress):])
            now = time.monotonic()
            # A line each tenth of the work, and one at least every 30 s.
            step = done * 10 // total if total else 0
            if total and (step > said_step or now - said_at >= 30 or done == total):
                said_at, said_step = now, step
                refusals = f", {len(refused)} refused" if refused else ""
                print(f"clang check: {done} of {total} parsed ({now - started:.0f} s{refusals}), last {shown(source)}",
                      flush=True)
            continue
        if line.startswith("ninja: "):
            inside = False
            continue
        if inside and not line.startswith("cd "):
            report.append(line)
    returncode = run.wait()
    seconds = time.monotonic() - started
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime
    if returncode == 0:
        print(f"clang check: clang accepts all {len(entries)} translation units ({seconds:.0f} s, {cpu:.0f} s of CPU)")
        return 0
    if not refused:
        print("\n".join(output), file=sys.stderr)
        print("clang check: ninja failed before parsing anything", file=sys.stderr)
        return 2
    print("\n".join(report), file=sys.stderr)
    print(f"\nclang check: clang++ refuses {len(refused)} of {len(entries)} translation units that g++ builds "
          f"(errors above). scripts/fuzz.sh builds them with clang, so the fuzz command would not build: "
          f"write the code so that both compilers take it.", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
