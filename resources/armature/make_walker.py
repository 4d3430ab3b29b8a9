#!/usr/bin/env python3
"""Writes the walking figure's armature in its text forms: walker.json (the editor's JSON) and
walker.xml (its XML), the sprite sheet walker.plist with its picture walker.svg (drawn to
walker.png at build time) and the dust particles dust.plist. Run again after a change; the
outputs are checked in.

Both forms describe the same armature. The XML keeps its own conventions: skews in degrees
with y negated, key frames given by length, each bone's frames in the armature's space (the
reader makes them relative to the parent's key frame), colours as colour transforms, pivots as
points. XML has no particle displays, no skins and no texture sizes.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEG = 0.017453292  # the XML reader's degree factor

# name, parent, z, displays [(frame name, w, h, pivot x, pivot y, colour)], rest position
PARTS = [
    ("hip", "", 2, [("hip", 24, 10, 0.5, 0.5, "#3a5fcd")]),
    ("torso", "hip", 3, [("torso", 20, 34, 0.5, 0.0, "#4f86f7")]),
    ("head", "torso", 4, [("head", 18, 18, 0.5, 0.0, "#f4c27a")]),
    ("armL_upper", "torso", 1, [("arm_upper", 6, 16, 0.5, 1.0, "#2e8b57")]),
    ("armL_lower", "armL_upper", 1, [("arm_lower", 5, 14, 0.5, 1.0, "#3cb371")]),
    ("armR_upper", "torso", 5, [("arm_upper", 6, 16, 0.5, 1.0, "#2e8b57")]),
    ("armR_lower", "armR_upper", 5, [("arm_lower", 5, 14, 0.5, 1.0, "#3cb371")]),
    ("legL_upper", "hip", 0, [("leg_upper", 8, 20, 0.5, 1.0, "#8b4513")]),
    ("legL_lower", "legL_upper", 0, [("foot", 7, 20, 0.5, 1.0, "#a0522d"),
                                     ("foot_step", 7, 20, 0.5, 1.0, "#ff3030")]),
    ("legR_upper", "hip", 1, [("leg_upper", 8, 20, 0.5, 1.0, "#8b4513")]),
    ("legR_lower", "legR_upper", 1, [("foot", 7, 20, 0.5, 1.0, "#a0522d")]),
    ("dust", "hip", 0, [("particle", 0, 0, 0, 0, None)]),
]

# Each bone's place in its parent (x, y) at rest.
REST = {"hip": (0, 40), "torso": (0, 4), "head": (0, 34), "armL_upper": (-8, 32), "armL_lower": (0, -16),
        "armR_upper": (8, 32), "armR_lower": (0, -16), "legL_upper": (-6, -2), "legL_lower": (0, -20),
        "legR_upper": (6, -2), "legR_lower": (0, -20), "dust": (0, -40)}

# Movement tracks: per bone, key frames (frame index, rotation in radians, dy, extras).
WALK = {
    "hip": [(0, 0, 0, {}), (15, 0, -2, {}), (30, 0, 0, {})],
    "torso": [(0, 0.05, 0, {"color": (255, 255, 255, 255)}), (15, 0.05, 0, {"color": (255, 200, 220, 255)}),
              (30, 0.05, 0, {"color": (255, 255, 255, 255)})],
    "head": [(0, 0, 0, {}), (15, -0.05, 0, {}), (30, 0, 0, {})],
    "armL_upper": [(0, -0.5, 0, {}), (15, 0.5, 0, {}), (30, -0.5, 0, {})],
    "armL_lower": [(0, -0.2, 0, {}), (15, 0.1, 0, {}), (30, -0.2, 0, {})],
    "armR_upper": [(0, 0.5, 0, {}), (15, -0.5, 0, {}), (30, 0.5, 0, {})],
    "armR_lower": [(0, 0.1, 0, {}), (15, -0.2, 0, {}), (30, 0.1, 0, {})],
    "legL_upper": [(0, 0.45, 0, {"twE": 3}), (15, -0.45, 0, {"twE": 3}), (30, 0.45, 0, {})],
    "legL_lower": [(0, 0.0, 0, {"evt": "step", "dI": 1}), (15, -0.4, 0, {"evt": "step"}), (30, 0.0, 0, {"dI": 1})],
    "legR_upper": [(0, -0.45, 0, {"twE": 3}), (15, 0.45, 0, {"twE": 3}), (30, -0.45, 0, {})],
    "legR_lower": [(0, -0.4, 0, {}), (15, 0.0, 0, {}), (30, -0.4, 0, {})],
    "dust": [(0, 0, 0, {}), (30, 0, 0, {})],
}
IDLE = {name: [(0, 0, 0, {}), (10, 0, -1 if name == "hip" else 0, {}), (20, 0, 0, {})] for name in REST}
IDLE["legL_lower"] = [(0, 0, 0, {"evt": "rest"}), (10, 0, 0, {}), (20, 0, 0, {})]
MOVEMENTS = [("walk", 30, 6, True, WALK), ("idle", 20, 10, False, IDLE)]


def parent_of(name):
    return next(p for n, p, _, _ in PARTS if n == name)


def frames_of(track):
    """The JSON frames of a track: each key frame, then a closing copy one frame later (the XML
    reader adds that copy itself)."""
    frames = list(track)
    last = frames[-1]
    frames.append((last[0] + 1, last[1], last[2], {k: v for k, v in last[3].items() if k != "evt"}))
    return frames


def local(name, frame):
    x, y = REST[name]
    _, rot, dy, _ = frame
    return {"x": x, "y": y + dy, "kX": -rot, "kY": rot}


def affine(n):
    """(a, b, c, d, tx, ty) of a record's values, as the engine builds it (scales 1)."""
    return (math.cos(n["kY"]), math.sin(n["kY"]), math.sin(n["kX"]), math.cos(n["kX"]), n["x"], n["y"])


