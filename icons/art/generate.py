#!/usr/bin/env python3
"""Draws the embedded images from the tables and writes them as files and as
C++ sources.

Usage: generate.py <images-table> <logos-table> <svg-icons-table> <output-dir>
An image row names a freedesktop theme icon (looked up at run time) or a
pictogram (drawn by pictograms.py as SVG, rendered at run time at the size
shown): writes <output-dir>/images-svg/<getter>.svg (and <getter>.dark.svg
for the second variant), the vendor logos as pixel-art plates
<output-dir>/logos/<name>.png, the named SVG icons <output-dir>/svg/<Name>.svg,
<output-dir>/imagedata.cpp, <output-dir>/logodata.cpp, <output-dir>/svgdata.cpp
and their headers under <output-dir>/include/icons/.
Only the Python standard library is used; the same table gives the same bytes.

A dark variant is the light one with its colours mapped (near-black ->
#E0E0E0, navy -> #7AC1FF, white dropped), unless its recipe has a dark
drawing of its own (pictograms.dark_recipe).
"""

import math
import os
import re
import struct
import sys
import zlib

import pictograms

TRANSPARENT = (0, 0, 0, 0)

# A 3 x 5 pixel font for short letter groups: rows top to bottom, bits left
# to right.
FONT = {
    'A': '010101111101101', 'B': '110101110101110', 'C': '011100100100011',
    'D': '110101101101110', 'E': '111100110100111', 'F': '111100110100100',
    'G': '011100101101011', 'H': '101101111101101', 'I': '111010010010111',
    'J': '001001001101010', 'K': '101101110101101', 'L': '100100100100111',
    'M': '101111111101101', 'N': '110101101101101', 'O': '010101101101010',
    'P': '110101110100100', 'Q': '010101101110011', 'R': '110101110101101',
    'S': '011100010001110', 'T': '111010010010010', 'U': '101101101101111',
    'V': '101101101101010', 'W': '101101111111101', 'X': '101101010101101',
    'Y': '101101010010010', 'Z': '111001010100111',
    '0': '111101101101111', '1': '010110010010111', '2': '110001010100111',
    '3': '110001010001110', '4': '101101111001001', '5': '111100110001110',
    '6': '011100111101111', '7': '111001010010010', '8': '111101111101111',
    '9': '111101111001110', '+': '000010111010000', '-': '000000111000000',
    '?': '110001010000010', '!': '010010010000010', '.': '000000000000010',
    '#': '101111101111101', '{': '011010110010011', '}': '110010011010110',
    '<': '001010100010001', '>': '100010001010100', '/': '001001010100100',
    '=': '000111000111000', '*': '101010101000000', ' ': '000000000000000',
    '&': '010101010101011', '_': '000000000000111',
}


def parse_colour(text):
    text = text.lstrip('#')
    if len(text) == 6:
        text += 'ff'
    return tuple(int(text[i:i + 2], 16) for i in range(0, 8, 2))


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[TRANSPARENT] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def text(self, x, y, letters, colour, scale=1):
        for letter in letters:
            bits = FONT.get(letter.upper(), FONT['?'])
            for row in range(5):
                for col in range(3):
                    if bits[row * 3 + col] == '1':
                        self.rect(x + col * scale, y + row * scale,
                                  x + col * scale + scale - 1, y + row * scale + scale - 1, colour)
            x += 4 * scale


# Colours of the dark variant: near-black strokes light grey, navy light
# blue, white fills dropped, everything else as it is.
def dark_colour(colour):
    r, g, b, a = colour
    if max(r, g, b) <= 0x40:
        return (0xE0, 0xE0, 0xE0, a)
    if (r, g, b) == (0, 0, 0x80):
        return (0x7A, 0xC1, 0xFF, a)
    if (r, g, b) == (0xFF, 0xFF, 0xFF):
        return TRANSPARENT
    return colour


