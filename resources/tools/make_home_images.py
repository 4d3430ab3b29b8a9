#!/usr/bin/env python3
"""Writes the SVG sources of the home screen's, the day tiles', the run button's, the add-card
control's and the timeline's images into
resources/images/ (flat shapes in the product's palette); the cards' pictures and the
timeline's card icons are make_card_images.py's. Run it again after changing a look;
the build turns each SVG into NAME@2x.png and NAME@3x.png."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")
FONT = "Noto Sans CJK SC, DejaVu Sans"
YELLOW = "#FFDF48"


def svg(name, w, h, body, note, keep=False):
    """keep: an image another screen drew first stays as it is."""
    if keep and os.path.exists(os.path.join(IMAGES, name + ".svg")):
        return
    path = os.path.join(IMAGES, name + ".svg")
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n' % note
               + '<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n' % (w, h, w, h)
               + body + "\n</svg>\n")
    # A file rewritten unchanged looks new to the build, which would draw its PNGs again.
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def text(x, y, size, colour, t, weight="bold"):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="middle">%s</text>' % (x, y, FONT, size, weight, colour, t))


def glyph(name, w, h, colour, shape, note):
    svg(name, w, h, shape.format(w=w, h=h, c=colour, cx=w / 2, cy=h / 2), note)


# The mascot as the other screens draw it (the running frames, the result and empty-state
# pictures): brown fur, a pale face and belly, round ears, a curled tail.
BROWN = "#A0642C"
FACE = "#F7DDB0"
INK = "#222222"
MOUTH = "#7E4A1E"


def limb(x, y, length, angle, width):
    """A rounded arm or leg from (x, y), `angle` degrees from hanging straight down (positive: to
    the right), with a paw at its end."""
    a = math.radians(angle)
    x1, y1 = x + length * math.sin(a), y + length * math.cos(a)
    return ('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            '<circle cx="%.2f" cy="%.2f" r="%g" fill="%s"/>' % (x, y, x1, y1, BROWN, width, x1, y1, width * 0.42, FACE))


def mascot(x, y, tall, pose):
    """The mascot standing with its feet at (x, y), `tall` points from its ears' top to its feet.
    Poses: "wave" (its right paw up: there is something to do), "cheer" (both up), "doze" (eyes
    shut, a z over its head: the day is gone) and "note" (holding up a to-do slip)."""
    arms = {"wave": (-25, 140), "cheer": (-145, 145), "doze": (-18, 18), "note": (-25, 150)}[pose]
    body = ['<path d="M24 104 C 58 112, 62 72, 44 66" stroke="%s" stroke-width="7" fill="none" '
            'stroke-linecap="round"/>' % BROWN]
    body.append(limb(-14, 102, 22, 4, 15) + limb(14, 102, 22, -4, 15))
    body.append(limb(-27, 60, 38, arms[0], 13) + limb(27, 60, 38, arms[1], 13))
    body.append('<ellipse cx="0" cy="80" rx="31" ry="34" fill="%s"/><ellipse cx="0" cy="86" rx="19" ry="23" fill="%s"/>'
                % (BROWN, FACE))
    body.append('<circle cx="-40" cy="0" r="14" fill="{b}"/><circle cx="-40" cy="0" r="8" fill="{f}"/>'
                '<circle cx="40" cy="0" r="14" fill="{b}"/><circle cx="40" cy="0" r="8" fill="{f}"/>'
                '<circle cx="0" cy="0" r="38" fill="{b}"/>'
                '<path d="M0 -8 C -8 -26, -34 -24, -30 0 C -34 22, -14 34, 0 34 C 14 34, 34 22, 30 0 '
                'C 34 -24, 8 -26, 0 -8 Z" fill="{f}"/>'.format(b=BROWN, f=FACE))
    if pose == "doze":
        body.append('<path d="M-18 -1 Q -12 4 -6 -1 M6 -1 Q 12 4 18 -1" stroke="%s" stroke-width="3" fill="none" '
                    'stroke-linecap="round"/>' % INK)
        body.append('<ellipse cx="0" cy="10" rx="4" ry="2.6" fill="%s"/><circle cx="0" cy="20" r="3.2" fill="%s"/>'
                    % (MOUTH, MOUTH))
        body.append('<text x="38" y="-36" font-family="DejaVu Sans" font-size="22" font-weight="bold" '
                    'fill="#B2B2B2">z</text><text x="54" y="-54" font-family="DejaVu Sans" font-size="15" '
                    'font-weight="bold" fill="#C8C8C8">z</text>')
    else:
        body.append('<circle cx="-12" cy="-3" r="5" fill="{i}"/><circle cx="-10.5" cy="-4.5" r="1.6" fill="#FFFFFF"/>'
                    '<circle cx="12" cy="-3" r="5" fill="{i}"/><circle cx="13.5" cy="-4.5" r="1.6" fill="#FFFFFF"/>'
                    .format(i=INK))
        body.append('<ellipse cx="0" cy="9" rx="4" ry="2.6" fill="%s"/>' % MOUTH)
        if pose == "cheer":
            body.append('<path d="M-9 15 Q 0 28 9 15 Z" fill="%s"/>' % MOUTH)
        else:
            body.append('<path d="M-10 16 Q 0 25 10 16" stroke="%s" stroke-width="3" fill="none" '
                        'stroke-linecap="round"/>' % MOUTH)
    body.append('<circle cx="-21" cy="12" r="4" fill="#F2A08A" opacity="0.7"/>'
                '<circle cx="21" cy="12" r="4" fill="#F2A08A" opacity="0.7"/>')
    if pose == "note":
        # The slip in its raised right paw: a card with two lines and the home's yellow tick.
        a = math.radians(arms[1])
        px, py = 27 + 38 * math.sin(a), 60 + 38 * math.cos(a)
        body.append('<g transform="translate(%.2f %.2f) rotate(12)"><rect x="-2" y="-34" width="30" height="36" '
                    'rx="4" fill="#FFFFFF" stroke="#DADCE0" stroke-width="2"/>'
                    '<path d="M5 -24 H21 M5 -16 H21 M5 -8 H15" stroke="#BABDC2" stroke-width="3" '
                    'stroke-linecap="round"/><circle cx="22" cy="-31" r="6" fill="%s"/></g>' % (px, py, YELLOW))
    # Ears' top at -54, feet at 124 in the drawing's own units.
    scale = tall / 178.0
    return '<g transform="translate(%.2f %.2f) scale(%.4f)">%s</g>' % (x, y - 124 * scale, scale, "".join(body))


def home():
    svg("calendar_go_btn", 64, 64,
        '<circle cx="32" cy="32" r="30" fill="%s"/><circle cx="32" cy="32" r="30" fill="none" stroke="#FFFFFF" '
        'stroke-width="3"/>%s' % (YELLOW, text(32, 40, 22, "#2C2C2C", "GO")), "the punch (GO) button")
    svg("tip_go", 156, 91,
        '<rect x="0" y="0" width="146" height="60" rx="12" fill="#FFFFFF"/>'
        '<path d="M120 60 L150 88 L104 60 Z" fill="#FFFFFF"/>' + text(73, 37, 15, "#2C2C2C", "点这里打卡"),
        "tip pointing at the GO button")
    bar = lambda name, body, note: svg(name, 43, 45, '<circle cx="21.5" cy="22.5" r="20" fill="#FFFFFF" opacity="0.9"/>' + body, note)
    svg("home_more", 43, 43,
        '<circle cx="21.5" cy="21.5" r="20" fill="#FFFFFF" opacity="0.9"/>'
        '<circle cx="12.5" cy="21.5" r="3" fill="#2C2C2C"/><circle cx="21.5" cy="21.5" r="3" fill="#2C2C2C"/>'
        '<circle cx="30.5" cy="21.5" r="3" fill="#2C2C2C"/>', "the more button")
    bar("tab_map", '<path d="M11 14 L19 11 L25 14 L32 11 L32 31 L25 34 L19 31 L11 34 Z" fill="none" stroke="#2C2C2C" '
        'stroke-width="2.2" stroke-linejoin="round"/>', "the game map button")
    bar("tab_skin", '<path d="M14 14 L19 11 L24 11 L29 14 L32 19 L28 21 L28 33 L15 33 L15 21 L11 19 Z" fill="none" '
        'stroke="#2C2C2C" stroke-width="2.2" stroke-linejoin="round"/>', "the skin button")
    bar("tab_record", '<rect x="12" y="25" width="4" height="8" fill="#2C2C2C"/><rect x="19.5" y="18" width="4" '
        'height="15" fill="#2C2C2C"/><rect x="27" y="12" width="4" height="21" fill="#2C2C2C"/>', "the statistics button")
    svg("home_target_ic", 20, 20,
        '<circle cx="10" cy="10" r="8" fill="none" stroke="#FFFFFF" stroke-width="2"/><circle cx="10" cy="10" r="3" fill="#FFFFFF"/>',
        "target button")
    svg("home_add_target_ic", 10, 10,
        '<path d="M5 1 V9 M1 5 H9" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>', "add target plus")
    svg("home_note_ic_plus", 25, 25,
        '<path d="M12.5 3 V22 M3 12.5 H22" stroke="#BABDC2" stroke-width="3" stroke-linecap="round"/>', "add to-do plus")
    svg("ic_card_delete", 17, 17,
        '<circle cx="8.5" cy="8.5" r="8" fill="#FF6536"/><path d="M5 5 L12 12 M12 5 L5 12" stroke="#FFFFFF" '
        'stroke-width="2" stroke-linecap="round"/>', "delete a tile", keep=True)
    svg("ic_card_refresh", 20, 20,
        '<circle cx="10" cy="10" r="9.5" fill="#FF6536"/><path d="M14.5 10 A4.5 4.5 0 1 1 12.5 6.2" fill="none" '
        'stroke="#FFFFFF" stroke-width="2"/><path d="M11 4 L15 5.5 L12.5 9 Z" fill="#FFFFFF"/>', "retry an upload")
    # The day list's empty pictures: the mascot on its shadow at the right, its line to the left.
    for name, w, h, line, pose, note in [
            ("pic_no_card", 219, 124, "今天还没有打卡, 点GO开始吧", "wave", "today without check-ins"),
            ("pic_no_card_past", 219, 124, "这一天没有打卡", "doze", "a past day without check-ins"),
            ("pic_keep_punch", 219, 124, "继续打卡, 再接再厉", "cheer", "the keep-punching page"),
            ("pic_week_punch", 180, 100, "继续打卡吧", "cheer", "week list, today with a few check-ins"),
            ("pic_week_punch_empty", 255, 165, "今天还没有打卡", "wave", "week list, today without check-ins"),
            ("pic_week_schedule", 178, 100, "提前安排待办", "note", "week list, a later day"),
            ("pic_week_pass", 189, 100, "这一天过去了", "doze", "week list, an earlier day")]:
        cx, ground, tall = w * 0.8, h * 0.86, h * 0.8
        svg(name, w, h,
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#E4E4E4"/>%s%s'
            % (cx, ground, tall * 0.36, h * 0.07, mascot(cx, ground, tall, pose),
               text((cx - h * 0.22) / 2, h * 0.45, 11, "#9B9B9B", line, "normal")), note)
    svg("calendar_city_default", 750, 200,
        '<rect x="0" y="120" width="750" height="80" fill="#CFE8F5"/>'
        '<path d="M0 200 L0 150 L60 150 L60 110 L110 110 L110 140 L170 140 L170 80 L220 80 L220 130 L300 130 '
        'L300 95 L340 60 L380 95 L380 135 L460 135 L460 100 L520 100 L520 145 L600 145 L600 90 L660 90 L660 140 '
        'L750 140 L750 200 Z" fill="#FFFFFF" opacity="0.85"/>', "city skyline of the calendar skin")
    hangzhou()


def hangzhou():
    """杭州's skin, in the form of the other cities' (drawn by hand): the town's blocks at the left,
    West Lake with the Broken Bridge and a willow, the three stone lanterns standing in the water,
    and the Leifeng Pagoda on its hill across the lake under the hills round it."""
    green = "#BFE3C8"
    white = ['<path d="M0 200 L0 144 L42 144 L42 112 L84 112 L84 134 L122 134 L122 100 L160 100 L160 150 '
             'L214 150 L214 200 Z"/>']
    # The Broken Bridge: a long, low stone bridge over one arch, a willow at its near end.
    white.append('<path fill-rule="evenodd" d="M214 200 L214 150 Q300 134 386 150 L386 200 Z '
                 'M262 200 Q262 160 300 160 Q338 160 338 200 Z"/>')
    # The willow on the shore: a crown hanging down to a wavy hem, its strands in the lake's colour.
    white.append('<rect x="197" y="110" width="6" height="42"/>'
                 '<path d="M170 148 C152 112 170 86 198 86 C226 86 244 112 226 148%s Z"/>'
                 % "".join(" Q%g 140 %g 148" % (x - 3.5, x - 7) for x in range(226, 170, -7)))
    # The three lanterns in the lake: a ball with round windows under a wide cap and a gourd top.
    lanterns, holes = [], []
    for cx, base, s in [(412, 178, 1.0), (456, 168, 0.8), (494, 184, 0.9)]:
        def r(v):
            return v * s
        lanterns.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/>' % (cx - r(5), base - r(10), r(10), r(10))
                        + '<ellipse cx="%g" cy="%.1f" rx="%.1f" ry="%.1f"/>' % (cx, base - r(20), r(12), r(10))
                        + '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z"/>'
                        % (cx - r(15), base - r(30), cx + r(15), base - r(30), cx + r(7), base - r(35),
                           cx - r(7), base - r(35))
                        + '<circle cx="%g" cy="%.1f" r="%.1f"/><circle cx="%g" cy="%.1f" r="%.1f"/>'
                        % (cx, base - r(39), r(4.5), cx, base - r(46), r(3)))
        holes.append("".join('<circle cx="%.1f" cy="%.1f" r="%.1f"/>' % (cx + r(dx), base - r(20), r(2))
                             for dx in (-6, 0, 6)))
    white.extend(lanterns)
    # The hill and the pagoda: five storeys on a stepped base, each under wide eaves turned up at
    # their ends, a spire with its rings on top.
    white.append('<path d="M520 200 C560 158 600 146 630 146 C680 146 720 158 750 170 L750 200 Z"/>')
    white.append('<rect x="580" y="134" width="100" height="14"/><rect x="588" y="124" width="84" height="11"/>')
    windows = ['<path d="M622 134 V128 A8 8 0 0 1 638 128 V134 Z"/>']
    strands = ['<path d="M%g %g Q%g %g %g %g" stroke="%s" stroke-width="1.6" fill="none" stroke-linecap="round"/>'
               % (x, 96 + abs(x - 198) * 0.5, x + (x - 198) * 0.12, 118, x + (x - 198) * 0.2, 140, green)
               for x in (178, 188, 198, 208, 218)]
    y = 124
    for storey, (half, tall) in enumerate([(36, 16), (32, 14), (28, 13), (24, 12), (20, 11)]):
        body_top = y - tall
        white.append('<rect x="%g" y="%g" width="%g" height="%g"/>' % (630 - half, body_top, 2 * half, tall))
        left, right, low, high = 630 - half - 16, 630 + half + 16, body_top + 2, body_top - 6
        white.append('<path d="M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g L%g %g L%g %g Z"/>'
                     % (left, low - 4, left + 7, low, left + 14, low, right - 14, low, right - 7, low, right, low - 4,
                        630 + half - 4, high, 630 - half + 4, high))
        for k in (-1, 0, 1):
            windows.append('<rect x="%g" y="%g" width="%g" height="%g"/>'
                           % (630 + k * half * 0.55 - 2.5, body_top + 4, 5, tall - 6))
        y = high
    white.append('<path d="M612 %g L648 %g L630 %g Z"/><rect x="628" y="%g" width="4" height="%g"/>'
                 '<circle cx="630" cy="%g" r="3"/><circle cx="630" cy="%g" r="2.4"/>'
                 % (y + 1, y + 1, y - 12, y - 26, 16, y - 18, y - 24))
    body = ('<rect x="0" y="120" width="750" height="80" fill="%s"/>' % green
            + '<path d="M200 140 C250 112 300 100 350 110 C400 118 430 100 480 88 C540 76 600 86 650 100 '
              'C690 110 720 108 750 104 L750 200 L200 200 Z" fill="#FFFFFF" opacity="0.45"/>'
            + '<g fill="#FFFFFF" opacity="0.85">\n' + "\n".join(white) + "\n</g>\n"
            + '<g fill="%s">%s%s%s</g>\n' % (green, "".join(holes), "".join(windows), "".join(strands))
            + '<path d="M386 176 H436 M476 192 H540 M390 192 H420" stroke="#FFFFFF" stroke-width="2" opacity="0.6"/>')
    svg("calendar_city_hangzhou", 750, 200, body,
        "city skyline of the calendar skin: Hangzhou, West Lake with the Broken Bridge and a willow, the three "
        "stone lanterns in the water and the Leifeng Pagoda on its hill")


def run_button():
    # The pill with its word left of the middle: the arrow plays right of it.
    for name, fill, ink, note in [("btn_run", YELLOW, "#2C2C2C", "the run button"),
                                  ("btn_run_click", "#E8C21E", "#2C2C2C", "the run button pressed"),
                                  ("btn_run_gray", "#C4C6CB", "#FFFFFF", "the run button disabled")]:
        svg(name, 200, 50, '<rect x="1" y="1" width="198" height="48" rx="24" fill="%s"/>%s'
            % (fill, text(88, 32, 18, ink, "去跑步")), note)
    for frame in range(3):
        chevrons = "".join(
            '<path d="M%g 2 L%g 7 L%g 12" fill="none" stroke="#2C2C2C" stroke-width="2.4" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="%g"/>' % (3 + 9 * k, 9 + 9 * k, 3 + 9 * k, 1 if k == frame else 0.3)
            for k in range(3))
        svg("ic_btn_run_arrow0%d" % (frame + 1), 30, 14, chevrons, "the run button's arrow, frame %d" % (frame + 1))


def add_card_control():
    for name, fill, note in [("pic_card_add_left", YELLOW, "the add-card tab"),
                             ("pic_card_add_click_left", "#E8C21E", "the add-card tab pressed")]:
        svg(name, 20, 57, '<path d="M20 0 H10 A10 10 0 0 0 0 10 V47 A10 10 0 0 0 10 57 H20 Z" fill="%s"/>'
            '<path d="M10 22.5 V34.5 M4 28.5 H16" stroke="#FFFFFF" stroke-width="2.6" stroke-linecap="round"/>'
            % fill, note)
    # Card edges, stretched to the control's height between their rounded ends.
    for name, fill, note in [("pic_card_add_right", "#FFFFFF", "the front card's edge"),
                             ("pic_card_add_click_right", "#F0F0F0", "the front card's edge pressed")]:
        svg(name, 12, 40, '<path d="M0 0.5 H5.5 A6 6 0 0 1 11.5 6.5 V33.5 A6 6 0 0 1 5.5 39.5 H0 Z" fill="%s" '
            'stroke="#DADCE0"/>' % fill, note)
    svg("pic_card_add_layer", 16, 32, '<path d="M0 0.5 H9.5 A6 6 0 0 1 15.5 6.5 V25.5 A6 6 0 0 1 9.5 31.5 H0 Z" '
        'fill="#F7F7F7" stroke="#DADCE0"/>', "a card edge behind the add-card tab")


def timeline():
    svg("timeline_header", 375, 180,
        '<rect width="375" height="180" fill="%s"/><circle cx="60" cy="40" r="30" fill="#FFFFFF" opacity="0.25"/>'
        '<circle cx="320" cy="140" r="46" fill="#FFFFFF" opacity="0.2"/>' % YELLOW, "timeline header picture")
    svg("pic_no_data", 150, 120,
        '<rect x="25" y="20" width="100" height="80" rx="10" fill="#E4E4E4"/>'
        '<path d="M45 50 H105 M45 65 H95 M45 80 H85" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
        "timeline without check-ins")
    svg("timeline_skin", 15, 13, '<path d="M3 2 L6 0.5 L9 0.5 L12 2 L14.5 5 L12 6 L12 12.5 L3 12.5 L3 6 L0.5 5 Z" '
        'fill="#838383"/>', "skins counter")
    svg("timeline_runrecord", 17, 13, '<path d="M1 12 L6 4 L10 8 L16 1" fill="none" stroke="#838383" stroke-width="2"/>',
        "running counter")
    svg("timeline_cell_bg", 60, 60, '<rect x="0.5" y="0.5" width="59" height="59" rx="8" fill="#FFFFFF" stroke="#EAEBEC"/>',
        "timeline card background (stretched)")
    svg("timeline_time", 10, 10, '<circle cx="5" cy="5" r="4.2" fill="none" stroke="#9FA3AA" stroke-width="1.2"/>'
        '<path d="M5 2.6 V5 H7" stroke="#9FA3AA" stroke-width="1.2" fill="none"/>', "clock icon")
    svg("me_man", 12, 12, '<circle cx="5" cy="7" r="4" fill="none" stroke="#4A90E2" stroke-width="1.6"/>'
        '<path d="M8 4 L11 1 M8 1 H11 V4" stroke="#4A90E2" stroke-width="1.4" fill="none"/>', "male")
    svg("me_woman", 12, 12, '<circle cx="6" cy="4.5" r="3.8" fill="none" stroke="#FD79A8" stroke-width="1.6"/>'
        '<path d="M6 8.3 V12 M4 10.3 H8" stroke="#FD79A8" stroke-width="1.4"/>', "female")
    svg("defaultHeadImage", 80, 80, '<circle cx="40" cy="40" r="40" fill="#E4E4E4"/><circle cx="40" cy="32" r="14" '
        'fill="#FFFFFF"/><path d="M16 70 A24 20 0 0 1 64 70 Z" fill="#FFFFFF"/>', "default avatar")


def gear(cx, cy, teeth, outer, inner):
    """A gear's outline: `teeth` flat-topped teeth between the radii."""
    points = []
    step = 2 * math.pi / teeth
    for k in range(teeth):
        a = k * step - math.pi / 2
        for da, r in [(-0.27, inner), (-0.15, outer), (0.15, outer), (0.27, inner)]:
            points.append((cx + r * math.cos(a + da * step), cy + r * math.sin(a + da * step)))
    return "M" + " L".join("%.2f %.2f" % p for p in points) + " Z"


