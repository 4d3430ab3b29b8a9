#!/usr/bin/env python3
"""Writes the SVG sources of the cards' pictures into resources/images/: every card of the
catalogue (resources/database/database.sql) as a white drawing of its activity on the card's
colour, once as the card (NAME) and once in a circle (NAME_detail); the indoor run's picture
and the walking card's with its step target reached;
the skin preview's calendar (skin_calendar), whose day tiles show three of those cards as the
home screen's tiles do; and each card's timeline icon, its drawing small. Run it again after
changing a look; the build turns each SVG into NAME@2x.png and NAME@3x.png."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")
SQL = os.path.join(HERE, "..", "database", "database.sql")
WHITE = "#FFFFFF"
FONT = "Noto Sans CJK SC, DejaVu Sans, sans-serif"
# The home screen's labels: the system font, Latin first.
SYSTEM_FONT = "DejaVu Sans, Noto Sans CJK SC, sans-serif"

# Line drawings in a 48-point box, white (and {c}, the card's colour, for what is cut out of a
# white shape), in the line of the indoor run's treadmill runner: round ends, filled heads.
LINE = 'fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"'
THIN = 'fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'


def head(x, y, r=4.5):
    return '<circle cx="%g" cy="%g" r="%g" fill="#FFFFFF"/>' % (x, y, r)


def path(d, style=LINE):
    return '<path d="%s" %s/>' % (d, style)


def floor(y=44):
    return path("M3 %g H45" % y, THIN)


PICTURES = {
    # A runner in full stride, with the wind behind.
    "card_run": head(31, 7) + path("M28 15 L22 29 M15 22 L20 15 L28 15 L33 22 L40 19 "
                                   "M22 29 L31 33 L31 43 M22 29 L16 37 L8 37")
                + path("M3 21 H10 M5 29 H12", THIN),
    # Two footprints, one a step ahead of the other.
    "card_walk": '<g fill="#FFFFFF"><ellipse cx="15" cy="24" rx="6" ry="9" transform="rotate(-10 15 24)"/>'
                 '<ellipse cx="17" cy="39" rx="4.5" ry="4"/>'
                 '<ellipse cx="33" cy="11" rx="6" ry="9" transform="rotate(10 33 11)"/>'
                 '<ellipse cx="31" cy="26" rx="4.5" ry="4"/></g>',
    # A bathroom scale with its dial.
    "card_weight": '<rect x="5" y="5" width="38" height="38" rx="9" %s/>' % LINE
                   + path("M14 21 A10 10 0 0 1 34 21 Z", THIN) + path("M24 21 L28 14", THIN),
    # The yin and yang.
    "card_taichi": '<path d="M24 4 A20 20 0 0 1 24 44 A10 10 0 0 1 24 24 A10 10 0 0 0 24 4 Z" fill="#FFFFFF"/>'
                   '<circle cx="24" cy="24" r="20" %s/>' % THIN
                   + head(24, 14, 3) + '<circle cx="24" cy="34" r="3" fill="{c}"/>',
    # A dumbbell.
    "card_fitness": '<g fill="#FFFFFF"><rect x="10" y="21.5" width="28" height="5" rx="2"/>'
                    '<rect x="7" y="12" width="7" height="24" rx="3"/><rect x="34" y="12" width="7" height="24" rx="3"/>'
                    '<rect x="2" y="17" width="5" height="14" rx="2"/><rect x="41" y="17" width="5" height="14" rx="2"/></g>',
    # Arms straight, the body a plank from the feet.
    "card_pushup": head(39, 19) + path("M6 40 L33 26 L33 40") + floor(),
    # Sitting up from the floor, knees bent, hands behind the head.
    "card_situp": head(11, 14) + path("M22 40 L14 23 M14 23 L19 15 L13 9 M22 40 L33 27 L41 40") + floor(),
    # A staircase and the way up.
    "card_stairs": path("M4 42 H14 V32 H24 V22 H34 V12 H44") + path("M8 22 L20 10 M13 10 H20 V17", THIN),
    # Walking upright, arms easy.
    "card_stroll": head(25, 6) + path("M25 14 L23 28 M19 26 L25 14 L30 24 M23 28 L17 43 M23 28 L29 35 L30 43"),
    # Cross-legged, hands on the knees.
    "card_yoga": head(24, 7) + path("M24 15 V31 M24 19 L14 27 L9 35 M24 19 L34 27 L39 35")
                 + '<path d="M5 38 C12 31 19 33 24 36 C29 33 36 31 43 38 C36 42 29 42 24 40 C19 42 12 42 5 38 Z" '
                   'fill="#FFFFFF"/>',
    # A broom.
    "card_housework": path("M37 3 L26 23") + '<path d="M19 20 L34 27 L28 44 L4 35 Z" fill="#FFFFFF" '
                      'stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>'
                      + path("M19 27 L31 32.5 M15 32 L11 37 M21 34 L17 40 M27 36 L24 42",
                             'fill="none" stroke="{c}" stroke-width="2" stroke-linecap="round"'),
    # Two hearts.
    "card_love": '<path d="M20 42 C8 33 3 26 3 19 C3 13 7 9 12.5 9 C16 9 18.5 11 20 14 C21.5 11 24 9 27.5 9 '
                 'C33 9 37 13 37 19 C37 26 32 33 20 42 Z" fill="#FFFFFF"/>'
                 '<path d="M36 22 C31 18 29 15 29 12 C29 9.5 31 8 33 8 C34.5 8 35.5 9 36 10 C36.5 9 37.5 8 39 8 '
                 'C41 8 43 9.5 43 12 C43 15 41 18 36 22 Z" fill="#FFFFFF" stroke="{c}" stroke-width="2"/>',
    # A shopping bag.
    "card_shopping": path("M17 19 V13 A7 7 0 0 1 31 13 V19", THIN)
                     + '<path d="M9 17 H39 L42 44 H6 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="2" '
                       'stroke-linejoin="round"/><circle cx="17" cy="22" r="2" fill="{c}"/><circle cx="31" cy="22" r="2" fill="{c}"/>',
    # Down in a squat, arms out in front.
    "card_squat": head(27, 7) + path("M25 15 L15 28 L28 31 L25 42 M24 17 L40 19") + floor(),
    # A football: the middle patch and the seams from it.
    "card_football": '<circle cx="24" cy="24" r="19" %s/>' % THIN
                     + '<path d="M24 17 L30.7 21.8 L28.1 29.7 L19.9 29.7 L17.3 21.8 Z" fill="#FFFFFF" stroke="#FFFFFF" '
                       'stroke-width="2" stroke-linejoin="round"/>'
                     + path("M24 17 V6 M30.7 21.8 L41 18.4 M28.1 29.7 L34.7 38.5 M19.9 29.7 L13.3 38.5 M17.3 21.8 L7 18.4", THIN),
    # A basketball.
    "card_basketball": '<circle cx="24" cy="24" r="19" fill="#FFFFFF"/>'
                       + path("M24 5 V43 M5 24 H43 M11 10.5 Q19 24 11 37.5 M37 10.5 Q29 24 37 37.5",
                              'fill="none" stroke="{c}" stroke-width="2.5" stroke-linecap="round"'),
    # A shuttlecock.
    "card_badminton": '<path d="M18 33 L10 7 H38 L30 33 Z" %s/>' % THIN + path("M21.5 33 L18 7 M26.5 33 L30 7 M14 20 H34", THIN)
                      + '<path d="M17 33 H31 A7 7 0 0 1 17 33 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="2" '
                        'stroke-linejoin="round"/>',
    # Mountains with a flag on the top.
    "card_climb": '<path d="M3 43 L19 16 L27 29 L33 21 L45 43 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="2" '
                  'stroke-linejoin="round"/>' + path("M19 16 V4", THIN) + '<path d="M19 4 L28 7 L19 10 Z" fill="#FFFFFF"/>',
    # Level on the forearms.
    "card_plank": head(40, 28) + path("M5 39 L34 33 L34 40 L43 40") + floor(),
    # A dancer, one arm up, one leg out.
    "card_dance": head(27, 6) + path("M26 14 L22 28 M26 16 L34 9 L37 2 M26 16 L16 19 L11 15 M22 28 L29 35 L29 43 "
                                     "M22 28 L12 33 L7 30"),
    # A swimmer's head and arm over the waves.
    "card_swim": head(12, 22) + path("M20 27 Q27 10 40 19")
                 + path("M3 33 Q8.5 29 14 33 T25 33 T36 33 T47 33 M3 41 Q8.5 37 14 41 T25 41 T36 41 T47 41", THIN),
    # A dog with a drooping ear, its tail up.
    "card_dog": '<g fill="#FFFFFF"><rect x="8" y="22" width="27" height="11" rx="5.5"/><circle cx="36" cy="18" r="6.5"/>'
                '<path d="M38 14.5 H43.5 A3.5 3.5 0 0 1 43.5 21.5 H38 Z"/></g>'
                '<ellipse cx="32" cy="18" rx="3" ry="6.5" transform="rotate(15 32 18)" fill="#FFFFFF" stroke="{c}" '
                'stroke-width="1.5"/><circle cx="38.5" cy="16" r="1.3" fill="{c}"/>'
                + path("M12 31 V43 M18 31 V43 M26 31 V43 M31 31 V43 M10 25 L5 16"),
    # An exercise bike on its stand.
    "card_spinning": '<circle cx="13" cy="31" r="8" %s/>' % THIN
                     + path("M13 31 L30 31 M28 13 L30 31 L26 43 M30 31 L36 43 M13 31 L18 10 M13 10 H22 M23 13 H33") + floor(),
    # A racket and its ball.
    "card_tennis": '<g transform="rotate(-45 24 24)"><ellipse cx="24" cy="15" rx="10" ry="13" %s/>'
                   '<path d="M19 5 V25 M24 3 V27 M29 5 V25 M15 10 H33 M14 15 H34 M15 20 H33" fill="none" '
                   'stroke="#FFFFFF" stroke-width="1.5"/><path d="M24 28 V46" fill="none" stroke="#FFFFFF" '
                   'stroke-width="5" stroke-linecap="round"/></g>' % THIN + head(39, 9, 5),
    # A jump, knees up, the rope swung over the head.
    "card_ropeskip": head(24, 14) + path("M24 22 V32 M24 24 L16 30 L11 29 M24 24 L32 30 L37 29 M24 32 L18 36 L20 42 "
                                         "M24 32 L30 36 L28 42")
                     + path("M11 29 C3 -4 45 -4 37 29", 'fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"'),
    # A shuttlecock of feathers, kicked up.
    "card_shuttlecock": '<g fill="#FFFFFF"><path d="M23 33 Q11 24 8 6 Q19 15 23 33 Z"/><path d="M25 33 Q37 24 40 6 '
                        'Q29 15 25 33 Z"/><path d="M24 33 Q18 18 24 3 Q30 18 24 33 Z"/>'
                        '<ellipse cx="24" cy="38" rx="10" ry="4.5"/></g><circle cx="24" cy="38" r="1.8" fill="{c}"/>',
    # A table-tennis bat and ball.
    "card_pingpong": path("M29 29 L40 40", 'fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"')
                     + '<circle cx="20" cy="20" r="14" fill="#FFFFFF"/>' + head(40, 10, 4.5),
    # A climber on the holds of a wall.
    "card_rockclimb": '<g fill="#FFFFFF"><circle cx="36" cy="5" r="3"/><circle cx="12" cy="12" r="3"/>'
                      '<circle cx="34" cy="40" r="3"/><circle cx="10" cy="37" r="3"/><circle cx="40" cy="24" r="2.5"/></g>'
                      + head(27, 11) + path("M25 19 L21 30 M24 20 L34 7 M24 20 L14 14 M21 30 L32 38 M21 30 L12 35"),
    # A pin and the ball rolling at it.
    "card_bowling": '<path d="M32 4 C28 4 28 10 29 13 C30 16 26 22 26 30 C26 38 29 44 29 44 H35 C35 44 38 38 38 30 '
                    'C38 22 34 16 35 13 C36 10 36 4 32 4 Z" fill="#FFFFFF"/>'
                    + path("M29 16 H35", 'fill="none" stroke="{c}" stroke-width="2"')
                    + '<circle cx="14" cy="34" r="10" fill="#FFFFFF"/><g fill="{c}"><circle cx="11" cy="30.5" r="1.8"/>'
                      '<circle cx="16.5" cy="29.5" r="1.8"/><circle cx="14.5" cy="35" r="1.8"/></g>',
    # The eight ball and the cue.
    "card_billiards": '<circle cx="20" cy="28" r="15" fill="#FFFFFF"/><circle cx="20" cy="28" r="7" fill="{c}"/>'
                      '<g fill="none" stroke="#FFFFFF" stroke-width="1.6"><circle cx="20" cy="25.4" r="2"/>'
                      '<circle cx="20" cy="30.2" r="2.6"/></g>' + path("M33 15 L45 3"),
    # A star: the card the user names.
    "card_custom": '<path d="M24 3 L30 16.5 L44.5 17.8 L33.5 27.5 L36.8 42 L24 34.5 L11.2 42 L14.5 27.5 L3.5 17.8 '
                   'L18 16.5 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>',
}

# The indoor run: the treadmill runner, on the indoor run's purple.
INDOOR = ("card_detail_indoor_run", "#BF5CDB",
          head(33, 8) + path("M12 24 L22 18 L32 23 M22 18 L18 32 L10 37 M18 32 L29 36") + path("M4 43 H44"))


def write(name, w, h, body, note):
    path_ = os.path.join(IMAGES, name + ".svg")
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n' % note
               + '<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n' % (w, h, w, h)
               + body + "\n</svg>\n")
    # A file rewritten unchanged looks new to the build, which would draw its PNGs again.
    try:
        with open(path_, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path_, "w", encoding="utf-8") as f:
        f.write(content)


def drawing(icon, colour, x, y, scale=1.0):
    """The card's drawing with its box's top-left at (x, y)."""
    return ('<g transform="translate(%g %g) scale(%g)">%s</g>'
            % (x, y, scale, PICTURES[icon].replace("{c}", colour)))


# The day tile writes its value (black, 10 points) in its top-left corner over the card picture:
# the picture leaves that band clear, so the value reads on the tile's white. The band is the
# value's frame on the lowest-placed tile (the week list's on a 320-point screen).
CARD_TOP = 22
# Where a card's drawing (its 48-point box) starts.
DRAWING_TOP = CARD_TOP + 6


def card_picture(drawing_body, colour):
    # The day tile's card: 87 x 102, the band above it clear, the drawing above the card's
    # middle, the bar below it.
    return ('<rect x="3" y="%g" width="81" height="%g" rx="12" fill="%s"/>%s'
            '<rect x="25" y="85" width="37" height="4" rx="2" fill="#FFFFFF" opacity="0.6"/>'
            % (CARD_TOP, 99 - CARD_TOP, colour, drawing_body))


def catalogue():
    rows = re.findall(r"INSERT INTO CARD VALUES \('(\d+)', '([^']*)', '[^']*', \d+, \d+, \d+, '[^']*', "
                      r"'([^']*)', '([^']*)', '[^']*', '([^']*)'\)", open(SQL, encoding="utf-8").read())
    return [(name, icon, detail, colour) for _, name, icon, detail, colour in rows]


def cards():
    for name, icon, detail, colour in catalogue():
        if icon not in PICTURES:
            raise SystemExit("no drawing for the card %s (%s)" % (name, icon))
        write(icon, 87, 102, card_picture(drawing(icon, colour, 19.5, DRAWING_TOP), colour), "card picture: " + name)
        write(detail, 120, 120, '<circle cx="60" cy="60" r="58" fill="%s"/>%s' % (colour, drawing(icon, colour, 33, 33, 1.125)),
              "card detail picture: " + name)
    name, colour, body = INDOOR
    PICTURES[name] = body
    write(name, 87, 102, card_picture(drawing(name, colour, 19.5, DRAWING_TOP), colour), "indoor run card picture")
    # The walking card whose step target is reached: its footprints with a tick.
    colour = dict((icon, c) for _, icon, _, c in catalogue())["card_walk"]
    write("card_icon_walk_complete", 87, 102,
          card_picture(drawing("card_walk", colour, 13.5, DRAWING_TOP + 3), colour)
          + '<circle cx="65" cy="%g" r="10" fill="#FFFFFF"/><path d="M60 %g l3.5 3.5 L70 %g" fill="none" '
            'stroke="%s" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
          % (CARD_TOP + 17, CARD_TOP + 17, CARD_TOP + 13.5, colour),
          "walking card reached its target")


def timeline_icons():
    # The timeline marks each check-in with its card's drawing, white in the card's colour's
    # circle (the cell paints the circle; the picture, 40 points, is shown at half that).
    rows = re.findall(r"INSERT INTO CARD VALUES \('(\d+)', '([^']*)', '[^']*', \d+, \d+, \d+, '[^']*', "
                      r"'([^']*)', '[^']*', '([^']*)', '([^']*)'\)", open(SQL, encoding="utf-8").read())
    for _, name, icon, timeline, colour in rows:
        write(timeline, 40, 40, drawing(icon, colour, 3.2, 3.2, 0.7), "timeline icon of " + name)


def text(x, y, size, colour, t, anchor="start", family=FONT, extra=""):
    return ('<text x="%g" y="%g"%s font-size="%g"%s fill="%s" font-family="%s">%s</text>'
            % (x, y, ' text-anchor="%s"' % anchor if anchor != "start" else "", size, extra, colour, family, t))


def skin_calendar():
    # The calendar home in small over the style's colour: under the city's header, the month bar
    # as the home draws it (dark, white text), the weekdays, a month of days with the 15th
    # picked, and that day's three check-ins. The bar says "本月" and no month or year: the
    # preview shows the same whatever the date the app shows above and beside it.
    out = ['<rect x="0" y="0" width="300" height="530" fill="none"/>',
           '<rect x="0" y="108" width="300" height="422" fill="#FFFFFF" fill-opacity="0.92"/>',
           '<rect x="0" y="108" width="300" height="36" fill="#2C2C2C"/>',
           text(18, 132, 17, WHITE, "本月", family=SYSTEM_FONT),
           text(282, 131, 13, WHITE, "+添加目标", "end", family=SYSTEM_FONT)]
    column = lambda k: 22 + 42.7 * k
    for k, day in enumerate("一二三四五六日"):
        out.append(text(column(k), 166, 11, "#999999", day, "middle"))
    for day in range(1, 31):
        cell = day + 2  # the 1st on a Thursday
        x, y = column(cell % 7), 196 + 43 * (cell // 7)
        out.append('<circle cx="%g" cy="%g" r="15" fill="%s"/>' % (x, y, "#FFDF48" if day == 15 else "#F3F3F3"))
        out.append(text(x, y + 4, 12, "#555555", str(day), "middle"))
    out.append("<!-- the day list under the calendar: three check-ins as the home shows them -->")
    # The home's tile: a 73-point column with the card picture (87 x 102 drawn at 74 x 87) at its
    # top, the value in its top-left corner at (5, 6) in the 10-point system font, and the
    # 16-point title strip under the card.
    cards_ = {icon: (name, colour) for name, icon, _, colour in catalogue()}
    scale = 74 / 87.0
    for k, (icon, value, title, strip) in enumerate([("card_walk", "6320步", "计步", "#5FDCC9"),
                                                     ("card_run", "5.24公里", "户外跑步", "#FF6440"),
                                                     ("card_fitness", "45分钟", "健身", "#5FC9DD")]):
        _, colour = cards_[icon]
        x, y = 22 + 90 * k, 411
        out.append('<rect x="%g" y="%g" width="73" height="103" fill="#FFFFFF"/>' % (x, y))
        out.append('<g transform="translate(%g %g) scale(%.6f)">%s</g>'
                   % (x - 0.5, y, scale, card_picture(drawing(icon, colour, 19.5, DRAWING_TOP), colour)))
        out.append(text(x + 5, y + 15.5, 10, "#222222", value, family=SYSTEM_FONT))
        out.append('<rect x="%g" y="%g" width="73" height="16" fill="%s"/>' % (x, y + 87, strip))
        out.append(text(x + 36.5, y + 99.5, 12, WHITE, title, "middle", family=SYSTEM_FONT))
    write("skin_calendar", 300, 530, "".join(out), "the calendar home as the skin preview shows it over the style colour")


if __name__ == "__main__":
    cards()
    timeline_icons()
    skin_calendar()
