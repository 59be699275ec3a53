#!/usr/bin/env python3
"""Draws the product picture of the splash screen and the about box (a house in the house colours) as PNG."""
import struct
import zlib

W, H = 160, 200
BACK = (0xEF, 0xEF, 0xE7, 255)
WALL = (0xE6, 0xD4, 0xB7, 255)
ROOF = (0x00, 0x00, 0x40, 255)
DOOR = (0x40, 0x40, 0x00, 255)
WINDOW = (0xFF, 0xFF, 0xFF, 255)


def pixel(x, y):
    # Roof: a triangle from (20,90) to (140,90) with its top at (80,40).
    if 40 <= y < 90 and abs(x - 80) <= (y - 40) * 60 / 50:
        return ROOF
    if 90 <= y < 170 and 30 <= x < 130:
        if 125 <= y < 170 and 70 <= x < 90:
            return DOOR
        if 105 <= y < 125 and (40 <= x < 60 or 100 <= x < 120):
            return WINDOW
        return WALL
    if 170 <= y < 174 and 10 <= x < 150:
        return DOOR
    return BACK


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
with open("product.png", "wb") as f:
    f.write(png)
