/* Checks that SDL's resampler tables as web/sdl-lean.js rewrote them come back as the very
   floats of the original header, with the compiler the page's SDL is built with:
     emcc -I SDL-SOURCE/src/audio web/sdl-resampler-check.c && node a.out.js   (says "same") */
#include <stdio.h>
#include <string.h>
#include <stdint.h>
typedef uint32_t Uint32;
typedef int SDL_bool;
#define SDL_FALSE 0
#define SDL_TRUE 1
#define SDL_memcpy memcpy
#define ResamplerFilter OrigFilter
#define ResamplerFilterDifference OrigDifference
#include "SDL_audio_resampler_filter.orig.h"
#undef ResamplerFilter
#undef ResamplerFilterDifference
#undef RESAMPLER_ZERO_CROSSINGS
#undef RESAMPLER_BITS_PER_SAMPLE
#undef RESAMPLER_SAMPLES_PER_ZERO_CROSSING
#undef RESAMPLER_FILTER_SIZE
#include "SDL_audio_resampler_filter.h"
int main(void) {
    ResamplerFiltersInit();
    if (memcmp(OrigFilter, ResamplerFilter, sizeof OrigFilter) != 0 ||
        memcmp(OrigDifference, ResamplerFilterDifference, sizeof OrigDifference) != 0) {
        puts("differ");
        return 1;
    }
    puts("same");
    return 0;
}
