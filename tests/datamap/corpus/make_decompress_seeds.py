#!/usr/bin/env python3
"""Writes the decompress_fuzz seeds into decompress/ beside this script with
Python's zlib, independent of the module's own writer: zlib, gzip and raw
deflate streams with stored, fixed-code and dynamic-code blocks, gzip headers
with every optional field, a stream of several blocks and one that runs past
the first output chunk (64 KiB)."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "decompress")

ROWS = b"".join(b'"d","%d","Schraube M%d","St\xfcck","%d,50",\r\n' % (i, i % 12, i * 7) for i in range(60))


def deflate(data, level=6, wbits=-15, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, wbits, 9, strategy)
    return c.compress(data) + c.flush()


def gzip_with_fields(data):
    flags = 2 | 4 | 8 | 16  # header CRC, extra, name, comment
    head = b"\x1f\x8b\x08" + bytes([flags]) + struct.pack("<I", 0) + b"\x00\x03"
    head += struct.pack("<H", 6) + b"SP\x02\x00ab" + b"zeilen.txt\x00" + b"Auftrag\x00"
    head += struct.pack("<H", zlib.crc32(head) & 0xFFFF)
    return head + deflate(data) + struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)


def several_blocks(data):
    c = zlib.compressobj(6, zlib.DEFLATED, 15)
    out = b""
    for i in range(0, len(data), 700):
        out += c.compress(data[i:i + 700]) + c.flush(zlib.Z_FULL_FLUSH)
    return out + c.flush()


SEEDS = {
    "zlib_stored.bin": deflate(ROWS[:300], level=0, wbits=15),
    "zlib_fixed.bin": deflate(ROWS[:200], wbits=15, strategy=zlib.Z_FIXED),
    "zlib_dynamic.bin": deflate(ROWS, level=9, wbits=15),
    "zlib_blocks.bin": several_blocks(ROWS),
    "gzip_fields.bin": gzip_with_fields(ROWS[:400]),
    "gzip_huffman_only.bin": deflate(ROWS, wbits=31, strategy=zlib.Z_HUFFMAN_ONLY),
    "raw_rle.bin": deflate(ROWS, wbits=-15, strategy=zlib.Z_RLE),
    "raw_small_window.bin": deflate(ROWS, wbits=-9),
    # Expands beyond the first 64 KiB output chunk, so the output grows.
    "raw_grows.bin": deflate(ROWS * 40, level=9),
}

for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as fh:
        fh.write(data)