def more_menu():
    # Line drawings in the home bar's ink on the menu's white circles, as its other buttons are.
    line = 'fill="none" stroke="#2C2C2C" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
    person = ('<circle cx="{x}" cy="{y}" r="6.5" %s/>'
              '<path d="M{l} {b} Q{l} {s} {x} {s} Q{r} {s} {r} {b} Z" %s/>' % (line, line))
    glyphs = [
        ("selection_sport_time_line", "the profile page",
         person.format(x=37.5, y=28, l=25.5, r=49.5, s=39.5, b=51.5)),
        ("selection_list_running_record", "the run records",
         '<circle cx="44" cy="21.5" r="3.6" fill="#2C2C2C"/>'
         '<path d="M27 33 L36 27.5 L44 31 L47.5 38 M36 27.5 L32 42 L24.5 47.5 M32 42 L41 45 L42.5 52" %s/>'
         '<path d="M17.5 36.5 H24 M19.5 43.5 H25" %s/>' % (line, line)),
        ("selection_setting", "the settings",
         '<path d="%s" %s/><circle cx="37.5" cy="37.5" r="5" %s/>' % (gear(37.5, 37.5, 8, 16, 12), line, line)),
        ("selection_news", "the messages",
         '<path d="M27.5 24 H47.5 A5.5 5.5 0 0 1 53 29.5 V42 A5.5 5.5 0 0 1 47.5 47.5 H35 L27 53.5 V47.5 '
         'A5.5 5.5 0 0 1 22 42 V29.5 A5.5 5.5 0 0 1 27.5 24 Z" %s/>'
         '<circle cx="30.5" cy="36" r="2" fill="#2C2C2C"/><circle cx="37.5" cy="36" r="2" fill="#2C2C2C"/>'
         '<circle cx="44.5" cy="36" r="2" fill="#2C2C2C"/>' % line),
        ("selection_list_friends", "the friends",
         '<circle cx="45" cy="27.5" r="5.5" %s/><path d="M46 37.5 Q54.5 38 54.5 48.5 H50" %s/>' % (line, line)
         + person.format(x=32, y=29, l=20.5, r=43.5, s=40, b=51.5)),
        ("selection_list_best_rank", "the ranking",
         '<path d="M31 33 H44 V53 H31 Z M20.5 40 H31 V53 H20.5 Z M44 44 H54.5 V53 H44 Z" %s/>'
         '<path d="M37.5 17.5 L39.6 21.8 L44.3 22.4 L40.9 25.6 L41.7 30.2 L37.5 28 L33.3 30.2 L34.1 25.6 '
         'L30.7 22.4 L35.4 21.8 Z" fill="#FFDF48" stroke="#2C2C2C" stroke-width="1.6" stroke-linejoin="round"/>'
         % line),
    ]
    for name, what, body in glyphs:
        svg(name, 75, 75, '<circle cx="37.5" cy="37.5" r="36" fill="#FFFFFF" opacity="0.95"/>' + body,
            "more menu button: " + what)
    svg("selection_like_us", 33, 33, '<circle cx="16.5" cy="16.5" r="16" fill="#FFFFFF" opacity="0.9"/>'
        '<path d="M16.5 25 L8 16.5 A4.5 4.5 0 0 1 16.5 10 A4.5 4.5 0 0 1 25 16.5 Z" fill="#FF6536"/>', "rate us")
    svg("selection_follow_us", 33, 33, '<circle cx="16.5" cy="16.5" r="16" fill="#FFFFFF" opacity="0.9"/>'
        '<circle cx="13" cy="15" r="6" fill="#00B894"/><circle cx="21" cy="18" r="5" fill="#00B894"/>', "follow us")


if __name__ == "__main__":
    home()
    run_button()
    add_card_control()
    timeline()
    more_menu()
