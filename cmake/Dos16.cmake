# Compiling for 16-bit real mode with the host's g++ (-m16): the DOS programs,
# their runtime and the test programs that run inside DOSBox.
#
# dos16_compile(<out-var> <flavour> <source>...)
#   flavour "soft": floating point through the runtime's entry points
#                   (-msoft-float); the NUMLET build.
#   flavour "x87":  floating point in coprocessor instructions; NUMLET87.
# Appends the object files made to <out-var>. C++ (.cpp) and assembly (.S).

set(DOS16_CXX ${CMAKE_CXX_COMPILER})
# Every 16-bit object, runtime and assembly included, is built with one
# calling convention, chosen for small code: the first three integer or
# pointer arguments in EAX, EDX, ECX (-mregparm=3) and the callee removing
# the ones on the stack (-mrtd; variadic functions such as snprintf keep the
# caller removing them). g++ calls the runtime's entry points (__adddf3,
# __divdi3, memcpy ...) the same way. Functions written in assembly that C++
# calls with arguments are declared DOS_STACK_ARGUMENTS (dos_program.h).
# Optimized for size (-Oz), with no frame pointer, no inlining of small
# functions beyond those called once, points-to analysis across functions
# and compare chains instead of jump tables: each makes the programs
# smaller (bench/dos_resident.sh).
set(DOS16_COMMON_FLAGS
  -m16 -march=i386 -ffreestanding -fno-pic -fno-pie -fno-stack-protector
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -mpreferred-stack-boundary=2 -mregparm=3 -mrtd -fomit-frame-pointer
  -Oz -fno-inline-small-functions -fipa-pta -fno-jump-tables -Wall -Wextra)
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

# ---- Linking .COM programs ----------------------------------------------
#
# dos16_link_com(<target> <output .COM path> <flavour> <object>...)
#   Links the objects (from dos16_compile with the same flavour) with the
#   runtime of that flavour into a .COM program, and adds <target> (built by
#   default) that makes it. The program defines extern "C" void dosMain()
#   (platform/dos/runtime/startup/dos_program.h).
#   flavour "soft": the NUMLET kind: double arithmetic through the runtime's
#                   entry points, on the coprocessor when start-up finds one
#                   or when the environment variable 87 begins with Y or y,
#                   in software otherwise (87 set to anything else).
#   flavour "x87":  the NUMLET87 kind: coprocessor required, no test.
#   Memory layout (startup/com.ld): code from 100h, data, zero-filled data,
#   a 1-byte heap, a 4096-byte stack; the start-up shrinks the DOS block to
#   it (with less memory free than that it prints "Not enough memory" and
#   exits with code 8). Unused functions are dropped (--gc-sections, which
#   needs an ELF output: the program is linked to <output>.elf, then copied
#   out as the flat .COM image). A link map is written next to the program
#   (<output>.map).
#
# Needs platform/dos/runtime processed first (it builds the runtime archives).

list(APPEND DOS16_COMMON_FLAGS -ffunction-sections -fdata-sections)
find_program(DOS16_LD NAMES ld.bfd ld REQUIRED)
find_program(DOS16_OBJCOPY NAMES objcopy REQUIRED)
set(DOS16_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/platform/dos/runtime/startup/com.ld)

function(dos16_link_com target output flavour)
  if(NOT flavour STREQUAL "soft" AND NOT flavour STREQUAL "x87")
    message(FATAL_ERROR "dos16_link_com: flavour must be soft or x87, not ${flavour}")
  endif()
  set(startup ${DOS16_STARTUP_OBJECT_${flavour}})
  set(archive ${DOS16_RUNTIME_ARCHIVE_${flavour}})
  if(NOT startup OR NOT archive)
    message(FATAL_ERROR "dos16_link_com: the DOS runtime is not configured yet")
  endif()
  get_filename_component(outdir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${DOS16_LD} -m elf_i386 -nostdlib --gc-sections -z noexecstack --no-warn-rwx-segments
            -T ${DOS16_LINKER_SCRIPT}
            -Map=${output}.map -o ${output}.elf ${startup} ${ARGN} ${archive}
    COMMAND ${DOS16_OBJCOPY} -O binary ${output}.elf ${output}
    DEPENDS ${startup} ${ARGN} ${archive} ${DOS16_LINKER_SCRIPT}
    COMMENT "dos16 link ${flavour}: ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  add_dependencies(${target} dos16_runtime_${flavour})
endfunction()

# The settings above, visible in every directory (tests/ is not under
# platform/dos), so that dos16_compile and dos16_link_com work anywhere.
foreach(v DOS16_CXX DOS16_COMMON_FLAGS DOS16_CXX_FLAGS DOS16_LD DOS16_OBJCOPY DOS16_LINKER_SCRIPT)
  set(${v} ${${v}} CACHE INTERNAL "")
endforeach()