def png_bytes(canvas):
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel if pixel[3] else TRANSPARENT)
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def logo(width, height, text, colours):
    # A plain plate with the vendor's name in the largest whole-pixel scale
    # of the built-in font that fits.
    canvas = Canvas(width, height)
    ink, plate = colours[0], colours[1]
    canvas.rect(0, 0, width - 1, height - 1, plate)
    canvas.frame(0, 0, width - 1, height - 1, ink)
    scale = max(1, min((height - 6) // 6, (width - 6) // (len(text) * 4)))
    text_width = (len(text) * 4 - 1) * scale
    canvas.text((width - text_width) // 2, (height - 5 * scale) // 2, text, ink, scale)
    return canvas


def table_lines(path, columns):
    # The rows of a table as lists of fields, with their line numbers.
    # Comments are whole lines (colours start with '#' too).
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = line.split()
            if len(fields) != len(columns):
                raise SystemExit('%s:%d: expected %s' % (path, number, ' '.join(columns)))
            yield number, fields


def read_table(path):
    rows = []
    for number, fields in table_lines(path, ('getter', 'size', 'glyph', 'colours', 'variants')):
        getter, size, glyph_field, colours, variants = fields
        width, height = (int(v) for v in size.split('x'))
        if variants not in ('1', '2'):
            raise SystemExit('%s:%d: variants must be 1 or 2' % (path, number))
        rows.append((getter, width, height, glyph_field,
                     [parse_colour(c) for c in colours.split(',')], variants == '2'))
    return rows


def c_array(name, data):
    lines = ['const unsigned char %s[%d] = {' % (name, len(data))]
    for i in range(0, len(data), 20):
        lines.append('    ' + ','.join('0x%02x' % b for b in data[i:i + 20]) + ',')
    lines.append('};')
    return '\n'.join(lines)


def write_if_changed(path, data):
    # An unchanged file keeps its time stamp: nothing recompiles needlessly.
    if isinstance(data, str):
        data = data.encode('utf-8')
    try:
        with open(path, 'rb') as existing:
            if existing.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + '.tmp'
    with open(temporary, 'wb') as out:
        out.write(data)
    os.replace(temporary, path)


def write_logos(table, output):
    rows = [fields for _, fields in table_lines(table, ('name', 'size', 'text', 'colours'))]
    arrays, declarations, kept = [], [], set()
    for name, size, text, colours in rows:
        width, height = (int(v) for v in size.split('x'))
        data = png_bytes(logo(width, height, text.replace('_', ' '),
                              [parse_colour(c) for c in colours.split(',')]))
        write_if_changed(os.path.join(output, 'logos', name + '.png'), data)
        kept.add(name + '.png')
        arrays.append('extern const unsigned char %s[%d];\n%s\nextern const unsigned int %sLength = %d;'
                      % (name, len(data), c_array(name, data), name, len(data)))
        declarations.append('extern const unsigned char %s[%d];\nextern const unsigned int %sLength;'
                            % (name, len(data), name))
    remove_stale(os.path.join(output, 'logos'), kept)
    write_if_changed(os.path.join(output, 'logodata.cpp'), '\n'.join(
        ['// Generated by icons/art/generate.py from icons/art/logos.txt: do not edit.',
         '#include "icons/logodata.h"', ''] + arrays + ['']))
    write_if_changed(os.path.join(output, 'include', 'icons', 'logodata.h'), '\n'.join(
        ['// Generated by icons/art/generate.py from icons/art/logos.txt: do not edit.',
         '#pragma once', '', '// The PNG bytes of the device-vendor logos and their byte counts.']
        + declarations + ['']))


def remove_stale(folder, kept):
    # Images of rows that left a table go too: the folder holds the table.
    if os.path.isdir(folder):
        for entry in os.listdir(folder):
            if entry not in kept:
                os.remove(os.path.join(folder, entry))


# --- SVG icons -------------------------------------------------------------
# Rows of the SVG table: name, view box (width x height), glyph[:argument],
# colours (body fill, detail, outline stroke; '-' for none; a colour may be a
# macro reference such as $(IconAccent1)) and form flags ('xml': behind an XML
# declaration, 'styles2': a second empty style element, '-': neither). Glyphs
# are drawn in a 16-unit square and scaled to the view box; the body never
# takes its colour from a macro, so an icon stays visible when the references
# expand to nothing.

def svg_number(value):
    text = ('%.2f' % value).rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def svg_style(fill=None, stroke=None, width=None, extra=''):
    parts = ['fill:' + (fill if fill else 'none')]
    if stroke:
        parts.append('stroke:' + stroke)
        parts.append('stroke-width:' + svg_number(width if width is not None else 1))
    if extra:
        parts.append(extra)
    return ' style="%s"' % ';'.join(parts)


def svg_points(points):
    return ' '.join('%s,%s' % (svg_number(x), svg_number(y)) for x, y in points)


class SvgPen:
    """Collects the elements of one glyph in the 16-unit design square."""

    def __init__(self, body, detail, outline):
        self.body, self.detail, self.outline = body, detail, outline
        self.elements = []

    def _body_style(self, fill):
        return svg_style(fill, self.outline, 1) if self.outline else svg_style(fill)

    def polygon(self, points, fill=None, role='body'):
        style = self._body_style(fill or self.body) if role == 'body' else svg_style(fill)
        self.elements.append('<polygon points="%s"%s/>' % (svg_points(points), style))

    def rect(self, x, y, w, h, fill=None, role='body', rx=0):
        style = self._body_style(fill or self.body) if role == 'body' else svg_style(fill)
        corner = ' rx="%s"' % svg_number(rx) if rx else ''
        self.elements.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                             % (svg_number(x), svg_number(y), svg_number(w), svg_number(h), corner, style))

    def circle(self, cx, cy, r, fill=None, role='body'):
        style = self._body_style(fill or self.body) if role == 'body' else svg_style(fill)
        self.elements.append('<circle cx="%s" cy="%s" r="%s"%s/>'
                             % (svg_number(cx), svg_number(cy), svg_number(r), style))

    def ellipse(self, cx, cy, rx, ry, fill=None, role='body'):
        style = self._body_style(fill or self.body) if role == 'body' else svg_style(fill)
        self.elements.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                             % (svg_number(cx), svg_number(cy), svg_number(rx), svg_number(ry), style))

    def stroke(self, path, colour, width=2, cap='round'):
        self.elements.append('<path d="%s"%s/>'
                             % (path, svg_style(None, colour, width, 'stroke-linecap:' + cap + ';stroke-linejoin:round')))

    def path(self, path, fill=None, role='body'):
        style = self._body_style(fill or self.body) if role == 'body' else svg_style(fill)
        self.elements.append('<path d="%s"%s/>' % (path, style))

    def letters(self, text, colour, x0=None, y0=None, box=(0, 0, 16, 16)):
        width = len(text) * 4 - 1
        bx, by, bw, bh = box
        x = bx + (bw - width) // 2 if x0 is None else x0
        y = by + (bh - 5) // 2 if y0 is None else y0
        # The pixel font of the PNG images, one square per set bit, as one path.
        squares = []
        for letter in text:
            bits = FONT.get(letter.upper(), FONT['?'])
            for row in range(5):
                for col in range(3):
                    if bits[row * 3 + col] == '1':
                        squares.append('M%s %sh1v1h-1z' % (svg_number(x + col), svg_number(y + row)))
            x += 4
        self.path(''.join(squares), colour, role='detail')

    def group(self, transform, draw):
        start = len(self.elements)
        draw()
        inner = self.elements[start:]
        del self.elements[start:]
        self.elements.append('<g transform="%s">%s</g>' % (transform, ''.join(inner)))


def mirrored(points, direction):
    # Points drawn pointing right, turned to the direction.
    if direction == 'right':
        return points
    if direction == 'left':
        return [(16 - x, y) for x, y in points]
    if direction == 'down':
        return [(y, x) for x, y in points]
    return [(y, 16 - x) for x, y in points]


def svg_mark(pen, mark, colour, cx=8, cy=8, size=3):
    # A small mark over a body: a cross, a plus, a minus, a tick, '!', '?'.
    s = size
    if mark == 'x':
        pen.stroke('M%s %sL%s %sM%s %sL%s %s' % tuple(svg_number(v) for v in (
            cx - s, cy - s, cx + s, cy + s, cx + s, cy - s, cx - s, cy + s)), colour, 2)
    elif mark == 'plus':
        pen.stroke('M%s %sH%sM%s %sV%s' % tuple(svg_number(v) for v in (
            cx - s, cy, cx + s, cx, cy - s, cy + s)), colour, 2, 'butt')
    elif mark == 'minus':
        pen.stroke('M%s %sH%s' % tuple(svg_number(v) for v in (cx - s, cy, cx + s)), colour, 2, 'butt')
    elif mark == 'tick':
        pen.stroke('M%s %sL%s %sL%s %s' % tuple(svg_number(v) for v in (
            cx - s, cy, cx - 1, cy + s - 1, cx + s, cy - s)), colour, 2)
    elif mark in ('!', '?', 'i'):
        pen.letters(mark, colour, cx - 1, cy - 2)
    elif mark == 'dot':
        pen.circle(cx, cy, s * 0.6, colour, role='detail')


def glyph_svg(pen, name, arg):
    body, detail = pen.body, pen.detail or '#FFFFFF'
    if name == 'triangle':
        size = 2 if arg.endswith('-small') else 0
        direction = arg.split('-')[0]
        pen.polygon(mirrored([(3 + size, 2 + size), (13.5 - size, 8), (3 + size, 14 - size)], direction))
    elif name == 'play':
        pen.polygon([(2.5, 1.5), (14.5, 8), (2.5, 14.5)])
    elif name == 'pause':
        pen.rect(3.5, 2.5, 3.5, 11)
        pen.rect(9, 2.5, 3.5, 11)
    elif name == 'stop':
        pen.rect(3, 3, 10, 10, rx=1)
    elif name == 'restart':
        pen.stroke('M13 9A5 5 0 1 1 8 4', body, 2.5)
        pen.polygon([(7, 0.5), (11.5, 4), (7, 7.5)])
        if arg == 'play':
            pen.polygon([(6.5, 7), (10.5, 9.5), (6.5, 12)], detail, role='detail')
        elif arg == 'auto':
            pen.letters('A', detail, 7, 7)
    elif name == 'step':
        step_glyph(pen, arg, body, detail)
    elif name == 'arrow':
        pen.polygon(mirrored([(2, 6), (8, 6), (8, 2), (14.5, 8), (8, 14), (8, 10), (2, 10)], arg))
    elif name == 'house':
        pen.polygon([(8, 1.5), (15, 8), (13, 8), (13, 14.5), (3, 14.5), (3, 8), (1, 8)])
        pen.rect(6.5, 10, 3, 4.5, detail, role='detail')
    elif name == 'globe':
        pen.circle(8, 8, 6.5)
        pen.stroke('M8 1.5A2.8 6.5 0 0 0 8 14.5A2.8 6.5 0 0 0 8 1.5', detail, 1)
        pen.stroke('M8 1.5V14.5M1.5 8H14.5M3 4.5H13M3 11.5H13', detail, 1, 'butt')
    elif name == 'page':
        pen.polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], '#FFFFFF')
        pen.stroke('M3.5 1.5H9.8L12.5 4.2V14.5H3.5Z', body, 1)
        page_mark(pen, arg, detail)
    elif name == 'pages':
        for dx, dy in ((0, 0), (4, 4)):
            pen.polygon([(1 + dx, 1 + dy), (8 + dx, 1 + dy), (11 + dx, 4 + dy), (11 + dx, 11 + dy),
                         (1 + dx, 11 + dy)], '#FFFFFF')
            pen.stroke('M%s %sH%sL%s %sV%sH%sZ' % tuple(svg_number(v) for v in (
                1.5 + dx, 1.5 + dy, 7.8 + dx, 10.5 + dx, 4.2 + dy, 10.5 + dy, 1.5 + dx)), body, 1)
        if arg == 'all':
            pen.stroke('M7 8H13M7 10H13M7 12H13', detail, 1, 'butt')
        elif arg == 'link':
            pen.stroke('M7 12.5L12 7.5', detail, 1.5)
            pen.stroke('M6.5 10.5A1.5 1.5 0 0 0 9 13M10.5 6.5A1.5 1.5 0 0 1 13.5 9', detail, 1.2)
    elif name == 'clipboard':
        pen.rect(2.5, 2.5, 11, 13, rx=1)
        pen.rect(5.5, 1, 5, 3, detail, role='detail')
        pen.rect(4.5, 5.5, 7, 8, '#FFFFFF', role='detail')
    elif name == 'scissors':
        pen.stroke('M4 1L11 11M12 1L5 11', body, 1.5)
        pen.circle(4, 12.5, 2.2, detail, role='detail')
        pen.circle(12, 12.5, 2.2, detail, role='detail')
        pen.stroke('M4 1L11 11M12 1L5 11', body, 1.5)
    elif name == 'curve':
        points = [(1.5, 5), (7, 0.5), (7, 9.5)]
        if arg == 'redo':
            pen.stroke('M9 5H11A4 4 0 0 1 11 13H4', body, 2.5)
            pen.polygon([(16 - x, y) for x, y in points])
        else:
            pen.stroke('M7 5H5A4 4 0 0 0 5 13H12', body, 2.5)
            pen.polygon(points)
    elif name == 'letters':
        text, _, mark = arg.partition('/')
        pen.rect(1, 3, 14, 10, rx=2)
        pen.letters(text, detail)
        if mark:
            svg_mark(pen, mark, detail, 12.5, 3, 2)
    elif name == 'disc':
        pen.circle(8, 8, 7)
        svg_mark(pen, arg, detail)
    elif name == 'warning':
        pen.polygon([(8, 1), (15.5, 14.5), (0.5, 14.5)])
        pen.letters('!', detail, 7, 7)
    elif name == 'bulb':
        pen.circle(8, 6, 5)
        pen.rect(6, 10, 4, 4, detail, role='detail')
        if arg:
            svg_mark(pen, arg, detail, 8, 6, 2)
    elif name == 'funnel':
        pen.polygon([(1, 2), (15, 2), (10, 8), (10, 14.5), (6, 12.5), (6, 8)])
        if arg:
            svg_mark(pen, arg, detail, 12.5, 12.5, 2)
    elif name == 'lines':
        for i, y in enumerate((3, 6.5, 10, 13.5)):
            length = 12 if i % 2 == 0 else 8
            pen.rect(1.5, y - 1, length, 2)
        if arg:
            svg_mark(pen, arg, detail, 12.5, 11, 2.5)
    elif name == 'book':
        pen.rect(3, 1.5, 10.5, 13, rx=1)
        pen.rect(3, 1.5, 2, 13, detail, role='detail')
        pen.rect(7, 4, 4.5, 1.5, detail, role='detail')
    elif name == 'braces':
        pen.stroke('M5.5 1.5H4.5A1.5 1.5 0 0 0 3 3V6.5L1.5 8L3 9.5V13A1.5 1.5 0 0 0 4.5 14.5H5.5', body, 1.8)
        pen.stroke('M10.5 1.5H11.5A1.5 1.5 0 0 1 13 3V6.5L14.5 8L13 9.5V13A1.5 1.5 0 0 1 11.5 14.5H10.5',
                   body, 1.8)
        pen.circle(8, 8, 1.3, detail, role='detail')
    elif name == 'terminal':
        pen.rect(1, 2, 14, 12, rx=1.5)
        pen.stroke('M4 6L6.5 8L4 10M8 11H12', detail, 1.5)
    elif name == 'gear':
        points = []
        for i in range(32):
            angle = math.pi * 2 * (i + 0.5) / 32
            radius = 7.3 if (i // 2) % 2 == 0 else 5.2
            points.append((8 + radius * math.cos(angle), 8 + radius * math.sin(angle)))
        pen.polygon(points)
        pen.circle(8, 8, 2.3, detail, role='detail')
    elif name == 'sliders':
        pen.stroke('M2 4H14M2 8H14M2 12H14', body, 1.5, 'butt')
        for x, y in ((5, 4), (11, 8), (7, 12)):
            pen.rect(x - 1.5, y - 2, 3, 4, detail, role='detail')
            pen.stroke('M%s %sh3v4h-3z' % (svg_number(x - 1.5), svg_number(y - 2)), body, 1)
    elif name == 'cube':
        pen.polygon([(2, 5), (8, 8), (8, 15), (2, 12)])
        pen.polygon([(8, 8), (14, 5), (14, 12), (8, 15)], detail, role='detail')
        pen.polygon([(2, 5), (8, 2), (14, 5), (8, 8)], '#E8E8E8', role='detail')
    elif name == 'gauge':
        pen.path('M3 14A7 7 0 1 1 13 14Z')
        pen.stroke('M8 12L11.5 6.5', detail, 1.5)
        pen.circle(8, 12, 1.3, detail, role='detail')
    elif name == 'picture':
        # A framed landscape: a sun over two hills.
        pen.rect(1, 2.5, 14, 11)
        pen.rect(2.5, 4, 11, 8, detail, role='detail')
        pen.polygon([(2.5, 12), (6.5, 7), (9, 10), (10.5, 8.5), (13.5, 12)])
        pen.circle(10.8, 6, 1.3)
    elif name == 'grid':
        pen.rect(1, 2, 14, 12)
        pen.stroke('M1 6H15M1 10H15M5.5 2V14M10.5 2V14', detail, 1, 'butt')
    elif name == 'star':
        points = []
        for i in range(10):
            angle = -math.pi / 2 + math.pi * i / 5
            radius = 7.5 if i % 2 == 0 else 3.2
            points.append((8 + radius * math.cos(angle), 8.5 + radius * math.sin(angle)))
        pen.polygon(points)
    elif name == 'door':
        pen.rect(2, 1, 8, 14)
        pen.circle(8, 8.5, 0.9, detail, role='detail')
        pen.polygon([(10, 6), (13, 6), (13, 4), (15.5, 8), (13, 12), (13, 10), (10, 10)])
    elif name == 'chain':
        pen.group('rotate(-45 8 8)', lambda: (
            pen.stroke('M6 5.5H3.5A2.5 2.5 0 0 0 3.5 10.5H6', body, 2),
            pen.stroke('M10 5.5H12.5A2.5 2.5 0 0 1 12.5 10.5H10', body, 2),
            pen.stroke('M5.5 8H10.5', detail if pen.detail else body, 2)))
    elif name == 'clock':
        pen.circle(8, 8, 7)
        pen.stroke('M8 3.5V8L11 10', detail, 1.5)
    elif name == 'az':
        pen.rect(1, 1, 9, 14, rx=1)
        pen.letters('A', detail, 4, 2)
        pen.letters('Z', detail, 4, 9)
        pen.polygon([(11, 9), (15.5, 9), (13.25, 14.5)])
        pen.rect(12.5, 2, 1.5, 7)
    elif name == 'tree':
        pen.stroke('M4 4V12.5H10M4 8H10', body, 1.5, 'butt')
        for x, y in ((4, 3), (11, 8), (11, 12.5)):
            pen.rect(x - 2.5, y - 2, 5, 4, detail if (x, y) != (4, 3) else body,
                     role='detail' if (x, y) != (4, 3) else 'body')
    elif name == 'split':
        pen.rect(1, 2, 14, 12)
        pen.rect(2.5, 3.5, 4.5, 9, '#FFFFFF', role='detail')
        pen.rect(9, 3.5, 4.5, 9, detail if pen.detail else '#FFFFFF', role='detail')
    elif name == 'bars':
        for x, h in ((2, 5), (6.5, 9), (11, 12.5)):
            pen.rect(x, 15 - h, 3.5, h)
        pen.stroke('M1 15H15', detail, 1, 'butt')
    elif name == 'magnifier':
        pen.stroke('M10 10L14.5 14.5', body, 3)
        pen.circle(6.5, 6.5, 5.2)
        pen.circle(6.5, 6.5, 3.6, '#FFFFFF', role='detail')
        if arg:
            svg_mark(pen, arg, detail if pen.detail else body, 6.5, 6.5, 2)
    elif name == 'crosshair':
        pen.circle(8, 8, 6.5)
        pen.circle(8, 8, 4.5, '#FFFFFF', role='detail')
        pen.stroke('M8 0.5V5M8 11V15.5M0.5 8H5M11 8H15.5', body, 1.5, 'butt')
        pen.circle(8, 8, 1.3, detail, role='detail')
    elif name == 'tray':
        pen.polygon([(6, 1), (10, 1), (10, 5), (13, 5), (8, 10), (3, 5), (6, 5)])
        pen.path('M1 10H4V13H12V10H15V15H1Z', detail, role='detail')
        pen.stroke('M1 10H4V13H12V10H15V15H1Z', body, 1)
    elif name == 'dashedbox':
        pen.rect(3.5, 3.5, 9, 9, detail, role='detail')
        pen.elements.append('<rect x="1" y="1" width="14" height="14"%s/>'
                            % svg_style(None, body, 1.5, 'stroke-dasharray:2,1.5'))
    elif name == 'plug':
        pen.rect(2.5, 5, 11, 6, rx=1)
        pen.rect(5.5, 1, 1.5, 4)
        pen.rect(9, 1, 1.5, 4)
        pen.stroke('M8 11V15', detail, 2, 'butt')
    elif name == 'dot':
        pen.circle(8, 8, 5.5)
    elif name == 'eye':
        pen.path('M0.5 8Q8 -3 15.5 8Q8 19 0.5 8Z')
        pen.circle(8, 8, 3, detail, role='detail')
    elif name == 'box':
        pen.rect(2, 2, 12, 12, rx=1)
        svg_mark(pen, arg, detail, 8, 8, 3.5)
    else:
        raise SystemExit('unknown SVG glyph ' + name)


def page_mark(pen, mark, colour):
    if mark == 'lines':
        pen.stroke('M5 6H11M5 8.5H11M5 11H9', colour, 1, 'butt')
    elif mark == 'note':
        pen.stroke('M5 6H11M5 8.5H11M5 11H9', colour, 1, 'butt')
        pen.rect(9, 10, 4, 5, colour, role='detail')
    elif mark == 'xml':
        pen.stroke('M6.5 7L4.5 9.5L6.5 12M9.5 7L11.5 9.5L9.5 12', colour, 1.2)
    elif mark:
        svg_mark(pen, mark, colour, 8, 9.5, 2.5)


def step_glyph(pen, kind, body, detail):
    if kind in ('into', 'instruction', 'auto'):
        pen.stroke('M8 1V7', body, 2.5, 'butt')
        pen.polygon([(2.5, 6), (13.5, 6), (8, 11.5)])
        pen.circle(8, 13.8, 1.9, detail, role='detail')
        if kind == 'instruction':
            pen.stroke('M1 3H4M1 6H4M1 9H4', detail, 1.2, 'butt')
        elif kind == 'auto':
            pen.polygon([(11, 1), (15, 3.5), (11, 6)], detail, role='detail')
    elif kind == 'over':
        pen.stroke('M2.5 10A5.5 5.5 0 0 1 12 6', body, 2.5)
        pen.polygon([(9, 4), (15, 4.5), (12.5, 10)])
        pen.circle(8, 13.8, 1.9, detail, role='detail')
    elif kind == 'out':
        pen.stroke('M8 12V5', body, 2.5, 'butt')
        pen.polygon([(2.5, 6), (13.5, 6), (8, 0.5)])
        pen.circle(8, 13.8, 1.9, detail, role='detail')
    elif kind == 'cursor':
        pen.stroke('M1 8H8', body, 2.5, 'butt')
        pen.polygon([(7.5, 4), (12.5, 8), (7.5, 12)])
        pen.rect(13, 2, 2, 12, detail, role='detail')
    elif kind == 'setnext':
        pen.rect(1, 2, 2, 12, detail, role='detail')
        pen.polygon([(4, 6), (9, 6), (9, 2.5), (15, 8), (9, 13.5), (9, 10), (4, 10)])
    elif kind == 'shownext':
        pen.polygon([(1, 5.5), (8, 5.5), (8, 1.5), (15, 8), (8, 14.5), (8, 10.5), (1, 10.5)])
        pen.stroke('M1 5.5H8V1.5L15 8L8 14.5V10.5H1Z', detail, 0.8)
    else:
        raise SystemExit('unknown step ' + kind)


def svg_text(width, height, glyph_field, colours, flags):
    name, _, arg = glyph_field.partition(':')
    doubled = name.endswith('+all')
    if doubled:
        name = name[:-4]
    body, detail, outline = (colours + ['-', '-', '-'])[:3]
    pen = SvgPen(body, None if detail == '-' else detail, None if outline == '-' else outline)
    if doubled:
        # The "all threads" variants: the glyph twice, smaller and staggered.
        pen.group('translate(5.5 0) scale(0.65)', lambda: glyph_svg(pen, name, arg))
        pen.group('translate(0 5.5) scale(0.65)', lambda: glyph_svg(pen, name, arg))
    else:
        glyph_svg(pen, name, arg)
    scale = min(width, height) / 16.0
    inner = ''.join(pen.elements)
    if scale != 1:
        inner = '<g transform="scale(%s)">%s</g>' % (svg_number(scale), inner)
    parts = []
    if 'xml' in flags:
        parts.append('<?xml version="1.0" encoding="UTF-8"?>\n')
    parts.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % (width, height, width, height))
    parts.append('<style/>')
    parts.append(inner)
    if 'styles2' in flags:
        parts.append('<style/>')
    parts.append('</svg>\n')
    return ''.join(parts)


