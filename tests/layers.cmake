# The folders' order holds: a file of one folder that includes a header of a higher folder does not
# compile. Each folder library's include path (as its own sources are compiled) is written to a file,
# and tests/layers/check.cmake compiles one-line files against it: every higher folder's header must be
# missing, and the headers of the folder itself and of those below must be found.
set(QT_LAYER_ORDER engine ${QT_LAYER_FOLDERS})
set(flag_files)
foreach(folder ${QT_LAYER_ORDER})
  set(target qt_${folder})
  set(file "${CMAKE_BINARY_DIR}/layers/${folder}.flags")
  file(GENERATE OUTPUT "${file}" CONTENT
    "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\n-I>\n-D$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,\n-D>\n")
endforeach()
add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
  "-DORDER=${QT_LAYER_ORDER}" -DOUTSIDE=toolbox -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFLAGS_DIR=${CMAKE_BINARY_DIR}/layers
  -DWORK_DIR=${CMAKE_BINARY_DIR}/layers/probes -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check.cmake)
set_tests_properties(layers PROPERTIES TIMEOUT 300)
