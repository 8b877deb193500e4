// File writers of the asset generator: Windows BMP (24 and 32 bit), a minimal PNG (stored
// deflate blocks, CRC32, Adler32) for the desktop icon, the same packed by runs for the page's
// large icons, the Windows icon, and 16-bit mono WAV.
#include "assetgen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using Bytes = std::vector<uint8_t>;

void le16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void le32(Bytes& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

void save(const std::string& path, const Bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    be32(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be32(out, crc32(body.data(), body.size()));
}

} // namespace

void writebmp24(const std::string& path, const Canvas& c) {
    int stride = (c.w * 3 + 3) & ~3; // rows are padded to whole 32-bit words
    Bytes b;
    b.push_back('B'), b.push_back('M');
    le32(b, 54 + stride * c.h);
    le32(b, 0);
    le32(b, 54);
    le32(b, 40); // BITMAPINFOHEADER
    le32(b, c.w);
    le32(b, c.h); // positive: bottom row first
    le16(b, 1);
    le16(b, 24);
    le32(b, 0); // BI_RGB
    le32(b, stride * c.h);
    le32(b, 2835), le32(b, 2835); // 72 dpi
    le32(b, 0), le32(b, 0);
    for (int y = c.h - 1; y >= 0; y--) {
        for (int x = 0; x < c.w; x++) {
            Rgb p = c.get(x, y);
            b.push_back(p.b), b.push_back(p.g), b.push_back(p.r);
        }
        for (int k = c.w * 3; k < stride; k++) b.push_back(0);
    }
    save(path, b);
}

void writebmp32(const std::string& path, const Canvas& c) {
    const uint32_t header = 14 + 108; // file header + BITMAPV4HEADER, which carries the masks
    Bytes b;
    b.push_back('B'), b.push_back('M');
    le32(b, header + 4 * c.w * c.h);
    le32(b, 0);
    le32(b, header);
    le32(b, 108);
    le32(b, c.w);
    le32(b, c.h);
    le16(b, 1);
    le16(b, 32);
    le32(b, 3); // BI_BITFIELDS
    le32(b, 4 * c.w * c.h);
    le32(b, 2835), le32(b, 2835);
    le32(b, 0), le32(b, 0);
    le32(b, 0x00FF0000), le32(b, 0x0000FF00), le32(b, 0x000000FF), le32(b, 0xFF000000);
    le32(b, 0x73524742);                     // 'sRGB'
    for (int k = 0; k < 12; k++) le32(b, 0); // endpoints and gamma, unused for sRGB
    for (int y = c.h - 1; y >= 0; y--)
        for (int x = 0; x < c.w; x++) {
            Rgb p = c.get(x, y);
            b.push_back(p.b), b.push_back(p.g), b.push_back(p.r);
            b.push_back(c.filled(x, y) ? 255 : 0);
        }
    save(path, b);
}

namespace {

// Deflate's fixed-code block, enough for pictures made of runs: every byte is a literal, or a
// copy of the byte before it (distance 1) for runs of four or more.
class Runs {
  public:
    explicit Runs(Bytes& out) : out(out) { bits(1, 1), bits(1, 2); } // the last block, fixed codes
    void literal(int v) {
        if (v < 144)
            code(0x30 + v, 8);
        else
            code(0x190 + v - 144, 9);
    }
    void copy(int length) { // 3 to 258 bytes, one back
        static const int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        int i = 28;
        while (base[i] > length) i--;
        int sym = 257 + i, extra = i < 8 || i == 28 ? 0 : (i - 4) / 4;
        if (sym < 280)
            code(sym - 256, 7);
        else
            code(0xC0 + sym - 280, 8);
        bits(uint32_t(length - base[i]), extra);
        code(0, 5); // distance 1
    }
    void finish() {
        code(0, 7); // end of block
        if (used) out.push_back(uint8_t(acc));
    }

  private:
    Bytes& out;
    uint32_t acc = 0; // bits not yet written, lowest first
    int used = 0;
    void bits(uint32_t v, int n) {
        for (int k = 0; k < n; k++) {
            acc |= ((v >> k) & 1) << used;
            if (++used == 8) out.push_back(uint8_t(acc)), acc = 0, used = 0;
        }
    }
    void code(uint32_t v, int n) { // Huffman codes go highest bit first
        for (int k = n - 1; k >= 0; k--) bits((v >> k) & 1, 1);
    }
};

void deflateruns(Bytes& z, const Bytes& raw) {
    Runs r(z);
    for (size_t i = 0, n; i < raw.size(); i += n) {
        for (n = 1; i + n < raw.size() && raw[i + n] == raw[i];) n++;
        // A run of n equal bytes: the first as itself, the rest copied from the byte before.
        r.literal(raw[i]);
        size_t left = n - 1;
        for (size_t k; left >= 3; left -= k) r.copy(int(k = std::min<size_t>(left, 258)));
        for (; left > 0; left--) r.literal(raw[i]);
    }
    r.finish();
}

void png(const std::string& path, const Canvas& c, bool packed) {
    // Rows as filter byte and RGBA. Packed, a row the same as the one above is sent as that
    // ("up", all zeros) and any other as the step from the pixel before ("sub"), so that a
    // picture scaled up by whole numbers becomes long runs of zeros.
    Bytes raw;
    std::vector<uint8_t> row, above;
    for (int y = 0; y < c.h; y++) {
        row.clear();
        for (int x = 0; x < c.w; x++) {
            Rgb p = c.get(x, y);
            row.insert(row.end(), {p.r, p.g, p.b, uint8_t(c.filled(x, y) ? 255 : 0)});
        }
        if (!packed) {
            raw.push_back(0);
            raw.insert(raw.end(), row.begin(), row.end());
        } else if (row == above) {
            raw.push_back(2);
            raw.insert(raw.end(), row.size(), 0);
        } else {
            raw.push_back(1);
            for (size_t i = 0; i < row.size(); i++)
                raw.push_back(uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0)));
        }
        above = row;
    }
    Bytes z{0x78, 0x01}; // zlib header: deflate, 32K window, no dictionary
    if (packed)
        deflateruns(z, raw);
    else
        for (size_t at = 0, n; at < raw.size(); at += n) {
            n = std::min<size_t>(65535, raw.size() - at);
            z.push_back(at + n == raw.size() ? 1 : 0); // stored block, final flag on the last
            le16(z, uint32_t(n));
            le16(z, uint32_t(~n & 0xFFFF));
            z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        }
    uint32_t a = 1, s = 0;
    for (uint8_t v : raw) a = (a + v) % 65521, s = (s + a) % 65521;
    be32(z, (s << 16) | a);

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, c.w);
    be32(ihdr, c.h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, adaptive, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    save(path, out);
}

} // namespace

