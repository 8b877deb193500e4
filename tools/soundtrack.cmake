# The sound-track renderer (tools/soundtrack.cpp) and its mixer, which the tests check too.
add_library(korbeth-mixdown STATIC ${CMAKE_SOURCE_DIR}/tools/mixdown.cpp)
target_include_directories(korbeth-mixdown PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(korbeth-mixdown PUBLIC korbeth) # the window mixer's limiter

add_executable(soundtrack ${CMAKE_SOURCE_DIR}/tools/soundtrack.cpp)
target_link_libraries(soundtrack PRIVATE korbeth-sim korbeth-mixdown korbeth-platform-internal)
add_dependencies(soundtrack assets)

# The test targets are made later (in tests/), so they are linked once the top directory is read.
function(korbeth_link_mixdown_to_tests)
  if(TARGET korbeth-tests)
    target_link_libraries(korbeth-tests PRIVATE korbeth-mixdown)
    add_dependencies(korbeth-tests soundtrack)
  endif()
  if(TARGET korbeth-window-tests) # the window's sound checked against the renderer's mixer
    target_link_libraries(korbeth-window-tests PRIVATE korbeth-mixdown)
    add_dependencies(korbeth-window-tests assets)
  endif()
endfunction()
cmake_language(DEFER CALL korbeth_link_mixdown_to_tests)
