#!/usr/bin/env python3
"""Draws the 48 x 48 flag pictures of the LANGUAGE folder as 24-bit BMP files.

Run it from this folder after changing a drawing; the pictures are committed.
"""
import struct
import sys
from pathlib import Path

SIZE = 48

WHITE = (255, 255, 255)
RED = (200, 16, 46)
BLUE = (1, 33, 105)
GREEN = (0, 146, 70)
IT_RED = (206, 43, 55)
GREY = (120, 126, 134)
LIGHT = (222, 226, 232)
SKY = (70, 130, 200)


def english(x, y):
    """Red cross on white over white and red diagonals on blue."""
    c = (SIZE - 1) / 2
    if abs(x - c) <= 3 or abs(y - c) <= 3:
        return RED
    if abs(x - c) <= 7 or abs(y - c) <= 7:
        return WHITE
    diagonal = min(abs(x - y), abs(x - (SIZE - 1 - y)))
    if diagonal <= 1.5:
        return RED
    if diagonal <= 4.5:
        return WHITE
    return BLUE


def italiano(x, y):
    """Green, white and red in three upright bands."""
    return (GREEN, WHITE, IT_RED)[min(x * 3 // SIZE, 2)]


def default_flag(x, y):
    """A plain grey flag with a globe, for languages without a picture."""
    if x < 2 or y < 2 or x > SIZE - 3 or y > SIZE - 3:
        return GREY
    c = (SIZE - 1) / 2
    r2 = (x - c) ** 2 + (y - c) ** 2
    if r2 <= 15 ** 2:
        if r2 >= 13.5 ** 2 or abs(x - c) <= 0.7 or abs(y - c) <= 0.7:
            return WHITE
        if abs((x - c) ** 2 / 49 + (y - c) ** 2 / 225 - 1) <= 0.12:
            return WHITE
        return SKY
    return LIGHT


def write_bmp(path, pixel):
    row_bytes = SIZE * 3  # 144, already a multiple of four
    image = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            image += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    assert len(image) == row_bytes * SIZE
    path.write_bytes(header + info + image)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent / "LANGUAGE"
    write_bmp(folder / "English.bmp", english)
    write_bmp(folder / "Italiano.bmp", italiano)
    write_bmp(folder / "DefaultFlag.bmp", default_flag)


if __name__ == "__main__":
    main()
