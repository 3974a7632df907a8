# The Windows build (mingw-w64 cross compilers, tests under Wine). Included by
# the top-level CMakeLists before the subsystems; finishes the module targets
# once they all exist.
if(NOT WIN32)
  return()
endif()

# Static runtime: the driver and the programs need only system DLLs beside
# them (with -static-libgcc -static-libstdc++ alone libwinpthread-1.dll would
# still be needed). SSE arithmetic on 32-bit x86 too: x87 extended precision
# would give other doubles than the 64-bit and the native builds, and the
# doubles are part of a drawing's bytes.
target_link_options(tarvo_compile INTERFACE -static)
# M_PI and friends, which strict -std=c++20 hides in mingw's <math.h>.
target_compile_definitions(tarvo_compile INTERFACE NOMINMAX _WIN32_WINNT=0x0601 _USE_MATH_DEFINES)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  target_compile_options(tarvo_compile INTERFACE -msse2 -mfpmath=sse)
  # 32-bit programs (tarvo, the tests) may use 4 GB on 64-bit Windows: large
  # drawings are decoded whole. The host decides this for the DLL.
  target_link_options(tarvo_compile INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--large-address-aware>)
endif()

# GoogleTest built with the cross compiler from Debian's source package. The
# test main ends a crashing test at once with a clear exit code (under Wine a
# crash's own status is unreliable).
if(TARVO_BUILD_TESTS AND NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(tarvo_wine_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/windows/support/TestMain.cpp)
  target_link_libraries(tarvo_wine_test_main PUBLIC GTest::gtest PRIVATE tarvo::compile)
  set(TARVO_GTEST_MAIN tarvo_wine_test_main)
endif()

# Every executable target below `folder`.
function(tarvo_windows_executables folder out)
  set(found)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    tarvo_windows_executables(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tarvo_windows_version(TARGET FILE_NAME FILE_TYPE DESCRIPTION): the version
# resource of one binary.
function(tarvo_windows_version target file_name file_type description)
  set(TARVO_RC_FILE_NAME ${file_name})
  set(TARVO_RC_FILE_TYPE ${file_type})
  set(TARVO_RC_DESCRIPTION ${description})
  get_filename_component(TARVO_RC_INTERNAL_NAME ${file_name} NAME_WE)
  set(rc ${CMAKE_BINARY_DIR}/generated/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TarvoVersion.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

function(tarvo_windows_finish)
  # The test programs' scratch folders and environment use a few POSIX calls.
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests)
    tarvo_windows_executables(${PROJECT_SOURCE_DIR}/tests test_programs)
    foreach(target IN LISTS test_programs)
      target_compile_options(${target} PRIVATE
        -include ${PROJECT_SOURCE_DIR}/tests/support/PosixCompat.h)
    endforeach()
  endif()
  # The host finds the modules by these exact names.
  if(TARGET HDIDriver)
    set_target_properties(HDIDriver PROPERTIES PREFIX "" IMPORT_PREFIX "")
  endif()
  if(TARGET tarvo_module)
    # Exactly one export, undecorated on both architectures.
    target_sources(tarvo_module PRIVATE ${PROJECT_SOURCE_DIR}/driver/entries/Tarvo.def)
    # Its dialog templates and strings, found by the module's file name.
    target_sources(tarvo_module PRIVATE ${PROJECT_SOURCE_DIR}/dialogs/win32/Tarvo.rc)
    tarvo_windows_version(tarvo_module Tarvo.hdi VFT_DLL "Tarvo plot driver: saves plots as JWW drawings")
  endif()
  if(TARGET HDIDriver)
    tarvo_windows_version(HDIDriver HDIDriver.dll VFT_DLL
                          "Tarvo's stand-in host library, for trying the driver without a host")
  endif()
  if(TARGET tarvo)
    tarvo_windows_version(tarvo tarvo.exe VFT_APP "Tarvo host program: plays plot scripts through the driver")
  endif()
endfunction()
cmake_language(DEFER CALL tarvo_windows_finish)
