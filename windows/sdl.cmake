# SDL2 and SDL2_mixer for Windows: the static libraries scripts/sdl builds from Debian's sources,
# found through the CMake packages they install, which name the Windows libraries SDL needs.
set(KORBETH_WINDOWS_SDL "" CACHE PATH "SDL2 and SDL2_mixer built for Windows (scripts/sdl windows)")
if(NOT EXISTS "${KORBETH_WINDOWS_SDL}/lib/libSDL2.a" OR
   NOT EXISTS "${KORBETH_WINDOWS_SDL}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "KORBETH_WINDOWS_SDL must name the folder  scripts/sdl windows  prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${KORBETH_WINDOWS_SDL})
find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH PATHS ${KORBETH_WINDOWS_SDL})
find_package(SDL2_mixer REQUIRED CONFIG NO_DEFAULT_PATH PATHS ${KORBETH_WINDOWS_SDL})
add_library(korbeth-sdl INTERFACE)
target_link_libraries(korbeth-sdl INTERFACE SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
# Every program here has its own main(): SDL's header must not rename it to SDL_main.
target_compile_definitions(korbeth-sdl INTERFACE SDL_MAIN_HANDLED)
