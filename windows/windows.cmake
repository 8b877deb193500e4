# The Windows build's own parts: both programs standing alone, their resources (icon, version,
# manifest), and the zip a player unpacks anywhere. Read by the top-level list when it is
# cross-building with windows/toolchain.cmake (scripts/windows configures it).

# The C and C++ runtimes and SDL are linked in: the programs import only Windows's own DLLs.
# Their debugging symbols stay out of the zip. The game is a window program (no console window
# opens beside it); the runner is a console one.
target_link_options(korbeth-td PRIVATE -static -s)
target_link_options(tdsim PRIVATE -static -s)
set_target_properties(korbeth-td PROPERTIES WIN32_EXECUTABLE ON)

file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE KORBETH_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(KORBETH_RC_MANIFEST ${CMAKE_SOURCE_DIR}/windows/korbeth-td.manifest)
foreach(program korbeth-td tdsim)
  set(KORBETH_RC_NAME ${program})
  set(KORBETH_RC_FILE ${program}.exe)
  if(program STREQUAL "korbeth-td")
    set(KORBETH_RC_DESCRIPTION "Korbeth's Tower Defense")
    set(KORBETH_RC_ICON "1 ICON \"${KORBETH_PROGRAM_ICON}\"")
    set(KORBETH_RC_ICON_COMMENT "the icon Explorer shows, ")
  else()
    set(KORBETH_RC_DESCRIPTION "Korbeth's Tower Defense replay runner")
    set(KORBETH_RC_ICON "")
    set(KORBETH_RC_ICON_COMMENT "")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/windows/resources.rc.in ${CMAKE_BINARY_DIR}/${program}.rc
                 @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}.rc)
endforeach()
set_source_files_properties(${CMAKE_BINARY_DIR}/korbeth-td.rc PROPERTIES
  OBJECT_DEPENDS "${KORBETH_PROGRAM_ICON};${KORBETH_RC_MANIFEST}")
set_source_files_properties(${CMAKE_BINARY_DIR}/tdsim.rc PROPERTIES
  OBJECT_DEPENDS ${KORBETH_RC_MANIFEST})

# The zip: one folder holding the game, its two texts with Windows's line ends (which every
# editor there shows as lines), the pictures and sounds in "data" and the replay runner in
# "tools", out of the player's way. The installer installs the same folder.
set(KORBETH_ZIP_NAME korbeth-td-${PROJECT_VERSION}-windows-x64)
set(KORBETH_ZIP ${CMAKE_BINARY_DIR}/${KORBETH_ZIP_NAME}.zip)
set(KORBETH_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip)
set(KORBETH_ZIP_TOP korbeth-td-${PROJECT_VERSION})
set(KORBETH_STAGED ${KORBETH_ZIP_STAGE}/${KORBETH_ZIP_TOP})
set(KORBETH_TEXTS ${CMAKE_BINARY_DIR}/texts)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/windows/README.txt.in
  ${CMAKE_SOURCE_DIR}/windows/installer.nsi.in)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${KORBETH_TEXTS}/LICENSE.txt "${text}")
configure_file(${CMAKE_SOURCE_DIR}/windows/README.txt.in ${KORBETH_TEXTS}/README.lf @ONLY)
file(READ ${KORBETH_TEXTS}/README.lf text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${KORBETH_TEXTS}/README.txt "${text}")

add_custom_command(
  OUTPUT ${KORBETH_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORBETH_ZIP_STAGE} ${KORBETH_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORBETH_STAGED}/data ${KORBETH_STAGED}/tools
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:korbeth-td> ${KORBETH_TEXTS}/LICENSE.txt
          ${KORBETH_TEXTS}/README.txt ${KORBETH_STAGED}
  COMMAND ${CMAKE_COMMAND} -E copy ${KORBETH_ASSET_FILES} ${KORBETH_STAGED}/data
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tdsim> ${KORBETH_STAGED}/tools
  COMMAND ${CMAKE_COMMAND} -E chdir ${KORBETH_ZIP_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${KORBETH_ZIP} --format=zip ${KORBETH_ZIP_TOP}
  DEPENDS korbeth-td tdsim ${KORBETH_ASSET_FILES} ${KORBETH_TEXTS}/LICENSE.txt
          ${KORBETH_TEXTS}/README.txt
  COMMENT "Packing ${KORBETH_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(zip ALL DEPENDS ${KORBETH_ZIP})

# The installer, made by NSIS from the folder the zip holds: per user, with no administrator's
# rights, under %LOCALAPPDATA%\Programs. Debian's 64-bit Wine runs only its amd64-unicode stub.
find_program(KORBETH_MAKENSIS makensis REQUIRED)
set(KORBETH_SETUP ${CMAKE_BINARY_DIR}/korbeth-td-${PROJECT_VERSION}-windows-x64-setup.exe)
configure_file(${CMAKE_SOURCE_DIR}/windows/installer.nsi.in ${CMAKE_BINARY_DIR}/installer.nsi
               @ONLY)
add_custom_command(
  OUTPUT ${KORBETH_SETUP}
  COMMAND ${KORBETH_MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/installer.nsi
  WORKING_DIRECTORY ${KORBETH_STAGED}
  DEPENDS ${KORBETH_ZIP} ${CMAKE_BINARY_DIR}/installer.nsi ${KORBETH_PROGRAM_ICON}
  COMMENT "Making korbeth-td-${PROJECT_VERSION}-windows-x64-setup.exe"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${KORBETH_SETUP})
