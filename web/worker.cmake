# Writes the site's service worker from its template: the list of every file in the site folder
# as the build left it, and the build's identity, the SHA-256 of the lines "HASH  NAME" of those
# files in name order (HASH the SHA-256 of the file). The worker checks the files it keeps
# against that identity the same way, so one build's cache never holds another build's file.
# Files added to the site later are in the list and the identity without being named here.
#   cmake -DSITE=FOLDER -DTEMPLATE=web/service-worker.js -P web/worker.cmake
if(NOT IS_DIRECTORY "${SITE}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER -DTEMPLATE=FILE -P worker.cmake")
endif()
set(worker service-worker.js)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files ${worker})
list(FILTER files EXCLUDE REGEX "(^|/)\\.") # a server's or an editor's hidden files
# The precompressed copies (web/compress.cmake) are the same files as a server sends them: the
# worker keeps what a fetch hands it, the file itself.
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
list(SORT files)
set(listing "")
set(names "")
foreach(name IN LISTS files)
  if(name MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "${SITE}/${name}: a site file's name cannot hold a quote or a backslash")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND listing "${hash}  ${name}\n")
  string(APPEND names "  \"${name}\",\n")
endforeach()
string(SHA256 KORBETH_BUILD "${listing}")
set(KORBETH_FILES "${names}")
# Written only when it changes, so that an unchanged build keeps its worker byte for byte.
configure_file("${TEMPLATE}" "${SITE}/${worker}" @ONLY)
