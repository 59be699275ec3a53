#!/usr/bin/env python3
"""Draws the pictures of the main window's navigation toolbar.

Each picture is a 32 x 32 PNG named by the button name in capitals with no extension ("HOME", "BACK", ...),
plus "payments2", the lit picture of the flashing Payments button. Standard library only, so the pictures
can be drawn again anywhere:

    python3 app/shell/mainwindow/toolbar_pictures.py app/shell/programfolder/images/toolbar
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
SS = 4  # samples per pixel along each axis

NAVY = (28, 58, 110)
BLUE = (52, 110, 190)
SKY = (140, 185, 235)
GREEN = (46, 140, 72)
RED = (190, 50, 40)
ORANGE = (235, 140, 30)
GOLD = (220, 175, 40)
WHITE = (255, 255, 255)
GREY = (120, 120, 130)
BROWN = (150, 100, 55)


class Canvas:
    def __init__(self):
        n = SIZE * SS
        self.n = n
        self.px = [[None] * n for _ in range(n)]

    def _fill(self, colour, inside, box):
        x0, y0, x1, y1 = box
        lo_x = max(0, int(math.floor(x0 * SS)))
        hi_x = min(self.n, int(math.ceil(x1 * SS)))
        lo_y = max(0, int(math.floor(y0 * SS)))
        hi_y = min(self.n, int(math.ceil(y1 * SS)))
        for sy in range(lo_y, hi_y):
            y = (sy + 0.5) / SS
            row = self.px[sy]
            for sx in range(lo_x, hi_x):
                if inside((sx + 0.5) / SS, y):
                    row[sx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self._fill(colour, lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, colour):
        self._fill(colour, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, w, colour):
        self._fill(colour, lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r))

    def polygon(self, pts, colour):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        self._fill(colour, inside, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, x0, y0, x1, y1, w, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * w / 2, dx / length * w / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)
        self.circle(x0, y0, w / 2, colour)
        self.circle(x1, y1, w / 2, colour)

    def png(self):
        raw = bytearray()
        for y in range(SIZE):
            raw.append(0)
            for x in range(SIZE):
                r = g = b = a = 0
                for sy in range(SS):
                    for sx in range(SS):
                        c = self.px[y * SS + sy][x * SS + sx]
                        if c is not None:
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            a += 1
                if a:
                    raw += bytes((r // a, g // a, b // a, a * 255 // (SS * SS)))
                else:
                    raw += b"\0\0\0\0"

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def home(c):
    c.polygon([(3, 15), (16, 3), (29, 15)], RED)
    c.rect(7, 14, 25, 28, SKY)
    c.rect(13.5, 19, 18.5, 28, NAVY)
    c.rect(20, 17, 23, 20, WHITE)


def back(c):
    c.polygon([(3, 16), (15, 5), (15, 11), (28, 11), (28, 21), (15, 21), (15, 27)], BLUE)


def overview(c):
    c.line(16, 9, 16, 16, 2, GREY)
    c.line(7, 16, 25, 16, 2, GREY)
    c.line(7, 16, 7, 21, 2, GREY)
    c.line(25, 16, 25, 21, 2, GREY)
    c.rect(10, 3, 22, 10, NAVY)
    c.rect(2, 20, 12, 28, GREEN)
    c.rect(20, 20, 30, 28, GREEN)


def contacts(c):
    c.circle(16, 10, 6, BLUE)
    c.polygon([(5, 29), (6, 22), (10, 18), (22, 18), (26, 22), (27, 29)], NAVY)


def payments(c, lit=False):
    body, band = (GOLD, RED) if lit else (WHITE, BLUE)
    c.rect(4, 6, 28, 28, GREY)
    c.rect(5, 7, 27, 27, body)
    c.rect(5, 7, 27, 12, band)
    c.rect(9, 3, 11, 9, GREY)
    c.rect(21, 3, 23, 9, GREY)
    for row in range(3):
        for col in range(4):
            c.rect(7.5 + col * 5, 14.5 + row * 4, 10 + col * 5, 16.5 + row * 4, NAVY if not lit else WHITE)


def tasks(c):
    c.rect(5, 3, 27, 29, GREY)
    c.rect(6, 4, 26, 28, WHITE)
    for i, y in enumerate((9, 16, 23)):
        c.line(8, y, 10, y + 2, 1.6, GREEN)
        c.line(10, y + 2, 13, y - 2, 1.6, GREEN)
        c.line(15, y, 24, y, 1.6, NAVY)


def journal(c):
    c.rect(6, 3, 27, 29, BROWN)
    c.rect(6, 3, 9, 29, NAVY)
    c.rect(12, 8, 24, 12, WHITE)
    c.line(12, 17, 24, 17, 1.2, (230, 210, 180))
    c.line(12, 21, 24, 21, 1.2, (230, 210, 180))


def loans(c):
    for i, y in enumerate((24, 19, 14)):
        c.polygon([(5, y), (27, y), (27, y + 4), (5, y + 4)], GOLD)
        c.line(5, y + 4, 27, y + 4, 1, BROWN)
    c.circle(16, 9, 6.5, BROWN)
    c.circle(16, 9, 5.5, GOLD)
    c.rect(15, 5.5, 17, 12.5, BROWN)


def inventory(c):
    c.polygon([(4, 11), (16, 5), (28, 11), (16, 17)], (215, 170, 110))
    c.polygon([(4, 11), (16, 17), (16, 29), (4, 23)], BROWN)
    c.polygon([(16, 17), (28, 11), (28, 23), (16, 29)], (185, 130, 75))
    c.line(10, 8, 22, 14, 1.5, (120, 80, 40))


def assets(c):
    c.rect(5, 6, 18, 29, NAVY)
    c.rect(18, 13, 28, 29, BLUE)
    for row in range(5):
        for col in range(3):
            c.rect(7 + col * 3.7, 8.5 + row * 4, 9 + col * 3.7, 10.5 + row * 4, SKY)
    for row in range(3):
        c.rect(21, 16 + row * 4, 25, 18 + row * 4, WHITE)


def analysis(c):
    c.line(4, 28, 28, 28, 1.5, GREY)
    c.line(4, 28, 4, 4, 1.5, GREY)
    c.rect(7, 18, 11, 27, BLUE)
    c.rect(13, 11, 17, 27, GREEN)
    c.rect(19, 14, 23, 27, ORANGE)
    c.rect(25, 7, 28, 27, RED)


def projections(c):
    c.line(4, 28, 28, 28, 1.5, GREY)
    c.line(4, 28, 4, 4, 1.5, GREY)
    c.line(7, 24, 13, 18, 2.2, GREEN)
    c.line(13, 18, 18, 21, 2.2, GREEN)
    c.line(18, 21, 25, 10, 2.2, GREEN)
    c.polygon([(21, 8), (28, 5), (27, 13)], GREEN)


def reports(c):
    c.polygon([(6, 3), (21, 3), (27, 9), (27, 29), (6, 29)], GREY)
    c.polygon([(7, 4), (20, 4), (26, 10), (26, 28), (7, 28)], WHITE)
    c.polygon([(20, 4), (26, 10), (20, 10)], SKY)
    for y in (14, 18, 22):
        c.line(10, y, 23, y, 1.2, NAVY)
    c.rect(10, 7, 16, 10, RED)


PICTURES = {
    "HOME": home, "BACK": back, "OVERVIEW": overview, "CONTACTS": contacts, "PAYMENTS": payments,
    "TASKS": tasks, "JOURNAL": journal, "LOANS": loans, "INVENTORY": inventory, "ASSETS": assets,
    "ANALYSIS": analysis, "PROJECTIONS": projections, "REPORTS": reports,
    "payments2": lambda c: payments(c, lit=True),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        canvas = Canvas()
        draw(canvas)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
