# Helpers that keep each folder's CMakeLists.txt to a few lines.

# Precompiled headers: every target of a kind reuses the one header set built
# by a small holder target of that kind (the compile flags, position-independent
# code included, must match, so libraries and executables that link Qt each have
# their own set). <QTest> stays out: its macros name each test folder.
option(KORVEL_PCH "Precompile the common standard, Qt and GoogleTest headers" ON)

set(korvel_pch_std
  <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <exception> <filesystem>
  <fstream> <functional> <iterator> <limits> <map> <memory> <optional> <sstream>
  <stdexcept> <string> <string_view> <system_error> <unordered_map> <utility> <vector>)
set(korvel_pch_qt
  <QAction> <QApplication> <QCheckBox> <QClipboard> <QCloseEvent> <QComboBox> <QDialog>
  <QDir> <QFocusEvent> <QFont> <QGroupBox> <QHeaderView> <QImage> <QKeyEvent> <QLabel>
  <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QMouseEvent> <QPainter> <QPointer>
  <QPushButton> <QRadioButton> <QScreen> <QTimer> <QWidget>)

# The test programs' own code is compiled without optimisation: GoogleTest's
# macros expand to much code that the optimiser would spend most of the build
# on, while the libraries under test keep the build's optimisation.
set(korvel_test_options -O0)

# The Qt libraries (forms, windows and their drawing on screen) are compiled at
# -O1 in an optimised build: they leave the numbers to the engines, which keep
# the build's optimisation, and they compile a tenth quicker than at -O2.
set(korvel_qt_options $<$<NOT:$<CONFIG:Debug>>:-O1>)

# korvel_link_qt_test(<target>): Qt Test's headers and library. Its usage
# requirements would also define the test's own folders (for QFINDTESTDATA,
# which these tests do not use), and a definition that differs from target to
# target keeps the shared precompiled headers from being used.
function(korvel_link_qt_test target)
  target_link_libraries(${target} PRIVATE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE QT_TESTLIB_LIB)
endfunction()

# The engine tests run twice: once as built, and once against the engine
# libraries built again with AddressSanitizer and UndefinedBehaviorSanitizer
# (each engine library has a twin, <name>_sanitized). The tests' own code is
# compiled once and linked into both programs; only the libraries under test
# are instrumented; assertions stay on. -Og compiles the twins in a third less
# time than -O1, and the instrumented tests run about a sixth slower, far less
# than the compile time saved; a sanitizer report still names each function
# of its stack, inlined helpers included.
option(KORVEL_SANITIZED_TESTS "Run the engine tests also against sanitized engine libraries" ON)
set(korvel_sanitizer_options
  -Og -UNDEBUG -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(korvel_sanitizer_link_options -fsanitize=address,undefined)

# A test program's own files are compiled a batch at a time, as one unit: most
# of a test file's compile time goes to the GoogleTest, Qt and standard
# templates and inline functions it uses, which a batch then compiles once.
# Each file keeps its helpers in an anonymous namespace or, where two files of
# a program would name the same thing, in a namespace named after the file.
option(KORVEL_TEST_UNITY "Compile the test programs' files in batches, one unit each" ON)
set(KORVEL_TEST_UNITY_BATCH 32 CACHE STRING "Test files compiled together as one unit (0: all of a program's)")

function(korvel_test_unity target)
  if(KORVEL_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVEL_TEST_UNITY_BATCH})
    # A test declared outside the anonymous namespace of its fixture is
    # warned of once the file is included into the unit; it is still the
    # file's own test.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# korvel_pch_holder(<kind> EXECUTABLE|LIBRARY <headers...> LINK <targets...>)
