# Puts the SIMD build's WebAssembly into the site beside the plain build's, as
# korbeth-td.simd.wasm, once sure that the plain build's loader can run it: the two loaders must
# be the same but for the random name the packer gives each link's data package and the folder
# it names that package by, which serve only as the package's own keys. A loader that differs
# otherwise (a newer Emscripten naming its imports another way) stops the build here instead of
# the game in a browser.
#   cmake -DPLAIN=SITE -DSIMD=FOLDER -P web/simd.cmake
foreach(build PLAIN SIMD)
  if(NOT EXISTS "${${build}}/korbeth-td.js" OR NOT EXISTS "${${build}}/korbeth-td.wasm")
    message(FATAL_ERROR "usage: cmake -DPLAIN=SITE -DSIMD=FOLDER -P simd.cmake")
  endif()
  file(READ "${${build}}/korbeth-td.js" loader)
  string(REGEX REPLACE "\"package_uuid\":\"[-0-9a-f]*\"" "" loader "${loader}")
  string(REGEX REPLACE "[A-Za-z0-9_./-]*/korbeth-td\\.data" "korbeth-td.data" loader_${build}
                       "${loader}")
endforeach()
if(NOT loader_PLAIN STREQUAL loader_SIMD)
  message(FATAL_ERROR "${SIMD}/korbeth-td.js is not ${PLAIN}/korbeth-td.js: the page could not "
                      "load korbeth-td.simd.wasm with the plain build's loader")
endif()
file(COPY_FILE "${SIMD}/korbeth-td.wasm" "${PLAIN}/korbeth-td.simd.wasm" ONLY_IF_DIFFERENT)
