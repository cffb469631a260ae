# Run by ctest (tests/layers.cmake). For every folder library F and every folder G it compiles a file that
# includes a header of G with F's include path: a G below F (or F itself) must be found, a G above must
# not be. One probe per folder holds every header it may reach; one probe per higher folder must fail
# on exactly that include.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The smallest header of each folder stands for it: the probes are about finding a header, not its content.
# OUTSIDE names folders beside the order that no folder of it may reach (the toolbox).
foreach(folder ${ORDER} ${OUTSIDE})
  file(GLOB headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h")
  set(best "")
  set(best_size 0)
  foreach(h ${headers})
    file(SIZE "${SOURCE_DIR}/${h}" size)
    if(best STREQUAL "" OR size LESS best_size)
      set(best "${h}")
      set(best_size ${size})
    endif()
  endforeach()
  if(best STREQUAL "")
    message(FATAL_ERROR "the folder ${folder}/ has no header to probe")
  endif()
  set(header_${folder} "${best}")
endforeach()

set(failures "")
foreach(folder ${ORDER})
  file(STRINGS "${FLAGS_DIR}/${folder}.flags" lines)
  set(includes "")
  foreach(line ${lines})
    # Only the folders' own include path; the system's comes with the compiler.
    if(line MATCHES "^-I(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "/usr/include")
      list(APPEND includes "${line}")
    endif()
  endforeach()

  set(reachable "")
  set(above FALSE)
  foreach(other ${ORDER})
    if(above)
      set(probe "${WORK_DIR}/${folder}_includes_${other}.cpp")
      file(WRITE "${probe}" "#include \"${header_${other}}\"\n")
      execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${includes} "${probe}"
        RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
      string(REGEX MATCH "${header_${other}}'? file not found|${header_${other}}: No such file" missing "${err}")
      if(rc EQUAL 0)
        string(APPEND failures "\n  ${folder}/ reaches ${header_${other}} of the higher folder ${other}/")
      elseif(NOT missing)
        string(APPEND failures "\n  ${folder}/ including ${header_${other}} failed for another reason:\n${err}")
      endif()
    else()
      string(APPEND reachable "#include \"${header_${other}}\"\n")
    endif()
    if(other STREQUAL folder)
      set(above TRUE)
    endif()
  endforeach()

  foreach(other ${OUTSIDE})
    set(probe "${WORK_DIR}/${folder}_includes_${other}.cpp")
    file(WRITE "${probe}" "#include \"${header_${other}}\"\n")
    execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${includes} "${probe}"
      RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(rc EQUAL 0)
      string(APPEND failures "\n  ${folder}/ reaches ${header_${other}} of ${other}/, which the game does not link")
    endif()
  endforeach()

  set(probe "${WORK_DIR}/${folder}_own_and_below.cpp")
  file(WRITE "${probe}" "${reachable}")
  execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${includes} "${probe}"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    string(APPEND failures "\n  ${folder}/ cannot include its own or a lower folder's header:\n${err}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "the folders' order is broken:${failures}")
endif()
list(LENGTH ORDER n)
message(STATUS "${n} folders: each reaches its own and lower headers and none of a higher folder")
