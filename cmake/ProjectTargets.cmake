# Helpers that keep the per-folder CMake files short.

# tessary_add_tests(<folder> LIBS <lib>...)
# Every tests/<folder>/tst_<topic>.cpp becomes one Qt Test executable and one
# CTest test named <folder>_<topic>. Fixtures live in tests/<folder>/data and
# are reachable through the TESSARY_TEST_DATA definition.
function(tessary_add_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME_WE)
    string(REPLACE "tst_" "" topic "${name}")
    set(target "tst_${folder}_${topic}")
    add_executable(${target} "${source}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt6::Test)
    if(TARGET tessary_test_pch)
      target_precompile_headers(${target} REUSE_FROM tessary_test_pch)
    endif()
    target_compile_definitions(${target} PRIVATE
      TESSARY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
      TESSARY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TESSARY_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${folder}_${topic} COMMAND ${target})
    set_tests_properties(${folder}_${topic} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endforeach()
endfunction()

# tessary_glob_sources(<var> <dir>...): the .cpp files directly in each dir.
function(tessary_glob_sources var)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()