def concat(t1, t2):
    """t1 first, then t2."""
    a1, b1, c1, d1, x1, y1 = t1
    a2, b2, c2, d2, x2, y2 = t2
    return (a1 * a2 + b1 * c2, a1 * b2 + b1 * d2, c1 * a2 + d1 * c2, c1 * b2 + d1 * d2,
            x1 * a2 + y1 * c2 + x2, x1 * b2 + y1 * d2 + y2)


def to_values(t):
    a, b, c, d, tx, ty = t
    return {"x": tx, "y": ty, "kX": -(math.atan2(d, c) - math.pi / 2), "kY": math.atan2(b, a)}


def world(name, track_frames, index, tracks):
    """The frame's values in the armature's space: its own values, then its parent's key frame
    current at the same time (its parent's world values)."""
    mine = local(name, track_frames[index])
    parent = parent_of(name)
    if not parent:
        return mine
    start = sum(0 for _ in [])
    t = frame_start(track_frames, index)
    pframes = frames_of(tracks[parent])
    pindex = current_index(pframes, t)
    return to_values(concat(affine(mine), affine(world(parent, pframes, pindex, tracks))))


def frame_start(frames, index):
    return frames[index][0]


def current_index(frames, t):
    """The parent's key frame whose span holds time t (the XML reader's cursor)."""
    for i in range(len(frames)):
        end = frames[i + 1][0] if i + 1 < len(frames) else frames[i][0] + 1
        if frames[i][0] <= t < end:
            return i
    return len(frames) - 1


def r(v):
    return round(v, 4)


