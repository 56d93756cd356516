#!/usr/bin/env python3
"""Draws Quarn's toolbar images (16x16) and splash picture as PNG files.

The pictures are simple geometric glyphs drawn for this project: shapes are filled
at 4x resolution and averaged down, so edges come out smooth. Run from the
repository root: python3 tools/make_images.py
"""
import math, os, struct, zlib

S = 4  # supersampling factor


def png(path, w, h, px):
    raw = b''.join(b'\0' + bytes(v for p in px[y * w:(y + 1) * w] for v in p) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.W, self.H = w * S, h * S
        self.buf = [(0, 0, 0, 0)] * (self.W * self.H)

    def _put(self, x, y, c):
        if 0 <= x < self.W and 0 <= y < self.H:
            r, g, b, a = c
            if a >= 255:
                self.buf[y * self.W + x] = c
            else:
                R, G, B, A = self.buf[y * self.W + x]
                na = a + A * (255 - a) // 255
                if na == 0:
                    return
                mix = lambda s, d: (s * a + d * A * (255 - a) // 255) // na
                self.buf[y * self.W + x] = (mix(r, R), mix(g, G), mix(b, B), na)

    def poly(self, pts, c):
        P = [(x * S, y * S) for x, y in pts]
        ys = [p[1] for p in P]
        for yy in range(max(0, int(min(ys))), min(self.H, int(math.ceil(max(ys))))):
            yc = yy + 0.5
            xs = []
            for i in range(len(P)):
                (x1, y1), (x2, y2) = P[i], P[(i + 1) % len(P)]
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for xx in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self._put(xx, yy, c)

    def rect(self, x, y, w, h, c):
        self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], c)

    def frame(self, x, y, w, h, c, t=1):
        self.rect(x, y, w, t, c); self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c); self.rect(x + w - t, y, t, h, c)

    def ellipse(self, cx, cy, rx, ry, c):
        n = 32
        self.poly([(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)], c)

    def line(self, x1, y1, x2, y2, c, t=1.2):
        dx, dy = x2 - x1, y2 - y1
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L * t / 2, dx / L * t / 2
        self.poly([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], c)

    def text(self, s, x, y, c, scale=1.0):
        for ch in s:
            rows = FONT.get(ch.upper())
            if rows:
                for j, row in enumerate(rows):
                    for i, bit in enumerate(row):
                        if bit == '#':
                            self.rect(x + i * scale, y + j * scale, scale, scale, c)
            x += 4 * scale

    def save(self, path, opacity=1.0):
        out = []
        for y in range(self.h):
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for j in range(S):
                    for i in range(S):
                        r, g, b, a = self.buf[(y * S + j) * self.W + x * S + i]
                        acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
                a = acc[3]
                out.append((acc[0] // a, acc[1] // a, acc[2] // a, int(a // (S * S) * opacity)) if a else (0, 0, 0, 0))
        png(path, self.w, self.h, out)


FONT = {  # 3x5 capitals and a few signs
    'A': ['###', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'], 'C': ['###', '#..', '#..', '#..', '###'],
    'D': ['##.', '#.#', '#.#', '#.#', '##.'], 'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['###', '#..', '#.#', '#.#', '###'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'], 'I': ['###', '.#.', '.#.', '.#.', '###'],
    'J': ['..#', '..#', '..#', '#.#', '###'], 'K': ['#.#', '#.#', '##.', '#.#', '#.#'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'M': ['#.#', '###', '###', '#.#', '#.#'], 'N': ['##.', '#.#', '#.#', '#.#', '#.#'], 'O': ['###', '#.#', '#.#', '#.#', '###'],
    'P': ['###', '#.#', '###', '#..', '#..'], 'Q': ['###', '#.#', '#.#', '###', '..#'], 'R': ['##.', '#.#', '##.', '#.#', '#.#'],
    'S': ['###', '#..', '###', '..#', '###'], 'T': ['###', '.#.', '.#.', '.#.', '.#.'], 'U': ['#.#', '#.#', '#.#', '#.#', '###'],
    'V': ['#.#', '#.#', '#.#', '#.#', '.#.'], 'W': ['#.#', '#.#', '###', '###', '#.#'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'], 'Z': ['###', '..#', '.#.', '#..', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'], '/': ['..#', '..#', '.#.', '#..', '#..'], '{': ['.##', '.#.', '##.', '.#.', '.##'],
    '}': ['##.', '.#.', '.##', '.#.', '##.'], '?': ['##.', '..#', '.#.', '...', '.#.'], '&': ['.#.', '#.#', '.#.', '#.#', '.##'],
    '<': ['..#', '.#.', '#..', '.#.', '..#'], '>': ['#..', '.#.', '..#', '.#.', '#..'], '.': ['...', '...', '...', '...', '.#.'],
    ' ': ['...', '...', '...', '...', '...'],
}

INK = (40, 48, 64, 255)
BLUE = (46, 110, 190, 255)
LBLUE = (150, 190, 235, 255)
GREEN = (52, 150, 80, 255)
RED = (200, 56, 50, 255)
ORANGE = (230, 140, 40, 255)
YELLOW = (240, 200, 70, 255)
PAPER = (252, 252, 248, 255)
GREY = (130, 136, 146, 255)
PURPLE = (120, 80, 170, 255)


def page(c, fold=True):
    c.poly([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], INK)
    c.poly([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)], PAPER)
    if fold:
        c.poly([(9.5, 1.5), (9.5, 4.5), (12.5, 4.5)], GREY)


def lines(c, x, y, n, w=6, col=GREY):
    for i in range(n):
        c.rect(x, y + i * 2, w, 1, col)


def arrow_curve(c, left, col):
    # a curved undo/redo arrow
    pts = []
    for i in range(0, 181, 15):
        a = math.radians(i)
        pts.append((8 + 4.5 * math.cos(a) * (-1 if left else 1), 9 - 4.5 * math.sin(a)))
    for i in range(len(pts) - 1):
        c.line(*pts[i], *pts[i + 1], col, 1.8)
    tip = pts[-1]
    d = 1 if left else -1
    c.poly([(tip[0] - 3 * d, tip[1] - 1), (tip[0] + 3 * d, tip[1] - 1), (tip[0], tip[1] + 3)], col)


def badge(c, s, col):
    c.rect(0.5, 0.5, 15, 15, col)
    c.frame(0.5, 0.5, 15, 15, (0, 0, 0, 70))
    w = 4 * len(s) - 1
    c.text(s, (16 - w) / 2, 5.5, (255, 255, 255, 255))


def play(c, x, y, size, col):
    c.poly([(x, y), (x + size, y + size / 2), (x, y + size)], col)


ICONS = {}


def icon(name):
    def deco(f):
        ICONS[name] = f
        return f
    return deco


@icon('new')
def _(c): page(c); c.ellipse(12, 12, 3, 3, YELLOW); c.text('+', 0, 0, INK)
@icon('open')
def _(c):
    c.poly([(1, 4), (6, 4), (7, 5), (13, 5), (13, 14), (1, 14)], ORANGE)
    c.poly([(3, 8), (15, 8), (13, 14), (1, 14)], YELLOW)
@icon('save')
def _(c):
    c.rect(2, 2, 12, 12, BLUE); c.rect(4, 2, 8, 5, PAPER); c.rect(9, 3, 2, 3, BLUE); c.rect(4, 9, 8, 5, LBLUE)
@icon('saveall')
def _(c):
    c.rect(4, 1, 11, 11, LBLUE); c.rect(1, 4, 11, 11, BLUE); c.rect(3, 4, 7, 4, PAPER); c.rect(3, 10, 7, 5, LBLUE)
@icon('cut')
def _(c):
    c.line(5, 2, 10, 10, INK, 1.4); c.line(11, 2, 6, 10, INK, 1.4)
    c.ellipse(5, 12, 2.3, 2.3, RED); c.ellipse(11, 12, 2.3, 2.3, RED); c.ellipse(5, 12, 1, 1, PAPER); c.ellipse(11, 12, 1, 1, PAPER)
@icon('copy')
def _(c):
    c.rect(2, 1, 8, 10, INK); c.rect(3, 2, 6, 8, PAPER); c.rect(6, 5, 8, 10, INK); c.rect(7, 6, 6, 8, PAPER); lines(c, 8, 8, 3, 4)
@icon('paste')
def _(c):
    c.rect(2, 2, 10, 13, ORANGE); c.rect(5, 1, 4, 3, GREY); c.rect(7, 6, 8, 9, INK); c.rect(8, 7, 6, 7, PAPER); lines(c, 9, 9, 2, 4)
@icon('undo')
def _(c): arrow_curve(c, True, BLUE)
@icon('redo')
def _(c): arrow_curve(c, False, BLUE)
@icon('find')
def _(c):
    c.ellipse(6.5, 6.5, 5, 5, INK); c.ellipse(6.5, 6.5, 3.6, 3.6, LBLUE); c.line(10, 10, 14.5, 14.5, INK, 2.4)
@icon('replace')
def _(c):
    c.ellipse(5.5, 5.5, 4, 4, INK); c.ellipse(5.5, 5.5, 2.7, 2.7, LBLUE); c.line(8.5, 8.5, 11, 11, INK, 2)
    c.rect(9, 11, 6, 1.6, RED); c.rect(9, 13.5, 6, 1.6, RED)
@icon('comment')
def _(c): page(c, False); c.text('/', 4.5, 5, GREEN); c.text('/', 7.5, 5, GREEN)
@icon('uncomment')
def _(c): page(c, False); c.text('/', 4.5, 5, GREY); c.text('/', 7.5, 5, GREY); c.line(3, 13, 13, 3, RED, 1.5)
@icon('indent')
def _(c):
    for i in range(5):
        c.rect(7 if 0 < i < 4 else 1, 2 + i * 3, 15 - (7 if 0 < i < 4 else 1), 1.5, INK)
    play(c, 1, 5, 4, BLUE)
@icon('outdent')
def _(c):
    for i in range(5):
        c.rect(7 if 0 < i < 4 else 1, 2 + i * 3, 15 - (7 if 0 < i < 4 else 1), 1.5, INK)
    c.poly([(5, 5), (1, 7), (5, 9)], BLUE)
@icon('bookmark')
def _(c): c.poly([(4, 1), (12, 1), (12, 15), (8, 11), (4, 15)], BLUE)
@icon('nextbookmark')
def _(c): c.poly([(2, 1), (8, 1), (8, 13), (5, 10), (2, 13)], BLUE); play(c, 9, 5, 6, GREEN)
@icon('browser')
def _(c):
    c.ellipse(8, 8, 7, 7, BLUE); c.ellipse(8, 8, 5.5, 5.5, LBLUE)
    c.rect(1, 7.4, 14, 1.2, BLUE); c.ellipse(8, 8, 2.5, 6.5, BLUE); c.ellipse(8, 8, 1.4, 5.5, LBLUE); c.rect(7.4, 1, 1.2, 14, BLUE)
@icon('designer')
def _(c):
    c.rect(1, 2, 14, 12, INK); c.rect(2, 4, 12, 9, PAPER); c.rect(2, 2.5, 12, 1, LBLUE)
    c.rect(3, 6, 5, 5, ORANGE); lines(c, 9, 6, 3, 4)
@icon('print')
def _(c):
    c.rect(4, 1, 8, 5, PAPER); c.frame(4, 1, 8, 5, INK); c.rect(1, 6, 14, 6, GREY); c.rect(4, 10, 8, 5, PAPER); c.frame(4, 10, 8, 5, INK)
    c.rect(12, 7.5, 1.5, 1.5, GREEN)
@icon('check')
def _(c): page(c, False); c.line(5, 9, 7.5, 12, GREEN, 2); c.line(7.5, 12, 12, 5, GREEN, 2)
@icon('run')
def _(c): play(c, 3, 2, 12, GREEN)
@icon('console')
def _(c):
    c.rect(1, 2, 14, 12, INK); c.text('>', 3, 5, (120, 230, 120, 255)); c.rect(7, 9, 5, 1, (120, 230, 120, 255))
@icon('debug')
def _(c):
    c.ellipse(8, 9, 4.5, 5.5, RED); c.ellipse(8, 3.5, 2.5, 2, INK); c.rect(7.5, 4, 1, 10, INK)
    for y in (7, 10, 13):
        c.line(1, y - 1, 4, y, INK, 1); c.line(15, y - 1, 12, y, INK, 1)
@icon('stop')
def _(c): c.rect(3, 3, 10, 10, RED)
@icon('breakpoint')
def _(c): c.ellipse(8, 8, 6, 6, RED); c.ellipse(6.5, 6.5, 2, 2, (240, 140, 130, 255))
@icon('continue')
def _(c): c.rect(3, 3, 2.2, 10, BLUE); play(c, 7, 3, 10, GREEN)
@icon('stepinto')
def _(c): lines(c, 2, 2, 2, 12, GREY); c.line(8, 3, 8, 11, BLUE, 2); c.poly([(4.5, 10), (11.5, 10), (8, 14.5)], BLUE)
@icon('stepover')
def _(c):
    lines(c, 2, 12, 2, 12, GREY)
    pts = [(3 + 10 * i / 12, 9 - 6 * math.sin(math.pi * i / 12)) for i in range(13)]
    for i in range(12):
        c.line(*pts[i], *pts[i + 1], BLUE, 1.8)
    c.poly([(10, 8), (15, 8), (13, 12)], BLUE)
@icon('stepout')
def _(c): lines(c, 2, 12, 2, 12, GREY); c.line(8, 12, 8, 5, BLUE, 2); c.poly([(4.5, 6), (11.5, 6), (8, 1.5)], BLUE)
@icon('runtocursor')
def _(c): lines(c, 2, 2, 6, 12, GREY); play(c, 1, 6, 6, GREEN); c.rect(9, 5, 1.2, 8, INK)
@icon('inspect')
def _(c): c.ellipse(6.5, 6.5, 5, 5, INK); c.ellipse(6.5, 6.5, 3.6, 3.6, PAPER); c.text('X', 5, 4, RED); c.line(10, 10, 14.5, 14.5, INK, 2.4)
@icon('addwatch')
def _(c):
    c.ellipse(6, 8, 5, 3.4, INK); c.ellipse(6, 8, 3.8, 2.3, PAPER); c.ellipse(6, 8, 1.6, 1.6, BLUE)
    c.rect(12, 1, 1.6, 6, GREEN); c.rect(10, 3.2, 6, 1.6, GREEN)
@icon('watch')
def _(c): c.ellipse(8, 8, 7, 4.6, INK); c.ellipse(8, 8, 5.6, 3.4, PAPER); c.ellipse(8, 8, 2.4, 2.4, BLUE)
@icon('locals')
def _(c): badge(c, 'VAR', PURPLE)
@icon('frames')
def _(c):
    for i, col in enumerate((LBLUE, BLUE, INK)):
        c.rect(2 + i, 2 + i * 4, 12 - i, 3, col)
@icon('table')
def _(c):
    c.rect(1, 2, 14, 12, INK); c.rect(2, 3, 12, 10, PAPER); c.rect(2, 3, 12, 2.5, LBLUE)
    c.rect(1, 8, 14, 1, INK); c.rect(7.5, 2, 1, 12, INK)
@icon('image')
def _(c):
    c.rect(1, 2, 14, 12, INK); c.rect(2, 3, 12, 10, (200, 225, 250, 255)); c.ellipse(11, 6, 1.6, 1.6, YELLOW)
    c.poly([(2, 13), (6, 7), (10, 13)], GREEN); c.poly([(7, 13), (10.5, 9), (14, 13)], (90, 170, 100, 255))
@icon('link')
def _(c):
    c.ellipse(5.5, 10.5, 4, 2.6, BLUE); c.ellipse(5.5, 10.5, 2.6, 1.3, (0, 0, 0, 0)); c.ellipse(10.5, 5.5, 4, 2.6, BLUE)
    c.line(4, 12, 12, 4, BLUE, 1.6)
@icon('anchor')
def _(c):
    c.ellipse(8, 3, 1.8, 1.8, INK); c.rect(7.3, 4, 1.4, 10, INK); c.rect(4.5, 6, 7, 1.3, INK)
    c.line(2, 10, 8, 14.5, INK, 1.5); c.line(14, 10, 8, 14.5, INK, 1.5)
@icon('layer')
def _(c): c.poly([(8, 2), (15, 6), (8, 10), (1, 6)], BLUE); c.poly([(1, 9), (8, 13), (15, 9), (15, 10.5), (8, 14.5), (1, 10.5)], LBLUE)
@icon('rule')
def _(c): lines(c, 2, 3, 2, 12); c.rect(1, 7.5, 14, 1.6, INK); lines(c, 2, 11, 2, 12)
@icon('form')
def _(c): c.rect(1, 1, 14, 14, GREY); c.rect(2, 2, 12, 12, PAPER); c.rect(3, 4, 10, 2.5, LBLUE); c.rect(3, 8, 10, 2.5, LBLUE); c.rect(8, 11.5, 5, 2, BLUE)
@icon('button')
def _(c): c.rect(1, 4, 14, 8, GREY); c.rect(1.6, 4.6, 12.8, 6.8, (225, 228, 235, 255)); c.text('OK', 4.5, 5.5, INK)
@icon('checkbox')
def _(c): c.rect(2, 2, 12, 12, INK); c.rect(3, 3, 10, 10, PAPER); c.line(4.5, 8, 7, 11, GREEN, 2); c.line(7, 11, 12, 4.5, GREEN, 2)
@icon('radio')
def _(c): c.ellipse(8, 8, 6.5, 6.5, INK); c.ellipse(8, 8, 5.3, 5.3, PAPER); c.ellipse(8, 8, 2.8, 2.8, BLUE)
@icon('listbox')
def _(c): c.rect(1, 4, 14, 8, INK); c.rect(2, 5, 8, 6, PAPER); c.rect(10, 5, 4, 6, LBLUE); c.poly([(10.5, 7), (13.5, 7), (12, 9.5)], INK)
@icon('textfield')
def _(c): c.rect(1, 4, 14, 8, INK); c.rect(2, 5, 12, 6, PAPER); c.rect(4, 6, 1, 4, INK)
@icon('hidden')
def _(c): c.rect(1, 4, 14, 8, GREY); c.rect(2, 5, 12, 6, (235, 235, 235, 255)); c.line(2, 13, 14, 3, RED, 1.5)
@icon('sound')
def _(c):
    c.rect(2, 6, 3, 4, INK); c.poly([(5, 6), (9, 2), (9, 14), (5, 10)], INK)
    c.line(11, 5, 12.5, 8, BLUE, 1.2); c.line(12.5, 8, 11, 11, BLUE, 1.2); c.line(13, 3, 15, 8, BLUE, 1.2); c.line(15, 8, 13, 13, BLUE, 1.2)
@icon('video')
def _(c):
    c.rect(1, 2, 14, 12, INK)
    for y in (3, 6, 9, 12):
        c.rect(2, y, 1.5, 1.2, PAPER); c.rect(12.5, y, 1.5, 1.2, PAPER)
    play(c, 6, 5, 6, YELLOW)
@icon('flash')
def _(c): c.rect(1, 1, 14, 14, RED); c.poly([(10, 2), (4, 9), (8, 9), (6, 14), (12, 7), (8, 7)], PAPER)
@icon('symbol')
def _(c): c.rect(0.5, 0.5, 15, 15, PAPER); c.frame(0.5, 0.5, 15, 15, GREY); c.text('&', 4, 3, BLUE, 2.2)
@icon('slot')
def _(c): c.rect(1, 4, 14, 8, GREY)
@icon('bold')
def _(c): c.text('B', 2, 1.5, INK, 2.7)
@icon('italic')
def _(c): c.line(9.5, 2, 6.5, 14, INK, 2.2); c.rect(7, 2, 6, 1.5, INK); c.rect(3.5, 12.5, 6, 1.5, INK)
@icon('underline')
def _(c): c.text('U', 3, 1, INK, 2.4); c.rect(2, 14, 12, 1.5, INK)
@icon('alignleft')
def _(c):
    for i, w in enumerate((14, 9, 12, 7)):
        c.rect(1, 2 + i * 3.5, w, 1.6, INK)
@icon('center')
def _(c):
    for i, w in enumerate((14, 9, 12, 7)):
        c.rect(8 - w / 2, 2 + i * 3.5, w, 1.6, INK)
@icon('alignright')
def _(c):
    for i, w in enumerate((14, 9, 12, 7)):
        c.rect(15 - w, 2 + i * 3.5, w, 1.6, INK)
@icon('bullets')
def _(c):
    for i in range(3):
        c.ellipse(3, 3.5 + i * 4.5, 1.6, 1.6, BLUE); c.rect(6, 2.8 + i * 4.5, 9, 1.5, INK)
@icon('numbers')
def _(c):
    c.text('1', 0.5, 1, BLUE); c.text('2', 0.5, 8.5, BLUE)
    for i in range(3):
        c.rect(6, 2.8 + i * 4.5, 9, 1.5, INK)
@icon('fontcolor')
def _(c): c.text('A', 3, 0.5, INK, 2.4); c.rect(1, 13, 14, 2.5, RED)
@icon('dropdown')
def _(c): c.text('T', 1.5, 2, INK, 2); c.poly([(10, 6), (15, 6), (12.5, 9.5)], INK)
@icon('dropdown2')
def _(c): c.rect(1.5, 2, 8, 10, ORANGE); c.frame(1.5, 2, 8, 10, INK); c.poly([(10, 6), (15, 6), (12.5, 9.5)], INK)


def splash(path):
    w, h = 360, 200
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        col = (int(24 + 30 * t), int(44 + 40 * t), int(78 + 70 * t), 255)
        c.rect(0, y, w, 1, col)
    c.rect(0, h - 34, w, 34, (16, 28, 52, 255))
    c.ellipse(62, 82, 38, 38, (80, 150, 230, 255))
    c.ellipse(62, 82, 27, 27, (24, 48, 90, 255))
    c.line(72, 92, 96, 118, (80, 150, 230, 255), 10)
    c.text('{ }', 45, 74, (240, 200, 70, 255), 3.4)
    c.text('QUARN', 124, 52, (250, 250, 250, 255), 9)
    # 25 glyphs of 4 units less the last gap: 99 * 2 = 198 pixels, ending at 324 of 360.
    c.text('EDITOR FOR WEB DEVELOPERS', 126, 110, (170, 200, 240, 255), 2)
    c.text('OSTRANY', 14, h - 24, (140, 160, 190, 255), 2.6)
    c.save(path)


def background(path):
    # The picture in the middle of the empty document area: the program's mark,
    # faint so that it reads as background.
    w = h = 240
    c = Canvas(w, h)
    white = (255, 255, 255, 255)
    # One outline of both circles: the even-odd fill leaves the inside empty.
    circle = lambda r: [(112 + r * math.cos(2 * math.pi * i / 96), 112 + r * math.sin(2 * math.pi * i / 96)) for i in range(97)]
    c.poly(circle(86) + circle(62)[::-1], white)
    c.line(150, 150, 200, 204, white, 24)
    c.text('{ }', 70, 94, white, 8)
    c.save(path, 0.16)


if __name__ == '__main__':
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'images')
    os.makedirs(os.path.join(root, 'toolbar'), exist_ok=True)
    for name, draw in ICONS.items():
        cv = Canvas(16, 16)
        draw(cv)
        cv.save(os.path.join(root, 'toolbar', name + '.png'))
    splash(os.path.join(root, 'splash.png'))
    background(os.path.join(root, 'mdibackground.png'))
    print(len(ICONS), 'icons')
