# What a distribution ships beside the game: the manual page, the copyright file and change log
# in Debian's shapes, the software-centre entry, and the settings of the Debian package. Each
# is made from one source in the repository (LICENSE, CHANGELOG.md, dist/), never kept twice.

set(KORBETH_DIST ${CMAKE_BINARY_DIR}/dist)
set(KORBETH_MAINTAINER "Korbeth's Tower Defense developers <korbeth@example.org>")
set(KORBETH_SUMMARY "Tower defence on the water with guns, cannons and radars")
set(KORBETH_METAINFO org.example.korbeth.tower_defense.metainfo.xml)
string(REGEX REPLACE "/+$" "" KORBETH_URL_BASE "${KORBETH_URL}")
set(KORBETH_SCREENSHOT_URL "${KORBETH_URL_BASE}/screenshot.png")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/dist/description.txt)

# Writes FILE only when CONTENT differs from what it holds, so an unchanged text rebuilds nothing.
function(korbeth_write file content)
  file(WRITE ${file}.new "${content}")
  configure_file(${file}.new ${file} COPYONLY)
  file(REMOVE ${file}.new)
endfunction()

# --- The change log: CHANGELOG.md's entries as a Debian change log, the latest one dating the
# release. Entries read "## VERSION (YYYY-MM-DD)" followed by "- " items; the semicolons of the
# text are swapped out while its lines are walked as a CMake list.
file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md changes)
string(REPLACE ";" "<semicolon>" changes "${changes}")
string(REPLACE "\n" ";" changes "${changes}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(monthshift 0 3 2 5 0 3 5 1 4 6 2 4)
set(debchanges "")
set(trailer "")
unset(KORBETH_RELEASE)
foreach(line IN LISTS changes)
  if(line MATCHES "^## ")
    if(NOT line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      message(FATAL_ERROR "CHANGELOG.md: \"${line}\" should read \"## VERSION (YYYY-MM-DD)\"")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_4})
    set(date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
    math(EXPR y "${CMAKE_MATCH_2}")
    math(EXPR m "${CMAKE_MATCH_3}")
    math(EXPR d "${CMAKE_MATCH_4}")
    if(NOT DEFINED KORBETH_RELEASE)
      set(KORBETH_RELEASE ${version})
      set(KORBETH_RELEASE_DATE ${date})
    endif()
    # The day of the week (Sakamoto's method), which a Debian change log's date carries.
    math(EXPR mi "${m} - 1")
    list(GET monthshift ${mi} shift)
    list(GET months ${mi} month)
    if(m LESS 3)
      math(EXPR y "${y} - 1")
    endif()
    math(EXPR wd "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${shift} + ${d}) % 7")
    list(GET weekdays ${wd} weekday)
    string(APPEND debchanges "${trailer}korbeth-td (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${KORBETH_MAINTAINER}  ${weekday}, ${day} ${month} ${year} 00:00:00 +0000\n\n")
  elseif(DEFINED KORBETH_RELEASE)
    if(line MATCHES "^- (.*)")
      string(APPEND debchanges "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.*)")
      string(APPEND debchanges "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is neither a \"- \" item nor its continuation")
    endif()
  endif()
endforeach()
string(APPEND debchanges "${trailer}")
string(REGEX REPLACE "\n\n+( -- )" "\n\n\\1" debchanges "${debchanges}")
string(REGEX REPLACE "\n+$" "\n" debchanges "${debchanges}")
string(REPLACE "<semicolon>" ";" debchanges "${debchanges}")
if(NOT KORBETH_RELEASE STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's latest entry is ${KORBETH_RELEASE}, the project is "
                      "${PROJECT_VERSION}: add an entry for this version")
endif()
korbeth_write(${KORBETH_DIST}/changelog "${debchanges}")

# --- The copyright file in Debian's machine-readable format, from LICENSE: its copyright line
# and, indented, the licence text after it.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) YEAR HOLDER\" line followed by the licence")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
korbeth_write(${KORBETH_DIST}/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: korbeth-td
Upstream-Contact: ${KORBETH_MAINTAINER}
Source: ${KORBETH_URL}

Files: *
Copyright: ${holder}
License: Expat
Comment: Every picture and sound is drawn and synthesised by the game's own
 code when it is built, and falls under the same licence.

License: Expat
 ${terms}
")

# --- The manual page and the software-centre entry, filled in from this build's settings.
set(KORBETH_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/korbeth-td)
configure_file(${CMAKE_SOURCE_DIR}/dist/korbeth-td.6.in ${KORBETH_DIST}/korbeth-td.6 @ONLY)
file(READ ${CMAKE_SOURCE_DIR}/dist/description.txt KORBETH_DESCRIPTION)
string(STRIP "${KORBETH_DESCRIPTION}" KORBETH_DESCRIPTION)
string(REPLACE "&" "&amp;" KORBETH_DESCRIPTION_XML "${KORBETH_DESCRIPTION}")
string(REPLACE "<" "&lt;" KORBETH_DESCRIPTION_XML "${KORBETH_DESCRIPTION_XML}")
string(REGEX REPLACE "\n\n+" "</p>\n    <p>" KORBETH_DESCRIPTION_XML "${KORBETH_DESCRIPTION_XML}")
string(REGEX REPLACE "\n([^ ])" "\n      \\1" KORBETH_DESCRIPTION_XML "${KORBETH_DESCRIPTION_XML}")
set(KORBETH_DESCRIPTION_XML "    <p>${KORBETH_DESCRIPTION_XML}</p>")
configure_file(${CMAKE_SOURCE_DIR}/dist/${KORBETH_METAINFO}.in ${KORBETH_DIST}/${KORBETH_METAINFO}
               @ONLY)

# Manual pages and change logs are installed compressed, as gzip -9n makes them: the same bytes
# from every build.
find_program(KORBETH_GZIP gzip REQUIRED)
foreach(doc korbeth-td.6 changelog)
  add_custom_command(
    OUTPUT ${KORBETH_DIST}/${doc}.gz
    COMMAND ${KORBETH_GZIP} -9nkf ${KORBETH_DIST}/${doc}
    DEPENDS ${KORBETH_DIST}/${doc}
    VERBATIM)
endforeach()
add_custom_target(docs ALL DEPENDS ${KORBETH_DIST}/korbeth-td.6.gz ${KORBETH_DIST}/changelog.gz)

install(FILES ${KORBETH_DIST}/korbeth-td.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KORBETH_DIST}/copyright ${KORBETH_DIST}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${KORBETH_DIST}/${KORBETH_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A stripped install (the package's) also drops the compilers' name tags, as Debian's own
# stripping does; plain strip keeps them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korbeth-td\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# --- The Debian package; its dependencies come from the libraries the game links. Built by
# scripts/package, which puts the game in games/ and uses Debian's hardening flags.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korbeth-td)
set(CPACK_PACKAGE_VENDOR "Korbeth's Tower Defense developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KORBETH_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${KORBETH_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${KORBETH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KORBETH_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # needs dpkg-shlibdeps (dpkg-dev)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
