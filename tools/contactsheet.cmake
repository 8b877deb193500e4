# The contact sheet: every picture of the game on one PNG (tools/contactsheet.cpp). The image
# the README shows is rewritten with `cmake --build build --target contact-sheet`.
find_package(ZLIB)
if(ZLIB_FOUND)
  add_executable(contactsheet ${CMAKE_SOURCE_DIR}/tools/contactsheet.cpp)
  target_link_libraries(contactsheet PRIVATE korbeth-platform-internal ZLIB::ZLIB)
  add_custom_target(contact-sheet
    COMMAND contactsheet ${KORBETH_BIN} ${CMAKE_SOURCE_DIR}/docs/contact-sheet.png
    DEPENDS contactsheet assets
    COMMENT "Laying out every picture on docs/contact-sheet.png"
    VERBATIM)
  # The tests run the tool; their target is made later, in tests/.
  function(korbeth_link_contactsheet_to_tests)
    if(TARGET korbeth-tests)
      add_dependencies(korbeth-tests contactsheet)
    endif()
  endfunction()
  cmake_language(DEFER CALL korbeth_link_contactsheet_to_tests)
endif()
