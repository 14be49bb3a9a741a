# The portable sources of the DOS math functions (included by the DOS build
# and by the host tests, which also run without the DOS build).
set(DOS_MATH_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DOS_MATH_PORTABLE_SOURCES
  ${DOS_MATH_DIR}/math_bits.cpp
  ${DOS_MATH_DIR}/double_double.cpp
  ${DOS_MATH_DIR}/math_constants.cpp
  ${DOS_MATH_DIR}/trig_reduce.cpp
  ${DOS_MATH_DIR}/sin_cos_tan.cpp
  ${DOS_MATH_DIR}/atan_asin_acos.cpp
  ${DOS_MATH_DIR}/exp.cpp
  ${DOS_MATH_DIR}/log.cpp
  ${DOS_MATH_DIR}/pow.cpp
  ${DOS_MATH_DIR}/sqrt_floor_fabs.cpp)
set(DOS_MATH_SYMBOLS_SOURCE ${DOS_MATH_DIR}/math_symbols.cpp)
