#!/usr/bin/env python3
"""Prints a PNG's pixels as straight RGBA, 8 bits a sample, rows top to bottom: the images' tests compare
the library's decoding with this reading, made with nothing but zlib and struct. Reads non-interlaced
files of 8 bits a sample of every colour type (grey, RGB, palette, grey with alpha, RGBA), with the
transparency chunk; anything else exits with status 2."""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(2)
    idat = b""
    palette, transparency = b"", None
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace != 0:
        sys.exit(2)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    out = bytearray()
    at = 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 0xFF
        for x in range(width):
            pixel = line[x * channels:(x + 1) * channels]
            if colour == 0:
                alpha = 0 if transparency and struct.unpack(">H", transparency[:2])[0] == pixel[0] else 255
                out += bytes([pixel[0]] * 3 + [alpha])
            elif colour == 2:
                alpha = 0 if transparency and struct.unpack(">HHH", transparency[:6]) == tuple(pixel) else 255
                out += bytes(pixel) + bytes([alpha])
            elif colour == 3:
                index = pixel[0]
                alpha = transparency[index] if transparency and index < len(transparency) else 255
                out += palette[index * 3:index * 3 + 3] + bytes([alpha])
            elif colour == 4:
                out += bytes([pixel[0]] * 3 + [pixel[1]])
            else:
                out += bytes(pixel)
        previous = line
    sys.stdout.buffer.write(out)


main(sys.argv[1])
