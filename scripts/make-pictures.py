#!/usr/bin/env python3
"""Draws the program's numbered pictures: res/bitmaps/NNN-role.png (button faces with their icon, the bar
background) and res/icons/NNN-role.png (list icons, program icon), each also as NNN-role@2x.png with twice
the pixels. Icons come from the Tango icon theme (Debian package tango-icon-theme); faces, badges and the
few icons the theme lacks are drawn here. Writes res/PICTURES-LICENSE from the same table.

Usage: scripts/make-pictures.py                    write every picture and the licence list
       scripts/make-pictures.py --preview FILE     also compose a preview sheet with the captions drawn in
"""
import io
import pathlib
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
TANGO = pathlib.Path("/usr/share/icons/Tango")

# Tango palette
GREEN = ("#8ae234", "#4e9a06", "#3a7304")
ORANGE = ("#fcaf3e", "#f57900", "#ce5c00")
BLUE = ("#729fcf", "#3465a4", "#204a87")
RED = ("#ef2929", "#cc0000", "#a40000")
GREY = ("#d3d7cf", "#888a85", "#555753")

# Faces: vertical gradients (top, bottom) in RGB.
BAR = ((250, 251, 252), (226, 229, 233))
HOVER = ((255, 255, 255), (232, 240, 250))
CURRENT = ((255, 255, 255), (248, 250, 252))
PRESSED = ((216, 229, 245), (196, 215, 238))
ACCENT = (52, 101, 164)
ACCENT_LIGHT = (114, 159, 207)


# ---------------------------------------------------------------------------------------------- rendering

def render_svg(svg, width, height):
    """An SVG text or file rendered at width x height pixels."""
    args = ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"]
    if isinstance(svg, pathlib.Path):
        result = subprocess.run(args + [str(svg)], capture_output=True, check=True)
    else:
        result = subprocess.run(args, input=svg.encode(), capture_output=True, check=True)
    return Image.open(io.BytesIO(result.stdout)).convert("RGBA")


def tango(name, px):
    """Tango icon `name` (e.g. "apps/help-browser") at px pixels: the theme's hand-tuned bitmap where it has
    that size, its scalable drawing otherwise."""
    tuned = TANGO / f"{px}x{px}" / f"{name}.png"
    if tuned.exists():
        return Image.open(tuned).convert("RGBA")
    return render_svg(TANGO / "scalable" / f"{name}.svg", px, px)


def svg_document(size, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}"><defs>{defs}</defs>{body}</svg>')


def gradient(name, top, bottom):
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


# ------------------------------------------------------------------------------------------- drawn icons

# Round buttons in a 48-unit design: a disc in one Tango colour with a white glyph.
GLYPHS = {
    "play": '<path d="M19 14.5 L34.5 24 L19 33.5 Z" fill="#fff" stroke="#fff" stroke-width="2" '
            'stroke-linejoin="round"/>',
    "pause": '<rect x="15" y="14" width="7" height="20" rx="1" fill="#fff"/>'
             '<rect x="26" y="14" width="7" height="20" rx="1" fill="#fff"/>',
    "rewind": '<rect x="14" y="15" width="5" height="18" rx="1" fill="#fff"/>'
              '<path d="M34 15.5 L21 24 L34 32.5 Z" fill="#fff" stroke="#fff" stroke-width="2" '
              'stroke-linejoin="round"/>',
    "check": '<path d="M14 24.5 L21 31.5 L34.5 17" fill="none" stroke="#fff" stroke-width="5" '
             'stroke-linecap="round" stroke-linejoin="round"/>',
    "info": '<circle cx="24" cy="14" r="3.2" fill="#fff"/><rect x="21" y="20" width="6" height="16" rx="1.5" '
            'fill="#fff"/>',
    "cross": '<path d="M17 17 L31 31 M31 17 L17 31" fill="none" stroke="#fff" stroke-width="5" '
             'stroke-linecap="round"/>',
}


