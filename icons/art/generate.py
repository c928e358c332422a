#!/usr/bin/env python3
"""Draws the embedded images from images.txt and writes them as PNG files and
as a C++ source with one constant byte array per image.

Usage: generate.py <images-table> <logos-table> <output-dir>
Writes <output-dir>/png/<getter>.png (and <getter>.dark.png for the second
variant), <output-dir>/logos/<name>.png, <output-dir>/imagedata.cpp,
<output-dir>/logodata.cpp and their headers under <output-dir>/include/icons/.
Only the Python standard library is used; the same table gives the same bytes.

Images are pixel art without anti-aliasing: every pixel is one of the row's
colours or transparent, so the dark variant is the light one with its colours
mapped (near-black -> #E0E0E0, navy -> #7AC1FF, white dropped).
"""

import os
import struct
import sys
import zlib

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

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, colour)

    def ellipse(self, x0, y0, x1, y1, colour, ring=False):
        # Pixel centres inside the ellipse (a ring: inside, but not inside
        # the ellipse one pixel smaller all round).
        cx, cy = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
        rx, ry = (x1 - x0 + 1) / 2, (y1 - y0 + 1) / 2

        def inside(x, y, shrink):
            a, b = rx - shrink, ry - shrink
            if a <= 0 or b <= 0:
                return False
            return ((x + 0.5 - cx) / a) ** 2 + ((y + 0.5 - cy) / b) ** 2 <= 1.0

        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if inside(x, y, 0) and not (ring and inside(x, y, 1.5)):
                    self.set(x, y, colour)

    def text(self, x, y, letters, colour, scale=1):
        for letter in letters:
            bits = FONT.get(letter.upper(), FONT['?'])
            for row in range(5):
                for col in range(3):
                    if bits[row * 3 + col] == '1':
                        self.rect(x + col * scale, y + row * scale,
                                  x + col * scale + scale - 1, y + row * scale + scale - 1, colour)
            x += 4 * scale

    def polygon(self, points, colour):
        # Even-odd fill by pixel centres.
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                inside = False
                for i in range(len(points)):
                    ax, ay = points[i]
                    bx, by = points[i - 1]
                    if (ay > py) != (by > py):
                        if px < ax + (py - ay) * (bx - ax) / (by - ay):
                            inside = not inside
                if inside:
                    self.set(x, y, colour)


# Glyphs: each draws into the whole canvas with the row's colours (the first
# is the main colour, later ones fills or marks) and an optional argument.

