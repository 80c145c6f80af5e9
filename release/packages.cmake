# Defines the packages. "cpack" or "make package" makes the .deb, and also a
# package of debug symbols when the build has them. "make package_source" or
# "cpack --config CPackSourceConfig.cmake" makes the source package, which
# holds the committed tree and nothing else.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${DOSUTILS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${DOSUTILS_VERSION})
set(CPACK_PACKAGE_VENDOR "${DOSUTILS_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${DOSUTILS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOSUTILS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "DOS text-mode utilities PZTUNE and setup on an emulated PC")
# The description is wrapped for the control file, where each line is
# indented by one blank.
set(CPACK_PACKAGE_DESCRIPTION "\
${PZTUNE} edits the configuration block stored inside the executable file
of a DOS text viewer (PZ.EXE): which function key runs each of the
viewer's ten commands, and the colours of its screen. ${SETUP} creates,
modifies and selects the specification files of a DOS terminal emulator:
text files with the line speed, parity, duplex and other settings of the
connection, and the codes that the PC's special keys send to the host.
Both run on an emulated PC inside a Linux terminal, with the screens and
the question-and-answer dialogue of the original programs; ${PCKEYS} shows
how the terminal's keys arrive on that PC.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The folders of the package are rwxr-xr-x, whatever the umask of the
# build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# The package file is dosutils_VERSION_ARCH.deb. With a program prefix, it
# carries the package's own name, such as dosutils-dos_VERSION_ARCH.deb for
# the prefix dos-.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# A build with debug information (-g, which RelWithDebInfo and Debug set)
# also makes NAME-dbgsym_VERSION_ARCH.ddeb. It holds the programs' debug
# information under /usr/lib/debug/.build-id, as Debian's debug symbol
# packages do. CPack extracts the debug information from the programs
# before it strips them. Without debug information, the install strips the
# programs (see install_program).
string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} " MATCHES " -g[0-9]? ")
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
else()
  set(CPACK_STRIP_FILES ON)
endif()
# The library packages that the programs need. dpkg-shlibdeps computes them
# when it is installed (from dpkg-dev); otherwise Debian 12's names are
# used.
find_program(DOSUTILS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DOSUTILS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(DOSUTILS_STATIC_CXX_RUNTIME)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libncursesw6, libtinfo6")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libgcc-s1, libncursesw6, libstdc++6, libtinfo6")
endif()

# The source package holds the tree of the last commit, as git archive
# gives it. cpack_project.cmake puts the tree in place when cpack runs.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME
    "${DOSUTILS_PACKAGE_NAME}-${DOSUTILS_VERSION}")
# Without a repository, as in sources unpacked from a source package, the
# source package holds the tree as it is, without the build folders.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/out/"
    "\\.swp$")

# Fixes the modes of the packages' ar members and of the debug symbol
# package, whatever the umask (see package_modes.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/package_modes.cmake)

# cpack reads this file for every package. It sets the time of the files in
# the package and puts the committed tree in place for the source package.
set(DOSUTILS_GIT_SOURCE ${PROJECT_SOURCE_DIR})
configure_file(cpack_project.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake)
include(CPack)
