# Writes the site's page from web/index.html once the game is built: the sizes of the files its
# loading box counts (both builds' WebAssembly) and the pictures it fetches (under "pictures":
# each large one's WebP size with the SHA-256 of the BMP it decodes to, and where each small one
# lies in the pack, from the index PACK that web/pack.js wrote), as the JSON object
# @KORBETH_DOWNLOAD_SIZES@, and the game's version as @PROJECT_VERSION@. Written only when it
# changes, so that an unchanged build keeps its page, and its worker, byte for byte.
#   cmake -DSITE=FOLDER -DTEMPLATE=web/index.html -DPACK=FILE -DPROJECT_VERSION=V
#         -P web/page.cmake
if(NOT IS_DIRECTORY "${SITE}" OR NOT EXISTS "${TEMPLATE}" OR NOT EXISTS "${PACK}")
  message(FATAL_ERROR
          "usage: cmake -DSITE=FOLDER -DTEMPLATE=FILE -DPACK=FILE -DPROJECT_VERSION=V -P page.cmake")
endif()
set(sizes "")
foreach(name korbeth-td.wasm korbeth-td.simd.wasm)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "${SITE}/${name}: the page is written after the game is built")
  endif()
  file(SIZE "${SITE}/${name}" size)
  string(APPEND sizes "${sep}\"${name}\": ${size}")
  set(sep ", ")
endforeach()
file(GLOB webps RELATIVE "${SITE}/pictures" "${SITE}/pictures/*.webp")
list(SORT webps)
set(pictures "")
set(sep "")
foreach(webp IN LISTS webps)
  string(REGEX REPLACE "\\.webp$" ".bmp" bmp "${webp}")
  file(SIZE "${SITE}/pictures/${webp}" size)
  file(SHA256 "${SITE}/pictures/${bmp}" sum)
  string(APPEND pictures "${sep}\"${bmp}\": {\"size\": ${size}, \"sha256\": \"${sum}\"}")
  set(sep ", ")
endforeach()
# The pack's index is an object of its own: its members join the large pictures'.
file(READ "${PACK}" pack)
string(REGEX REPLACE "^{(.*)}[ \n]*$" "\\1" pack "${pack}")
if(pack)
  string(APPEND pictures "${sep}${pack}")
endif()
set(KORBETH_DOWNLOAD_SIZES "{${sizes}, \"pictures\": {${pictures}}}")
configure_file("${TEMPLATE}" "${SITE}/index.html" @ONLY)
