"""Pictograms of the image store: shapes and symbols drawn as SVG in a
16-unit design square, built on the glyphs of the SVG icons (generate.py's
glyph_svg). A recipe is BASE[:ARGUMENT][+BADGE]: the badge is a small
disc in the lower right corner with a white mark (plus, x, tick, play, ...).

Text appears only where the picture is a letter or number by nature (digits
of a number base, "Aa" of letter case, the product name of the banner): the
`glyph` base draws it large, in the installed sans-serif font."""

import math

BADGE_COLOURS = {
    'plus': '#20A040', 'tick': '#20A040', 'play': '#20A040', 'down': '#2060D0', 'up': '#2060D0',
    'x': '#D02020', 'minus': '#D02020', 'stop': '#D02020', 'pause': '#2060D0', 'reset': '#2060D0',
    'left': '#2060D0', 'right': '#2060D0', 'lock': '#B08000', 'star': '#E0A000', 'link': '#2060D0',
    'gear': '#606060', 'page': '#606060', 'lines': '#606060', 'locate': '#2060D0',
}


def n(value):
    text = ('%.2f' % value).rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def text_element(text, x, y, size, colour, weight='bold', anchor='middle'):
    escaped = text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    return ('<text x="%s" y="%s" style="font-family:DejaVu Sans,sans-serif;font-size:%spx;font-weight:%s;'
            'fill:%s;text-anchor:%s">%s</text>' % (n(x), n(y), n(size), weight, colour, anchor, escaped))


def glyph_text(pen, text, colour, box=(0, 0, 16, 16)):
    # Large type filling the box's height (a capital is about 0.73 of the
    # font size high); text too wide for the box is narrowed, never shrunk.
    bx, by, bw, bh = box
    size = bh / 0.76
    squeeze = min(1.0, bw / (0.66 * size * max(1, len(text))))
    cx = bx + bw / 2
    element = text_element(text, cx, by + bh / 2 + size * 0.36, size, colour)
    if squeeze < 1:
        element = '<g transform="translate(%s 0) scale(%s 1) translate(-%s 0)">%s</g>' % (
            n(cx), n(squeeze), n(cx), element)
    pen.elements.append(element)


def mark(pen, kind, cx, cy, s, colour='#FFFFFF'):
    w = max(1.2, s / 1.8)
    if kind == 'plus':
        pen.stroke('M%s %sH%sM%s %sV%s' % (n(cx - s), n(cy), n(cx + s), n(cx), n(cy - s), n(cy + s)), colour, w, 'butt')
    elif kind == 'minus':
        pen.stroke('M%s %sH%s' % (n(cx - s), n(cy), n(cx + s)), colour, w, 'butt')
    elif kind == 'x':
        pen.stroke('M%s %sL%s %sM%s %sL%s %s' % (n(cx - s), n(cy - s), n(cx + s), n(cy + s),
                                                 n(cx + s), n(cy - s), n(cx - s), n(cy + s)), colour, w)
    elif kind == 'tick':
        pen.stroke('M%s %sL%s %sL%s %s' % (n(cx - s), n(cy), n(cx - s * 0.3), n(cy + s * 0.7),
                                           n(cx + s), n(cy - s * 0.8)), colour, w)
    elif kind == 'play':
        pen.polygon([(cx - s * 0.6, cy - s), (cx + s, cy), (cx - s * 0.6, cy + s)], colour, role='detail')
    elif kind == 'pause':
        pen.rect(cx - s * 0.9, cy - s, s * 0.7, 2 * s, colour, role='detail')
        pen.rect(cx + s * 0.2, cy - s, s * 0.7, 2 * s, colour, role='detail')
    elif kind == 'stop':
        pen.rect(cx - s * 0.8, cy - s * 0.8, s * 1.6, s * 1.6, colour, role='detail')
    elif kind in ('up', 'down', 'left', 'right'):
        points = [(-1, -0.35), (0.1, -0.35), (0.1, -1), (1.05, 0), (0.1, 1), (0.1, 0.35), (-1, 0.35)]
        turn = {'right': 0, 'down': 90, 'left': 180, 'up': 270}[kind]
        a = math.radians(turn)
        pen.polygon([(cx + s * (x * math.cos(a) - y * math.sin(a)), cy + s * (x * math.sin(a) + y * math.cos(a)))
                     for x, y in points], colour, role='detail')
    elif kind == 'reset':
        pen.stroke('M%s %sA%s %s 0 1 1 %s %s' % (n(cx + s * 0.8), n(cy + s * 0.2), n(s * 0.8), n(s * 0.8),
                                                  n(cx), n(cy - s * 0.8)), colour, w * 0.8)
        pen.polygon([(cx - s * 0.1, cy - s * 1.3), (cx + s * 0.7, cy - s * 0.8), (cx - s * 0.1, cy - s * 0.2)],
                    colour, role='detail')
    elif kind == 'lock':
        pen.rect(cx - s * 0.8, cy - s * 0.1, s * 1.6, s * 1.1, colour, role='detail')
        pen.stroke('M%s %sV%sA%s %s 0 0 1 %s %sV%s' % (n(cx - s * 0.5), n(cy), n(cy - s * 0.4), n(s * 0.5),
                                                       n(s * 0.5), n(cx + s * 0.5), n(cy - s * 0.4), n(cy)),
                   colour, w * 0.7)
    elif kind == 'star':
        points = []
        for i in range(10):
            angle = -math.pi / 2 + math.pi * i / 5
            radius = s * 1.1 if i % 2 == 0 else s * 0.45
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
        pen.polygon(points, colour, role='detail')
    elif kind == 'chevron':
        pen.stroke('M%s %sL%s %sL%s %s' % (n(cx - s * 0.4), n(cy - s), n(cx + s * 0.6), n(cy), n(cx - s * 0.4),
                                           n(cy + s)), colour, w)
    elif kind in ('link', 'locate', 'gear', 'page', 'lines', 'dot'):
        if kind == 'locate':
            pen.stroke('M%s %sH%sM%s %sV%s' % (n(cx - s), n(cy), n(cx + s), n(cx), n(cy - s), n(cy + s)), colour, w * 0.7)
            pen.circle(cx, cy, s * 0.45, colour, role='detail')
        elif kind == 'lines':
            pen.stroke('M%s %sH%sM%s %sH%sM%s %sH%s' % (n(cx - s), n(cy - s * 0.6), n(cx + s), n(cx - s), n(cy),
                                                      n(cx + s), n(cx - s), n(cy + s * 0.6), n(cx + s * 0.4)),
                       colour, w * 0.6, 'butt')
        else:
            pen.circle(cx, cy, s * 0.6, colour, role='detail')
    else:
        raise SystemExit('unknown mark ' + kind)