void writepng(const std::string& path, const Canvas& c) { png(path, c, false); }
void writepngpacked(const std::string& path, const Canvas& c) { png(path, c, true); }

void writeico(const std::string& path, const std::vector<Canvas>& images) {
    // A directory of 16 bytes an image, then the images. Each is a BMP without its file header,
    // twice as high as it is: the colours, bottom row first, then a one-bit mask (1 where
    // transparent) whose rows are padded to 32 bits. A side of 256 is written 0.
    Bytes head, body;
    le16(head, 0), le16(head, 1), le16(head, uint16_t(images.size())); // reserved, an icon
    for (const Canvas& c : images) {
        const uint32_t maskstride = (uint32_t(c.w) + 31) / 32 * 4;
        const uint32_t size = 40 + 4 * c.w * c.h + maskstride * c.h;
        head.push_back(uint8_t(c.w)), head.push_back(uint8_t(c.h));
        head.push_back(0), head.push_back(0);
        le16(head, 1), le16(head, 32); // planes, bits per pixel
        le32(head, size);
        le32(head, uint32_t(6 + 16 * images.size() + body.size()));
        le32(body, 40);
        le32(body, c.w);
        le32(body, 2 * c.h);
        le16(body, 1), le16(body, 32);
        le32(body, 0); // BI_RGB
        le32(body, size - 40);
        for (int k = 0; k < 4; k++) le32(body, 0);
        for (int y = c.h - 1; y >= 0; y--)
            for (int x = 0; x < c.w; x++) {
                Rgb p = c.get(x, y);
                body.push_back(p.b), body.push_back(p.g), body.push_back(p.r);
                body.push_back(c.filled(x, y) ? 255 : 0);
            }
        for (int y = c.h - 1; y >= 0; y--) {
            Bytes row(maskstride, 0);
            for (int x = 0; x < c.w; x++)
                if (!c.filled(x, y)) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            body.insert(body.end(), row.begin(), row.end());
        }
    }
    head.insert(head.end(), body.begin(), body.end());
    save(path, head);
}

void writewav(const std::string& path, const std::vector<int16_t>& samples) {
    uint32_t data = uint32_t(samples.size() * 2);
    Bytes b{'R', 'I', 'F', 'F'};
    le32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(b, 16);
    le16(b, 1); // PCM
    le16(b, 1); // mono
    le32(b, kRate);
    le32(b, kRate * 2);
    le16(b, 2);
    le16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(b, data);
    for (int16_t v : samples) le16(b, uint16_t(v));
    save(path, b);
}
