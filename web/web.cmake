# The web version: the game as a page (site/: index.html, .js, .wasm, the packed pictures and
# sounds, the icon) and the replay runner for Node (bin/tdsim.js), from the same sources as the
# desktop build. Read by the top-level list under emcmake (scripts/web configures it); neither
# the tests, the bot nor the benches are built here, but for the music's (bin/bench_music.js).

set(KORBETH_WEB_SDL "" CACHE PATH "SDL2 and SDL2_mixer built for WebAssembly (scripts/sdl web)")
set(KORBETH_ASSETGEN "" CACHE FILEPATH "The asset generator built for this machine")
if(NOT EXISTS "${KORBETH_WEB_SDL}/lib/libSDL2.a" OR
   NOT EXISTS "${KORBETH_WEB_SDL}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "KORBETH_WEB_SDL must name the folder  scripts/sdl web  prints")
endif()
if(NOT EXISTS "${KORBETH_ASSETGEN}")
  message(FATAL_ERROR "KORBETH_ASSETGEN must name a native build's assetgen")
endif()

set(KORBETH_SITE ${CMAKE_BINARY_DIR}/site)
set(KORBETH_BIN ${CMAKE_BINARY_DIR}/bin)
set(KORBETH_DATA ${CMAKE_BINARY_DIR}/data)

# emcc's JavaScript passes need Debian's acorn, which a Node not from Debian does not look for.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

add_compile_options(-Wall -Wextra)
# The same arithmetic as every other build: no fused multiply-add (see the top-level list).
add_compile_options(-ffp-contract=off)
if(KORBETH_WERROR)
  add_compile_options(-Werror)
endif()

# Our SDL, linked as files: Emscripten's own SDL port would be downloaded, and nothing here is.
add_library(korbeth-websdl INTERFACE)
target_include_directories(korbeth-websdl SYSTEM INTERFACE ${KORBETH_WEB_SDL}/include/SDL2)
target_link_libraries(korbeth-websdl INTERFACE
  ${KORBETH_WEB_SDL}/lib/libSDL2_mixer.a ${KORBETH_WEB_SDL}/lib/libSDL2.a)

# The game library three times: the page's without C++ exceptions, which slow every call in
# WebAssembly; the same with WebAssembly's 128-bit SIMD, whose blends and byte swaps take half
# the page's frame work, for the browsers that have it (not Safari before 16.4); and the
# runner's with exceptions, for the program's end that the runner catches, and with SIMD, which
# every Node since 16.4 has.
# On a page and under Node the data sit in /data, or in ../data beside the runner's script.
set(KORBETH_SIMD -msimd128 -mbulk-memory)
set(KORBETH_WEB_DEFINES KORBETH_URL="${KORBETH_URL}" KORBETH_VERSION="${PROJECT_VERSION}"
  KORBETH_DATADIR="/data" KORBETH_RELDATADIR="../data")
# The web's own files of the platform (web.cpp, webpage.cpp, and webiconv.cpp, which keeps the
# C library's code-page tables out of the page), none of the other machines'.
set(KORBETH_WEB_MACHINE ${CMAKE_SOURCE_DIR}/src/platform/web.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/webpage.cpp ${CMAKE_SOURCE_DIR}/src/platform/webiconv.cpp)
# The page's two catch no exception; a game is taken to a snapshot without one (askrewind, in
# src/state/snapshot.h), so the page seeks and continues from snapshots as the desktop does.
korbeth_floors(korbeth SDL korbeth-websdl MACHINE ${KORBETH_WEB_MACHINE}
  DEFINES ${KORBETH_WEB_DEFINES})
korbeth_floors(korbeth-simd SDL korbeth-websdl MACHINE ${KORBETH_WEB_MACHINE}
  DEFINES ${KORBETH_WEB_DEFINES} OPTIONS ${KORBETH_SIMD})
korbeth_floors(korbeth-node SDL korbeth-websdl MACHINE ${KORBETH_WEB_MACHINE}
  DEFINES ${KORBETH_WEB_DEFINES} OPTIONS -fexceptions ${KORBETH_SIMD})
# The page's two are built for size, a twentieth less of the WebAssembly its first frame waits
# for, but for the few files a frame's time goes to, built for speed as everywhere else: the
# drawing (the software canvas, the renderer and the frame's hand-over to the page), the
# pixel overlap test and the music's synthesis.
set(KORBETH_WEB_FAST platform/canvas.cpp platform/render.cpp platform/web.cpp state/overlap.cpp
  music/mixing.cpp)
foreach(floor ${KORBETH_FLOORS})
  target_compile_options(korbeth-${floor} PRIVATE -Os)
  target_compile_options(korbeth-simd-${floor} PRIVATE -Os)
endforeach()
foreach(file ${KORBETH_WEB_FAST})
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${file} PROPERTIES COMPILE_OPTIONS -O3)
endforeach()
target_link_options(korbeth-node INTERFACE -fexceptions ${KORBETH_SIMD})

