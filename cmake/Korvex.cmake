# Small helpers shared by every folder's CMakeLists.txt.
# GoogleTest only for the tests: a packager's build (tests and benchmarks off) needs Qt and a
# compiler alone.
if(KORVEX_TESTS AND NOT KORVEX_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# korvex_add_test(NAME SOURCES a.cpp b.cpp LIBS korvex_x [LABELS unit|story|e2e|gui|peer])
# Labels: unit and story tests run in every build; e2e (real pty, child processes), gui (Qt
# offscreen) and peer (srec_cat, objcopy) run in the ordinary build only.
function(korvex_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KORVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The programs under test keep their production records in the build tree, not in the home folder.
  gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data"
    DISCOVERY_TIMEOUT 120)
endfunction()

# korvex_add_fuzzer(NAME SOURCES a.cpp LIBS korvex_x): corpus in fuzz/corpus/NAME.
function(korvex_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Adds every child folder that has a CMakeLists.txt: tests, benchmarks and fuzz targets keep one
# folder per folder of the source tree, and a new one needs no line here.
function(korvex_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
