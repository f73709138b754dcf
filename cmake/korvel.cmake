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

# korvel_link_qt_test(<target>): Qt Test's headers and library. Its usage
# requirements would also define the test's own folders (for QFINDTESTDATA,
# which these tests do not use), and a definition that differs from target to
# target keeps the shared precompiled headers from being used.
function(korvel_link_qt_test target)
  target_link_libraries(${target} PRIVATE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE QT_TESTLIB_LIB)
endfunction()

# korvel_optimised_test_sources(<files...>): test sources whose own code does
# most of their test's work (a reference computation written in the test) keep
# the build's optimisation, without the precompiled headers of the test kind.
function(korvel_optimised_test_sources)
  if(KORVEL_SANITIZE)
    set(level -O1)
  else()
    set(level -O2)
  endif()
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS ${level} SKIP_PRECOMPILE_HEADERS ON)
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
  korvel_pch_holder(engine_test LIBRARY ${korvel_pch_std} <gtest/gtest.h> LINK GTest::gtest)
  if(KORVEL_GUI)
    korvel_pch_holder(qt LIBRARY ${korvel_pch_std} ${korvel_pch_qt}
      LINK Qt6::Widgets Qt6::PrintSupport)
    korvel_pch_holder(qt_test EXECUTABLE ${korvel_pch_std} ${korvel_pch_qt} <gtest/gtest.h>
      LINK Qt6::Widgets Qt6::PrintSupport GTest::gtest)
    korvel_link_qt_test(korvel_pch_qt_test)
  endif()
endif()

# korvel_use_pch(<target> <kind>): engine, engine_test, qt or qt_test.
function(korvel_use_pch target kind)
  if(KORVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM korvel_pch_${kind})
  endif()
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
      korvel_use_pch(${name} qt)
    else()
      korvel_use_pch(${name} engine)
    endif()
  endif()
endfunction()

# korvel_test(<name> [GUI] DEPS <targets...>)
# One GoogleTest executable of every .cpp in the current test folder. GUI tests
# share one main (tests/support/gui_main.cpp, built once) and run offscreen.
function(korvel_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${korvel_test_options})
  target_compile_definitions(${name} PRIVATE
    KORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KORVEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    KORVEL_PROGRAM_DIR="${KORVEL_PROGRAM_DIR}")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} korvel_gui_main GTest::gtest)
    korvel_link_qt_test(${name})
    korvel_use_pch(${name} qt_test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    korvel_use_pch(${name} engine_test)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Each build tree's tests keep their work folders in a temporary folder of
  # their own, so that two checkouts testing at once do not share them.
  set(tmp ${CMAKE_BINARY_DIR}/test-tmp)
  file(MAKE_DIRECTORY ${tmp})
  if(ARG_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TMPDIR=${tmp}")
  else()
    set_tests_properties(${name} PROPERTIES LABELS engine ENVIRONMENT "TMPDIR=${tmp}")
  endif()
endfunction()
