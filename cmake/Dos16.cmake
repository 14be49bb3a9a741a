# Compiling for 16-bit real mode with the host's g++ (-m16): the DOS programs,
# their runtime and the test programs that run inside DOSBox.
#
# dos16_compile(<out-var> <flavour> <source>...)
#   flavour "soft": floating point through the runtime's entry points
#                   (-msoft-float); the NUMLET build.
#   flavour "x87":  floating point in coprocessor instructions; NUMLET87.
# Appends the object files made to <out-var>. C++ (.cpp) and assembly (.S).

set(DOS16_CXX ${CMAKE_CXX_COMPILER})
set(DOS16_COMMON_FLAGS
  -m16 -march=i386 -ffreestanding -fno-pic -fno-pie -fno-stack-protector
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -mpreferred-stack-boundary=2 -Os -Wall -Wextra)
set(DOS16_CXX_FLAGS -std=c++20 -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-use-cxa-atexit)

function(dos16_compile out flavour)
  set(objs ${${out}})
  if(flavour STREQUAL "soft")
    set(fpflags -msoft-float)
  elseif(flavour STREQUAL "x87")
    set(fpflags)
  else()
    message(FATAL_ERROR "dos16_compile: flavour must be soft or x87, not ${flavour}")
  endif()
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
    string(REPLACE "/" "_" stem ${rel})
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/dos16-${flavour}/${stem}.o)
    get_filename_component(ext ${abs} EXT)
    if(ext STREQUAL ".S")
      set(langflags -D__DOS16__)
    else()
      set(langflags ${DOS16_CXX_FLAGS} -D__DOS16__)
    endif()
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/dos16-${flavour}
      COMMAND ${DOS16_CXX} ${DOS16_COMMON_FLAGS} ${langflags} ${fpflags}
              -I${CMAKE_SOURCE_DIR} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs}
      DEPFILE ${obj}.d
      COMMENT "dos16 ${flavour}: ${rel}"
      VERBATIM)
    list(APPEND objs ${obj})
  endforeach()
  set(${out} ${objs} PARENT_SCOPE)
endfunction()
