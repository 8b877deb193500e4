# Our own pictures and sounds: the generator draws and synthesises every catalogue file at build
# time, beside the executables, so a plain build always yields a game that runs.
if(CMAKE_CROSSCOMPILING)
  # The generator runs on the machine that builds: a native build's, named at configure time
  # (scripts/windows builds it first).
  set(KORBETH_ASSETGEN "" CACHE FILEPATH "The asset generator built for this machine")
  if(NOT EXISTS "${KORBETH_ASSETGEN}")
    message(FATAL_ERROR "KORBETH_ASSETGEN must name a native build's assetgen")
  endif()
  set(assetgen ${KORBETH_ASSETGEN})
else()
  add_executable(assetgen
    tools/assetgen.cpp tools/assetgen_files.cpp tools/assetgen_paint.cpp
    tools/assetgen_scenery.cpp tools/assetgen_sprites.cpp tools/assetgen_effects.cpp
    tools/assetgen_sounds.cpp)
  # The generator paints the road and names its files from the game's own tables.
  target_include_directories(assetgen PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set(assetgen assetgen)
endif()

# The files it writes are named once, in the game's list: every X(kId, "file name") there.
set(KORBETH_ASSET_LIST ${CMAKE_SOURCE_DIR}/src/assets/assetfiles.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORBETH_ASSET_LIST})
file(READ ${KORBETH_ASSET_LIST} KORBETH_ASSET_TEXT)
string(REGEX MATCHALL "X\\(k[A-Za-z0-9]+, \"[^\"]+\"\\)" KORBETH_ASSET_ENTRIES "${KORBETH_ASSET_TEXT}")
set(KORBETH_ASSETS)
foreach(entry IN LISTS KORBETH_ASSET_ENTRIES)
  string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${entry}")
  list(APPEND KORBETH_ASSETS "${name}")
endforeach()
set(KORBETH_ASSET_FILES ${KORBETH_ASSETS})
list(TRANSFORM KORBETH_ASSET_FILES PREPEND ${KORBETH_BIN}/)
set(KORBETH_DESKTOP_ICON ${KORBETH_BIN}/korbeth-td.png)

# Windows builds the program's own icon into korbeth-td.exe.
set(KORBETH_PROGRAM_ICON)
if(WIN32)
  set(KORBETH_PROGRAM_ICON ${CMAKE_BINARY_DIR}/korbeth-td.ico)
endif()

add_custom_command(
  OUTPUT ${KORBETH_ASSET_FILES} ${KORBETH_DESKTOP_ICON} ${KORBETH_PROGRAM_ICON}
  COMMAND ${assetgen} ${KORBETH_BIN} ${KORBETH_PROGRAM_ICON}
  DEPENDS ${assetgen}
  COMMENT "Drawing the game's pictures and synthesising its sounds"
  VERBATIM)
add_custom_target(assets ALL
  DEPENDS ${KORBETH_ASSET_FILES} ${KORBETH_DESKTOP_ICON} ${KORBETH_PROGRAM_ICON})

# Everything that runs the game needs the files beside it. The test target is made later (in
# tests/), so its links are added once the whole top directory has been read.
add_dependencies(korbeth-td assets)
add_dependencies(tdsim assets)
function(korbeth_link_assets_to_tests)
  if(TARGET korbeth-tests)
    add_dependencies(korbeth-tests assets)
    target_compile_definitions(korbeth-tests PRIVATE
      KORBETH_ASSETGEN="$<TARGET_FILE:assetgen>")
  endif()
endfunction()
cmake_language(DEFER CALL korbeth_link_assets_to_tests)

# The desktop icon is installed with the menu entry, by the top-level list.
install(FILES ${KORBETH_ASSET_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/korbeth-td)
