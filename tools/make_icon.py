#!/usr/bin/env python3
"""Draws the program's icon: a 32 x 32 picture in the 16 standard colours,
an open chest with an arrow lifting an entry out of it. Writes app/h4rx.ico."""
import struct
import sys

# The 16 standard VGA colours, as the icon's palette (B, G, R, 0).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, DARKGRAY, YELLOW, WHITE, LIME = 0, 1, 2, 3, 4, 8, 11, 15, 10
CLEAR = None

size = 32
img = [[CLEAR] * size for _ in range(size)]

def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = c

def frame(x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1):
        img[y0][x] = img[y1][x] = c
    for y in range(y0, y1 + 1):
        img[y][x0] = img[y][x1] = c

# The chest: body, lid and bands.
rect(3, 17, 28, 29, OLIVE)
frame(3, 17, 28, 29, BLACK)
rect(4, 18, 27, 19, YELLOW)
rect(14, 21, 17, 25, YELLOW)
frame(14, 21, 17, 25, BLACK)
for y in (23,):
    for x in range(4, 28):
        if img[y][x] == OLIVE:
            img[y][x] = MAROON
rect(2, 13, 29, 16, MAROON)
frame(2, 13, 29, 16, BLACK)
# A page rising out of the chest, with an arrow above it.
rect(11, 6, 20, 14, WHITE)
frame(11, 6, 20, 14, BLACK)
for y, (a, b) in zip(range(8, 13, 2), ((13, 18), (13, 17), (13, 18))):
    for x in range(a, b + 1):
        img[y][x] = NAVY
for i in range(5):
    for x in range(15 - i, 17 + i):
        img[1 + i][x] = GREEN if i < 4 else BLACK
rect(14, 1, 17, 5, LIME)

def pixel_index(c):
    return 0 if c is CLEAR else c

xor = bytearray()
mask = bytearray()
for row in reversed(img):  # bottom-up, as bitmaps are stored
    for x in range(0, size, 2):
        xor.append(pixel_index(row[x]) << 4 | pixel_index(row[x + 1]))
    bits = 0
    for x in range(size):
        bits = bits << 1 | (1 if row[x] is CLEAR else 0)
    mask += struct.pack('>I', bits)

header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
image = header + palette + bytes(xor) + bytes(mask)
icon = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(image), 22) + image
with open(sys.argv[1] if len(sys.argv) > 1 else 'app/h4rx.ico', 'wb') as f:
    f.write(icon)