def margins(c):
    m = max(1, min(c.width, c.height) // 8)
    return m, m, c.width - 1 - m, c.height - 1 - m


def arrow_points(direction, x0, y0, x1, y1):
    mx, my = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
    w, h = x1 + 1 - x0, y1 + 1 - y0
    shaft = max(1.0, min(w, h) / 6)
    right = [(x0, my - shaft), (mx, my - shaft), (mx, y0), (x1 + 1, my), (mx, y1 + 1),
             (mx, my + shaft), (x0, my + shaft)]
    if direction == 'right':
        return right
    if direction == 'left':
        return [(x0 + x1 + 1 - x, y) for x, y in right]
    down = [(mx - (y - my) * h / w, my + (x - mx) * h / w) for x, y in right]
    if direction == 'down':
        return down
    return [(x, y0 + y1 + 1 - y) for x, y in down]


def chevron(c, colour, direction, box):
    x0, y0, x1, y1 = box
    mx, my = (x0 + x1) // 2, (y0 + y1) // 2
    half = max(1, min(x1 - x0, y1 - y0) // 3)
    for t in (0, 1):
        if direction == 'right':
            c.line(mx - half // 2 + t, my - half, mx + half // 2 + t + 1, my, colour)
            c.line(mx + half // 2 + t + 1, my, mx - half // 2 + t, my + half, colour)
        elif direction == 'left':
            c.line(mx + half // 2 - t, my - half, mx - half // 2 - t - 1, my, colour)
            c.line(mx - half // 2 - t - 1, my, mx + half // 2 - t, my + half, colour)
        elif direction == 'down':
            c.line(mx - half, my - half // 2 + t, mx, my + half // 2 + t + 1, colour)
            c.line(mx, my + half // 2 + t + 1, mx + half, my - half // 2 + t, colour)
        else:
            c.line(mx - half, my + half // 2 - t, mx, my - half // 2 - t - 1, colour)
            c.line(mx, my - half // 2 - t - 1, mx + half, my + half // 2 - t, colour)


def draw_letters(c, colour, letters, box=None):
    x0, y0, x1, y1 = box or (0, 0, c.width - 1, c.height - 1)
    width = len(letters) * 4 - 1
    c.text(x0 + (x1 - x0 + 1 - width) // 2, y0 + (y1 - y0 + 1 - 5) // 2, letters, colour)


def glyph(c, name, arg, colours):
    main = colours[0]
    second = colours[1] if len(colours) > 1 else main
    third = colours[2] if len(colours) > 2 else second
    x0, y0, x1, y1 = margins(c)
    W, H = c.width, c.height
    if name == 'blank':
        return
    if name == 'disc':
        c.ellipse(x0, y0, x1, y1, main)
    elif name == 'ring':
        c.ellipse(x0, y0, x1, y1, main, ring=True)
    elif name == 'dot':
        r = max(1, min(W, H) // 4)
        c.ellipse(W // 2 - r, H // 2 - r, W // 2 + r - 1, H // 2 + r - 1, main)
    elif name == 'square':
        c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, main)
    elif name == 'outline':
        c.frame(0, 0, W - 1, H - 1, main)
    elif name == 'triangle':
        c.polygon([(x0, y0), (x1 + 1, (y0 + y1 + 1) / 2), (x0, y1 + 1)], main)
    elif name == 'arrow':
        c.polygon(arrow_points(arg or 'right', x0, y0, x1, y1), main)
    elif name == 'chevron':
        chevron(c, main, arg or 'right', (x0, y0, x1, y1))
    elif name == 'cross':
        for t in (0, 1):
            c.line(x0 + t, y0, x1 - 1 + t, y1, main)
            c.line(x1 - 1 + t, y0, x0 + t, y1, main)
    elif name == 'tick':
        for t in (0, 1):
            c.line(x0, (y0 + y1) // 2 + t, (x0 + x1) // 2 - 1, y1 - 1 + t, main)
            c.line((x0 + x1) // 2 - 1, y1 - 1 + t, x1, y0 + 1 + t, main)
    elif name in ('circle', 'button'):
        # A disc with a mark on it: a letter group, a cross, a tick or a chevron.
        c.ellipse(x0, y0, x1, y1, main)
        inner = (x0 + 2, y0 + 2, x1 - 2, y1 - 2)
        if arg in ('cross', 'tick'):
            glyph_in_box(c, arg, second, inner)
        elif arg and arg.startswith('chevron-'):
            chevron(c, second, arg.split('-', 1)[1], inner)
        else:
            draw_letters(c, second, arg or '!')
    elif name == 'letters':
        draw_letters(c, main, arg or '?')
    elif name == 'plate':
        c.rect(0, 0, W - 1, H - 1, second)
        c.frame(0, 0, W - 1, H - 1, main)
        draw_letters(c, main, arg or '?')
    elif name == 'page':
        fold = max(2, W // 4)
        c.rect(x0 + 1, y0, x1 - 1, y1, second)
        c.frame(x0 + 1, y0, x1 - 1, y1, main)
        for k in range(fold):
            c.set(x1 - 1 - k, y0 + fold - 1 - k, main)
            for j in range(k):
                c.set(x1 - 1 - j, y0 + fold - 1 - k, TRANSPARENT)
        if arg:
            draw_letters(c, third, arg, (x0 + 1, y0 + fold, x1 - 1, y1))
    elif name in ('folder', 'folderopen'):
        tab = max(2, H // 4)
        c.rect(x0, y0 + tab, x1, y1, second)
        c.rect(x0, y0 + tab - 1, (x0 + x1) // 2, y0 + tab - 1, main)
        c.frame(x0, y0 + tab, x1, y1, main)
        if name == 'folderopen':
            c.line(x0 + 2, y0 + tab + 3, x1, y0 + tab + 3, main)
        if arg:
            draw_letters(c, third, arg, (x0, y0 + tab, x1, y1))
    elif name == 'cube':
        d = max(2, W // 5)
        c.rect(x0, y0 + d, x1 - d, y1, main)
        c.polygon([(x0, y0 + d), (x0 + d, y0), (x1 + 1, y0), (x1 + 1 - d, y0 + d)], second)
        c.polygon([(x1 + 1 - d, y0 + d), (x1 + 1, y0), (x1 + 1, y1 + 1 - d), (x1 + 1 - d, y1 + 1)], third)
        if arg == 'lock':
            padlock(c, colours[-1], (W // 2, H // 2, W - 1, H - 1))
    elif name == 'padlock':
        padlock(c, main, (0, 0, W - 1, H - 1))
    elif name == 'chip':
        c.rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, main)
        for p in range(x0 + 3, x1 - 2, 2):
            c.set(p, y0 + 1, second)
            c.set(p, y1 - 1, second)
        for p in range(y0 + 3, y1 - 2, 2):
            c.set(x0 + 1, p, second)
            c.set(x1 - 1, p, second)
        if arg:
            draw_letters(c, third, arg, (x0 + 2, y0 + 2, x1 - 2, y1 - 2))
    elif name == 'lines':
        # Text lines: align left/right/centre, or a list.
        step = max(2, (y1 - y0) // 4)
        for i, y in enumerate(range(y0 + 1, y1, step)):
            length = (x1 - x0) - (i % 2) * (x1 - x0) // 3
            if arg == 'right':
                c.rect(x1 - length, y, x1, y, main)
            elif arg == 'center':
                start = x0 + ((x1 - x0) - length) // 2
                c.rect(start, y, start + length, y, main)
            elif arg == 'list':
                c.rect(x0, y, x0 + 1, y, second)
                c.rect(x0 + 3, y, x0 + 3 + length - 3, y, main)
            else:
                c.rect(x0, y, x0 + length, y, main)
    elif name == 'hourglass':
        c.polygon([(x0 + 1, y0), (x1, y0), ((x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2)], main)
        c.polygon([(x0 + 1, y1 + 1), (x1, y1 + 1), ((x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2)], main)
    elif name == 'lightning':
        c.polygon([(W * 0.6, 0), (W * 0.2, H * 0.55), (W * 0.5, H * 0.55), (W * 0.35, H),
                   (W * 0.8, H * 0.4), (W * 0.5, H * 0.4)], main)
        if arg:
            chevron(c, second, arg, (0, H // 2, W // 2, H - 1))
    elif name == 'stars':
        count = int(arg or '0')
        step = W // 5
        for i in range(5):
            colour = main if i < count else second
            cx = i * step + step // 2
            c.polygon([(cx, 3), (cx + step / 2 - 1, H / 2), (cx, H - 3), (cx - step / 2 + 1, H / 2)], colour)
    elif name == 'slider':
        c.ellipse(0, 0, H - 1, H - 1, second)
        c.ellipse(W - H, 0, W - 1, H - 1, second)
        c.rect(H // 2, 0, W - H // 2, H - 1, second)
        draw_letters(c, main, arg or '---')
    elif name == 'busy':
        # Four frames of a turning mark: a ring with one bright quarter.
        c.ellipse(x0, y0, x1, y1, second, ring=True)
        q = int(arg or '1') - 1
        half = ((x0 + x1) // 2, (y0 + y1) // 2)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                right, lower = x > half[0], y > half[1]
                if c.pixels[y][x] == second and [(False, False), (True, False), (True, True), (False, True)][q] == (right, lower):
                    c.set(x, y, main)
    else:
        raise SystemExit('unknown glyph ' + name)


def glyph_in_box(c, name, colour, box):
    x0, y0, x1, y1 = box
    if name == 'cross':
        c.line(x0, y0, x1, y1, colour)
        c.line(x1, y0, x0, y1, colour)
    else:
        c.line(x0, (y0 + y1) // 2, (x0 + x1) // 2 - 1, y1, colour)
        c.line((x0 + x1) // 2 - 1, y1, x1, y0, colour)


def padlock(c, colour, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    c.frame(x0 + w // 4, y0, x1 - w // 4, y0 + h // 2, colour)
    c.rect(x0, y0 + h // 2 - 1 if h > 4 else y0, x1, y1, colour)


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


def draw(width, height, glyph_field, colours):
    name, _, arg = glyph_field.partition(':')
    canvas = Canvas(width, height)
    glyph(canvas, name, arg, colours)
    return canvas


def dark_variant(light, glyph_field, colours):
    name, _, arg = glyph_field.partition(':')
    if name == 'button' and arg.startswith('chevron-'):
        # The disclosure button: round and light blue on light windows, the
        # bare chevron on dark ones.
        bare = Canvas(light.width, light.height)
        chevron(bare, dark_colour(colours[1]), arg.split('-', 1)[1], margins(bare))
        return bare
    dark = Canvas(light.width, light.height)
    dark.pixels = [[dark_colour(p) if p[3] else TRANSPARENT for p in row] for row in light.pixels]
    return dark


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


def main():
    if len(sys.argv) != 4:
        raise SystemExit('usage: generate.py <images-table> <logos-table> <output-dir>')
    table, logos, output = sys.argv[1], sys.argv[2], sys.argv[3]
    write_logos(logos, output)
    rows = read_table(table)
    names = [row[0] for row in rows]
    if len(set(names)) != len(names):
        raise SystemExit('a getter is listed twice')

    arrays, getters, entries, declarations, kept = [], [], [], [], set()
    for getter, width, height, glyph_field, colours, two in rows:
        light = draw(width, height, glyph_field, colours)
        light_png = png_bytes(light)
        write_if_changed(os.path.join(output, 'png', getter + '.png'), light_png)
        kept.add(getter + '.png')
        arrays.append(c_array(getter + '_light', light_png))
        declarations.append('QPixmap *%s();' % getter)
        if two:
            dark_png = png_bytes(dark_variant(light, glyph_field, colours))
            write_if_changed(os.path.join(output, 'png', getter + '.dark.png'), dark_png)
            kept.add(getter + '.dark.png')
            arrays.append(c_array(getter + '_dark', dark_png))
            getters.append('QPixmap *%s()\n{\n    static QPixmap *slot;\n'
                           '    return imageFromSlot(slot, %s_light, sizeof %s_light, %s_dark, sizeof %s_dark);\n}'
                           % (getter, getter, getter, getter, getter))
            entries.append('    {"%s", %s_light, sizeof %s_light, %s_dark, sizeof %s_dark},'
                           % (getter, getter, getter, getter, getter))
        else:
            getters.append('QPixmap *%s()\n{\n    static QPixmap *slot;\n'
                           '    return imageFromSlot(slot, %s_light, sizeof %s_light);\n}'
                           % (getter, getter, getter))
            entries.append('    {"%s", %s_light, sizeof %s_light, nullptr, 0},'
                           % (getter, getter, getter))

    remove_stale(os.path.join(output, 'png'), kept)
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
              '    unsigned int darkLength;', '};',
              'const ImageCatalogEntry *imageCatalog(int &count);', '']
    write_if_changed(os.path.join(output, 'imagedata.cpp'), '\n'.join(source))
    write_if_changed(os.path.join(output, 'include', 'icons', 'images.h'), '\n'.join(header))


if __name__ == '__main__':
    main()