def badge(pen, kind):
    colour = BADGE_COLOURS.get(kind, '#2060D0')
    pen.elements.append('<circle cx="11.5" cy="11.5" r="4.3" style="fill:%s;stroke:#FFFFFF;stroke-width:1"/>'
                        % colour)
    mark(pen, kind, 11.5, 11.5, 2.3)


def sheet(pen, x, y, w, h, fold=3):
    pen.polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)], '#FFFFFF', role='detail')
    pen.stroke('M%s %sH%sL%s %sV%sH%sZ' % (n(x + 0.5), n(y + 0.5), n(x + w - fold), n(x + w - 0.5), n(y + fold),
                                           n(y + h - 0.5), n(x + 0.5)), pen.body, 1)


def window(pen, x, y, w, h):
    pen.rect(x, y, w, h, '#FFFFFF', role='detail')
    pen.stroke('M%s %sh%sv%sh-%sZ' % (n(x + 0.5), n(y + 0.5), n(w - 1), n(h - 1), n(w - 1)), pen.body, 1)
    pen.rect(x, y, w, 3, pen.body, role='detail')


def chip(pen, x0=3, y0=3, size=10):
    for i in range(3):
        offset = x0 + 2 + i * (size - 4) / 2 - 0.5
        for px, py, pw, ph in ((offset, y0 - 2, 1.2, 2), (offset, y0 + size, 1.2, 2),
                               (x0 - 2, offset, 2, 1.2), (x0 + size, offset, 2, 1.2)):
            pen.rect(px, py, pw, ph, pen.body, role='detail')
    pen.rect(x0, y0, size, size, rx=1)
    pen.circle(x0 + 2.5, y0 + 2.5, 1, '#FFFFFF', role='detail')


def lens(pen, cx=6.5, cy=6.5, r=4.8):
    pen.stroke('M%s %sL%s %s' % (n(cx + r * 0.7), n(cy + r * 0.7), n(cx + r * 1.75), n(cy + r * 1.75)), pen.body, 2.8)
    pen.circle(cx, cy, r, '#FFFFFF', role='detail')
    pen.elements.append('<circle cx="%s" cy="%s" r="%s" style="fill:none;stroke:%s;stroke-width:1.6"/>'
                        % (n(cx), n(cy), n(r), pen.body))


