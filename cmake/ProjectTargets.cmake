# Helpers that keep the per-folder CMake files short and give every target the
# same build-time measures: shared libraries (a change relinks one library,
# not every test), precompiled Qt headers compiled once and reused by all,
# and lean debug information where nobody debugs the code.

option(TESSARY_SHARED_LIBS "Build the project's libraries as shared libraries" ON)
if(TESSARY_SHARED_LIBS)
  set(TESSARY_LIBRARY_TYPE SHARED)
  # An executable links against a shared library's interface: a library that
  # changed does not relink the test programs that use it.
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
else()
  set(TESSARY_LIBRARY_TYPE STATIC)
endif()

# The precompiled headers: the Qt and standard headers most sources include.
# Object libraries own them (one for libraries and programs, one with Qt
# Widgets for those that link it, one of Qt Core alone for the libraries that
# link nothing else, one with Qt Test for the tests and one with Qt Widgets
# and Qt Test for the GUI tests, whose Qt Test headers differ once QtGui is
# linked); every other target reuses theirs. CMAKE_DISABLE_PRECOMPILE_HEADERS
# turns them off.
set(TESSARY_PCH_HEADERS
  <QByteArray> <QString> <QStringList> <QList> <QHash> <QMap> <QSet>
  <QDir> <QFileInfo> <QFile> <QDateTime> <QRegularExpression>
  <QDomDocument> <QDomElement>
  <algorithm> <functional> <map> <memory> <string> <vector>)