def json_frame(name, frame):
    fi, rot, dy, extra = frame
    out = {}
    values = local(name, frame)
    out["x"], out["y"], out["kX"], out["kY"] = r(values["x"]), r(values["y"]), r(values["kX"]), r(values["kY"])
    out["cX"], out["cY"] = 1, 1
    out["z"] = 0
    if "color" in extra:
        a, rr, g, b = extra["color"][3], extra["color"][0], extra["color"][1], extra["color"][2]
        out["color"] = {"a": a, "r": rr, "g": g, "b": b}
    out["dI"] = extra.get("dI", 0)
    out["twE"] = extra.get("twE", 0)
    out["tweenFrame"] = True
    if "evt" in extra:
        out["evt"] = extra["evt"]
    out["fi"] = fi
    return out


def make_json():
    bones = []
    for name, parent, z, displays in PARTS:
        bone = {"name": name, "parent": parent, "x": 0, "y": 0, "z": z, "cX": 1, "cY": 1, "kX": 0, "kY": 0}
        if not parent:
            del bone["parent"]
        shown = []
        for frame, w, h, px, py, colour in displays:
            if frame == "particle":
                shown.append({"plist": "dust.plist", "displayType": 2})
            else:
                shown.append({"name": frame + ".png", "displayType": 0,
                              "skin_data": [{"x": 0, "y": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0}]})
        bone["display_data"] = shown
        bones.append(bone)
    movements = []
    for mname, duration, to, loop, tracks in MOVEMENTS:
        mov = {"name": mname, "dr": duration, "to": to, "drTW": duration, "lp": loop, "twE": 0, "sc": 1,
               "mov_bone_data": []}
        for name, _, _, _ in PARTS:
            mov["mov_bone_data"].append({"name": name, "dl": 0,
                                         "frame_data": [json_frame(name, f) for f in frames_of(tracks[name])]})
        movements.append(mov)
    textures = []
    seen = set()
    for name, parent, z, displays in PARTS:
        for frame, w, h, px, py, colour in displays:
            if frame == "particle" or frame in seen:
                continue
            seen.add(frame)
            tex = {"name": frame, "width": w, "height": h, "pX": px, "pY": py}
            if frame == "torso":
                # A collider around the torso, in the picture's points; read back last to first.
                tex["contour_data"] = [{"vertex": [{"x": 20, "y": 34}, {"x": 0, "y": 34}, {"x": 0, "y": 0},
                                                   {"x": 20, "y": 0}]}]
            textures.append(tex)
    doc = {"content_scale": 1,
           "armature_data": [{"strVersion": "1.2", "version": 1.2, "name": "walker", "bone_data": bones}],
           "animation_data": [{"name": "walker", "mov_data": movements}],
           "texture_data": textures,
           "config_file_path": ["walker.png"]}
    with open(os.path.join(HERE, "walker.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def make_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<skeleton name="walker" version="2.0">', "<armatures>",
             '<armature name="walker">']
    for name, parent, z, displays in PARTS:
        attrs = f'name="{name}"' + (f' parent="{parent}"' if parent else "") + f' z="{z}"'
        lines.append(f"<b {attrs}>")
        for frame, *_ in displays:
            if frame != "particle":
                lines.append(f'<d name="{frame}.png"/>')
        lines.append("</b>")
    lines += ["</armature>", "</armatures>", "<animations>", '<animation name="walker">']
    for mname, duration, to, loop, tracks in MOVEMENTS:
        lines.append(f'<mov name="{mname}" dr="{duration}" to="{to}" drTW="{duration}" lp="{1 if loop else 0}" twE="0">')
        for name, _, _, _ in PARTS:
            lines.append(f'<b name="{name}" dl="0">')
            frames = list(tracks[name])
            for i, frame in enumerate(frames):
                fi, rot, dy, extra = frame
                length = frames[i + 1][0] - fi if i + 1 < len(frames) else 1
                w = world(name, frames_of(tracks[name]), i, tracks)
                attrs = (f'quillon_x="{r(w["x"])}" quillon_y="{r(-w["y"])}" kX="{r(w["kX"] / DEG)}" '
                         f'kY="{r(-w["kY"] / DEG)}" cX="1" cY="1" z="0" dr="{length}" dI="{extra.get("dI", 0)}" '
                         f'twE="{extra.get("twE", 0)}" tweenFrame="true"')
                if "evt" in extra:
                    attrs += f' evt="{extra["evt"]}"'
                if "color" in extra:
                    rr, g, b, a = extra["color"]
                    lines.append(f"<f {attrs}>")
                    lines.append(f'<colorTransform a="{a}" r="{rr}" g="{g}" b="{b}" aM="0" rM="0" gM="0" bM="0"/>')
                    lines.append("</f>")
                else:
                    lines.append(f"<f {attrs}/>")
            lines.append("</b>")
        lines.append("</mov>")
    lines += ["</animation>", "</animations>", "<TextureAtlas>"]
    seen = set()
    for name, parent, z, displays in PARTS:
        for frame, w, h, px, py, colour in displays:
            if frame == "particle" or frame in seen:
                continue
            seen.add(frame)
            lines.append(f'<SubTexture name="{frame}" width="{w}" height="{h}" quillon_pX="{r(px * w)}" '
                         f'quillon_pY="{r(h - py * h)}"' + (">" if frame == "torso" else "/>"))
            if frame == "torso":
                # The same polygon as the JSON's, in its read order, y negated.
                lines.append("<con>")
                for x, y in [(20, 0), (0, 0), (0, 34), (20, 34)]:
                    lines.append(f'<con_vt x="{x}" y="{-y}"/>')
                lines.append("</con>")
                lines.append("</SubTexture>")
    lines += ["</TextureAtlas>", "</skeleton>"]
    with open(os.path.join(HERE, "walker.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def make_sheet():
    """The sheet: every picture side by side with a 2-point gap, as a format-2 plist and an SVG."""
    x = 1
    frames, rects = [], []
    seen = set()
    for name, parent, z, displays in PARTS:
        for frame, w, h, px, py, colour in displays:
            if frame == "particle" or frame in seen:
                continue
            seen.add(frame)
            frames.append(f"<key>{frame}.png</key><dict><key>frame</key><string>{{{{{x},1}},{{{w},{h}}}}}</string>"
                          f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                          f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>")
            rects.append(f'<rect x="{x}" y="1" width="{w}" height="{h}" fill="{colour}"/>')
            x += w + 2
    width, height = x + 1, 40
    with open(os.path.join(HERE, "walker.plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>frames</key><dict>\n')
        f.write("\n".join(frames))
        f.write(f"\n</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                f"<key>textureFileName</key><string>walker.png</string></dict></dict></plist>\n")
    with open(os.path.join(HERE, "walker.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n')
        f.write("\n".join(rects) + "\n</svg>\n")
    with open(os.path.join(HERE, "dust.plist"), "w") as f:
        keys = {"maxParticles": 30, "particleLifespan": 0.6, "duration": -1, "emitterType": 0, "angle": 90,
                "angleVariance": 60, "speed": 25, "speedVariance": 10, "startParticleSize": 5,
                "finishParticleSize": 2, "startColorRed": 0.8, "startColorGreen": 0.7, "startColorBlue": 0.5,
                "startColorAlpha": 0.9, "finishColorRed": 0.8, "finishColorGreen": 0.7, "finishColorBlue": 0.5,
                "finishColorAlpha": 0, "blendFuncSource": 770, "blendFuncDestination": 771,
                "sourcePositionVariancex": 6, "sourcePositionVariancey": 1}
        body = "".join(f"<key>{k}</key><{'integer' if isinstance(v, int) else 'real'}>{v}"
                       f"</{'integer' if isinstance(v, int) else 'real'}>" for k, v in keys.items())
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>' + body +
                "<key>textureFileName</key><string>dust.png</string></dict></plist>\n")
    with open(os.path.join(HERE, "dust.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">'
                '<circle cx="4" cy="4" r="4" fill="#ffffff"/></svg>\n')


make_json()
make_xml()
make_sheet()
