# Writes the site's page from web/index.html once the game is built: the sizes of the files its
# loading box counts (both builds' WebAssembly, the data package, and the large pictures'
# WebP, under "pictures" with the SHA-256 of the BMP each decodes to), as the JSON object
# @KORBETH_DOWNLOAD_SIZES@, and the game's version as @PROJECT_VERSION@. Written only when it
# changes, so that an unchanged build keeps its page, and its worker, byte for byte.
#   cmake -DSITE=FOLDER -DTEMPLATE=web/index.html -DPROJECT_VERSION=V -P web/page.cmake
if(NOT IS_DIRECTORY "${SITE}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER -DTEMPLATE=FILE -DPROJECT_VERSION=V -P page.cmake")
endif()
set(sizes "")
foreach(name korbeth-td.wasm korbeth-td.simd.wasm korbeth-td.data)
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
set(KORBETH_DOWNLOAD_SIZES "{${sizes}, \"pictures\": {${pictures}}}")
configure_file("${TEMPLATE}" "${SITE}/index.html" @ONLY)
