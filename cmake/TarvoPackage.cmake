# Packages of the native build with CPack: a Debian package (dependencies
# from dpkg-shlibdeps) and a .tar.gz of the same installed tree.
#   cpack --config build/default/CPackConfig.cmake -B build/packages
if(WIN32 OR NOT TARGET tarvo)
  return()
endif()
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VENDOR "Tarvo developers")
set(CPACK_PACKAGE_CONTACT "Tarvo developers <tarvo@invalid>" CACHE STRING
    "Maintainer of the Debian package (Name <address>)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "plot driver for CAD hosts that saves drawings as JWW files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvo is a plot-output driver: a CAD host loads it as one of its plotters and,
instead of printing, it turns the host's drawing calls into a vector drawing
saved as a JWW drawing file. This package holds the driver module, its host
library and the host program tarvo, which plays plot scripts and enhanced
metafiles (EMF) through the driver as a host does, edits its settings and
paper list, and decodes and draws JWW drawings.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)  # every core for compressing

# Archive: tarvo-VERSION-linux-ARCH.tar.gz holding tarvo-VERSION-linux-ARCH/bin/...
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" tarvo_system)
set(CPACK_PACKAGE_FILE_NAME tarvo-${PROJECT_VERSION}-${tarvo_system})

# Debian: tarvo_VERSION-1_ARCH.deb under /usr.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pictures of `tarvo view` name this font first for Japanese texts;
# poppler reads the character maps of PDF fonts that are not embedded
# (Japanese, Chinese, Korean encodings) from poppler-data.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, poppler-data")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)  # every dpkg reads it; xz saves a fifth of the size for three times the packing time
include(CPack)
