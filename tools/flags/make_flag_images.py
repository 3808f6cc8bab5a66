#!/usr/bin/env python3
"""Draws the five built-in flag pictures of the pseudo-country codes (continental and
international selections) and writes them as C++ data addresses.

The pictures are our own simple pixel art: a blocky continent silhouette per continental
code and a banded flag with a basketball for the utopian nation. Run from the repository root:

    tools/flags/make_flag_images.py > app/components/flags/built_in_flag_images.cc

Only the Python standard library is used (zlib for the PNG stream).
"""
import base64
import math
import struct
import zlib

HEIGHT = 240
CELL = 8  # pixel-art block size


def png(width, height, palette, pixels):
    """An 8-bit palette PNG of `pixels` (rows of palette indices)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def blobs_mask(width, height, blobs):
    """Cells inside any ellipse (cx, cy, rx, ry in fractions of the picture)."""
    def inside(x, y):
        fx, fy = (x + 0.5) / width, (y + 0.5) / height
        return any(((fx - cx) / rx) ** 2 + ((fy - cy) / ry) ** 2 <= 1 for cx, cy, rx, ry in blobs)
    return inside


def continent(width, ground, land, blobs, frame=(), shade=None, checker=None):
    """Blocky land on a ground; `frame` is a list of (thickness, colour index) from outside in."""
    palette = [rgb(c) for c in [ground, land] + [c for _, c in frame] + ([shade] if shade else [])
               + (list(checker) if checker else [])]
    shade_index = 2 + len(frame) if shade else None
    checker_index = 2 + len(frame) + (1 if shade else 0) if checker else None
    inside = blobs_mask(width, HEIGHT, blobs)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(width):
            edge = min(x, y, width - 1 - x, HEIGHT - 1 - y)
            index = None
            depth = 0
            for n, (thickness, _) in enumerate(frame):
                if depth <= edge < depth + thickness:
                    index = 2 + n
                    break
                depth += thickness
            if index is None:
                cx, cy = (x // CELL) * CELL, (y // CELL) * CELL
                if inside(cx + CELL / 2, cy + CELL / 2):
                    index = 1
                    if shade_index is not None and ((x // CELL) + (y // CELL)) % 5 == 0:
                        index = shade_index
                elif checker_index is not None:
                    index = checker_index + ((x // (2 * CELL)) + (y // (2 * CELL))) % 2
                else:
                    index = 0
            row.append(index)
        rows.append(row)
    return png(width, HEIGHT, palette, rows)


def utopia(width):
    """Orange, white and grey bands with a basketball in the centre."""
    palette = [rgb(c) for c in ("#F27A1A", "#FFFFFF", "#8C8C8C", "#E0661A", "#1A1A1A")]
    cx, cy, r = width / 2, HEIGHT / 2, 62
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(width):
            index = 0 if y < 80 else 1 if y < 160 else 2
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d <= r:
                index = 3
                seam = (abs(dx) < 2.5 or abs(dy) < 2.5
                        or abs(math.hypot(dx - r * 1.25, dy) - r * 0.95) < 2.5
                        or abs(math.hypot(dx + r * 1.25, dy) - r * 0.95) < 2.5)
                if seam or d > r - 3:
                    index = 4
            row.append(index)
        rows.append(row)
    return png(width, HEIGHT, palette, rows)


def pictures():
    return {
        "N1": continent(373, "#E8F0FA", "#2B5BA8",
                        [(0.45, 0.55, 0.22, 0.25), (0.62, 0.45, 0.2, 0.3), (0.3, 0.35, 0.08, 0.14),
                         (0.52, 0.2, 0.12, 0.12), (0.75, 0.25, 0.1, 0.15), (0.4, 0.8, 0.1, 0.08)],
                        shade="#5A86CC"),
        "N2": continent(348, "#FFFFFF", "#F08A24",
                        [(0.45, 0.32, 0.3, 0.18), (0.58, 0.55, 0.18, 0.24), (0.55, 0.78, 0.1, 0.12),
                         (0.8, 0.7, 0.04, 0.08)],
                        frame=[(8, "#9A9A9A"), (3, "#000000")]),
        "N3": continent(373, "#2E4FA0", "#FFFFFF",
                        [(0.32, 0.25, 0.2, 0.14), (0.4, 0.42, 0.06, 0.1), (0.58, 0.65, 0.12, 0.14),
                         (0.6, 0.83, 0.05, 0.08), (0.22, 0.18, 0.08, 0.07)],
                        frame=[(4, "#000000")], checker=("#2E4FA0", "#6A3FA0")),
        "N4": continent(373, "#FFFFFF", "#2E9A4A",
                        [(0.5, 0.35, 0.32, 0.2), (0.42, 0.6, 0.08, 0.14), (0.62, 0.62, 0.1, 0.12),
                         (0.82, 0.5, 0.05, 0.1), (0.75, 0.8, 0.08, 0.05)],
                        frame=[(4, "#000000")]),
        "X1": utopia(360),
    }


def main():
    print("// Generated by tools/flags/make_flag_images.py; do not edit by hand.")
    print('#include "app/components/flags/built_in_flags_private.h"')
    print()
    print("namespace hf::detail {")
    print()
    print("const BuiltInFlagImage kBuiltInFlagImages[] = {")
    for code, data in pictures().items():
        text = base64.b64encode(data).decode("ascii")
        print(f'    {{"{code}",')
        for i in range(0, len(text), 96):
            print(f'     "{text[i:i + 96]}"')
        print("    },")
    print("};")
    print()
    print("}  // namespace hf::detail")


if __name__ == "__main__":
    main()
