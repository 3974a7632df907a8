# The installed tree of the native build (cmake --install, the packages):
#   bin/tarvo                      the host program
#   lib/tarvo/                     the driver module and the two libraries
#                                  that it and the program share
#   share/man/man1/tarvo.1.gz      the manual page
#   share/bash-completion/completions/tarvo
#   share/doc/tarvo/               README, licence, the sample plot script
# The program finds the module relative to itself (../lib/tarvo) and every
# binary its libraries through a relative RPATH, so the tree works wherever
# it is unpacked, with neither TARVO_DRIVER nor LD_LIBRARY_PATH.
if(WIN32 OR NOT TARGET tarvo OR NOT TARGET tarvo_module)
  return()  # the Windows files are zipped by scripts/package-windows.sh
endif()
include(GNUInstallDirs)
set(TARVO_INSTALL_MODULE_DIR lib/tarvo)
set(TARVO_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvo)

set_target_properties(tarvo PROPERTIES INSTALL_RPATH "$ORIGIN/../${TARVO_INSTALL_MODULE_DIR}")
set_target_properties(tarvo_module HDIDriver tarvo_platform PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS tarvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarvo_module HDIDriver tarvo_platform
        LIBRARY DESTINATION ${TARVO_INSTALL_MODULE_DIR}
        RUNTIME DESTINATION ${TARVO_INSTALL_MODULE_DIR})

# The manual page carries the version and is installed compressed, as
# Debian's man pages are (gzip -n: the same bytes on every build).
set(tarvo_man ${CMAKE_BINARY_DIR}/packaging/tarvo.1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvo.1 ${tarvo_man} @ONLY)
add_custom_command(OUTPUT ${tarvo_man}.gz
                   COMMAND gzip -9 -n -f -k ${tarvo_man}
                   DEPENDS ${tarvo_man}
                   COMMENT "Compressing the manual page")
add_custom_target(tarvo_man ALL DEPENDS ${tarvo_man}.gz)
install(FILES ${tarvo_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarvo.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME tarvo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${TARVO_INSTALL_DOC_DIR})
# Where Debian looks for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TARVO_INSTALL_DOC_DIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample.plot
        DESTINATION ${TARVO_INSTALL_DOC_DIR}/examples)
