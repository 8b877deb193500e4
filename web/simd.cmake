# Puts the SIMD build's WebAssembly into the site beside the plain build's, as
# korbeth-td.simd.wasm, once sure that the plain build's loader can run it: the two loaders must
# be the same to the byte (the page has no data package, whose random name would tell them
# apart). A loader that differs (a newer Emscripten naming its imports another way, or data
# laid out apart by the two builds) stops the build here instead of the game in a browser.
#   cmake -DPLAIN=SITE -DSIMD=FOLDER -P web/simd.cmake
foreach(build PLAIN SIMD)
  if(NOT EXISTS "${${build}}/korbeth-td.js" OR NOT EXISTS "${${build}}/korbeth-td.wasm")
    message(FATAL_ERROR "usage: cmake -DPLAIN=SITE -DSIMD=FOLDER -P simd.cmake")
  endif()
  file(READ "${${build}}/korbeth-td.js" loader_${build})
endforeach()
if(NOT loader_PLAIN STREQUAL loader_SIMD)
  message(FATAL_ERROR "${SIMD}/korbeth-td.js is not ${PLAIN}/korbeth-td.js: the page could not "
                      "load korbeth-td.simd.wasm with the plain build's loader")
endif()
file(COPY_FILE "${SIMD}/korbeth-td.wasm" "${PLAIN}/korbeth-td.simd.wasm" ONLY_IF_DIFFERENT)