def c_string(text):
    # One C string literal per line of the text; the text is kept as it is.
    escaped = text.replace('\\', '\\\\').replace('"', '\\"')
    pieces = []
    for line in escaped.split('\n'):
        pieces.append(line)
    lines = []
    for i, piece in enumerate(pieces):
        if i < len(pieces) - 1:
            piece += '\\n'
        if piece:
            while len(piece) > 100:
                cut = 100
                while piece[cut - 1] == '\\':
                    cut -= 1
                lines.append('    "%s"' % piece[:cut])
                piece = piece[cut:]
            lines.append('    "%s"' % piece)
    return '\n'.join(lines)


def svg_variable(name):
    # Lower camel case; a name that is one abbreviation is lower-cased whole.
    lowered = name.lower() if name.isupper() else name[0].lower() + name[1:]
    return lowered + 'SvgText'


def write_svg_icons(table, output):
    rows = [fields for _, fields in table_lines(table, ('name', 'size', 'glyph', 'colours', 'form'))]
    names = [row[0] for row in rows]
    if len(set(names)) != len(names):
        raise SystemExit('an SVG icon is listed twice')
    definitions, declarations, entries, kept = [], [], [], set()
    for name, size, glyph_field, colours, form in rows:
        width, height = (int(v) for v in size.split('x'))
        text = svg_text(width, height, glyph_field, colours.split(','), form.split(','))
        write_if_changed(os.path.join(output, 'svg', name + '.svg'), text)
        kept.add(name + '.svg')
        variable = svg_variable(name)
        definitions.append('extern const char %s[] =\n%s;' % (variable, c_string(text)))
        declarations.append('extern const char %s[];' % variable)
        entries.append('    {"%s", %s},' % (name, variable))
    remove_stale(os.path.join(output, 'svg'), kept)
    write_if_changed(os.path.join(output, 'svgdata.cpp'), '\n'.join(
        ['// Generated by icons/art/generate.py from icons/art/svgicons.txt: do not edit.',
         '#include "icons/svgtexts.h"', ''] + definitions + [
         '', 'const SvgTextEntry *svgTextCatalog(int &count)', '{',
         '    static const SvgTextEntry entries[] = {'] + entries + [
         '    };', '    count = int(sizeof entries / sizeof entries[0]);', '    return entries;', '}', '']))
    write_if_changed(os.path.join(output, 'include', 'icons', 'svgtexts.h'), '\n'.join(
        ['// Generated by icons/art/generate.py from icons/art/svgicons.txt: do not edit.',
         '#pragma once', '',
         '// The SVG documents of the named SVG icons: NUL-terminated UTF-8 texts in',
         '// constant data, referenced by the icons and never copied.'] + declarations + [
         '', '// Every text with its icon name, in the order of the table.',
         'struct SvgTextEntry', '{', '    const char *name;', '    const char *text;', '};',
         'const SvgTextEntry *svgTextCatalog(int &count);', '']))


