# Every C++ file of the repository as .clang-format writes it.
add_test(NAME format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format)
set_tests_properties(format PROPERTIES TIMEOUT 300)
