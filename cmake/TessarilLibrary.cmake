# Every layer and program collects the sources of its folder tree, so adding a
# file to a subsystem needs no change to the build.
function(tessaril_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Where tests find the sources, the build and the test data.
function(tessaril_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    TESSARIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSARIL_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TESSARIL_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# One GoogleTest executable per test folder.
# MAIN names the library holding main() (GoogleTest's own by default); PCH names
# the group whose precompiled header the test reads (see TessarilPch.cmake).
function(tessaril_add_test name dir)
  cmake_parse_arguments(T "" "MAIN;PCH" "LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN GTest::gtest_main)
  endif()
  tessaril_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${T_MAIN})
  # Helpers several test folders share live in tests/support.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  tessaril_test_definitions(${name})
  # Position-independent like the Qt libraries some tests link, so that every test
  # of a group compiles under the same options and can share a precompiled header.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(T_PCH)
    tessaril_test_use_pch(${name} ${T_PCH})
  endif()
  # One ctest entry per executable: a process per test case would cost more in
  # start-up (sanitizers, QApplication) than the tests themselves.
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# With TESSARIL_UNITY, `target` compiles the .cpp files of each subsystem folder
# of `dir` as one file, so the headers are parsed once a subsystem. A folder's
# group changes only when a file of that folder comes or goes, so a clash of
# file-local names shows to whoever works in that subsystem.
function(tessaril_unity_by_folder target dir)
  if(NOT TESSARIL_UNITY)
    return()
  endif()
  foreach(src ${ARGN})
    if(src MATCHES "\\.cpp$")
      file(RELATIVE_PATH rel ${dir} ${src})
      string(REGEX REPLACE "/.*" "" folder ${rel})
      set_property(SOURCE ${src} PROPERTY UNITY_GROUP ${folder})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# A layer library built from its folder, with the precompiled headers of its
# group; a layer with no sources yet is an interface library that only forwards
# its dependencies.
function(tessaril_layer name dir pch)
  tessaril_sources(srcs ${dir})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    tessaril_precompile(${name} ${pch})
    tessaril_unity_by_folder(${name} ${dir} ${srcs})
    target_link_libraries(${name} PUBLIC ${ARGN})
    # A header that joins the folder later must re-run moc in an existing build.
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
