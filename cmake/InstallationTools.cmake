# The tools a build of a project runs, where the project systems' defaults
# look for them below the installation directory:
#   gcc/arm-none-eabi/bin/   the compilers proper (cc1, cc1plus, lto1) and the
#                            unprefixed binutils (as, ld, ar, objcopy, objdump,
#                            strip) of Debian's gcc-arm-none-eabi and
#                            binutils-arm-none-eabi, and gdb, Debian's
#                            gdb-multiarch (the debugger's default program)
#   gcc/<host triplet>/bin/  the same for the host's gcc and binutils
#   llvm/                    the LLVM 16 directory of clang-16 and lld-16,
#                            entry by entry, with Debian's clang-tidy in bin/
#   bin/                     the installation's own small commands (cp, rm, mv,
#                            mkdir, chmod, echo) and the compiler drivers cc
#                            and cc++ that compilation databases name
# Each is a symbolic link to the Debian tool, never a copy, made when the tree
# is configured (tessary_link_installation_tools), again by every build (this
# file run as a script with TESSARY_TOOL_LINKS_ROOT set) and by cmake --install
# below the installation prefix. A tool that is missing makes no link; the
# build log then names the package that brings it.

# The canonical path of a program a compiler driver runs, or "" when the
# driver does not know it.
function(tessary_program_of_driver driver program out)
  set(${out} "" PARENT_SCOPE)
  if(NOT driver)
    return()
  endif()
  execute_process(COMMAND "${driver}" "-print-prog-name=${program}"
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0 AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    file(REAL_PATH "${path}" path)
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# Appends "link;target" pairs for one GCC tool chain: the compilers proper
# of the driver and the binutils beside the assembler it runs, or else (a
# driver that finds its assembler on the search path, as the host's does)
# the binutils named with the tool chain's prefix.
function(tessary_gcc_tool_links driver directory prefix out)
  set(links ${${out}})
  tessary_program_of_driver("${driver}" as assembler)
  foreach(tool as ld ar objcopy objdump strip nm size)
    if(assembler)
      get_filename_component(binutils "${assembler}" DIRECTORY)
      set(path "${binutils}/${tool}")
    else()
      find_program(TESSARY_TOOL_${prefix}${tool} ${prefix}${tool})
      set(path "${TESSARY_TOOL_${prefix}${tool}}")
    endif()
    if(path AND EXISTS "${path}")
      file(REAL_PATH "${path}" path)
      list(APPEND links "${directory}/${tool}" "${path}")
    endif()
  endforeach()
  foreach(program cc1 cc1plus lto1)
    tessary_program_of_driver("${driver}" ${program} path)
    if(path)
      list(APPEND links "${directory}/${program}" "${path}")
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The "link;target" pairs of the whole installation, relative links first.
function(tessary_installation_tool_links out)
  set(links)
  find_program(TESSARY_ARM_GCC arm-none-eabi-gcc)
  tessary_gcc_tool_links("${TESSARY_ARM_GCC}" "gcc/arm-none-eabi/bin" "arm-none-eabi-" links)
  # Debian ships no arm-none-eabi-gdb: its multi-architecture gdb debugs the
  # tool chain's programs.
  find_program(TESSARY_GDB_MULTIARCH gdb-multiarch)
  if(TESSARY_GDB_MULTIARCH)
    file(REAL_PATH "${TESSARY_GDB_MULTIARCH}" gdb)
    list(APPEND links "gcc/arm-none-eabi/bin/gdb" "${gdb}")
  endif()
  find_program(TESSARY_HOST_GCC gcc)
  if(TESSARY_HOST_GCC)
    execute_process(COMMAND "${TESSARY_HOST_GCC}" -dumpmachine OUTPUT_VARIABLE triplet
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(triplet)
      tessary_gcc_tool_links("${TESSARY_HOST_GCC}" "gcc/${triplet}/bin" "${triplet}-" links)
    endif()
  endif()
  find_program(TESSARY_CLANG16 clang-16)
  if(TESSARY_CLANG16)
    file(REAL_PATH "${TESSARY_CLANG16}" clang)
    get_filename_component(llvm_bin "${clang}" DIRECTORY)
    get_filename_component(llvm "${llvm_bin}" DIRECTORY)
    if(EXISTS "${llvm}/bin/clang")
      # A directory of links, not one link to LLVM 16's directory: Debian's
      # clang-tidy is of another LLVM version and sits beside them.
      file(GLOB entries RELATIVE "${llvm}" "${llvm}/*")
      list(REMOVE_ITEM entries bin)
      foreach(entry IN LISTS entries)
        list(APPEND links "llvm/${entry}" "${llvm}/${entry}")
      endforeach()
      file(GLOB tools RELATIVE "${llvm}/bin" "${llvm}/bin/*")
      foreach(tool IN LISTS tools)
        list(APPEND links "llvm/bin/${tool}" "${llvm}/bin/${tool}")
      endforeach()
    endif()
  endif()
  # The static analyser: Debian 12's clang-tidy (package clang-tidy) is
  # LLVM 14's; LLVM 16 brings none.
  find_program(TESSARY_CLANG_TIDY clang-tidy)
  if(TESSARY_CLANG_TIDY AND NOT (llvm AND EXISTS "${llvm}/bin/clang-tidy"))
    file(REAL_PATH "${TESSARY_CLANG_TIDY}" clang_tidy)
    list(APPEND links "llvm/bin/clang-tidy" "${clang_tidy}")
  endif()
  foreach(command cp rm mv mkdir chmod echo)
    find_program(TESSARY_COMMAND_${command} ${command} PATHS /usr/bin /bin NO_DEFAULT_PATH)
    if(TESSARY_COMMAND_${command})
      list(APPEND links "bin/${command}" "${TESSARY_COMMAND_${command}}")
    endif()
  endforeach()
  if(TESSARY_ARM_GCC)
    list(APPEND links "bin/cc" "${TESSARY_ARM_GCC}")
    find_program(TESSARY_ARM_GXX arm-none-eabi-g++)
    if(TESSARY_ARM_GXX)
      list(APPEND links "bin/cc++" "${TESSARY_ARM_GXX}")
    endif()
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Makes the links below `root`, replacing links of an earlier configuration
# (a tool may have moved with a package upgrade) but never a real file.
function(tessary_make_tool_links root)
  set(links ${ARGN})
  list(LENGTH links count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET links ${index} name)
    list(GET links ${next} target)
    set(path "${root}/${name}")
    # A directory that an earlier configuration made as one link (llvm/)
    # is replaced by a directory of links.
    get_filename_component(parent "${name}" DIRECTORY)
    while(parent)
      if(IS_SYMLINK "${root}/${parent}")
        file(REMOVE "${root}/${parent}")
      endif()
      get_filename_component(parent "${parent}" DIRECTORY)
    endwhile()
    if(IS_SYMLINK "${path}")
      file(REMOVE "${path}")
    elseif(EXISTS "${path}")
      continue()
    endif()
    get_filename_component(parent "${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${target}" "${path}" SYMBOLIC)
  endforeach()
endfunction()

function(tessary_link_installation_tools root)
  tessary_installation_tool_links(links)
  tessary_make_tool_links("${root}" ${links})
  # Every build looks again: a package installed after the tree was
  # configured (the one a build's error named) gets its links.
  add_custom_target(installation_tool_links ALL
    COMMAND ${CMAKE_COMMAND} -DTESSARY_TOOL_LINKS_ROOT=${root} -P ${PROJECT_SOURCE_DIR}/cmake/InstallationTools.cmake
    VERBATIM)
  # cmake --install makes the same links below the prefix.
  set(arguments "")
  foreach(item IN LISTS links)
    string(APPEND arguments " \"${item}\"")
  endforeach()
  install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallationTools.cmake\")
    tessary_make_tool_links(\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"${arguments})")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND TESSARY_TOOL_LINKS_ROOT)
  tessary_installation_tool_links(links)
  tessary_make_tool_links("${TESSARY_TOOL_LINKS_ROOT}" ${links})
endif()
