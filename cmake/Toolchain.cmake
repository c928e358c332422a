# Build speed: ccache when present, a fast linker, and warnings that matter.
# Precompiled headers are cacheable only when ccache may ignore their defines,
# time macros and file times; the launcher sets that for this project's
# compilations alone, whatever the user's ccache configuration says.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

foreach(linker mold lld)
  find_program(LINKER_${linker} ld.${linker})
  if(LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# Calls and vtable entries inside one of the project's shared libraries bind
# to that library at link time: the dynamic loader then looks up far fewer
# symbols when a program starts. Nothing in the project replaces a library
# function from outside it.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,-Bsymbolic-functions>)

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
# One section per function and datum, so that a self-contained program
# (tessary_add_self_contained_program) can leave out the library code it
# never reaches; other links merge the sections as before.
add_compile_options(-ffunction-sections -fdata-sections)
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# Line tables (-g1) instead of full debug information for the libraries and
# programs: a backtrace and the crash reporter's frames keep their functions,
# files and lines, only a debugger's view of variables goes. GCC generates the
# same code either way; at -O2 a compile takes an eighth less time and the
# objects a third of the space. CI builds so (tools/setup.sh under CI, where
# nobody debugs); a developer's tree keeps -g.
option(TESSARY_LINE_TABLES_ONLY "Line tables only (-g1) in optimised builds with debug information" OFF)
if(TESSARY_LINE_TABLES_ONLY AND NOT TESSARY_SANITIZE)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
endif()

# The whole tree instrumented (tools/sanitize.sh builds it in out-asan/):
# every report, undefined behaviour included, ends the program, so that a test
# cannot pass past one.
option(TESSARY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSARY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # Instrumented code compiles and links several times slower; light
  # optimisation and line tables (all a report's stack needs) keep a build of
  # the whole tree within reach of a two-core machine.
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()
