#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the golden byte images the diagram tests compare with, from the
# record layouts alone (offsets, little-endian), independent of the C++ code.
#   graph-block.bin    the blocks of two graphs back to back (3 points, 0 points)
#   diagram-image.bin  the settings image of the record GoldenSettings() builds
import struct
from pathlib import Path

here = Path(__file__).resolve().parent


def utf16(text, units):
    raw = text.encode("utf-16-le")
    assert len(raw) < 2 * units
    return raw + b"\0" * (2 * units - len(raw))


def put(buf, off, fmt, *values):
    struct.pack_into("<" + fmt, buf, off, *values)


def graph_block(count, xs, ys, name, file_name, symbol, options, style, color, axes):
    buf = bytearray(1128 + 24 * count)
    put(buf, 4, "I", count)
    put(buf, 28, "I", 1128)
    put(buf, 32, "I", 1128 + 8 * count)
    buf[88:600] = utf16(name, 256)
    buf[600:1112] = utf16(file_name, 256)
    put(buf, 1112, "hHh", symbol, options, style)
    put(buf, 1120, "I", color)
    buf[1124:1128] = bytes(axes)
    for i, x in enumerate(xs):
        put(buf, 1128 + 8 * i, "d", x)
    for i, (re, im) in enumerate(ys):
        put(buf, 1128 + 8 * count + 16 * i, "dd", re, im)
    return buf


def font(buf, off, face, size, style, colour):
    buf[off:off + 200] = utf16(face, 100)
    put(buf, off + 200, "iiI", size, style, colour)


def axis(buf, off, options, unit, lo, hi, tw, th, scale, logoff):
    put(buf, off, "I", options)
    buf[off + 4:off + 204] = utf16(unit, 100)
    put(buf, off + 208, "ddiidd", lo, hi, tw, th, scale, logoff)


def plot(buf, off, xaxes, xcur, yaxes, ycur, conv, index, mode, title, digits, same):
    for i, a in enumerate(xaxes):
        axis(buf, off + 248 * i, *a)
    put(buf, off + 1240, "I", xcur)
    for i, a in enumerate(yaxes):
        axis(buf, off + 1248 + 248 * i, *a)
    put(buf, off + 2488, "I", ycur)
    put(buf, off + 2496, "BB", conv, index)
    put(buf, off + 2500, "i", mode)
    buf[off + 2504:off + 2704] = utf16(title, 100)
    put(buf, off + 2704, "i", digits)
    put(buf, off + 2708, "B", same)


def diagram_image():
    buf = bytearray(8464)
    put(buf, 0, "II", 0x11111111, 0x22222222)
    put(buf, 8, "I", 321)
    put(buf, 16, "I", 2)
    buf[20:220] = utf16("1, 2.5 ,3", 100)
    put(buf, 224, "dddi", 1.0, 3.0, 0.5, 5)
    buf[252:452] = utf16("Freq", 100)
    buf[452:652] = utf16("Hz", 100)
    put(buf, 656, "iiddii", 0, 1, -2.5, 7.25, 1, 1)
    put(buf, 688, "i", 1)
    buf[692:892] = utf16("Y*2", 100)
    font(buf, 960, "Liberation Sans", 15, 2, 0x102030)
    put(buf, 1172, "i", 0)
    font(buf, 1176, "Arial", 16, 0, 0)
    font(buf, 1388, "Arial", 24, 1, 0x0000FF)
    font(buf, 1600, "Arial", 14, 4, 0)
    default = (0, "", 1.0, 10.0, 0, 0, 0.0, 0.0)
    x0 = [(2, "t", 0.0, 5.0, 30, 12, 50.5, 0.0)] + [default] * 4
    y0 = [(3, "U", 0.1, 100.0, 40, 13, 70.25, -160.0), (0x6, "I", -1.0, 1.0, 0, 0, 0.0, 0.0)] + [default] * 3
    plot(buf, 1816, x0, 0, y0, 1, 4, 0, 0x21, "Bode", 4, 0)
    x1 = [(2, "", 1.0, 10.0, 0, 0, 0.0, 0.0)] + [default] * 4
    y1 = [(2, "", 1.0, 10.0, 0, 0, 0.0, 0.0)] + [default] * 4
    plot(buf, 4528, x1, 4, y1, 4, 5, 1, 0, "", 3, 1)
    put(buf, 7240, "Ii", 0x302, 2)
    put(buf, 7248, "iiii", 100, 40, 300, 400)
    put(buf, 7264, "iiII", 12, -7, 0xE0E0E0, 0x33333333)
    return buf


def main():
    blocks = graph_block(3, [1.0, 2.0, 4.0], [(1.5, 0.0), (-2.0, 0.25), (0.0, 1e-300)],
                         "[f] Hi=2V", "/tmp/w\u00e4rme.grd", 1, 0x200D, 3, 0x7F007F, [1, 2, 3, 4])
    blocks += graph_block(0, [], [], "empty", "", 0, 13, 1, 0, [0, 0, 0, 0])
    (here / "graph-block.bin").write_bytes(bytes(blocks))
    (here / "diagram-image.bin").write_bytes(bytes(diagram_image()))


main()
