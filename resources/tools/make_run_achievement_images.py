#!/usr/bin/env python3
"""Writes the SVG sources of the run achievement popup's pictures (rays, energy icon, banner,
ribbons, achieved/open marks), the result page dots, the 17 frames of the running mascot and
the screenshot picture's shadow frame into resources/images/. Run it again after changing a look; the build turns each SVG into
NAME@2x.png and NAME@3x.png."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")
FONT = "Noto Sans CJK SC, DejaVu Sans"
BROWN = "#A0642C"
FACE = "#F7DDB0"
INK = "#222222"


def svg(name, w, h, body, note):
    with open(os.path.join(IMAGES, name + ".svg"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n' % note)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n' % (w, h, w, h))
        f.write(body + "\n</svg>\n")


def rays():
    # Sixteen soft wedges from the centre; larger than the top area so it still fills it while turning.
    size, n = 300, 16
    c = size / 2
    wedges = []
    for k in range(n):
        a0 = 2 * math.pi * k / n
        a1 = a0 + math.pi / n
        p0 = (c + c * math.cos(a0), c + c * math.sin(a0))
        p1 = (c + c * math.cos(a1), c + c * math.sin(a1))
        wedges.append('<path d="M%g %g L%.2f %.2f L%.2f %.2f Z"/>' % (c, c, p0[0], p0[1], p1[0], p1[1]))
    body = ('<defs><radialGradient id="fade" cx="50%%" cy="50%%" r="50%%">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.75"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
            '<g fill="url(#fade)">%s</g>' % "".join(wedges))
    svg("rays2.0", size, size, body, "achievement popup: the rays behind the energy icon")


def energy_icon():
    # The dial the gauge fills: a white disc with a pale track where the arc (radius 33, 26.5 wide) runs.
    body = ('<circle cx="49.5" cy="49.5" r="49" fill="#FFFFFF"/>'
            '<circle cx="49.5" cy="49.5" r="33" fill="none" stroke="#E3F4F4" stroke-width="26.5"/>'
            '<circle cx="49.5" cy="49.5" r="47.5" fill="none" stroke="#5CCFD3" stroke-width="2"/>')
    for k in range(12):
        a = 2 * math.pi * k / 12
        x0, y0 = 49.5 + 44 * math.cos(a), 49.5 + 44 * math.sin(a)
        x1, y1 = 49.5 + 47 * math.cos(a), 49.5 + 47 * math.sin(a)
        body += '<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#5CCFD3" stroke-width="1.5"/>' % (x0, y0, x1, y1)
    svg("achievement_energy", 99, 99, body, "achievement popup: the energy dial")


def people():
    # The mascot's face in the dial's hub, a bolt on its brow; the ring stays clear for the gauge.
    body = ('<circle cx="49.5" cy="49.5" r="19.5" fill="#FFFFFF"/>'
            '<g transform="translate(49.5 51)">'
            '<circle cx="-14" cy="-3" r="5" fill="%s"/><circle cx="14" cy="-3" r="5" fill="%s"/>'
            '<circle cx="0" cy="0" r="14" fill="%s"/>'
            '<path d="M0 -3 C -3 -10, -13 -9, -11 0 C -13 8, -5 12, 0 12 C 5 12, 13 8, 11 0 C 13 -9, 3 -10, 0 -3 Z" fill="%s"/>'
            '<circle cx="-4.5" cy="-1" r="2" fill="%s"/><circle cx="4.5" cy="-1" r="2" fill="%s"/>'
            '<path d="M-4 5 Q0 9 4 5" stroke="#7E4A1E" stroke-width="1.5" fill="none" stroke-linecap="round"/>'
            '</g>'
            '<path d="M51 24 L45 33 L49.5 33 L47 41 L54 31 L49.5 31 Z" fill="#FFB52E"/>'
            % (BROWN, BROWN, BROWN, FACE, INK, INK))
    svg("achievement_people2.0", 99, 99, body, "achievement popup: the mascot in the dial's hub")


def banner():
    # A red ribbon banner with folded tails.
    body = ('<path d="M0 8 L16 8 L16 32 L0 32 L7 20 Z" fill="#C8323C"/>'
            '<path d="M150 8 L134 8 L134 32 L150 32 L143 20 Z" fill="#C8323C"/>'
            '<path d="M16 32 L22 36 L22 30 Z" fill="#8E1F27"/><path d="M134 32 L128 36 L128 30 Z" fill="#8E1F27"/>'
            '<rect x="12" y="2" width="126" height="28" rx="3" fill="#F9414D"/>'
            '<rect x="12" y="2" width="126" height="4" rx="2" fill="#FF6E78"/>')
    svg("achievement_bg_red_font", 150, 36, body, "achievement popup: the banner under the points text")


RIBBON_COLOURS = ["#FF5534", "#FFB52E", "#FFE034", "#1E9FA4", "#3D8BFF", "#9B59FF",
                  "#FF6FAE", "#36C275", "#F9414D", "#FF9B34"]


def ribbons():
    # Ten confetti pieces (00 to 09): strips, curls, stars, triangles and dots.
    shapes = [
        '<rect x="8" y="2" width="4" height="16" rx="1" fill="{c}" transform="rotate(30 10 10)"/>',
        '<path d="M3 14 Q7 4 10 10 T17 6" fill="none" stroke="{c}" stroke-width="3" stroke-linecap="round"/>',
        '<path d="M10 2 L12.4 7.6 L18.5 8.1 L13.9 12 L15.3 18 L10 14.8 L4.7 18 L6.1 12 L1.5 8.1 L7.6 7.6 Z" fill="{c}"/>',
        '<path d="M4 16 L10 3 L16 16 Z" fill="{c}"/>',
        '<circle cx="10" cy="10" r="5" fill="{c}"/>',
        '<rect x="3" y="8" width="14" height="4" rx="1" fill="{c}" transform="rotate(-35 10 10)"/>',
        '<path d="M4 4 Q10 10 6 16 M10 3 Q16 9 12 17" fill="none" stroke="{c}" stroke-width="2.5" stroke-linecap="round"/>',
        '<rect x="5" y="5" width="10" height="10" rx="1.5" fill="{c}" transform="rotate(20 10 10)"/>',
        '<path d="M10 3 L17 10 L10 17 L3 10 Z" fill="{c}"/>',
        '<path d="M3 12 Q6 6 10 12 T17 12" fill="none" stroke="{c}" stroke-width="3" stroke-linecap="round"/>',
    ]
    for i, (shape, colour) in enumerate(zip(shapes, RIBBON_COLOURS)):
        svg("coloured_ribbon0%d" % i, 20, 20, shape.format(c=colour), "achievement popup: ribbon %d" % i)


def stamp(name, label, colour, note):
    body = ('<rect x="2" y="3" width="46" height="27" rx="6" fill="#FFFFFF" stroke="%s" stroke-width="2" '
            'transform="rotate(-8 25 16.5)"/>'
            '<text x="25" y="21.5" font-family="%s" font-size="12" font-weight="bold" fill="%s" '
            'text-anchor="middle" transform="rotate(-8 25 16.5)">%s</text>' % (colour, FONT, colour, label))
    svg(name, 50, 33, body, note)


def page_dots():
    svg("run_result_page_normal", 14, 5, '<rect x="0" y="0" width="14" height="5" rx="2.5" fill="#222222" fill-opacity="0.2"/>',
        "run result pages: an idle dot")
    svg("run_result_page_selected", 14, 5, '<rect x="0" y="0" width="14" height="5" rx="2.5" fill="#FFDE00"/>',
        "run result pages: the current page's dot")


def limb(x, y, length, angle, width, colour=BROWN):
    """A rounded limb from (x, y), angle in degrees from straight down (positive swings forward)."""
    a = math.radians(angle)
    x1, y1 = x + length * math.sin(a), y + length * math.cos(a)
    return ('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (x, y, x1, y1, colour, width))


def running_frames():
    # The mascot running to the right: one stride over the 17 frames, bobbing at each step.
    for i in range(17):
        phase = 2 * math.pi * i / 17
        swing = 38 * math.sin(phase)
        bob = -3 * abs(math.sin(phase))
        tail = 8 * math.sin(phase + 1)
        body = '<ellipse cx="50" cy="94" rx="%.2f" ry="3" fill="#000000" fill-opacity="0.12"/>' % (22 - 4 * abs(math.sin(phase)))
        body += '<g transform="translate(0 %.2f)">' % bob
        body += ('<path d="M36 62 Q22 %.2f 18 %.2f" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
                 % (58 + tail, 46 + tail, BROWN))
        body += limb(44, 70, 20, -swing, 7) + limb(56, 70, 20, swing, 7)  # legs
        body += limb(42, 56, 16, swing, 6)  # the far arm
        body += '<ellipse cx="50" cy="62" rx="14" ry="15" fill="%s"/><ellipse cx="52" cy="65" rx="8" ry="10" fill="%s"/>' % (BROWN, FACE)
        body += limb(58, 56, 16, -swing, 6, "#8A5222")  # the near arm
        body += ('<circle cx="34" cy="30" r="7" fill="%s"/><circle cx="34" cy="30" r="4" fill="%s"/>'
                 '<circle cx="50" cy="32" r="18" fill="%s"/>'
                 '<path d="M54 27 C 50 18, 66 16, 66 28 C 68 40, 60 46, 54 46 C 46 46, 42 40, 46 32 C 46 26, 52 24, 54 27 Z" fill="%s"/>'
                 '<circle cx="54" cy="30" r="2.6" fill="%s"/><circle cx="62" cy="30" r="2.6" fill="%s"/>'
                 '<path d="M54 38 Q58 42 62 38" stroke="#7E4A1E" stroke-width="2" fill="none" stroke-linecap="round"/>'
                 % (BROWN, FACE, BROWN, FACE, INK, INK))
        body += '</g>'
        svg(str(i + 1), 100, 100, body, "running mascot: frame %d of 17" % (i + 1))


def screenshot_shadow():
    # Stretched around a square picture that leaves 8 points at the sides, 2 above and 14 below
    # uncovered: a soft shadow falling downwards into that margin.
    svg("run_result_shadow", 40, 46,
        '<defs><filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
        '<feGaussianBlur stdDeviation="3"/></filter></defs>'
        '<rect x="7" y="5" width="26" height="31" rx="3" fill="#000000" opacity="0.28" filter="url(#soft)"/>'
        '<rect x="8" y="2" width="24" height="30" fill="#FFFFFF"/>', "the shadow frame of the screenshot picture")


if __name__ == "__main__":
    rays()
    energy_icon()
    people()
    banner()
    ribbons()
    stamp("label_already_achieved", "已达成", "#FF9B34", "achievement popup: the mark of an achieved line")
    stamp("label_not_reached", "未达成", "#A8A8AD", "achievement popup: the mark of an open line")
    page_dots()
    running_frames()
    screenshot_shadow()
