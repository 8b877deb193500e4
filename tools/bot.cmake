# The demo player that writes the replays in demos/ (see demos/regen.sh).
add_executable(bot ${CMAKE_SOURCE_DIR}/tools/bot.cpp)
target_link_libraries(bot PRIVATE korbeth-sim)
