"""Just enough PNG for the check strips: read 8-bit RGB(A) files, compose with
alpha, halve, letter small labels and write. Pixels are RGBA bytearrays."""

import struct
import zlib


class Image:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour) * (w * h))

    def over(self, src, x0, y0):
        """Draws `src` with its alpha over this image, top-left at (x0, y0)."""
        for y in range(max(0, -y0), min(src.h, self.h - y0)):
            srow = y * src.w * 4
            drow = ((y + y0) * self.w + x0) * 4
            for x in range(max(0, -x0), min(src.w, self.w - x0)):
                s = srow + x * 4
                a = src.px[s + 3]
                if a == 0:
                    continue
                o = drow + x * 4
                if a == 255:
                    self.px[o:o + 4] = src.px[s:s + 4]
                    continue
                da = self.px[o + 3]
                out_a = a + da * (255 - a) // 255
                for i in range(3):
                    self.px[o + i] = (src.px[s + i] * a + self.px[o + i] * da * (255 - a) // 255) // max(out_a, 1)
                self.px[o + 3] = out_a

    def fill(self, x0, y0, w, h, colour):
        row = bytes(colour) * w
        for y in range(max(0, y0), min(self.h, y0 + h)):
            o = (y * self.w + x0) * 4
            self.px[o:o + 4 * w] = row

    def crop(self, x0, y0, w, h):
        out = Image(w, h)
        for y in range(h):
            s = ((y0 + y) * self.w + x0) * 4
            out.px[y * w * 4:(y + 1) * w * 4] = self.px[s:s + w * 4]
        return out

    def half(self):
        """Box-filtered to half size (a 2 x 2 average, weighted by alpha)."""
        out = Image(self.w // 2, self.h // 2)
        p, w = self.px, self.w
        for y in range(out.h):
            for x in range(out.w):
                idx = [((2 * y + dy) * w + 2 * x + dx) * 4 for dy in (0, 1) for dx in (0, 1)]
                a = sum(p[i + 3] for i in idx)
                o = (y * out.w + x) * 4
                if a:
                    for c in range(3):
                        out.px[o + c] = sum(p[i + c] * p[i + 3] for i in idx) // a
                out.px[o + 3] = a // 4
        return out

    def save(self, filename):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

        with open(filename, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def load(filename):
    with open(filename, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", filename
    pos, idat = 8, b""
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and not interlace, f"{filename}: unsupported PNG"
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    img = Image(w, h)
    prev = bytearray(stride)
    for y in range(h):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        for x in range(w):
            o = (y * w + x) * 4
            img.px[o:o + bpp] = line[x * bpp:(x + 1) * bpp]
            if bpp == 3:
                img.px[o + 3] = 255
    return img


# 3 x 5 glyphs, rows top to bottom, bits left to right.
GLYPHS = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 1, 1),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7), "E": (7, 4, 6, 4, 7), "M": (5, 7, 7, 5, 5),
    " ": (0, 0, 0, 0, 0),
}


def label(img, x, y, text, scale, colour):
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col in range(3):
                if bits & (4 >> col):
                    img.fill(x + col * scale, y + row * scale, scale, scale, colour)
        x += 4 * scale
