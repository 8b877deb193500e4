# Splits the generator's data folder for the page: the sounds (*.wav) into the site's sounds/,
# which the page fetches after its first frame, and everything else into the page's folder of
# pictures, which web/webp.js and web/pack.js turn into the site's pictures/, but for the
# desktop's icons: a page has no window to give one, and its favicon is a file of the site. The
# data folder itself stays whole for the runner.
#   cmake -DDATA=FOLDER -DPAGE=FOLDER -DSOUNDS=FOLDER -P web/pagedata.cmake
if(NOT IS_DIRECTORY "${DATA}" OR NOT PAGE OR NOT SOUNDS)
  message(FATAL_ERROR "usage: cmake -DDATA=FOLDER -DPAGE=FOLDER -DSOUNDS=FOLDER -P pagedata.cmake")
endif()
file(MAKE_DIRECTORY "${PAGE}" "${SOUNDS}")
file(GLOB files LIST_DIRECTORIES false RELATIVE "${DATA}" "${DATA}/*")
foreach(name IN LISTS files)
  if(name STREQUAL "korbeth-td.png" OR name STREQUAL "korbeth-td-icon.bmp")
    continue()
  elseif(name MATCHES "\\.wav$")
    file(COPY "${DATA}/${name}" DESTINATION "${SOUNDS}")
  else()
    file(COPY "${DATA}/${name}" DESTINATION "${PAGE}")
  endif()
endforeach()