function(korvel_pch_holder kind type)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/korvel_pch/${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "int main() { return 0; }\n")
  endif()
  if(type STREQUAL "EXECUTABLE")
    add_executable(korvel_pch_${kind} ${source})
    set_target_properties(korvel_pch_${kind} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/korvel_pch)
  else()
    add_library(korvel_pch_${kind} OBJECT ${source})
  endif()
  target_link_libraries(korvel_pch_${kind} PRIVATE ${ARG_LINK})
  target_precompile_headers(korvel_pch_${kind} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  if(kind MATCHES "_test$")
    target_compile_options(korvel_pch_${kind} PRIVATE ${korvel_test_options})
  endif()
endfunction()

if(KORVEL_PCH)
  korvel_pch_holder(engine LIBRARY ${korvel_pch_std})
  if(KORVEL_SANITIZED_TESTS)
    korvel_pch_holder(engine_sanitized LIBRARY ${korvel_pch_std})
    target_compile_options(korvel_pch_engine_sanitized PRIVATE ${korvel_sanitizer_options})
  endif()
  korvel_pch_holder(engine_test LIBRARY ${korvel_pch_std} <gtest/gtest.h> LINK GTest::gtest)
  if(KORVEL_GUI)
    korvel_pch_holder(qt LIBRARY ${korvel_pch_std} ${korvel_pch_qt}
      LINK Qt6::Widgets Qt6::PrintSupport)
    target_compile_options(korvel_pch_qt PRIVATE ${korvel_qt_options})
    korvel_pch_holder(qt_test EXECUTABLE ${korvel_pch_std} ${korvel_pch_qt} <gtest/gtest.h>
      LINK Qt6::Widgets Qt6::PrintSupport GTest::gtest)
    korvel_link_qt_test(korvel_pch_qt_test)
  endif()
endif()

# korvel_use_pch(<target> <kind>): engine, engine_sanitized, engine_test, qt or qt_test.
function(korvel_use_pch target kind)
  if(KORVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM korvel_pch_${kind})
  endif()
endfunction()

# The libraries compile their files a batch at a time, as one unit: most of a
# file's compile time goes to the standard, Qt and project headers and the
# templates and inline functions it uses, which a batch then compiles once.
# In one unit, a file's own helpers (anonymous namespace, static, constants,
# macros, a using-directive) are seen by the files after it: a helper of one
# file could be called in another in place of that file's own. So the batches
# are made when the build is configured, by cmake/unity_units.py:
# a file joins the first batch that has room and no file with a name of its
# own that the file names too (or the other way round); a file that joins no
# batch compiles on its own. The test unity_units reads the units of the build
# and fails on any such name in one unit (after an edit: configure again).
# An engine library and its sanitized twin have the same batches, so that the
# sanitized tests exercise the units the program is built from. A batch of
# eight keeps the two cores of a small machine busy to the end of the build.
option(KORVEL_UNITY "Compile the libraries' files in batches, one unit each" ON)
set(KORVEL_UNITY_BATCH 8 CACHE STRING "Engine library files compiled together as one unit (the sanitized twins too)")
set(KORVEL_QT_UNITY_BATCH 8 CACHE STRING "Qt library files compiled together as one unit")
if(KORVEL_UNITY)
  # The system interpreter first: a version manager's shim costs seconds a call.
  find_program(KORVEL_PYTHON3 python3 HINTS /usr/bin REQUIRED)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity_units.py)
endif()

