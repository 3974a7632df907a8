# The one version of everything built here (the program's --version, the
# Windows module's version resource, the package names) comes from
# project(... VERSION ...) in the top CMakeLists.txt.
configure_file(${CMAKE_CURRENT_LIST_DIR}/TarvoVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/tarvo/TarvoVersion.h @ONLY)
add_library(tarvo_version INTERFACE)
add_library(tarvo::version ALIAS tarvo_version)
target_include_directories(tarvo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