# --- Images that are no pixel art ------------------------------------------
# A row's glyph may name an icon of the freedesktop theme ("theme:NAME", or
# "themedark:NAME" for the dark twin), looked up at run time, or a pictogram
# ("svg:RECIPE", "svgdark:RECIPE" drawn under the dark colour rule) drawn here as
# SVG and rendered at run time at the row's size.

PRODUCT_NAME = 'Tessary'


def image_svg(recipe, width, height, colours):
    def hexcolour(c):
        return '#%02X%02X%02X' % c[:3]
    main = hexcolour(colours[0])
    # Rows of three colours are outline, paper and mark: the mark is the detail.
    detail = hexcolour(colours[-1]) if len(colours) > 1 else None
    picture = pictograms.sized_picture(recipe, width, height, [hexcolour(c) for c in colours], PRODUCT_NAME)
    if picture is not None:
        inner, view = picture, (width, height)
    else:
        pen = SvgPen(main, detail, None)
        pictograms.pictogram(pen, recipe, glyph_svg)
        inner, view = ''.join(pen.elements), (16, 16)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (width, height, view[0], view[1], inner))


def dark_svg(text):
    # The colour rule of the pixel images, applied to every colour of the text.
    def replace(match):
        colour = dark_colour(parse_colour(match.group(0)))
        return 'none' if colour == TRANSPARENT else '#%02X%02X%02X' % colour[:3]
    return re.sub(r'#[0-9A-Fa-f]{6}\b', replace, text)


