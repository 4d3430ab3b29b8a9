#!/usr/bin/env python3
"""Runs a command and prints what its resident memory was made of when it was largest.

    bench/resident_breakdown.py NAME COMMAND [ARG...]

Samples /proc/PID/smaps every 5 ms while the command runs and keeps each kind of mapping at its
largest, then prints one line:

    breakdown NAME total=98.5 heap=15.4 driver=61.4 libraries=18.5 program=2.5 fonts=0.0 other=0.7

in MiB. heap is the process's anonymous memory ([heap] and anonymous mappings: malloc's arenas and
its large blocks, the GL driver's buffers and textures among them); driver the GL driver's own
code and data pages; libraries every other shared library's; program the executable's; fonts the
font files mapped. Each kind is taken at its own largest, so the total can read a little off
/usr/bin/time's maximum: the line says where the memory is, not how much. The command runs under
strace with its exit held for 0.4 s (the exit_group call delayed, nothing else traced), so that a
program shorter than a few samples is still seen whole at its end.
"""
import collections
import os
import re
import subprocess
import sys
import time

DRIVER = ("swrast", "libLLVM", "libgallium", "dri/")


def kind(perms, path):
    if not path or path in ("[heap]", "[stack]") or path.startswith("[anon"):
        return "heap" if path != "[stack]" else "other"
    if path.startswith("["):
        return "other"
    if any(d in path for d in DRIVER):
        return "driver"
    if path.endswith((".ttf", ".otf", ".ttc")):
        return "fonts"
    if path.startswith(("/usr/lib", "/lib")) or ".so" in path:
        return "libraries"
    return "file"


def sample(pid, program):
    try:
        text = open("/proc/%d/smaps" % pid).read()
    except OSError:
        return None
    got, current = collections.Counter(), None
    for line in text.splitlines():
        m = re.match(r"^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$", line)
        if m:
            path = m.group(2).strip()
            current = "program" if path == program else kind(m.group(1), path)
            if current == "file":
                current = "other"
            continue
        m = re.match(r"^Rss:\s+(\d+) kB", line)
        if m and current:
            got[current] += int(m.group(1))
    return got


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    name, command = sys.argv[1], sys.argv[2:]
    held = ["strace", "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null", "-e", "trace=exit_group",
            "-e", "inject=exit_group:delay_enter=400000"]
    child = subprocess.Popen(held + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program, pid = None, None
    best, seen = collections.Counter(), False
    tracer = os.path.realpath("/usr/bin/strace")
    while child.poll() is None:
        if program is None or program == tracer:
            # The command is strace's one child, once it has started the command.
            try:
                children = open("/proc/%d/task/%d/children" % (child.pid, child.pid)).read().split()
                pid = int(children[0]) if children else None
                program = os.readlink("/proc/%d/exe" % pid) if pid else None
            except (OSError, ValueError):
                program = None
            if program is None or program == tracer:
                time.sleep(0.001)
                continue
        got = sample(pid, program)
        if got:
            seen = True
            for k, v in got.items():
                best[k] = max(best[k], v)
        time.sleep(0.005)
    if not seen:
        print("breakdown %s: no sample (the command ended at once)" % name, file=sys.stderr)
        return 1
    parts = " ".join("%s=%.1f" % (k, best[k] / 1024) for k in ("heap", "driver", "libraries", "program", "fonts", "other"))
    print("breakdown %s total=%.1f %s" % (name, sum(best.values()) / 1024, parts))
    return 0 if child.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
