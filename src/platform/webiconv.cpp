// The page's stand-in for the C library's character-set conversion. SDL asks for it only to
// turn text between encodings the page never hands it (the desktop's locales and clipboards),
// and the library's own, with its tables for every East Asian code page, would be a fifth of
// the page's WebAssembly, fetched before the first frame. Linked ahead of the C library, this
// one converts nothing: SDL is told that no such conversion exists, as it is on a system
// without iconv, and its callers fail gracefully.
// Only the Emscripten build compiles it (web/web.cmake).
#include <cerrno>
#include <cstddef>
#include <iconv.h>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return iconv_t(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return size_t(-1);
}

int iconv_close(iconv_t) { return 0; }
}