def main():
    if len(sys.argv) != 5:
        raise SystemExit('usage: generate.py <images-table> <logos-table> <svg-icons-table> <output-dir>')
    table, logos, svg_icons, output = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    write_logos(logos, output)
    write_svg_icons(svg_icons, output)
    rows = read_table(table)
    names = [row[0] for row in rows]
    if len(set(names)) != len(names):
        raise SystemExit('a getter is listed twice')

    arrays, getters, entries, declarations = [], [], [], []
    svg_kept = set()
    for getter, width, height, glyph_field, colours, two in rows:
        declarations.append('QPixmap *%s();' % getter)
        kind, _, recipe = glyph_field.partition(':')
        if kind in ('theme', 'themedark'):
            variant = 'ThemeVariant::ByAppearance' if two else (
                'ThemeVariant::Dark' if kind == 'themedark' else 'ThemeVariant::Light')
            getters.append('QPixmap *%s()\n{\n    static QPixmap *slot;\n'
                           '    return imageFromTheme(slot, "%s", %d, %d, %s);\n}'
                           % (getter, recipe, width, height, variant))
            entries.append('    {"%s", nullptr, 0, nullptr, 0, %d, %d, "%s", %s, nullptr, nullptr, ""},'
                           % (getter, width, height, recipe, 'true' if kind == 'themedark' else 'false'))
            continue
        if kind in ('svg', 'svgdark'):
            light = image_svg(recipe, width, height, colours)
            if kind == 'svgdark':
                light = dark_svg(light)
            own_dark = pictograms.dark_recipe(recipe)
            dark = dark_svg(image_svg(own_dark, width, height, colours[1:]) if own_dark else light)
            texts = [('light', light)] + ([('dark', dark)] if two else [])
            for variant, text in texts:
                file_name = getter + ('.dark' if variant == 'dark' else '') + '.svg'
                write_if_changed(os.path.join(output, 'images-svg', file_name), text)
                svg_kept.add(file_name)
                arrays.append('const char %s_%sSvg[] =\n%s;' % (getter, variant, c_string(text)))
            if two:
                getters.append('QPixmap *%s()\n{\n    static QPixmap *slot;\n'
                               '    return imageFromSvg(slot, %s_lightSvg, %s_darkSvg, %d, %d);\n}'
                               % (getter, getter, getter, width, height))
            else:
                getters.append('QPixmap *%s()\n{\n    static QPixmap *slot;\n'
                               '    return imageFromSvg(slot, %s_lightSvg, %d, %d);\n}'
                               % (getter, getter, width, height))
            entries.append('    {"%s", nullptr, 0, nullptr, 0, %d, %d, nullptr, false, %s_lightSvg, %s, "%s"},'
                           % (getter, width, height, getter, (getter + '_darkSvg') if two else 'nullptr',
                              pictograms.text_of(recipe).replace('\\', '\\\\').replace('"', '\\"')))
            continue
        raise SystemExit('%s: unknown image kind %s (rows name a theme icon or a pictogram, svg:RECIPE)'
                         % (getter, kind))
    remove_stale(os.path.join(output, 'images-svg'), svg_kept)

    # No image is pixel art any more: files a build tree still holds go.
    remove_stale(os.path.join(output, 'png'), set())
    source = ['// Generated by icons/art/generate.py from icons/art/images.txt: do not edit.',
              '#include "icons/images.h"', '#include "icons/imageslot.h"', '',
              'namespace {', ''] + arrays + ['', '} // namespace', ''] + getters + [
              '', 'const ImageCatalogEntry *imageCatalog(int &count)', '{',
              '    static const ImageCatalogEntry entries[] = {'] + entries + [
              '    };', '    count = int(sizeof entries / sizeof entries[0]);',
              '    return entries;', '}', '']
    header = ['// Generated by icons/art/generate.py from icons/art/images.txt: do not edit.',
              '#pragma once', '', 'class QPixmap;', '',
              '// Every image getter: the same pixmap on every call, made at the first',
              '// one (see icons/imageslot.h); never null, never to be deleted.'] + declarations + [
              '', '// The stored bytes of every image, for overviews of all of them.',
              'struct ImageCatalogEntry', '{', '    const char *getter;',
              '    const unsigned char *light;', '    unsigned int lightLength;',
              '    const unsigned char *dark; // null for a one-image getter',
              '    unsigned int darkLength;',
              '    int width;', '    int height;',
              '    // A theme image: its freedesktop name (null otherwise), and whether the',
              '    // dark twin of the theme supplies it.',
              '    const char *themeName;', '    bool darkTheme;',
              '    // A pictogram: its SVG texts (null otherwise; the dark one for a',
              '    // two-image getter).',
              '    const char *svgLight;', '    const char *svgDark;',
              '    // The letters or digits the image shows, empty for none.',
              '    const char *text;', '};',
              'const ImageCatalogEntry *imageCatalog(int &count);', '']
    write_if_changed(os.path.join(output, 'imagedata.cpp'), '\n'.join(source))
    write_if_changed(os.path.join(output, 'include', 'icons', 'images.h'), '\n'.join(header))


if __name__ == '__main__':
    main()