def base(pen, name, arg, glyph_svg):
    body = pen.body
    detail = pen.detail or '#FFFFFF'
    if name == 'glyph':
        glyph_text(pen, arg, body, (0.5, 1.5, 15, 13))
    elif name == 'message':
        # A message-box glyph: a white rim keeps the disc apart from any title
        # band; the white symbol fills most of the disc.
        colour = {'info': '#2060D0', 'warning': '#E08000', 'x': '#D02020', 'question': '#2060D0',
                  'tick': '#20A040'}[arg]
        pen.circle(8, 8, 8, '#FFFFFF', role='detail')
        pen.circle(8, 8, 6.8, colour, role='detail')
        if arg in ('info', 'warning'):
            top, bottom = (2.6, 9.6) if arg == 'warning' else (6.4, 12.4)
            dot = 12.2 if arg == 'warning' else 4.3
            pen.path('M6.9 %sH9.1V%sH6.9Z' % (n(top), n(bottom)), '#FFFFFF', role='detail')
            pen.circle(8, dot, 1.35, '#FFFFFF', role='detail')
        elif arg == 'question':
            pen.stroke('M5 5.6A3 3 0 1 1 9.2 8.4C8.2 8.9 8 9.4 8 10.4', '#FFFFFF', 2.1, 'butt')
            pen.circle(8, 12.6, 1.3, '#FFFFFF', role='detail')
        else:
            mark(pen, arg, 8, 8.2, 4.1)
    elif name == 'clipsheet':
        # A clipboard whose sheet holds 0 to 3 lines of text (the frames of a
        # running build step), or a large check mark or cross (its outcome),
        # or the warning triangle (a warning row).
        pen.rect(2.5, 2.5, 11, 13, rx=1)
        pen.rect(5.5, 1, 5, 3, detail, role='detail')
        pen.rect(4, 5, 8, 9, '#FFFFFF', role='detail')
        if arg == 'tick':
            pen.stroke('M5.2 9.6L7.3 11.8L11 6.8', '#108010', 1.8)
        elif arg == 'x':
            pen.stroke('M5.4 6.9L10.6 12.1M10.6 6.9L5.4 12.1', '#D01010', 1.8)
        elif arg == 'warning':
            # The colours of the Warning icon (svgicons.txt).
            pen.polygon([(8, 5.4), (12, 13.4), (4, 13.4)], '#F0C000', role='detail')
            pen.stroke('M8 8.1V10.6', '#303030', 1.3, 'butt')
            pen.circle(8, 12.1, 0.7, '#303030', role='detail')
        else:
            for i in range(int(arg or 0)):
                pen.stroke('M5.2 %sH10.8' % n(7 + 2.2 * i), body, 1.2, 'butt')
    elif name == 'numbered':
        pen.circle(8, 8, 7.5)
        glyph_text(pen, arg, detail, (3, 3, 10, 10))
    elif name == 'width':
        pen.stroke('M1.5 3.5H14.5', body, 1.2, 'butt')
        pen.polygon([(0.5, 3.5), (3.5, 1), (3.5, 6)], body, role='detail')
        pen.polygon([(15.5, 3.5), (12.5, 1), (12.5, 6)], body, role='detail')
        glyph_text(pen, arg, body, (0.5, 6.5, 15, 9))
    elif name == 'tabs':
        points = [(1, 6), (7, 6), (7, 3), (12, 8), (7, 13), (7, 10), (1, 10)]
        if arg == 'in':
            pen.rect(13, 2, 2, 12, body, role='detail')
            pen.polygon(points)
        else:
            pen.rect(1, 2, 2, 12, body, role='detail')
            pen.polygon([(16 - x, y) for x, y in points])
    elif name == 'swap':
        right = [(1, 3), (10, 3), (10, 0.5), (14.5, 4.5), (10, 8.5), (10, 6), (1, 6)]
        left = [(16 - x, y + 7) for x, y in right]
        if arg == 'vertical':
            right = [(y, x) for x, y in right]
            left = [(y, x) for x, y in left]
        pen.polygon(right)
        pen.polygon(left, detail if pen.detail else body, role='detail')
    elif name == 'wholeword':
        glyph_text(pen, 'ab', body, (1, 1, 14, 9))
        pen.stroke('M1.5 11V14.5H14.5V11', body, 1.5, 'butt')
    elif name == 'pilcrow':
        pen.path('M7 2H14V4H12.5V15H10.5V4H9V15H7V9.5A3.75 3.75 0 0 1 7 2Z')
    elif name == 'extendfile':
        # A page whose lower edge is open, with a downward arrow below it:
        # the file may grow past its end.
        sheet(pen, 2, 1, 9, 9)
        pen.stroke('M4.5 4.5H8.5M4.5 6.5H8.5', body, 1, 'butt')
        pen.stroke('M13 3V13', body, 1.6, 'butt')
        pen.polygon([(10.2, 11.5), (15.8, 11.5), (13, 15.5)])
        pen.stroke('M2.5 12.5H9.5', body, 1, 'butt')
        pen.stroke('M2.5 14.5H9.5', body, 1, 'butt')
    elif name == 'scrollmiddle':
        pen.rect(1, 7, 14, 2)
        pen.polygon([(5, 1), (11, 1), (8, 5.5)])
        pen.polygon([(5, 15), (11, 15), (8, 10.5)])
    elif name == 'tag':
        pen.path('M1 2.5V8L8.5 15.5L15.5 8.5L8 1H2.5Z')
        pen.circle(4.3, 4.3, 1.3, '#FFFFFF', role='detail')
        mark(pen, {'lint': 'tick', 'fix': 'x', 'attention': 'plus'}.get(arg, 'dot'), 9.5, 9.5, 2.3)
    elif name == 'table':
        pen.rect(1, 2, 14, 12, '#FFFFFF', role='detail')
        if arg == 'row':
            pen.rect(1, 6.5, 14, 3.5, detail if pen.detail else '#F0C000', role='detail')
        else:
            pen.rect(5.5, 6.5, 5, 3.5, detail if pen.detail else '#F0C000', role='detail')
        pen.stroke('M1.5 2.5H14.5V13.5H1.5ZM1.5 6.5H14.5M1.5 10H14.5M5.5 2.5V13.5M10.5 2.5V13.5', body, 1, 'butt')
    elif name == 'exclamation':
        pen.circle(8, 8, 7.5)
        pen.path('M6.6 3H9.4L8.9 9.5H7.1Z', '#FFFFFF', role='detail')
        pen.circle(8, 12, 1.4, '#FFFFFF', role='detail')
    elif name == 'compare':
        sheet(pen, 0.5, 1, 7, 11, 2)
        sheet(pen, 8.5, 4, 7, 11, 2)
        if arg == 'new':
            badge(pen, 'plus')
        elif arg == 'redo':
            badge(pen, 'reset')
        else:
            pen.stroke('M2.5 5H5.5M2.5 7.5H5.5M10.5 8H13.5M10.5 10.5H13.5', body, 1, 'butt')
    elif name == 'breakpoint':
        pen.circle(7, 7, 6, '#C01818', role='detail')
        if arg == 'half':
            pen.path('M7 1A6 6 0 0 1 7 13Z', '#FFFFFF', role='detail')
            pen.elements.append('<circle cx="7" cy="7" r="5.5" style="fill:none;stroke:#C01818;stroke-width:1"/>')
    elif name == 'breakpoints':
        for cx, cy in ((4.5, 4.5), (11.5, 4.5), (4.5, 11.5)):
            if arg == 'ring':
                pen.elements.append('<circle cx="%s" cy="%s" r="3" style="fill:none;stroke:#C01818;stroke-width:1.5"/>'
                                    % (n(cx), n(cy)))
            else:
                pen.circle(cx, cy, 3.6, '#C01818', role='detail')
        if arg in ('tick', 'ring'):
            badge(pen, 'tick' if arg == 'tick' else 'x')
        elif not arg:
            pen.circle(11.5, 11.5, 3.6, '#C01818', role='detail')
    elif name == 'source':
        sheet(pen, 2, 1, 12, 14)
        pen.stroke('M6.5 5.5L4.5 8L6.5 10.5M9.5 5.5L11.5 8L9.5 10.5', body, 1.3)
    elif name == 'plusminus':
        pen.stroke('M3 5H13M8 1V9M3 13.5H13', body, 2.2, 'butt')
    elif name == 'invert':
        pen.circle(8, 8, 7, '#FFFFFF', role='detail')
        pen.path('M8 1A7 7 0 0 1 8 15Z')
        pen.elements.append('<circle cx="8" cy="8" r="6.5" style="fill:none;stroke:%s;stroke-width:1"/>' % body)
    elif name == 'chip':
        chip(pen)
    elif name == 'brackets':
        pen.stroke('M5.5 2H2.5V14H5.5M10.5 2H13.5V14H10.5', body, 2, 'butt')
        pen.stroke('M6.5 8H9.5', body, 2, 'butt')
    elif name == 'quotes':
        for x in (2, 9):
            pen.circle(x + 2.5, 5.5, 2.5)
            pen.path('M%s 5.5H%sQ%s 11 %s 13Q%s 10 %s 5.5Z' % (n(x + 2), n(x + 5), n(x + 5), n(x + 1),
                                                             n(x + 3), n(x + 2)))
    elif name == 'counter':
        pen.circle(7, 8.5, 6)
        pen.rect(5.5, 0.5, 3, 2, body, role='detail')
        pen.circle(7, 8.5, 4.5, '#FFFFFF', role='detail')
        pen.stroke('M7 5.5V8.5L9 10', body, 1.3)
    elif name == 'queue':
        for i, y in enumerate((1.5, 6, 10.5)):
            pen.rect(4, y, 11, 3.5, rx=0.8)
        pen.polygon([(0.5, 3.5), (3, 6.5), (0.5, 9.5)], detail if pen.detail else body, role='detail')
    elif name == 'disassembly':
        for y, length in ((3, 9), (6.5, 12), (10, 7), (13.5, 10)):
            pen.rect(5, y - 1, length - 4, 2)
        pen.polygon([(0.5, 4.5), (4, 6.5), (0.5, 8.5)], detail if pen.detail else body, role='detail')
    elif name == 'cubes':
        for dx, dy in ((0, 4), (6, 4), (3, 0)) if arg != 'link' else ((0, 0), (6, 6)):
            pen.group('translate(%s %s) scale(0.6)' % (n(dx), n(dy)), lambda: glyph_svg(pen, 'cube', ''))
        if arg == 'link':
            pen.stroke('M6 8.5L10 8.5', body, 1.5)
    elif name == 'books':
        for x, h, colour in ((1.5, 12, body), (5.5, 13, detail if pen.detail else '#20A040'), (9.5, 11, body)):
            pen.rect(x, 15 - h, 3.5, h, colour, role='detail')
        pen.rect(0.5, 14.5, 15, 1, body, role='detail')
    elif name == 'cabinet':
        pen.rect(2, 1, 12, 14, rx=1)
        for y in (3, 9):
            pen.rect(3.5, y, 9, 4.5, '#FFFFFF', role='detail')
            pen.rect(6.5, y + 1.5, 3, 1.2, body, role='detail')
    elif name == 'template':
        pen.elements.append('<path d="M2.5 1.5H10L13.5 5V14.5H2.5Z" style="fill:#FFFFFF;stroke:%s;stroke-width:1;'
                            'stroke-dasharray:2,1"/>' % body)
        pen.rect(5, 7, 6, 1.2, body, role='detail')
        pen.rect(5, 10, 6, 1.2, body, role='detail')
    elif name == 'hammer':
        pen.group('rotate(45 8 8)', lambda: (pen.rect(2.5, 2, 11, 4, rx=0.8),
                                             pen.rect(6.8, 6, 2.4, 9.5, detail if pen.detail else '#A06020',
                                                      role='detail')))
    elif name == 'window':
        window(pen, 0.5, 1.5, 15, 13)
        if arg == 'preview':
            pen.rect(3, 6.5, 10, 6, detail if pen.detail else '#80B0E0', role='detail')
    elif name == 'windows':
        window(pen, 0.5, 1, 11, 9)
        window(pen, 4.5, 6, 11, 9)
    elif name == 'docks':
        pen.rect(0.5, 1.5, 15, 13, '#FFFFFF', role='detail')
        pen.rect(0.5, 1.5, 4.5, 13, body, role='detail')
        pen.rect(11, 1.5, 4.5, 13, body, role='detail')
        pen.stroke('M1 2H15V14H1Z', body, 1)
    elif name == 'info':
        pen.circle(8, 8, 7.5)
        pen.circle(8, 4.3, 1.5, '#FFFFFF', role='detail')
        pen.rect(6.7, 6.8, 2.6, 6.5, '#FFFFFF', role='detail')
    elif name == 'pin':
        pen.group('rotate(45 8 8)', lambda: (pen.rect(5, 1, 6, 2, rx=0.5), pen.rect(6, 3, 4, 5),
                                             pen.rect(3.5, 8, 9, 2, rx=0.5),
                                             pen.stroke('M8 10V15.5', body, 1.3, 'butt')))
        if arg == 'off':
            pen.stroke('M1.5 1.5L14.5 14.5', '#D02020', 1.6)
    elif name == 'hash':
        pen.stroke('M6 1.5L4.5 14.5M11.5 1.5L10 14.5M1.5 5.5H14.5M1 10.5H14', body, 2, 'butt')
    elif name == 'success':
        pen.circle(8, 8, 7.5)
        mark(pen, 'tick', 8, 8.3, 4.6)
    elif name == 'paper':
        sheet(pen, 3, 1, 10, 14, 3)
        pen.stroke('M5.5 6H10.5M5.5 8.5H10.5M5.5 11H9', body, 1, 'butt')
    elif name == 'envelope':
        pen.rect(0.5, 3, 15, 10, '#FFFFFF', role='detail')
        pen.stroke('M1 3.5H15V12.5H1ZM1 3.5L8 9L15 3.5', body, 1.1)
    elif name == 'sync':
        pen.stroke('M2.5 8A5.5 5.5 0 0 1 12.2 4.5', body, 2)
        pen.polygon([(10, 1.5), (15, 2.5), (13, 7)])
        pen.stroke('M13.5 8A5.5 5.5 0 0 1 3.8 11.5', body, 2)
        pen.polygon([(6, 14.5), (1, 13.5), (3, 9)])
    elif name == 'news':
        pen.rect(1, 2, 14, 12, '#FFFFFF', role='detail')
        pen.stroke('M1.5 2.5H14.5V13.5H1.5Z', body, 1)
        pen.rect(3, 4.5, 4.5, 4, body, role='detail')
        pen.stroke('M9 5H13M9 7.5H13M3 10.5H13', body, 1, 'butt')
    elif name == 'person':
        pen.circle(8, 4.8, 3.5)
        pen.path('M1.5 15.5A6.5 6.5 0 0 1 14.5 15.5Z')
    elif name == 'refreshdisc':
        pen.circle(8, 8, 7.5)
        mark(pen, 'reset', 8, 8.5, 4.2)
    elif name == 'lightning':
        pen.polygon([(9.5, 0.5), (3, 9), (7.5, 9), (5.5, 15.5), (13, 6), (8.5, 6), (11, 0.5)],
                    '#E0A000', role='detail')
        pen.stroke('M9.5 0.5L3 9H7.5L5.5 15.5L13 6H8.5L11 0.5Z', body, 0.8)
        if arg == 'x':
            pen.stroke('M1.5 14.5L14.5 1.5', '#D02020', 2)
    elif name == 'bookmark':
        pen.path('M2.5 0.5H13.5V15.5L8 11L2.5 15.5Z', '#2060D0')
    elif name == 'floppy':
        pen.path('M1.5 1.5H12L14.5 4V14.5H1.5Z')
        pen.rect(4, 1.5, 7, 4.5, '#FFFFFF', role='detail')
        pen.rect(3.5, 9, 9, 5.5, '#FFFFFF', role='detail')
    elif name == 'record':
        pen.circle(7, 7, 6, '#FFFFFF', role='detail')
        pen.elements.append('<circle cx="7" cy="7" r="5.6" style="fill:none;stroke:%s;stroke-width:1"/>' % body)
        pen.circle(7, 7, 3.8, '#D02020', role='detail')
    elif name == 'bubble':
        pen.path('M2 1.5H14A1.5 1.5 0 0 1 15.5 3V10A1.5 1.5 0 0 1 14 11.5H7L3.5 15V11.5H2A1.5 1.5 0 0 1 0.5 10V3'
                 'A1.5 1.5 0 0 1 2 1.5Z', '#FFFFFF')
        pen.stroke('M2 1.5H14A1.5 1.5 0 0 1 15.5 3V10A1.5 1.5 0 0 1 14 11.5H7L3.5 15V11.5H2A1.5 1.5 0 0 1 0.5 10'
                   'V3A1.5 1.5 0 0 1 2 1.5Z', body, 1)
        pen.stroke('M3.5 5H12.5M3.5 8H9', body, 1.2, 'butt')
    elif name == 'datatext':
        if arg in ('data', 'both'):
            x1 = 7 if arg == 'both' else 15
            pen.rect(1, 2, x1 - 1, 12, '#FFFFFF', role='detail')
            pen.stroke('M1.5 2.5H%sV13.5H1.5ZM1.5 6.5H%sM1.5 10H%sM4.5 2.5V13.5' % ((n(x1 - 0.5),) * 3), body, 1,
                       'butt')
        if arg in ('text', 'both'):
            x0 = 9 if arg == 'both' else 1.5
            for y, length in ((3.5, 1), (7, 0.7), (10.5, 1), (14, 0.6)):
                pen.rect(x0, y - 1, (15 - x0) * length, 1.8, detail if pen.detail else '#2060D0', role='detail')
    elif name == 'stack':
        for y in (1.5, 5.5, 9.5):
            pen.rect(1, y, 10, 3, rx=0.5)
    elif name == 'button':
        # The disclosure button: a light disc with a dark chevron pointing
        # the way the section opens (down) or where it is (right).
        # Its dark twin ("bare-" and the direction) is the chevron alone, a
        # little larger, in the body colour.
        bare = arg.startswith('bare-')
        if not bare:
            pen.circle(8, 8, 7.5)
        pen.group('rotate(%d 8 8)' % (90 if arg.endswith('down') else 0),
                  lambda: mark(pen, 'chevron', 8.6, 8, 4.4 if bare else 3.6, body if bare else detail))
    elif name == 'replace':
        # Find and replace: a magnifier and a pencil writing over the line.
        pen.stroke('M8.2 8.2L10.5 10.5', body, 2.6)
        pen.circle(5.3, 5.3, 4.3)
        pen.circle(5.3, 5.3, 2.7, '#FFFFFF', role='detail')
        pen.group('rotate(45 12 12)', lambda: (pen.rect(10.4, 6.5, 3.2, 8.5, '#E0A000', role='detail'),
                                               pen.polygon([(10.4, 15), (13.6, 15), (12, 17.6)], body, role='detail')))
        pen.rect(0.5, 14.5, 9, 1.5, body, role='detail')
    elif name == 'blank':
        pass  # empty by its role: a spacer the size of an icon
    elif name == 'cross':
        pen.stroke('M3 3L13 13M13 3L3 13', body, 3.2)
    elif name == 'tick':
        pen.stroke('M1.8 8.6L6 12.8L14.2 3.4', body, 3.2)
    elif name == 'ring':
        pen.elements.append('<circle cx="8" cy="8" r="5.6" style="fill:none;stroke:%s;stroke-width:2.6"/>' % body)
    elif name == 'discmark':
        # A round button with a white mark (cross, tick, chevron) filling it.
        pen.circle(8, 8, 7.5)
        mark(pen, arg, 8 if arg != 'tick' else 8.2, 8, 3.9)
    elif name == 'query':
        pen.circle(8, 8, 7.5)
        pen.stroke('M5.2 5.8A2.9 2.9 0 1 1 9.2 8.5C8.3 9 8 9.5 8 10.4', '#FFFFFF', 2.1, 'butt')
        pen.circle(8, 12.7, 1.3, '#FFFFFF', role='detail')
    elif name == 'chevron':
        points = [(5, 1.5), (11.5, 8), (5, 14.5)]
        turned = {'right': points, 'left': [(16 - x, y) for x, y in points],
                  'down': [(y, x) for x, y in points], 'up': [(y, 16 - x) for x, y in points]}[arg]
        pen.stroke('M%s %sL%s %sL%s %s' % tuple(n(v) for point in turned for v in point), body, 3.4)
    elif name == 'outline':
        pen.stroke('M2 2H14V14H2Z', body, 3, 'butt')
    elif name == 'padlock':
        pen.stroke('M4.8 8V5.5A3.2 3.2 0 0 1 11.2 5.5V8', body, 2)
        pen.rect(2, 7.5, 12, 8, rx=1)
        pen.rect(7, 10, 2, 3.5, '#FFFFFF', role='detail')
    elif name == 'hourglass':
        pen.rect(2.5, 0.5, 11, 2, rx=0.5)
        pen.rect(2.5, 13.5, 11, 2, rx=0.5)
        pen.path('M3.5 2.5H12.5V4Q12.5 6.5 9 8Q12.5 9.5 12.5 12V13.5H3.5V12Q3.5 9.5 7 8Q3.5 6.5 3.5 4Z', '#FFFFFF',
                 role='detail')
        pen.stroke('M3.5 2.5H12.5V4Q12.5 6.5 9 8Q12.5 9.5 12.5 12V13.5H3.5V12Q3.5 9.5 7 8Q3.5 6.5 3.5 4Z', body, 1.2)
        pen.path('M5.5 5H10.5Q10 6.5 8 7.4Q6 6.5 5.5 5ZM4.8 12.8Q5.5 10.5 8 10Q10.5 10.5 11.2 12.8Z')
    elif name == 'busy':
        # Eight spokes round a centre; the frame's pair of spokes is dark,
        # the rest pale, so that frames 1 to 4 turn the wheel a step each.
        lit = {2 * (int(arg) - 1) % 8, (2 * (int(arg) - 1) + 1) % 8}
        for i in range(8):
            angle = -math.pi / 2 + math.pi * i / 4
            x0, y0 = 8 + 3.2 * math.cos(angle), 8 + 3.2 * math.sin(angle)
            x1, y1 = 8 + 7 * math.cos(angle), 8 + 7 * math.sin(angle)
            pen.stroke('M%s %sL%s %s' % (n(x0), n(y0), n(x1), n(y1)), body if i in lit else detail, 2.2)
    elif name in ('splash', 'helpprogress', 'banner', 'stars', 'slider'):
        pass  # drawn by the sized pictures below
    else:
        glyph_svg(pen, name, arg)