# Every target is compiled as position-independent code (Qt asks for it), so
# one precompiled header serves libraries and programs alike.
function(tessary_add_pch_owner target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${target} OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_options(${target} PRIVATE ${ARG_OPTIONS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# The tests' own code is compiled for compile speed: light optimisation (the
# libraries under test keep theirs) and line tables only, which are enough for
# a backtrace and cost far less to compile and link than full debug
# information. (The DWARF tests read fixtures they compile themselves, never
# their own executable.) -Og runs fewer passes than -O1: a test batch
# compiles in about an eighth less time, and the test code, glue around the
# libraries' calls, runs no slower to speak of.
set(TESSARY_TEST_OPTIONS $<$<CONFIG:RelWithDebInfo>:-Og> $<$<CONFIG:RelWithDebInfo>:-g1>)

# tessary_use_pch(<target>): reuse the shared precompiled headers (tests
# take theirs through tessary_choose_test_pch).
function(tessary_use_pch target)
  target_precompile_headers(${target} REUSE_FROM tessary_pch)
endfunction()

# tessary_links_module(<var> <target> <regex> <property>): whether a link
# matching <regex> is among the target's own links or, transitively, among
# the <property> links of the targets it links: LINK_LIBRARIES follows every
# link of the project's libraries; INTERFACE_LINK_LIBRARIES only those whose
# usage requirements (definitions, include paths) pass on to the target's
# compiles, imported targets' included.
function(tessary_links_module var target regex property)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen ${target})
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "${regex}")
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
    if(item MATCHES "^\\$<" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(links ${item} ${property})
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# tessary_choose_test_pch(<target> TESTS|GUI_TESTS): the tests' precompiled
# headers, chosen when the folder is done and the test's links are known.
# Qt Test's headers include its Qt Network part when QT_NETWORK_LIB is
# defined, so GCC refuses the usual ones for a test that Qt Network's
# definition reaches (the main window's tests, through the web library) and
# parses every header again in each of its batches; such a test takes an
# owner made over the same headers with Qt Network, made when first needed.
function(tessary_choose_test_pch target kind)
  set(owner tessary_test_pch)
  if(kind STREQUAL "GUI_TESTS")
    set(owner tessary_gui_test_pch)
  endif()
  # The definition comes with Qt Network's usage requirements, which only
  # public links pass on.
  tessary_links_module(network ${target} "^Qt6?::Network$" INTERFACE_LINK_LIBRARIES)
  if(network)
    set(base ${owner})
    string(REGEX REPLACE "_pch$" "_network_pch" owner ${base})
    if(NOT TARGET ${owner})
      if(NOT TARGET Qt6::Network)
        find_package(Qt6 REQUIRED COMPONENTS Network)
      endif()
      get_target_property(headers ${base} PRECOMPILE_HEADERS)
      get_target_property(libs ${base} LINK_LIBRARIES)
      get_target_property(options ${base} COMPILE_OPTIONS)
      tessary_add_pch_owner(${owner} HEADERS ${headers} LIBS ${libs} Qt6::Network OPTIONS ${options})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Libraries and programs that use Qt Widgets take a larger set: the shared
# headers and the widget classes most of their sources include. A GUI unity
# batch then compiles in 14% less time than over the shared set, which leaves
# those headers to be parsed again in every batch.
set(TESSARY_GUI_PCH_HEADERS ${TESSARY_PCH_HEADERS}
  <QObject> <QPointer> <QTimer> <QApplication> <QWidget> <QPainter> <QPixmap> <QIcon> <QColor>
  <QFontMetrics> <QKeyEvent> <QMouseEvent> <QAction> <QMenu> <QLabel> <QBoxLayout> <QFrame>
  <QToolButton> <QPushButton> <QLineEdit> <QHeaderView> <QStyle> <QAbstractItemModel> <QTreeView>)

# tessary_choose_pch(<target>): the shared precompiled headers, or the GUI
# ones for a target that links Qt Widgets. Called when the folder that
# defined the target is done (its links are known only then); the GUI owner
# is made by the first target that needs it.
function(tessary_choose_pch target)
  set(owner tessary_pch)
  tessary_links_module(gui ${target} "^Qt6?::Widgets$" LINK_LIBRARIES)
  if(gui AND TESSARY_GUI_PCH)
    set(owner tessary_gui_pch)
    if(NOT TARGET tessary_gui_pch)
      tessary_add_pch_owner(tessary_gui_pch HEADERS ${TESSARY_GUI_PCH_HEADERS}
        LIBS Qt6::Core Qt6::Xml Qt6::Gui Qt6::Widgets)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  # Targets built over a library take the same (tessary_use_pch_of).
  set_target_properties(${target} PROPERTIES TESSARY_PCH_OWNER ${owner})
endfunction()
option(TESSARY_GUI_PCH "Precompile the common Qt Widgets headers for the GUI libraries and programs" ON)

# tessary_defer_pch(<target>): tessary_choose_pch when the current folder is done.
function(tessary_defer_pch target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tessary_choose_pch [[${target}]])")
endfunction()

# tessary_use_pch_of(<target> <library>): reuse the precompiled headers that
# one of the project's libraries (tessary_add_library) uses, for a small
# target built over it (a fuzz entry, its replay program): such a one-file
# target otherwise parses the Qt headers again and takes twice as long.
function(tessary_use_pch_of target library)
  get_target_property(owner ${library} TESSARY_PCH_OWNER)
  if(NOT owner)
    set(owner tessary_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# tessary_pch_compatible(<imported target>): drops the compile flag -pthread
# from a package's imported target (pkg-config gives it for GLib-based
# packages). It only defines _REENTRANT, which glibc treats as the POSIX
# features that g++'s _GNU_SOURCE includes anyway; but a definition the
# shared precompiled headers were made without makes GCC ignore them
# (-Winvalid-pch) and parse every header again in each of the library's
# compile units. The package's link flags stay.
function(tessary_pch_compatible package)
  get_target_property(options ${package} INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -pthread)
    set_target_properties(${package} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
endfunction()

# tessary_moc_sources(<target> <source>...): runs moc over .cpp files that
# declare their own QObject classes and include "<name>.moc" (tests and
# programs). One direct moc run per file replaces Qt's per-target automatic
# moc step and the extra compile unit it brings: for one-file targets those
# cost more than compiling the file itself. moc sees the project's own
# headers and definitions (QT_NO_KEYWORDS decides what "slots" is), not Qt's:
# those hold nothing it needs for a test or program class.
function(tessary_moc_sources target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_directory_property(definitions COMPILE_DEFINITIONS)
  list(TRANSFORM definitions PREPEND -D)
  foreach(source IN LISTS ARGN)
    get_filename_component(name "${source}" NAME_WE)
    get_filename_component(path "${source}" ABSOLUTE)
    get_filename_component(folder "${path}" DIRECTORY)
    add_custom_command(OUTPUT "${dir}/${name}.moc"
      COMMAND Qt6::moc -nn ${definitions} "-I${PROJECT_SOURCE_DIR}" "-I${folder}" "${path}"
              -o "${dir}/${name}.moc"
      DEPENDS "${path}" Qt6::moc
      COMMENT "Running moc on ${name}.cpp" VERBATIM)
    target_sources(${target} PRIVATE "${dir}/${name}.moc")
  endforeach()
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()

# tessary_add_library(<name> [PCH <owner>] <source>...): one of the project's libraries.
option(TESSARY_UNITY_BUILD "Compile each library in batches of sources (unity build)" ON)
set(TESSARY_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a library")

# PCH <owner> reuses another owner's precompiled headers: a library that links
# only Qt Core cannot take the shared ones, which include Qt Xml.
function(tessary_add_library name)
  cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
  add_library(${name} ${TESSARY_LIBRARY_TYPE} ${ARG_UNPARSED_ARGUMENTS})
  set_property(GLOBAL APPEND PROPERTY TESSARY_LIBRARIES ${name})
  if(ARG_PCH)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH})
    set_target_properties(${name} PROPERTIES TESSARY_PCH_OWNER ${ARG_PCH})
  else()
    tessary_defer_pch(${name})
  endif()
  if(TESSARY_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${TESSARY_UNITY_BATCH_SIZE})
  endif()
endfunction()

# tessary_write_library_links(<file>): writes, when the build is generated,
# one line per library of tessary_add_library, "name: its LINK_LIBRARIES",
# for tools/layering.py, which checks them against the layering table.
# Called once at the end of the top-level list, after every link is made.
function(tessary_write_library_links file)
  get_property(libraries GLOBAL PROPERTY TESSARY_LIBRARIES)
  set(content "")
  foreach(library IN LISTS libraries)
    string(APPEND content "${library}: $<JOIN:$<TARGET_PROPERTY:${library},LINK_LIBRARIES>, >\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${content}")
endfunction()

# tessary_install_expression_evaluator(<target>): core's expression seam
# (memory maps, the XML preprocessor) has no evaluator of its own; every
# executable links the installer of the debugger's constant-expression
# evaluator, which runs before main.
function(tessary_install_expression_evaluator target)
  if(NOT TARGET expressionevaluatorinstaller)
    message(FATAL_ERROR "${target}: executables are defined after debugger/expressions")
  endif()
  target_link_libraries(${target} PRIVATE expressionevaluatorinstaller)
endfunction()

# tessary_add_program(<name> <source>...): a program (tool, benchmark, helper).
function(tessary_add_program name)
  add_executable(${name} ${ARGN})
  tessary_moc_sources(${name} ${ARGN})
  tessary_defer_pch(${name})
  tessary_install_expression_evaluator(${name})
endfunction()

# tessary_add_self_contained_program(<name> LIBS <lib>... SOURCES <source>...):
# a program that carries the code of the project's libraries it uses (and of
# the expression-evaluator installer) instead of loading them when it starts.
# For a short command-line run most of the time goes to the dynamic loader
# binding symbols across every shared library and to mapping those files;
# inside one executable the project's own references bind at link time. The
# libraries' object files are linked as they are (nothing is compiled twice);
# what they use from outside the project (Qt, zlib, ...) stays shared.
function(tessary_add_self_contained_program name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  set(own)
  set(external)
  set(pending ${ARG_LIBS} expressionevaluatorinstaller)
  while(pending)
    list(POP_FRONT pending item)
    set(is_own FALSE)
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      get_target_property(type ${item} TYPE)
      if(NOT imported AND type MATCHES "^(SHARED|STATIC|OBJECT)_LIBRARY$")
        set(is_own TRUE)
      endif()
    endif()
    if(is_own)
      if(NOT item IN_LIST own)
        list(APPEND own ${item})
        get_target_property(dependencies ${item} LINK_LIBRARIES)
        if(dependencies)
          list(APPEND pending ${dependencies})
        endif()
      endif()
    elseif(NOT item IN_LIST external)
      list(APPEND external ${item})
    endif()
  endwhile()
  add_executable(${name} ${ARG_SOURCES})
  foreach(library IN LISTS own)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${library}>)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  target_link_libraries(${name} PRIVATE ${external})
  # Everything is compiled a function or datum to a section (see
  # Toolchain.cmake): the link keeps only what the program can reach, and a
  # shared library none of that uses (the Markdown renderer, say) is not
  # loaded at all. Fewer relocations and mapped pages at every start.
  target_link_options(${name} PRIVATE -Wl,--gc-sections -Wl,--as-needed)
  tessary_moc_sources(${name} ${ARG_SOURCES})
  tessary_use_pch(${name})
endfunction()

# tessary_test_options(<folder>_<topic> [X11] [COST <seconds>] [PARTS <n>] [LABELS <label>...])
# Declares, before tessary_add_tests, what a test needs beyond the default:
# COST is its rough time on one core, so that a parallel ctest starts it
# first (such tests also get the label "heavy"); PARTS registers it as n tests
# <name>_part<i> that ctest runs in parallel, each told its part through
# TESSARY_TEST_SHARD=i/n (see tests/testshard.h); X11 runs it on a virtual X
# server of its own (tools/xvfb-own.sh, the xcb platform) instead of offscreen.
macro(tessary_test_options test)
  cmake_parse_arguments(TESSARY_TEST_${test} "X11" "COST;PARTS" "LABELS" ${ARGN})
  if(DEFINED TESSARY_TEST_${test}_COST)
    list(APPEND TESSARY_TEST_${test}_LABELS heavy)
  endif()
endmacro()

# A Qt module header (<QtTest>, <QtWidgets>, ...) in a test parses the whole
# module again in every compile: the precompiled headers hold class headers
# only, so tests include the class headers they use.
function(tessary_check_test_includes source)
  file(STRINGS "${source}" module_includes REGEX "^#include <Qt(Core|Gui|Widgets|Test|Xml|Svg|Network)>")
  if(module_includes)
    message(FATAL_ERROR "${source}: include the Qt class headers the test uses, not ${module_includes}")
  endif()
endfunction()

# tessary_add_tests(<folder> [GUI] LIBS <lib>... [TARGET <name>] [ONLY <glob>...] [EXCEPT <glob>...])
# The tests of a folder form one Qt Test executable, tst_<folder>: every
# tests/<folder>/tst_<topic>.cpp is one CTest test named <folder>_<topic>,
# which runs `tst_<folder> <topic>`. The files are compiled in batches of
# TESSARY_TEST_BATCH_SIZE, each file inside a namespace of its own
# (cmake/testbatch.py): a test compile is mostly the fixed cost of loading the
# precompiled Qt headers, paid once per batch instead of once per file, and a
# folder links once. Fixtures live in tests/<folder>/data and are reachable
# through the TESSARY_TEST_DATA definition. GUI tests (libraries that link
# QtWidgets) use the GUI test precompiled header; like every test they run on
# the offscreen platform. A folder whose headless library sits beside a GUI
# one may split: ONLY takes the files matching a glob (tst_parser*.cpp) into
# an executable of its own (TARGET), EXCEPT leaves them out of the folder's;
# the CTest names stay <folder>_<topic>.
# Sixteen files to a batch compile a folder's tests in 15% less time than
# eight (the templates that every test instantiates are compiled once per
# batch), and a whole folder at once gains nothing more while a change to one
# test recompiles more of them.
# A tree configured with the earlier default of eight takes the new one once
# (a size set by hand stays), so that every tree on a machine batches alike
# and the shared compiler cache serves them all.
if(NOT DEFINED CACHE{TESSARY_BATCH_DEFAULTS} AND "$CACHE{TESSARY_TEST_BATCH_SIZE}" STREQUAL "8")
  unset(TESSARY_TEST_BATCH_SIZE CACHE)
endif()
set(TESSARY_BATCH_DEFAULTS 2 CACHE INTERNAL "Version of the batch-size defaults the tree took")
set(TESSARY_TEST_BATCH_SIZE 16 CACHE STRING "Test files per compile unit of a folder's test executable")
find_program(TESSARY_PYTHON python3 REQUIRED)

# tessary_test_topic(<var> <source>): the topic of tests/<folder>/tst_<topic>.cpp.
function(tessary_test_topic var source)
  get_filename_component(name "${source}" NAME_WE)
  string(REGEX REPLACE "^tst_" "" topic "${name}")
  set(${var} "${topic}" PARENT_SCOPE)
endfunction()

function(tessary_add_tests folder)
  # ONLY and EXCEPT take one or more file patterns.
  cmake_parse_arguments(ARG "GUI" "TARGET" "LIBS;ONLY;EXCEPT" ${ARGN})
  set(pch_kind TESTS)
  if(ARG_GUI)
    set(pch_kind GUI_TESTS)
  endif()
  set(patterns "tst_*.cpp")
  if(ARG_ONLY)
    set(patterns ${ARG_ONLY})
  endif()
  set(sources)
  foreach(pattern IN LISTS patterns)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${pattern}")
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCEPT)
    file(GLOB excepted CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${pattern}")
    if(excepted)
      list(REMOVE_ITEM sources ${excepted})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  list(SORT sources)
  set(target "tst_${folder}")
  if(ARG_TARGET)
    set(target "${ARG_TARGET}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(batches)
  set(files)
  foreach(source IN LISTS sources)
    tessary_check_test_includes("${source}")
    list(APPEND files "${source}")
    list(LENGTH files count)
    if(count GREATER_EQUAL TESSARY_TEST_BATCH_SIZE)
      tessary_test_batch(batch "${dir}" "${files}")
      list(APPEND batches "${batch}")
      set(files)
    endif()
  endforeach()
  if(files)
    tessary_test_batch(batch "${dir}" "${files}")
    list(APPEND batches "${batch}")
  endif()
  add_executable(${target} ${batches})
  tessary_moc_sources(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt6::Test tessarytestmain)
  tessary_install_expression_evaluator(${target})
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL tessary_choose_test_pch [[${target}]] ${pch_kind})")
  target_compile_options(${target} PRIVATE ${TESSARY_TEST_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TESSARY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    TESSARY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSARY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  foreach(source IN LISTS sources)
    tessary_test_topic(topic "${source}")
    tessary_register_test(${folder}_${topic} ${target} ${topic})
  endforeach()
endfunction()

# tessary_test_batch(<var> <dir> <file>...): the generated compile unit of one
# batch of test files, its path in <var>.
function(tessary_test_batch var dir files)
  set(entries)
  foreach(source IN LISTS files)
    tessary_test_topic(topic "${source}")
    list(APPEND entries "${topic}=${source}")
  endforeach()
  list(GET files 0 first)
  get_filename_component(name "${first}" NAME_WE)
  set(output "${dir}/batch_${name}.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${TESSARY_PYTHON}" "${PROJECT_SOURCE_DIR}/cmake/testbatch.py" "${output}" ${entries}
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/testbatch.py"
    COMMENT "Batching the tests from ${name}.cpp" VERBATIM)
  set(${var} "${output}" PARENT_SCOPE)
endfunction()

# Seconds a test may run; instrumented code runs several times slower.
if(TESSARY_SANITIZE)
  set(TESSARY_TEST_TIMEOUT 1200)
else()
  set(TESSARY_TEST_TIMEOUT 300)
endif()

# Registers the CTest test(s) of one topic of a test executable, as
# tessary_test_options declared them.
function(tessary_register_test test target topic)
  set(options TESSARY_TEST_${test})
  set(parts 1)
  if(DEFINED ${options}_PARTS)
    set(parts ${${options}_PARTS})
  endif()
  set(names ${test})
  if(parts GREATER 1)
    set(names)
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
      list(APPEND names ${test}_part${part})
    endforeach()
  endif()
  set(part 0)
  foreach(name IN LISTS names)
    if(${options}_X11)
      add_test(NAME ${name} COMMAND bash "${PROJECT_SOURCE_DIR}/tools/xvfb-own.sh" $<TARGET_FILE:${target}> ${topic})
      set(environment QT_QPA_PLATFORM=xcb)
    else()
      add_test(NAME ${name} COMMAND ${target} ${topic})
      set(environment QT_QPA_PLATFORM=offscreen)
    endif()
    if(parts GREATER 1)
      list(APPEND environment TESSARY_TEST_SHARD=${part}/${parts})
      math(EXPR part "${part} + 1")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${TESSARY_TEST_TIMEOUT})
    if(DEFINED ${options}_COST)
      math(EXPR cost "${${options}_COST} / ${parts}")
      set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
    if(DEFINED ${options}_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${${options}_LABELS}")
    endif()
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