# korvel_library_unity(<target> <batch size>): the batches of a library's files.
function(korvel_library_unity target batch)
  if(NOT KORVEL_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  execute_process(
    COMMAND ${KORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/cmake/unity_units.py --groups ${batch} ${sources}
    OUTPUT_VARIABLE lines RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The unity batches of ${target} could not be made")
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line ${lines})
    if(line MATCHES "^([0-9]+)\t(.+)$")
      set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
    endif()
  endforeach()
  korvel_library_batches(${target})
endfunction()

# korvel_library_batches(<target>): <target> compiled in the batches made for its
# files (a sanitized twin: those of its library).
function(korvel_library_batches target)
  if(NOT KORVEL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class of one file that holds a helper type of another file's anonymous
  # namespace is warned of once both are in one unit; each is still its file's own.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# korvel_sanitized_twin(<library> DEPS <engine libraries...>): <library>_sanitized,
# the same sources built with the sanitizers, linked to the twins of its DEPS.
function(korvel_sanitized_twin name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT KORVEL_SANITIZED_TESTS)
    return()
  endif()
  set(twin ${name}_sanitized)
  list(TRANSFORM ARG_DEPS APPEND _sanitized)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    add_library(${twin} INTERFACE)
    target_include_directories(${twin} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${twin} INTERFACE ${ARG_DEPS})
    return()
  endif()
  get_target_property(sources ${name} SOURCES)
  add_library(${twin} STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${twin} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${twin} PRIVATE ${korvel_sanitizer_options})
  target_link_libraries(${twin} PUBLIC ${ARG_DEPS})
  target_link_options(${twin} INTERFACE ${korvel_sanitizer_link_options})
  korvel_use_pch(${twin} engine_sanitized)
  korvel_library_batches(${twin})
endfunction()

# korvel_library(<target> [QT] [DIRS <extra source folders>] DEPS <targets...>)
# A static library of every .cpp in the current folder (not sub-folders); a QT
# library also runs moc on its Q_OBJECT classes.
function(korvel_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;DIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${ARG_DIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} ${scope} Qt6::Widgets Qt6::PrintSupport)
  endif()
  if(sources)
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      target_compile_options(${name} PRIVATE ${korvel_qt_options})
      korvel_use_pch(${name} qt)
      korvel_library_unity(${name} ${KORVEL_QT_UNITY_BATCH})
    else()
      korvel_use_pch(${name} engine)
      korvel_library_unity(${name} ${KORVEL_UNITY_BATCH})
    endif()
  endif()
  if(NOT ARG_QT)
    korvel_sanitized_twin(${name} DEPS ${ARG_DEPS})
  endif()
endfunction()

# korvel_test_settings(<target>): what a test program's own code is compiled with.
function(korvel_test_settings target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${korvel_test_options})
  target_compile_definitions(${target} PRIVATE
    KORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KORVEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    KORVEL_PROGRAM_DIR="${KORVEL_PROGRAM_DIR}")
endfunction()

# korvel_add_test(<name> <label> <environment...>): runs the program <name> in a
# temporary folder of its own inside the build tree, so that two checkouts, or
# two programs of one test run at once, do not share their work folders. Each
# program runs its tests in a shuffled order, so that a test that leans on
# another's leftovers fails the day it is written; GoogleTest prints the seed,
# and GTEST_RANDOM_SEED=<seed> in ctest's environment replays that order.
function(korvel_add_test name label)
  set(tmp ${CMAKE_BINARY_DIR}/test-tmp/${name})
  file(MAKE_DIRECTORY ${tmp})
  set(environment ${ARGN} TMPDIR=${tmp} GTEST_SHUFFLE=1)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} ENVIRONMENT "${environment}")
endfunction()

# korvel_test(<name> [GUI] DEPS <targets...> [OPTIMISED <files...>] [PROGRAMS <executables...>])
# One GoogleTest executable of every .cpp in the current test folder. GUI tests
# share one main (tests/support/gui_main.cpp, built once) and run offscreen.
# OPTIMISED names test sources whose own code does most of their test's work (a
# reference computation written in the test): they keep an optimised build,
# without the precompiled headers of the test kind, and an engine test compiles
# them for each of its two programs. PROGRAMS are executables the tests start,
# built before them.
function(korvel_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS;OPTIMISED;PROGRAMS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  list(TRANSFORM ARG_OPTIMISED PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(ARG_OPTIMISED)
    set_source_files_properties(${ARG_OPTIMISED} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
      COMPILE_OPTIONS "$<IF:$<BOOL:$<TARGET_PROPERTY:KORVEL_SANITIZED>>,-O1,-O2>")
  endif()
  if(ARG_GUI)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    korvel_test_settings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} korvel_gui_main GTest::gtest)
    korvel_link_qt_test(${name})
    korvel_use_pch(${name} qt_test)
    korvel_test_unity(${name})
    korvel_add_test(${name} gui QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)
    return()
  endif()
  list(REMOVE_ITEM sources ${ARG_OPTIMISED})
  add_library(${name}_code OBJECT ${sources})
  korvel_test_settings(${name}_code)
  target_link_libraries(${name}_code PRIVATE ${ARG_DEPS} GTest::gtest)
  korvel_use_pch(${name}_code engine_test)
  korvel_test_unity(${name}_code)
  set(programs ${name})
  if(KORVEL_SANITIZED_TESTS)
    list(APPEND programs ${name}_sanitized)
  endif()
  foreach(program ${programs})
    # The optimised files are linked first: the linker keeps the first copy of
    # an inline function that several objects hold, and the -O0 copies of the
    # test code's objects would otherwise serve the optimised files too.
    set(objects)
    if(ARG_OPTIMISED)
      add_library(${program}_optimised OBJECT ${ARG_OPTIMISED})
      korvel_test_settings(${program}_optimised)
      list(APPEND objects $<TARGET_OBJECTS:${program}_optimised>)
    endif()
    add_executable(${program} ${objects} $<TARGET_OBJECTS:${name}_code>)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    korvel_test_settings(${program})
    foreach(started ${ARG_PROGRAMS})
      if(TARGET ${started})
        add_dependencies(${program} ${started})
      endif()
    endforeach()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(ARG_OPTIMISED)
    target_link_libraries(${name}_optimised PRIVATE ${ARG_DEPS} GTest::gtest)
  endif()
  korvel_add_test(${name} engine)
  if(KORVEL_SANITIZED_TESTS)
    set(twins ${ARG_DEPS})
    list(TRANSFORM twins APPEND _sanitized)
    set_target_properties(${name}_sanitized PROPERTIES KORVEL_SANITIZED ON)
    target_compile_options(${name}_sanitized PRIVATE ${korvel_sanitizer_options})
    target_link_libraries(${name}_sanitized PRIVATE ${twins} GTest::gtest GTest::gtest_main)
    if(ARG_OPTIMISED)
      set_target_properties(${name}_sanitized_optimised PROPERTIES KORVEL_SANITIZED ON)
      target_compile_options(${name}_sanitized_optimised PRIVATE ${korvel_sanitizer_options})
      target_link_libraries(${name}_sanitized_optimised PRIVATE ${twins} GTest::gtest)
    endif()
    # A freed block stays poisoned until 64 MB more have been freed after it (a
    # quarter of the default): the tests that allocate and free large arrays
    # over and over then reuse warm memory and run in half the time.
    korvel_add_test(${name}_sanitized sanitized ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64
      UBSAN_OPTIONS=print_stacktrace=1)
    # The instrumented programs take longest: ctest starts them first.
    set_tests_properties(${name}_sanitized PROPERTIES COST 10)
  endif()
endfunction()