def split_badge(recipe):
    # "base+kind" puts a badge of that kind on the base; a "+" that is a
    # glyph's own text ("glyph:+") is no badge.
    body, plus, kind = recipe.rpartition('+')
    if plus and body and not body.endswith(':') and kind.isalpha():
        return body, kind
    return recipe, ''


def pictogram(pen, recipe, glyph_svg):
    recipe, badge_kind = split_badge(recipe)
    name, _, arg = recipe.partition(':')
    base(pen, name, arg, glyph_svg)
    if badge_kind:
        badge(pen, badge_kind)


def dark_recipe(recipe):
    """The recipe of a dark variant drawn differently from the light one
    (the disclosure button: the bare chevron, in the row's second colour), or
    None where the dark variant is the light one under the colour rule."""
    name, _, arg = recipe.partition(':')
    if name == 'button' and arg.startswith('chevron-'):
        return 'button:bare-' + arg.split('-', 1)[1]
    return None


def text_of(recipe):
    # The text a pictogram shows, if any (for the test that keeps text plates out).
    name, _, arg = split_badge(recipe)[0].partition(':')
    return arg if name in ('glyph', 'width', 'numbered') else ''


def sized_picture(recipe, width, height, colours, product):
    """The pictures that are no icons: the about box's banner and picture and
    the help progress picture, drawn in their own pixel sizes. None for other
    recipes."""
    name = recipe.partition(':')[0]
    main = colours[0]
    if name == 'banner':
        # The product name in large type over a soft band.
        size = height * 0.8
        return ('<defs><linearGradient id="band" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#1A3A8A"/>'
                '<stop offset="1" stop-color="#2E78D2"/></linearGradient></defs>'
                '<rect width="%d" height="%d" rx="4" style="fill:url(#band)"/>' % (width, height)
                + text_element(product, 10, height / 2 + size * 0.36, size, '#FFFFFF', 'bold', 'start'))
    if name == 'stars':
        # A rating: five stars, the first ones filled in the main colour.
        filled = int(recipe.partition(':')[2] or 0)
        pale = colours[1] if len(colours) > 1 else '#C0C0C0'
        parts = []
        step = width / 5.0
        for index in range(5):
            cx, cy, outer = step * (index + 0.5), height / 2 + 0.5, min(step, height) * 0.5
            points = []
            for i in range(10):
                angle = -math.pi / 2 + math.pi * i / 5
                radius = outer if i % 2 == 0 else outer * 0.45
                points.append('%s,%s' % (n(cx + radius * math.cos(angle)), n(cy + radius * math.sin(angle))))
            colour = main if index < filled else pale
            parts.append('<polygon points="%s" style="fill:%s;stroke:%s;stroke-width:0.8;stroke-linejoin:round"/>'
                         % (' '.join(points), colour, '#A07000' if index < filled else '#909090'))
        return ''.join(parts)
    if name == 'slider':
        # A switch: a rounded track in the state's colour and a white knob at
        # the left (off), the right (on) or the middle (mixed).
        state = recipe.partition(':')[2]
        track = colours[1] if len(colours) > 1 else '#C0C0C0'
        knob = {'---': 0.0, '+++': 1.0}.get(state, 0.5)
        r = height / 2 - 1
        x = 1 + r + knob * (width - 2 - 2 * r)
        return ('<rect x="1" y="1" width="%s" height="%s" rx="%s" style="fill:%s;stroke:%s;stroke-width:1.2"/>'
                '<circle cx="%s" cy="%s" r="%s" style="fill:#FFFFFF;stroke:%s;stroke-width:1.2"/>'
                % (n(width - 2), n(height - 2), n(r), track, main, n(x), n(height / 2), n(r - 1.2), main))
    if name == 'splash':
        # A circuit board: a chip with traces running to pads, drawn to the size.
        s = min(width, height)
        cx, cy = width / 2, height / 2
        chip_side = s * 0.42
        parts = ['<rect x="%s" y="%s" width="%s" height="%s" rx="%s" style="fill:#1E6B3A"/>'
                 % (n(cx - s * 0.48), n(cy - s * 0.48), n(s * 0.96), n(s * 0.96), n(s * 0.06))]
        for i in range(5):
            offset = -chip_side / 2 + chip_side * (i + 0.5) / 5
            for x1, y1, x2, y2 in ((cx + offset, cy - chip_side / 2, cx + offset * 1.6, cy - s * 0.4),
                                   (cx + offset, cy + chip_side / 2, cx + offset * 1.6, cy + s * 0.4),
                                   (cx - chip_side / 2, cy + offset, cx - s * 0.4, cy + offset * 1.6),
                                   (cx + chip_side / 2, cy + offset, cx + s * 0.4, cy + offset * 1.6)):
                parts.append('<path d="M%s %sL%s %s" style="stroke:#E8C060;stroke-width:%s;fill:none"/>'
                             % (n(x1), n(y1), n(x2), n(y2), n(s * 0.015)))
                parts.append('<circle cx="%s" cy="%s" r="%s" style="fill:#E8C060"/>' % (n(x2), n(y2), n(s * 0.025)))
        parts.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" style="fill:#202428"/>'
                     % (n(cx - chip_side / 2), n(cy - chip_side / 2), n(chip_side), n(chip_side), n(s * 0.02)))
        parts.append('<circle cx="%s" cy="%s" r="%s" style="fill:#5A6068"/>'
                     % (n(cx - chip_side * 0.32), n(cy - chip_side * 0.32), n(s * 0.025)))
        return ''.join(parts)
    if name == 'helpprogress':
        # An open book with a magnifier over it.
        w, h = width, height
        return ('<path d="M%s %sQ%s %s %s %sV%sQ%s %s %s %sZ" style="fill:#FFFFFF;stroke:%s;stroke-width:2"/>'
                % (n(w * 0.5), n(h * 0.3), n(w * 0.3), n(h * 0.2), n(w * 0.06), n(h * 0.25), n(h * 0.8),
                   n(w * 0.3), n(h * 0.75), n(w * 0.5), n(h * 0.85), main)
                + '<path d="M%s %sQ%s %s %s %sV%sQ%s %s %s %sZ" style="fill:#FFFFFF;stroke:%s;stroke-width:2"/>'
                % (n(w * 0.5), n(h * 0.3), n(w * 0.7), n(h * 0.2), n(w * 0.94), n(h * 0.25), n(h * 0.8),
                   n(w * 0.7), n(h * 0.75), n(w * 0.5), n(h * 0.85), main)
                + '<circle cx="%s" cy="%s" r="%s" style="fill:#D8E8FF;stroke:%s;stroke-width:5"/>'
                % (n(w * 0.6), n(h * 0.5), n(w * 0.2), main)
                + '<path d="M%s %sL%s %s" style="stroke:%s;stroke-width:9;stroke-linecap:round"/>'
                % (n(w * 0.74), n(h * 0.63), n(w * 0.9), n(h * 0.78), main))
    return None
