# CTest tests that run a DOS program in headless DOSBox (run-com.sh) and then
# check what it wrote on the host.
#
# dos16_add_dosbox_test(<name> PROGRAM <.COM path> [ARGS <argument>...]
#                       [DEPENDS <target>...]
#                       [ENV NAME=VALUE...] [OUTPUT <DOS file name>]
#                       [TIMEOUT <seconds>] [CYCLES <setting>] [PREFIX <DOS command>]
#                       CHECK <command> [<arg>...])
#   Runs the program with ARGS on its command line in a fresh folder
#   (<build dir>/dosbox-<name>) with the ENV settings, standard output
#   redirected to OUTPUT (default OUT.TXT), then runs CHECK with the host
#   path of that output file appended as its last argument; the test passes
#   when both succeed. CYCLES: DOSBox's cycles
#   setting (default max; "fixed 1000000" runs long computations faster).
#   PREFIX: a command the program is run through ("loadfix -600"). DEPENDS names the targets
#   that build what the check needs (documentation only: CTest runs after the
#   build). Without DOSBox on the machine no such test is added.

find_program(DOSBOX_EXECUTABLE dosbox)
set(DOSBOX_RUN_COM ${CMAKE_CURRENT_LIST_DIR}/run-com.sh CACHE INTERNAL "")
set(DOSBOX_RUN_AND_CHECK ${CMAKE_CURRENT_LIST_DIR}/run-and-check.sh CACHE INTERNAL "")
if(NOT DOSBOX_EXECUTABLE)
  message(WARNING "dosbox not found: the tests that run DOS programs are left out")
endif()

function(dos16_add_dosbox_test name)
  cmake_parse_arguments(T "" "PROGRAM;OUTPUT;TIMEOUT;CYCLES;PREFIX" "ARGS;DEPENDS;ENV;CHECK" ${ARGN})
  if(NOT DOSBOX_EXECUTABLE)
    return()
  endif()
  if(NOT T_PROGRAM OR NOT T_CHECK)
    message(FATAL_ERROR "dos16_add_dosbox_test(${name}): PROGRAM and CHECK are required")
  endif()
  if(NOT T_OUTPUT)
    set(T_OUTPUT OUT.TXT)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(envargs)
  foreach(e ${T_ENV})
    list(APPEND envargs -e ${e})
  endforeach()
  if(T_CYCLES)
    list(APPEND envargs -c ${T_CYCLES})
  endif()
  if(T_PREFIX)
    list(APPEND envargs -p ${T_PREFIX})
  endif()
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/dosbox-${name})
  add_test(NAME ${name}
    COMMAND ${DOSBOX_RUN_AND_CHECK} -t ${T_TIMEOUT} -o ${T_OUTPUT} ${envargs}
            ${workdir} ${T_PROGRAM} ${T_ARGS} -- ${T_CHECK})
  math(EXPR ctest_timeout "${T_TIMEOUT} + 60")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_timeout} LABELS dosbox)
endfunction()
