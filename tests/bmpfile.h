// Writes pictures for the tests that load their own: a 24-bit BMP, as the game's files are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Writes a 24-bit BMP from rows of 0xRRGGBB pixels.
inline void writebmp(const std::filesystem::path& path,
                     const std::vector<std::vector<uint32_t>>& rows) {
    int h = int(rows.size()), w = int(rows[0].size()), pad = (4 - w * 3 % 4) % 4;
    int size = 54 + (w * 3 + pad) * h;
    std::vector<uint8_t> b(54, 0);
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
    put(26, 1, 2), put(28, 24, 2);
    for (int y = h - 1; y >= 0; y--) {
        for (uint32_t p : rows[y])
            b.insert(b.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        b.insert(b.end(), pad, 0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(b.data()), b.size());
}
