# Writes the precompressed copies of the site's large files beside them, NAME.gz (gzip at its
# best) and NAME.br (Brotli at its best), for hosts that send a copy in place of the file to a
# browser that accepts it (web/serve.js does; docs/web.md says how others do). A copy is written
# again only when its file is newer; a copy whose file has gone is deleted. Files too small to
# gain are left alone.
#   cmake -DSITE=FOLDER -DGZIP=gzip -DBROTLI=brotli -P web/compress.cmake
if(NOT IS_DIRECTORY "${SITE}" OR NOT GZIP OR NOT BROTLI)
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER -DGZIP=PROGRAM -DBROTLI=PROGRAM -P compress.cmake")
endif()
set(smallest 1024) # bytes: below this a copy saves less than its headers cost

file(GLOB_RECURSE copies LIST_DIRECTORIES false "${SITE}/*.gz" "${SITE}/*.br")
foreach(copy IN LISTS copies)
  string(REGEX REPLACE "\\.(gz|br)$" "" original "${copy}")
  if(NOT EXISTS "${original}")
    file(REMOVE "${copy}")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${SITE}/*")
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
foreach(file IN LISTS files)
  file(SIZE "${file}" size)
  if(size LESS smallest)
    continue()
  endif()
  if(NOT EXISTS "${file}.gz" OR "${file}" IS_NEWER_THAN "${file}.gz")
    execute_process(COMMAND "${GZIP}" -9 -n -k -f "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${GZIP} could not compress ${file}")
    endif()
  endif()
  if(NOT EXISTS "${file}.br" OR "${file}" IS_NEWER_THAN "${file}.br")
    execute_process(COMMAND "${BROTLI}" -q 11 -f -o "${file}.br" "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${BROTLI} could not compress ${file}")
    endif()
  endif()
endforeach()