def disc_body(colours, glyph):
    """A disc in a 48-unit design: one Tango colour, a white glyph with a faint shadow."""
    light, mid, dark = colours
    return (f'<circle cx="24" cy="24" r="21" fill="url(#face)" stroke="{dark}" stroke-width="2"/>'
            f'<circle cx="24" cy="24" r="19" fill="none" stroke="#fff" stroke-opacity="0.3" stroke-width="2"/>'
            f'<g transform="translate(0 1)" opacity="0.25">{GLYPHS[glyph].replace("#fff", "#000")}</g>'
            f'{GLYPHS[glyph]}')


def disc_svg(colours, glyph):
    return svg_document(48, disc_body(colours, glyph), gradient("face", colours[0], colours[1]))


def small_disc_svg(colours, glyph):
    """The same disc in a 16-unit design, for list icons, where the 48-unit one blurs."""
    light, mid, dark = colours
    paths = {
        "check": '<path d="M4.5 8.2 L7 10.7 L11.6 5.6" fill="none" stroke="#fff" stroke-width="2" '
                 'stroke-linecap="round" stroke-linejoin="round"/>',
        "cross": '<path d="M5.5 5.5 L10.5 10.5 M10.5 5.5 L5.5 10.5" fill="none" stroke="#fff" stroke-width="2" '
                 'stroke-linecap="round"/>',
    }
    body = (f'<circle cx="8" cy="8" r="7" fill="url(#face)" stroke="{dark}" stroke-width="1"/>'
            f'{paths[glyph]}')
    return svg_document(16, body, gradient("face", light, mid))


def disc(colours, glyph):
    def draw(px):
        return render_svg(small_disc_svg(colours, glyph) if px <= 16 else disc_svg(colours, glyph), px, px)
    return draw


# Edges and lines on odd units, so that they fall on whole pixels at 24 and at 48 pixels.
SITEMAP_SVG = svg_document(48, (
    '<path d="M25 17 V23 M9 23 H41 M9 23 V29 M25 23 V29 M41 23 V29" fill="none" stroke="#555753" '
    'stroke-width="2" stroke-linecap="square"/>'
    '<rect x="17" y="7" width="16" height="10" rx="2" fill="url(#root)" stroke="#204a87" stroke-width="2"/>'
    + "".join(f'<rect x="{x}" y="29" width="12" height="10" rx="2" fill="url(#leaf)" stroke="#555753" '
              'stroke-width="2"/>' for x in (3, 19, 35))),
    gradient("root", "#9cc0e8", "#3465a4") + gradient("leaf", "#ffffff", "#d3d7cf"))


def sitemap(px):
    return render_svg(SITEMAP_SVG, px, px)


def chain_link(path, colour, dark, outer, inner):
    """One link of a chain: a tube with a dark rim."""
    return (f'<path d="{path}" fill="none" stroke="{dark}" stroke-width="{outer}"/>'
            f'<path d="{path}" fill="none" stroke="url(#{colour})" stroke-width="{inner}"/>')


def stadium(x, y, length, radius):
    return (f"M {x} {y} h {length} a {radius} {radius} 0 0 1 0 {2 * radius} h -{length} "
            f"a {radius} {radius} 0 0 1 0 -{2 * radius} Z")


CHAIN_GRADIENTS = gradient("blue", "#9cc0e8", BLUE[1]) + gradient("grey", "#eeeeec", GREY[1])


