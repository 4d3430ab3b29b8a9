#!/usr/bin/env python3
"""Writes a contact sheet (index.html) for a folder of screenshots.

    contact-sheet.py FOLDER [--title TITLE] [--manifest FILE]

The manifest lists the pictures in the order they were taken, one "group<TAB>file" a line (the
group is the scenario that took it; file is relative to FOLDER). Pictures in FOLDER that the
manifest does not name come last, under "other", by name. Without a manifest every picture is
listed by name. Prints the sheet's path and the number of pictures.
"""
import argparse
import html
import os
import sys


def read_manifest(path):
    groups = []  # [(group, [file, ...])] in the order first seen
    index = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or "\t" not in line:
                continue
            group, name = line.split("\t", 1)
            if group not in index:
                index[group] = len(groups)
                groups.append((group, []))
            groups[index[group]][1].append(name)
    return groups


def write_sheet(folder, title, groups):
    on_disk = sorted(n for n in os.listdir(folder) if n.lower().endswith(".png"))
    listed = set()
    kept = []
    for group, names in groups:
        present = [n for n in names if n in on_disk and n not in listed]
        listed.update(present)
        if present:
            kept.append((group, present))
    rest = [n for n in on_disk if n not in listed]
    if rest:
        kept.append(("other", rest))
    count = sum(len(names) for _, names in kept)

    parts = [
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title>\n" % html.escape(title),
        "<style>body{font-family:sans-serif;background:#eee;margin:16px}"
        "h2{font-size:16px;margin:16px 8px 0}"
        "figure{display:inline-block;vertical-align:top;margin:8px;width:200px}"
        "img{width:188px;border:1px solid #999;background:#fff}"
        "figcaption{font-size:12px}</style></head><body>\n",
        "<h1>%s</h1><p>%d pictures</p>\n" % (html.escape(title), count),
    ]
    for group, names in kept:
        parts.append("<h2>%s</h2>\n" % html.escape(group))
        for name in names:
            ref = html.escape(name, quote=True)
            parts.append("<figure><a href=\"%s\"><img src=\"%s\" loading=\"lazy\"></a>"
                         "<figcaption>%s</figcaption></figure>\n" % (ref, ref, html.escape(name)))
    parts.append("</body></html>\n")

    path = os.path.join(folder, "index.html")
    # Written beside and renamed, so a reader never sees half a page.
    temp = path + ".part"
    with open(temp, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    os.replace(temp, path)
    return path, count


def main(argv):
    parser = argparse.ArgumentParser(description="Writes FOLDER/index.html, a contact sheet of its PNGs.")
    parser.add_argument("folder")
    parser.add_argument("--title", default="Zestrel screenshots")
    parser.add_argument("--manifest")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.folder):
        print("contact-sheet: %s is not a folder" % args.folder, file=sys.stderr)
        return 1
    groups = []
    if args.manifest:
        try:
            groups = read_manifest(args.manifest)
        except (OSError, UnicodeDecodeError) as e:
            print("contact-sheet: cannot read the manifest %s: %s" % (args.manifest, e), file=sys.stderr)
            return 1
    path, count = write_sheet(args.folder, args.title, groups)
    print("%s %d" % (path, count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
