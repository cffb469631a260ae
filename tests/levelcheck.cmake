# The level checker over the shipped level table: every level passable, every three-star budget the
# proven optimum. The tools' unit tests link the checker's library.
if(TARGET levelcheck)
  add_test(NAME levelcheck COMMAND $<TARGET_FILE:levelcheck> ${CMAKE_SOURCE_DIR}/res/config/Level.txt)
  set_tests_properties(levelcheck PROPERTIES TIMEOUT 120)
endif()
if(TARGET test_tools AND TARGET qt_levelcheck)
  target_link_libraries(test_tools PRIVATE qt_levelcheck)
endif()
