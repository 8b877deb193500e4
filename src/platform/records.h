// The records behind the game's Image and Sound handles, as the platform loads them: a picture's
// frames with their masks and runs of opaque pixels, a sound's samples; and why a load failed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk; // SDL_mixer's samples: only the sound device's file plays them

struct Span {
    int x, y, n; // n opaque pixels from (x, y) of a frame, along its row
};

struct Image {
    std::string name;             // catalogue file name, for messages
    int w = 0, h = 0;             // size of one frame, pixels
    int frames = 1;               // number of frames
    std::vector<int> fx, fy;      // each frame's top-left corner in the sheet, pixels
    SDL_Surface* sheet = nullptr; // ARGB8888 pixels, transparent where the file is pure black
    SDL_Texture* tex = nullptr;   // made from sheet on first draw, for the current renderer
    bool solid = false;           // no transparent pixel, so opaque draws skip blending
    std::vector<SDL_Rect> box;    // each frame's opaque pixels' bounds, in the frame
    std::vector<std::vector<Span>> spans; // each frame's runs of opaque pixels, row by row
    int words = 0;                        // 64-bit words per mask row: (w + 63) / 64
    // One bit per pixel, 1 where opaque: frame f, row r, word k holds pixels 64k..64k+63 of
    // that row, lowest bit leftmost.
    std::vector<std::vector<uint64_t>> mask;
    bool opaque(int f, int px, int py) const {
        return (mask[f][py * words + (px >> 6)] >> (px & 63)) & 1;
    }
};

struct Sound {
    std::string name;           // catalogue file name; the headless backend counts plays by it
    Mix_Chunk* chunk = nullptr; // null when there is no audio device, or the file is yet to come
    bool later = false;         // the file is on its way (TargetDataFileLater): read at a play
};

// What LoadError says from now on (image.cpp): why the last picture or sound failed to load.
void SetLoadError(const std::string& why);
void ImageReset(); // no load has failed: LoadError says nothing