def program_svg():
    """Two interlocked chain links and a green check: links, checked. 64-unit design."""
    blue = chain_link(stadium(8, 26, 14, 8), "blue", BLUE[2], 9, 5)
    grey = chain_link(stadium(30, 26, 14, 8), "grey", GREY[2], 9, 5)
    # The blue link passes over the grey one at their lower crossing, so the two interlock.
    chain = (f'<clipPath id="lower"><rect x="16" y="36" width="20" height="14"/></clipPath>'
             f'<g transform="rotate(-40 32 30)">{blue}{grey}<g clip-path="url(#lower)">{blue}</g></g>')
    badge = ('<circle cx="48" cy="48" r="15.5" fill="#fff"/>'
             f'<g transform="translate(35 35) scale({26 / 42})"><g transform="translate(-3 -3)">'
             f'{disc_body(GREEN, "check")}</g></g>')
    return svg_document(64, chain + badge, CHAIN_GRADIENTS + gradient("face", GREEN[0], GREEN[1]))


def program_small_svg():
    """The same in a 16-unit design with heavier lines and a smaller check."""
    blue = chain_link(stadium(4, 6, 4, 2.6), "blue", BLUE[2], 2.6, 1)
    grey = chain_link(stadium(8.5, 6, 4, 2.6), "grey", GREY[2], 2.6, 1)
    chain = (f'<clipPath id="lower"><rect x="7" y="8.5" width="6" height="4"/></clipPath>'
             f'<g transform="rotate(-40 8 8)">{blue}{grey}<g clip-path="url(#lower)">{blue}</g></g>')
    badge = ('<circle cx="11.5" cy="11.5" r="4.5" fill="#fff"/>'
             '<circle cx="11.5" cy="11.5" r="3.5" fill="url(#face)" stroke="#3a7304" stroke-width="1"/>'
             '<path d="M9.6 11.6 L11 13 L13.4 10.2" fill="none" stroke="#fff" stroke-width="1.4" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg_document(16, chain + badge, CHAIN_GRADIENTS + gradient("face", GREEN[0], GREEN[1]))


def program(svg):
    def draw(px):
        return render_svg(svg(), px, px)
    return draw


# ------------------------------------------------------------------------------------- composed icons

def badged(base, colours, glyph):
    """A Tango icon with a small disc in its lower right corner."""
    def draw(px):
        image = tango(base, px)
        size = px // 2 + (px // 16)
        mark = disc(colours, glyph)(size)
        image.alpha_composite(mark, (px - size, px - size))
        return image
    return draw


def hue_shifted(base, shift):
    """A Tango icon with its hues turned by `shift` (0..255 of a full turn)."""
    def draw(px):
        image = tango(base, px)
        h, s, v = image.convert("RGB").convert("HSV").split()
        h = h.point(lambda value: (value + shift) % 256)
        shifted = Image.merge("HSV", (h, s, v)).convert("RGB")
        shifted.putalpha(image.getchannel("A"))
        return shifted
    return draw


def with_arrow(base, leaving):
    """A page with an arrow that enters it from the left, or leaves it to the right; 4/3 as wide as high."""
    def draw(px):
        width = px * 4 // 3
        image = Image.new("RGBA", (width, px))
        page = tango(base, px)
        arrow = tango("actions/go-next", px * 2 // 3)
        page_x = 0 if leaving else width - px
        image.alpha_composite(page, (page_x, 0))
        arrow_x = width - arrow.width if leaving else 0
        image.alpha_composite(arrow, (arrow_x, px - arrow.height))
        return image
    return draw


def plain(name):
    def draw(px):
        return tango(name, px)
    return draw


# The icons, by the name the tables below use: (how to draw it at px pixels, where it comes from).
ICONS = {
    "websites": (plain("apps/internet-web-browser"), "Tango apps/internet-web-browser"),
    "reports": (plain("mimetypes/x-office-presentation"), "Tango mimetypes/x-office-presentation"),
    "about": (disc(BLUE, "info"), "drawn: blue disc with an i"),
    "print": (plain("actions/document-print"), "Tango actions/document-print"),
    "help": (plain("apps/help-browser"), "Tango apps/help-browser"),
    "start": (disc(GREEN, "play"), "drawn: green disc with a play triangle"),
    "stop": (disc(ORANGE, "pause"), "drawn: orange disc with pause bars"),
    "reset-crawl": (disc(RED, "rewind"), "drawn: red disc with a back-to-start mark"),
    "close": (disc(BLUE, "check"), "drawn: blue disc with a check mark"),
    "internal": (plain("actions/go-home"), "Tango actions/go-home"),
    "external": (plain("apps/internet-web-browser"), "Tango apps/internet-web-browser"),
    "ok": (disc(GREEN, "check"), "drawn: green disc with a check mark"),
    "redirect": (plain("actions/go-jump"), "Tango actions/go-jump"),
    "moved": (hue_shifted("actions/go-jump", 84), "Tango actions/go-jump, turned from green to blue"),
    "client-error": (badged("mimetypes/text-x-generic", RED, "cross"),
                     "Tango mimetypes/text-x-generic with a drawn red cross disc"),
    "server-error": (badged("places/network-server", RED, "cross"),
                     "Tango places/network-server with a drawn red cross disc"),
    "html": (plain("mimetypes/text-html"), "Tango mimetypes/text-html"),
    "search": (plain("actions/system-search"), "Tango actions/system-search"),
    "links-in": (with_arrow("mimetypes/text-html", leaving=False),
                 "Tango mimetypes/text-html and actions/go-next, composed"),
    "links-out": (with_arrow("mimetypes/text-html", leaving=True),
                  "Tango mimetypes/text-html and actions/go-next, composed"),
    "close-search": (plain("actions/edit-clear"), "Tango actions/edit-clear"),
    "uri-list": (plain("mimetypes/text-x-generic"), "Tango mimetypes/text-x-generic"),
    "csv": (plain("mimetypes/x-office-spreadsheet"), "Tango mimetypes/x-office-spreadsheet"),
    "sitemap": (sitemap, "drawn: a page tree"),
    "reset-filters": (plain("actions/view-refresh"), "Tango actions/view-refresh"),
    "statistics": (plain("apps/utilities-system-monitor"), "Tango apps/utilities-system-monitor"),
    "worker": (plain("categories/applications-system"), "Tango categories/applications-system"),
    "mailto": (plain("apps/internet-mail"), "Tango apps/internet-mail"),
    "warning": (plain("status/dialog-warning"), "Tango status/dialog-warning"),
    "other-file": (plain("mimetypes/unknown"), "Tango mimetypes/unknown"),
    "image": (plain("mimetypes/image-x-generic"), "Tango mimetypes/image-x-generic"),
    "javascript": (plain("mimetypes/text-x-script"), "Tango mimetypes/text-x-script"),
    "style-sheet": (plain("categories/applications-graphics"), "Tango categories/applications-graphics"),
    "program": (program(program_svg), "drawn: two chain links and a green check"),
    "program-small": (program(program_small_svg), "drawn: two chain links and a green check, heavier lines"),
}


# ------------------------------------------------------------------------------------------------- faces

def vertical_gradient(width, height, colours):
    top, bottom = colours
    image = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = (y + 0.5) / height
        draw.line([(0, y), (width - 1, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return image


def face(kind, width, height, scale):
    """A button's face at `scale`: "bar" blends with the bar, "hover" is lighter with a light accent line,
    "current" is white with the accent line of the page shown, "pressed" is the face of a toggle that is on."""
    w, h = width * scale, height * scale
    if kind == "bar":
        return vertical_gradient(w, h, BAR)
    if kind == "hover":
        image = vertical_gradient(w, h, HOVER)
        ImageDraw.Draw(image).rectangle([0, h - 2 * scale, w - 1, h - 1], fill=ACCENT_LIGHT)
        return image
    if kind == "current":
        image = vertical_gradient(w, h, CURRENT)
        ImageDraw.Draw(image).rectangle([0, h - 3 * scale, w - 1, h - 1], fill=ACCENT)
        return image
    if kind == "pressed":
        image = vertical_gradient(w, h, PRESSED)
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, w - 1, scale - 1], fill=(160, 185, 218))
        draw.rectangle([0, h - 3 * scale, w - 1, h - 1], fill=ACCENT)
        return image
    raise ValueError(kind)


def icon_look(image, look):
    """"full" colour, "off" (a toggle that is off: pale) or "disabled" (grey and faint)."""
    if look == "full":
        return image
    grey = image.convert("LA").convert("RGBA")
    keep = {"off": 0.55, "disabled": 0.35}[look]
    if look == "off":
        grey = Image.blend(grey, image, 0.35)
    grey.putalpha(grey.getchannel("A").point(lambda a: round(a * keep)))
    return grey


# ----------------------------------------------------------------------------------------------- tables

PAGE_BUTTON = (170, 36)
SMALL_BUTTON = (36, 36)
TOOLBAR_BUTTON = (62, 56)
ICON_PX = {PAGE_BUTTON: 24, SMALL_BUTTON: 24, TOOLBAR_BUTTON: 24}

# (number, role, size, face, icon, icon look)
BITMAPS = []


# The caption the program draws into a picture: (language text, caption style), by bitmap number.
CAPTIONS = {}


def states(size, icon, role, numbers, looks, caption=None):
    for number, (suffix, face_kind, look) in zip(numbers, looks):
        BITMAPS.append((number, role + suffix, size, face_kind, icon, look))
        if caption:
            CAPTIONS[number] = caption


PAGE = (("", "bar", "full"), ("-hover", "hover", "full"), ("-current", "current", "full"))
PLAIN = (("", "bar", "full"), ("-hover", "hover", "full"))
CRAWL = (("", "bar", "full"), ("-hover", "hover", "full"), ("-disabled", "bar", "disabled"))
TOGGLE = (("", "bar", "full"), ("-hover", "hover", "full"), ("-on", "pressed", "full"))

states(PAGE_BUTTON, "websites", "websites", (136, 135, 137), PAGE, (10, "page"))
states(PAGE_BUTTON, "reports", "reports", (160, 159, 161), PAGE, (12, "page"))
states(PAGE_BUTTON, "about", "about", (139, 138, 140), PAGE, (11, "page"))
states(SMALL_BUTTON, "print", "print", (167, 168), PLAIN)
states(SMALL_BUTTON, "help", "help", (132, 133), PLAIN)
states(SMALL_BUTTON, "start", "start", (152, 151, 150), CRAWL)
states(SMALL_BUTTON, "stop", "stop", (149, 148, 147), CRAWL)
states(SMALL_BUTTON, "reset-crawl", "reset-crawl", (158, 157, 156), CRAWL)
states(PAGE_BUTTON, "close", "close", (164, 163, 162), CRAWL, (303, "close"))
states(TOOLBAR_BUTTON, "internal", "internal", (178, 177, 179), TOGGLE, (514, "toolbar"))
states(TOOLBAR_BUTTON, "external", "external", (175, 174, 176), TOGGLE, (515, "toolbar"))
states(TOOLBAR_BUTTON, "ok", "below-300", (185, 184, 186), TOGGLE, (516, "toolbar"))
states(TOOLBAR_BUTTON, "redirect", "redirects", (188, 187, 189), TOGGLE, (517, "toolbar"))
states(TOOLBAR_BUTTON, "client-error", "client-errors", (182, 181, 183), TOGGLE, (518, "toolbar"))
states(TOOLBAR_BUTTON, "server-error", "server-errors", (191, 190, 192), TOGGLE, (519, "toolbar"))
states(TOOLBAR_BUTTON, "html", "html-only", (206, 205, 207), TOGGLE, (549, "toolbar"))
states(TOOLBAR_BUTTON, "search", "search", (198, 197), PLAIN, (521, "toolbar"))
states(TOOLBAR_BUTTON, "links-in", "links-in", (200, 199), PLAIN, (524, "toolbar"))
states(TOOLBAR_BUTTON, "links-out", "links-out", (202, 201), PLAIN, (525, "toolbar"))
states(TOOLBAR_BUTTON, "close-search", "close-search", (194, 193), PLAIN, (522, "toolbar"))
states(TOOLBAR_BUTTON, "uri-list", "uri-list", (210, 211), PLAIN, (554, "toolbar"))
states(TOOLBAR_BUTTON, "csv", "csv-export", (213, 212), PLAIN, (558, "toolbar"))
states(TOOLBAR_BUTTON, "sitemap", "sitemap", (215, 214), PLAIN, (560, "toolbar"))
states(TOOLBAR_BUTTON, "reset-filters", "reset-filters", (196, 195), PLAIN, (520, "toolbar"))

BACKGROUND = (219, "bar-background", (100, 80))

# (number, role, icon, 1x size)
LIST_ICONS = [
    (223, "statistics", "statistics", 16), (224, "worker", "worker", 16), (225, "external", "external", 16),
    (226, "client-error", "client-error", 16), (232, "server-error", "server-error", 16),
    (227, "html", "html", 16), (228, "mailto", "mailto", 16), (229, "ok", "ok", 16),
    (230, "warning", "warning", 16), (233, "moved-permanently", "moved", 16), (234, "redirect", "redirect", 16),
    (235, "other-file", "other-file", 16), (236, "image", "image", 16), (237, "javascript", "javascript", 16),
    (238, "style-sheet", "style-sheet", 16), (130, "program", "program", 32),
    (131, "program-small", "program-small", 16),
]


# -------------------------------------------------------------------------------------------- pictures

def icon_area(size, scale):
    """Where a button's icon goes: the square at the left of page and small buttons, the upper 65 % of
    toolbar buttons."""
    width, height = size
    if size == TOOLBAR_BUTTON:
        return (0, 0, width * scale, height * 65 // 100 * scale)
    return (0, 0, height * scale, height * scale)


def button(size, face_kind, icon, look, scale):
    image = face(face_kind, size[0], size[1], scale)
    picture = icon_look(ICONS[icon][0](ICON_PX[size] * scale), look)
    left, top, right, bottom = icon_area(size, scale)
    x = left + (right - left - picture.width) // 2
    y = top + (bottom - top - picture.height) // 2
    image.alpha_composite(picture, (x, y))
    return image


def save(image, folder, number, role, scale):
    name = f"{number}-{role}{'@2x' if scale == 2 else ''}.png"
    path = ROOT / "res" / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, optimize=True)
    return path


def remove_stale(folder, keep):
    for path in (ROOT / "res" / folder).glob("*.png"):
        if path not in keep:
            path.unlink()


def write_all():
    written = {"bitmaps": set(), "icons": set()}
    for scale in (1, 2):
        for number, role, size, face_kind, icon, look in BITMAPS:
            written["bitmaps"].add(save(button(size, face_kind, icon, look, scale), "bitmaps", number, role, scale))
        number, role, (width, height) = BACKGROUND
        written["bitmaps"].add(save(face("bar", width, height, scale), "bitmaps", number, role, scale))
        for number, role, icon, px in LIST_ICONS:
            written["icons"].add(save(ICONS[icon][0](px * scale), "icons", number, role, scale))
    for folder, keep in written.items():
        remove_stale(folder, keep)
    write_licence()


# ------------------------------------------------------------------------------------------------ licence

LICENCE_HEAD = """Numbered pictures of the desktop application
============================================

res/bitmaps/ holds the button pictures and the bar background, res/icons/ the list icons and the program
icon, each at two pixel densities (NNN-role.png and NNN-role@2x.png). scripts/make-pictures.sh builds them
all; edit that script's helper, scripts/make-pictures.py, rather than a picture.

Icons marked "Tango" are taken from the Debian package tango-icon-theme (Tango icon theme, public domain;
its copyright statement is in ICONS-LICENSE beside this file): the theme's hand-tuned bitmap where it has
the size, its scalable drawing rendered with rsvg-convert otherwise. Everything marked "drawn", every button
face and the bar background were drawn for this program by that script; they are dedicated to the public
domain, like the Tango icons they stand beside.

Button faces: "bar" is the background gradient of the button bars; "hover" a lighter face with a light blue
line at the bottom; "current" the white face with a blue line of the page shown now; "pressed" the blue face
of a filter that is on. Icon looks: "pale" for a filter that is off, "grey" for a button that is disabled.

"""


def write_licence():
    looks = {"full": "", "off": ", pale", "disabled": ", grey"}
    lines = [LICENCE_HEAD, "Bitmaps\n-------\n\n"]
    for number, role, size, face_kind, icon, look in sorted(BITMAPS):
        lines.append(f"  {f'{number}-{role}.png':<31} {size[0]}x{size[1]}, {face_kind} face{looks[look]}; "
                     f"{ICONS[icon][1]}\n")
    number, role, (width, height) = BACKGROUND
    lines.append(f"  {f'{number}-{role}.png':<31} {width}x{height}, drawn: the bar gradient\n")
    lines.append("\nIcons\n-----\n\n")
    for number, role, icon, px in sorted(LIST_ICONS):
        lines.append(f"  {f'{number}-{role}.png':<31} {px}x{px}; {ICONS[icon][1]}\n")
    (ROOT / "res" / "PICTURES-LICENSE").write_text("".join(lines), encoding="utf-8")


# ------------------------------------------------------------------------------------------------ preview

SEPARATOR = (168, 168, 168)
# Caption colours by style and by the state the picture shows (its role's suffix).
CAPTION_COLOURS = {
    "page": {"": (110, 110, 110), "-hover": (110, 110, 110), "-current": (94, 94, 94)},
    "close": {"": (94, 94, 94), "-hover": (94, 94, 94), "-disabled": (202, 202, 202)},
    "toolbar": {"": (64, 64, 64), "-hover": (64, 64, 64), "-on": (64, 64, 46)},
}


def system_font_file():
    return subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True,
                          check=True).stdout


def language_texts(language):
    texts = {}
    for line in (ROOT / "res" / "lang" / f"{language}.txt").read_text(encoding="utf-8").splitlines():
        if len(line) > 5 and line[:4].isdigit() and line[4] == "=":
            texts[int(line[:4])] = line[5:]
    return texts


class Preview:
    """The pictures as the program shows them: on the bar background, captions drawn in the system font."""

    def __init__(self, scale, language):
        self.scale = scale
        self.texts = language_texts(language)
        self.font_file = system_font_file()
        self.entries = {number: (role, size) for number, role, size, *_ in BITMAPS}
        self.too_wide = []

    def picture(self, number):
        role, size = self.entries[number]
        suffix = "@2x" if self.scale == 2 else ""
        image = Image.open(ROOT / "res" / "bitmaps" / f"{number}-{role}{suffix}.png").convert("RGBA")
        if number in CAPTIONS:
            self.caption(image, number, role, size)
        return image

    def caption(self, image, number, role, size):
        text_number, style = CAPTIONS[number]
        text = self.texts[text_number]
        s = self.scale
        colour = next(c for suffix, c in sorted(CAPTION_COLOURS[style].items(), key=lambda i: -len(i[0]))
                      if role.endswith(suffix))
        draw = ImageDraw.Draw(image)
        width, height = size
        if style == "toolbar":
            font = ImageFont.truetype(self.font_file, height * 20 // 100 * s)
            top = height * 65 // 100
            area = width
            draw.text((width * s / 2, (top + height) * s / 2), text, font=font, fill=colour, anchor="mm")
        else:
            font = ImageFont.truetype(self.font_file, height * 55 // 100 * s)
            area = width - height
            draw.text((height * s, height * s / 2), text, font=font, fill=colour, anchor="lm")
        if font.getlength(text) > area * s - 2 * s:
            self.too_wide.append(f"{text_number} {text!r} in {number}")

    def bar(self, width, height, left, right=()):
        """A button bar: pictures from the left and from the right, one-pixel separators between."""
        s = self.scale
        background = Image.open(ROOT / "res" / "bitmaps" / f"219-bar-background{'@2x' if s == 2 else ''}.png")
        image = Image.new("RGBA", (width * s, (height + 1) * s), (255, 255, 255))
        tile = background.convert("RGBA").resize((100 * s, height * s))
        for x in range(0, width * s, 100 * s):
            image.alpha_composite(tile, (x, 0))
        draw = ImageDraw.Draw(image)
        x = 0
        for number in left:
            picture = self.picture(number)
            image.alpha_composite(picture, (x, 0))
            x += picture.width
            draw.rectangle([x, 0, x + s - 1, height * s - 1], fill=SEPARATOR)
            x += s
        x = width * s
        for number in reversed(right):
            picture = self.picture(number)
            x -= picture.width
            image.alpha_composite(picture, (x, 0))
            x -= s
            draw.rectangle([x, 0, x + s - 1, height * s - 1], fill=SEPARATOR)
        draw.rectangle([0, height * s, width * s - 1, (height + 1) * s - 1], fill=SEPARATOR)
        return image


def preview_rows(scale, language):
    p = Preview(scale, language)
    rows = [
        p.bar(800, 36, (137, 160, 138), (167, 133)),
        p.bar(800, 36, (136, 159, 140), (168, 132)),
        p.bar(800, 36, (136, 161, 139), (167, 132)),
        p.bar(800, 36, (152, 147, 157), (162,)),
        p.bar(800, 36, (151, 149, 158), (163,)),
        p.bar(800, 36, (150, 148, 156), (164,)),
        p.bar(960, 56, (179, 176, 186, 187, 182, 192, 206, 198, 200, 202, 194, 210, 213, 215, 196)),
        p.bar(960, 56, (178, 175, 185, 188, 183, 191, 207, 197, 199, 201, 193, 211, 212, 214, 195)),
        p.bar(960, 56, (177, 174, 184, 189, 181, 190, 205, 198, 200, 202, 194, 210, 213, 215, 196)),
    ]
    return rows, p.too_wide


def icon_row(scale):
    s = scale
    image = Image.new("RGBA", (960 * s, 80 * s), (255, 255, 255))
    x = 8 * s
    for number, role, icon, px in LIST_ICONS:
        path = ROOT / "res" / "icons" / f"{number}-{role}{'@2x' if s == 2 else ''}.png"
        picture = Image.open(path).convert("RGBA")
        image.alpha_composite(picture, (x, 8 * s))
        dark = Image.new("RGBA", picture.size, (60, 60, 60))
        dark.alpha_composite(picture)
        image.alpha_composite(dark, (x, 44 * s))
        x += picture.width + 12 * s
    return image


def compose_preview(out):
    blocks = []
    problems = []
    for scale, language in ((1, "english"), (1, "deutsch"), (2, "english"), (2, "deutsch")):
        rows, too_wide = preview_rows(scale, language)
        problems += [f"{language}: {line}" for line in too_wide]
        blocks += rows + [icon_row(scale)]
    gap = 10
    sheet = Image.new("RGBA", (max(b.width for b in blocks) + 2 * gap,
                               sum(b.height + gap for b in blocks) + gap), (120, 124, 130))
    y = gap
    for block in blocks:
        sheet.alpha_composite(block, (gap, y))
        y += block.height + gap
    sheet.save(out)
    for line in sorted(set(problems)):
        print("caption too wide:", line)


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and (len(args) != 2 or args[0] != "--preview"):
        sys.exit(__doc__)
    write_all()
    if args:
        compose_preview(pathlib.Path(args[1]))
