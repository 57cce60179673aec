# Precompiled headers: the standard, Qt and GoogleTest headers that most files of a
# layer include are parsed once per target, not once per file. A compiler cache
# cannot cache a compilation that reads a precompiled header (not without settings
# of its own), and it does better on rebuilds, so builds through ccache go without.
# So does the fuzz build, which redefines one of clang's predefined macros.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR TESSARIL_FUZZ)
  set(tessaril_pch_default OFF)
else()
  set(tessaril_pch_default ON)
endif()
option(TESSARIL_PCH "Precompile the headers most files include" ${tessaril_pch_default})

set(tessaril_pch_core
  <algorithm> <array> <cstdint> <expected> <filesystem> <functional> <map> <optional>
  <span> <string> <string_view> <vector> <pugixml.hpp>)
set(tessaril_pch_io ${tessaril_pch_core}
  <QObject> <QString> <QStringList> <QByteArray> <QTimer> <QThread> <QProcess>
  <QHostAddress> <QUdpSocket>)
set(tessaril_pch_ui ${tessaril_pch_io}
  <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QStackedWidget>)
# Tests add GoogleTest and Qt's test helpers to their layer's headers.
set(tessaril_pch_test_extra <gtest/gtest.h> <gmock/gmock.h>)
set(tessaril_pch_qt_test_extra ${tessaril_pch_test_extra}
  <QTest> <QSignalSpy> <QTemporaryDir> <QFile> <QDir>)
set(tessaril_pch_test_core ${tessaril_pch_core} ${tessaril_pch_test_extra})
set(tessaril_pch_test_io ${tessaril_pch_io} ${tessaril_pch_qt_test_extra})
set(tessaril_pch_test_ui ${tessaril_pch_ui} ${tessaril_pch_qt_test_extra}
  <QApplication> <QListWidget> <QTreeWidget> <QTabWidget> <QToolButton>)

# A precompiled header made under other options than a file's is not read, and
# the file parses the headers itself: slower, never wrong, so GCC's warning about
# it stays a warning under -Werror.
function(tessaril_pch_mismatch_is_a_warning target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  endif()
endfunction()

# Gives `target` the precompiled headers of `group` (core, io, ui, test_core, ...).
function(tessaril_precompile target group)
  if(TESSARIL_PCH)
    target_precompile_headers(${target} PRIVATE ${tessaril_pch_${group}})
    tessaril_pch_mismatch_is_a_warning(${target})
  endif()
endfunction()

# Test executables of one group share one precompiled header, built by a small
# program of its own that takes the same compile options as the tests: GCC reads
# a precompiled header only under the options it was made with. The host links
# the group's Qt and GoogleTest libraries, not the project's, so the tests'
# compilation need not wait for the project's libraries.
function(tessaril_test_pch_host group)
  if(NOT TESSARIL_PCH)
    return()
  endif()
  set(host tessaril_pch_${group})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${host}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(${host} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${host} PRIVATE ${ARGN})
  tessaril_test_definitions(${host})
  set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  tessaril_precompile(${host} ${group})
endfunction()

# Lets `test` read the precompiled header of `group`'s host.
function(tessaril_test_use_pch test group)
  if(TESSARIL_PCH)
    target_precompile_headers(${test} REUSE_FROM tessaril_pch_${group})
    tessaril_pch_mismatch_is_a_warning(${test})
  endif()
endfunction()
