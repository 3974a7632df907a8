# tarvo_add_test(NAME [SERIAL] SOURCES src... LIBS lib...): one GoogleTest
# executable per subsystem, linked with tests/support, registered with CTest
# test by test. SERIAL runs its tests alone (tests that drive a real terminal
# and wait on its screen).
function(tarvo_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose tests have not been written yet
  endif()
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  if(NOT TARVO_GTEST_MAIN)
    set(TARVO_GTEST_MAIN GTest::gtest_main)  # the Windows build brings its own
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarvo::test_support ${TARVO_GTEST_MAIN}
    GTest::gmock tarvo::compile)
  target_compile_definitions(${name} PRIVATE
    TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARVO_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/tests/samples"
    TARVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # Parameterised tests keep their index names: printed parameter values
  # would carry padding bytes into the test names.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "TARVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin" RUN_SERIAL ${serial})
endfunction()
