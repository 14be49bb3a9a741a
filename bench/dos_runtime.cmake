# Size of each part of the DOS runtime as linked into the DOS programs:
# `cmake --build BUILD --target bench_dos_runtime_size`; ctest runs the same
# report once as a smoke test.
if(NUMLET_DOS)
  add_custom_target(bench_dos_runtime_size
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/dos_runtime_size.sh ${CMAKE_BINARY_DIR}
    COMMENT "DOS runtime size by part"
    VERBATIM)
  add_dependencies(bench_dos_runtime_size dos_runtime_check dos_runtime_check87)
  add_test(NAME bench.dos_runtime_size
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/dos_runtime_size.sh ${CMAKE_BINARY_DIR})
endif()
