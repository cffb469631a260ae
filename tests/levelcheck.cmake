# The level checker over the shipped level table: every level passable, every three-star budget the
# proven optimum, no level passed by spinning or often at random, difficulty rising within each chapter,
# and every level's idea written down. The tools' unit tests link the checker's library.
if(TARGET levelcheck)
  add_test(NAME levelcheck COMMAND $<TARGET_FILE:levelcheck> --ideas ${CMAKE_SOURCE_DIR}/tools/level_ideas.txt
                                   ${CMAKE_SOURCE_DIR}/res/config/Level.txt)
  set_tests_properties(levelcheck PROPERTIES TIMEOUT 120)
endif()
if(TARGET test_tools AND TARGET qt_levelcheck)
  target_link_libraries(test_tools PRIVATE qt_levelcheck)
endif()
