#!/usr/bin/env python3
"""Compares two tables written by scripts/bench.sh: for every figure both share, whether the
second table's median falls inside the first's range, and whether the two medians differ by more
than 10 %. This is how a committed table is checked to reproduce:

    scripts/bench.sh --out /tmp/again.md ...     # the same command, again
    python3 scripts/bench-compare.py docs/benchmarks.md /tmp/again.md

Prints one summary line, then every figure outside or apart; exits 0 whatever it finds."""
import re
import sys

SCALE = {"ns": 1e-9, "µs": 1e-6, "ms": 1e-3, "s": 1.0, "KiB": 1 / 1024, "MiB": 1.0, "GiB": 1024.0, "": 1.0}
UNIT = r"(ns|µs|ms|s|KiB|MiB|GiB)?"


def number(cell):
    m = re.match(r"^(-?[\d.]+)\s*" + UNIT, cell.replace(",", "").strip())
    return float(m.group(1)) * SCALE[m.group(2) or ""] if m else None


def span(cell):
    # "0.85–1.05 ms": the unit, when there is one, is written once, after the upper end.
    m = re.match(r"^(-?[\d.]+)\s*[–-]\s*(-?[\d.]+)\s*" + UNIT, cell.replace(",", "").strip())
    if not m:
        return None
    k = SCALE[m.group(3) or ""]
    return float(m.group(1)) * k, float(m.group(2)) * k


def ratio(cell):
    m = re.match(r"^([\d.]+)\s*\(([\d.]+)[–-]([\d.]+)\)", cell)
    if m:
        return tuple(float(x) for x in m.groups())
    if re.match(r"^[\d.]+$", cell):
        return (float(cell),) * 3
    return None


def figures(path):
    """{(program, what, column): (median, low, high)} of every table in the file."""
    out, header = {}, None
    for line in open(path, encoding="utf-8"):
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells[0] == "program":
            header = cells
            continue
        if header is None or set(cells[0]) <= set("-: "):
            continue
        key = (cells[0], cells[1])
        if "CPU ratio" in header:
            for column in ("CPU ratio", "wall ratio"):
                got = ratio(cells[header.index(column)]) if column in header else None
                if got:
                    out[key + (column,)] = got
        elif "median" in header:
            median, bounds = number(cells[header.index("median")]), span(cells[header.index("range")])
            if median is not None and bounds:
                out[key + ("median",)] = (median,) + bounds
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    first, second = figures(argv[1]), figures(argv[2])
    shared = [k for k in first if k in second]
    outside, apart = [], []
    for key in shared:
        median, low, high = first[key]
        again = second[key][0]
        # The tables print three or four digits: a median equal to an end, as printed, is inside.
        slack = 1e-9 + 5e-4 * max(abs(low), abs(high))
        if not low - slack <= again <= high + slack:
            outside.append((key, median, low, high, again))
        if median and abs(again - median) / abs(median) > 0.10:
            apart.append((key, median, again))
    print("figures compared: %d; the second median inside the first range: %d; outside: %d; "
          "medians more than 10 %% apart: %d" % (len(shared), len(shared) - len(outside), len(outside), len(apart)))
    for key, median, low, high, again in outside:
        print("  outside: %s: first %.4g (%.4g–%.4g), second %.4g" % (" / ".join(key), median, low, high, again))
    for key, median, again in apart:
        print("  apart:   %s: first %.4g, second %.4g" % (" / ".join(key), median, again))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