# The pictures and sounds, drawn by the generator on this machine into data/, all of which the
# runner reads; the icon also becomes the page's favicon, and the generator draws it larger for
# the app manifest (those icons go into the site only). The page's first frame, its title,
# needs none of them: its pictures and sounds are files of the site, which it fetches once its
# WebAssembly is in (weblater in web/library_page.js). The sounds are in sounds/ as they are.
# The large pictures are in pictures/ as lossless WebP, a fraction of their bytes, which the
# page decodes back to the generator's very BMPs (web/webp.js, with Debian's cwebp and dwebp);
# the small ones in one file, pictures/small.pack (web/pack.js), fetched at once. The
# generator names its own files, so no list is kept here.
set(KORBETH_DATA_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
find_program(KORBETH_NODE NAMES node nodejs REQUIRED)
find_program(KORBETH_CWEBP cwebp REQUIRED) # webp.js runs them by name
find_program(KORBETH_DWEBP dwebp REQUIRED)
set(KORBETH_PAGE_DATA ${CMAKE_BINARY_DIR}/page-data)
set(KORBETH_PACK_INDEX ${CMAKE_BINARY_DIR}/small-pictures.json)
add_custom_command(
  OUTPUT ${KORBETH_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORBETH_DATA} ${KORBETH_PAGE_DATA} ${KORBETH_SITE}/sounds
          ${KORBETH_SITE}/pictures ${KORBETH_SITE}/korbeth-td.data
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORBETH_DATA} ${KORBETH_SITE}
  COMMAND ${KORBETH_ASSETGEN} ${KORBETH_DATA}
  COMMAND ${CMAKE_COMMAND} -DDATA=${KORBETH_DATA} -DPAGE=${KORBETH_PAGE_DATA}
          -DSOUNDS=${KORBETH_SITE}/sounds -P ${CMAKE_SOURCE_DIR}/web/pagedata.cmake
  COMMAND ${KORBETH_NODE} ${CMAKE_SOURCE_DIR}/web/webp.js ${KORBETH_PAGE_DATA}
          ${KORBETH_SITE}/pictures
  COMMAND ${KORBETH_NODE} ${CMAKE_SOURCE_DIR}/web/pack.js ${KORBETH_PAGE_DATA}
          ${KORBETH_SITE}/pictures ${KORBETH_PACK_INDEX}
  COMMAND ${CMAKE_COMMAND} -E copy ${KORBETH_DATA}/korbeth-td.png ${KORBETH_SITE}/korbeth-td.png
  COMMAND ${KORBETH_ASSETGEN} --web ${KORBETH_SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${KORBETH_DATA_STAMP}
  DEPENDS ${KORBETH_ASSETGEN} ${CMAKE_SOURCE_DIR}/web/pagedata.cmake
          ${CMAKE_SOURCE_DIR}/web/webp.js ${CMAKE_SOURCE_DIR}/web/pack.js
  COMMENT "Drawing the game's pictures and synthesising its sounds for the web"
  VERBATIM)
add_custom_target(web-data DEPENDS ${KORBETH_DATA_STAMP})

# The page's JavaScript that the platform calls (src/platform/webjs.h), in Emscripten libraries
# that every link takes: the runner's too, whose platform is the same. Changing one relinks.
set(KORBETH_JS_LIBRARIES
  ${CMAKE_SOURCE_DIR}/web/library_page.js
  ${CMAKE_SOURCE_DIR}/web/library_events.js
  ${CMAKE_SOURCE_DIR}/web/library_frames.js)
set(KORBETH_JS_LINK "")
foreach(lib IN LISTS KORBETH_JS_LIBRARIES)
  list(APPEND KORBETH_JS_LINK "SHELL:--js-library ${lib}")
endforeach()

# SDL's audio needs two of Emscripten's JavaScript helpers that it does not ask for itself. A
# response file carries their names: the leading $ does not survive CMake and the shell inline.
set(KORBETH_SDL_GLUE ${CMAKE_BINARY_DIR}/sdl-glue.rsp)
file(CONFIGURE OUTPUT ${KORBETH_SDL_GLUE}
     CONTENT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

# The page. Asyncify lets the frame loop and its nested loops (title, game-over fade, victory,
# the flash's pause) wait in the browser without being turned inside out. The library
# functions the program waits in are named to it (ASYNCIFY_IMPORTS): Debian's Emscripten (3.1.6)
# has no attribute a library could say so with, and a wait in one not named here would wreck
# the program, whose callers Asyncify has not prepared for it.
# Asyncify prepares every function that may be on the stack during a wait, which it finds by
# following calls from the waits up. A call through a pointer could reach anything, and counted
# as a wait it would prepare most of the program, a quarter of the page's WebAssembly and some
# of every frame's work: such calls are not followed (ASYNCIFY_IGNORE_INDIRECT), and every wait
# is reached by direct calls (the controller's Escape, which may end a watched recording, is
# carried out by the platform's own PadEvent, not through the sink's pointer). SDL's spinlock
# would sleep only when another thread held it, and the page has one thread. The checked build
# below, which tests/web/asyncify.test.js plays, stops at a wait that finds a caller not
# prepared for it.
add_executable(korbeth-td ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(korbeth-td PRIVATE korbeth)
set(KORBETH_PAGE_DEPENDS
  "${KORBETH_DATA_STAMP};${KORBETH_SDL_GLUE};${KORBETH_JS_LIBRARIES}")
set_target_properties(korbeth-td PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${KORBETH_SITE} SUFFIX ".js" LINK_DEPENDS "${KORBETH_PAGE_DEPENDS}")
# The page reaches the file system (its pictures and sounds, a recording to watch) and holds the
# start until a recording is there.
set(KORBETH_PAGE_LINK
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_IMPORTS=webnextframe,webwaitshown,webhop,webrest
  -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_REMOVE=SDL_AtomicLock
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=FS,FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency
  "@${KORBETH_SDL_GLUE}"
  ${KORBETH_JS_LINK})
target_link_options(korbeth-td PRIVATE ${KORBETH_PAGE_LINK})
# The page's JavaScript goes into the site minified by Debian's terser (its expressions
# compressed and its local names shortened, but no global's nor any property's), which
# halves the bytes of the page's own scripts and takes a sixth off the loader's: the first
# frame waits for all of them. Each link of the loader minifies it where it wrote it, the
# SIMD build's too, so that the two stay alike (web/simd.cmake).
find_program(KORBETH_TERSER terser REQUIRED)
set(KORBETH_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${KORBETH_TERSER})
set(KORBETH_MINIFIED --compress --mangle -o)
add_custom_command(TARGET korbeth-td POST_BUILD
  COMMAND ${KORBETH_MINIFY} $<TARGET_FILE:korbeth-td> ${KORBETH_MINIFIED}
          $<TARGET_FILE:korbeth-td>
  VERBATIM)
add_dependencies(korbeth-td web-data)

# The page's SIMD build, linked beside the site under the same names. Only its WebAssembly goes
# into the site, as korbeth-td.simd.wasm, which the page loads where the browser can run it:
# the loader (korbeth-td.js) must then be the plain build's to the byte, and web/simd.cmake
# stops the build when it is not.
set(KORBETH_SIMD_DIR ${CMAKE_BINARY_DIR}/simd)
add_executable(korbeth-td-simd ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(korbeth-td-simd PRIVATE korbeth-simd)
set_target_properties(korbeth-td-simd PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${KORBETH_SIMD_DIR} OUTPUT_NAME korbeth-td SUFFIX ".js"
  LINK_DEPENDS "${KORBETH_PAGE_DEPENDS}")
target_link_options(korbeth-td-simd PRIVATE ${KORBETH_PAGE_LINK} ${KORBETH_SIMD})
add_custom_command(TARGET korbeth-td-simd POST_BUILD
  COMMAND ${KORBETH_MINIFY} $<TARGET_FILE:korbeth-td-simd> ${KORBETH_MINIFIED}
          $<TARGET_FILE:korbeth-td-simd>
  VERBATIM)
add_dependencies(korbeth-td-simd web-data)
add_custom_command(
  OUTPUT ${KORBETH_SITE}/korbeth-td.simd.wasm
  COMMAND ${CMAKE_COMMAND} -DPLAIN=${KORBETH_SITE} -DSIMD=${KORBETH_SIMD_DIR}
          -P ${CMAKE_SOURCE_DIR}/web/simd.cmake
  DEPENDS korbeth-td korbeth-td-simd ${CMAKE_SOURCE_DIR}/web/simd.cmake
  COMMENT "Checking the SIMD build against the plain one and putting it in the site"
  VERBATIM)
add_custom_target(web-simd ALL DEPENDS ${KORBETH_SITE}/korbeth-td.simd.wasm)

# The page checked: the plain build with Emscripten's assertions, under which a wait that meets
# a function Asyncify has not prepared stops the program ("unreachable"), where the page's own
# would go wrong quietly. Not part of the site: tests/web/asyncify.test.js puts it in a copy.
add_executable(korbeth-td-checked ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(korbeth-td-checked PRIVATE korbeth)
set_target_properties(korbeth-td-checked PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checked OUTPUT_NAME korbeth-td SUFFIX ".js"
  LINK_DEPENDS "${KORBETH_PAGE_DEPENDS}")
target_link_options(korbeth-td-checked PRIVATE ${KORBETH_PAGE_LINK} -sASSERTIONS=1)
add_dependencies(korbeth-td-checked web-data)
# The page's scripts (continue.js: the page's keeping of its game in the browser, and
# continuing it) and the app manifest, as they are but for @PROJECT_VERSION@, the game's
# version, which continue.js compares with a kept game's. The scripts go into the site
# minified (KORBETH_MINIFY, above), as the loader does.
configure_file(${CMAKE_SOURCE_DIR}/web/korbeth-td.webmanifest
               ${KORBETH_SITE}/korbeth-td.webmanifest @ONLY)
set(KORBETH_SCRIPTS "")
foreach(file touch.js menu.js watch.js zoom.js pad.js continue.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/scripts/${file} @ONLY)
  add_custom_command(
    OUTPUT ${KORBETH_SITE}/${file}
    COMMAND ${KORBETH_MINIFY} ${CMAKE_BINARY_DIR}/scripts/${file} ${KORBETH_MINIFIED}
            ${KORBETH_SITE}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/scripts/${file}
    COMMENT "Minifying ${file} for the site"
    VERBATIM)
  list(APPEND KORBETH_SCRIPTS ${KORBETH_SITE}/${file})
endforeach()
add_custom_target(web-scripts ALL DEPENDS ${KORBETH_SCRIPTS})
# The page itself once the game is built: its loading box counts the game's files as they come,
# and the build tells it their sizes (web/page.cmake).
add_custom_target(web-page ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${KORBETH_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html
          -DPACK=${KORBETH_PACK_INDEX} -DPROJECT_VERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/web/page.cmake
  COMMENT "Writing the page with the sizes of the game's files"
  VERBATIM)
add_dependencies(web-page korbeth-td web-simd web-data)

# The service worker that keeps the site for offline play, written last: it names every file of
# the site as the build left it, and the build's identity, a hash of them all (web/worker.cmake).
# It runs on every build and rewrites the worker only when a file has changed. Anything else a
# build step writes into the site must be listed here, so that it is there before the worker.
add_custom_target(web-worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${KORBETH_SITE}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js -P ${CMAKE_SOURCE_DIR}/web/worker.cmake
  COMMENT "Naming the site's files and the build's identity in its service worker"
  VERBATIM)
add_dependencies(web-worker korbeth-td web-simd web-data web-page web-scripts)

# Beside each large file of the site, its copies compressed at their best with gzip and with
# Brotli, for a host that sends them (web/compress.cmake); the worker's own too, so they come
# after it.
find_program(KORBETH_GZIP gzip REQUIRED)
find_program(KORBETH_BROTLI brotli REQUIRED)
add_custom_target(web-compress ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${KORBETH_SITE} -DGZIP=${KORBETH_GZIP}
          -DBROTLI=${KORBETH_BROTLI} -P ${CMAKE_SOURCE_DIR}/web/compress.cmake
  COMMENT "Compressing the site's large files for hosts that send them so"
  VERBATIM)
add_dependencies(web-compress web-worker)

# The replay runner under Node, reading and writing the machine's own files.
add_library(korbeth-sim STATIC
  ${CMAKE_SOURCE_DIR}/tools/sim.cpp)
target_include_directories(korbeth-sim PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(korbeth-sim PUBLIC korbeth-node)
add_executable(tdsim ${CMAKE_SOURCE_DIR}/tools/tdsim.cpp)
target_link_libraries(tdsim PRIVATE korbeth-sim)
set_target_properties(tdsim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORBETH_BIN} SUFFIX ".js"
  LINK_DEPENDS "${KORBETH_JS_LIBRARIES}")
target_link_options(tdsim PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 ${KORBETH_JS_LINK})
add_dependencies(tdsim web-data)

# The music's cost per frame beside the frame's work, under Node (bench/music.cpp): what the
# page's synthesizer costs, measured by the same program as the window's.
add_executable(bench_music ${CMAKE_SOURCE_DIR}/bench/music.cpp)
target_link_libraries(bench_music PRIVATE korbeth-sim)
set_target_properties(bench_music PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORBETH_BIN} SUFFIX ".js"
  LINK_DEPENDS "${KORBETH_JS_LIBRARIES}")
target_link_options(bench_music PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 ${KORBETH_JS_LINK})
add_dependencies(bench_music web-data)
