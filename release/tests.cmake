# The tests of the release: the programs' options, and the package, the
# install and the source package that this build tree makes.

add_test(NAME Release.options
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/options_test.sh ${DOSUTILS_VERSION}
          ${DOSUTILS_BUG_REPORTS}
          $<TARGET_FILE:pztune> $<TARGET_FILE:setup> $<TARGET_FILE:pckeys>
          $<TARGET_FILE:make_sample_viewer>)
set_tests_properties(Release.options PROPERTIES TIMEOUT 60)

# The tests that install or package this build tree take turns, because two
# cpack runs on one build tree would get in each other's way.
set(package_lock dosutils_build_tree_install)

# Builds the .deb in a scratch folder, unpacks it with dpkg-deb -x, checks
# what it holds and runs the programs from there. lintian checks the
# package, and so does hardening-check in a hardened build.
add_test(NAME Release.deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deb_test.sh ${CMAKE_CPACK_COMMAND}
          ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${DOSUTILS_VERSION}
          ${DOSUTILS_PACKAGE_NAME} ${DOSUTILS_PZTUNE_NAME}
          ${DOSUTILS_SETUP_NAME} ${DOSUTILS_PCKEYS_NAME}
          $<BOOL:${DOSUTILS_HARDENING}> $<BOOL:${CPACK_DEBIAN_DEBUGINFO_PACKAGE}>
          ${PROJECT_SOURCE_DIR}/README.md)
set_tests_properties(Release.deb PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# Makes the .deb twice from this build, under the umasks 002 and 022, in two
# folders, time zones and languages. The two packages must be the same byte
# for byte, and lintian --pedantic must have nothing to say about the one
# made under 002.
add_test(NAME Release.deb_reproducible
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deb_reproducible_test.sh
          ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(Release.deb_reproducible PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# Runs cmake --install into a scratch prefix, then cpack, then make
# uninstall. Afterwards the prefix must be as it was before, including the
# folders that the install created.
add_test(NAME Release.install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
          ${DOSUTILS_PACKAGE_NAME} ${DOSUTILS_PZTUNE_NAME}
          ${DOSUTILS_SETUP_NAME} ${DOSUTILS_PCKEYS_NAME})
set_tests_properties(Release.install PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# Checks that the source package holds exactly the committed tree. The test
# is skipped outside a git checkout.
add_test(NAME Release.source
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/source_test.sh ${CMAKE_CPACK_COMMAND}
          ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake ${PROJECT_SOURCE_DIR}
          ${DOSUTILS_PACKAGE_NAME}-${DOSUTILS_VERSION})
set_tests_properties(Release.source PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                     RESOURCE_LOCK ${package_lock})

# Checks that the caller's CXXFLAGS and LDFLAGS take precedence over the
# hardening defaults, by configuring the sources with Debian's flags and a
# fortify level of 3.
add_test(NAME Release.caller_flags
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/caller_flags_test.sh ${CMAKE_COMMAND}
          ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER})
set_tests_properties(Release.caller_flags PROPERTIES TIMEOUT 300)

# Types the completions in a real bash with bash-completion, in tmux.
add_test(NAME Release.completion
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/completion/completion_test.sh
          ${completions} ${DOSUTILS_PZTUNE_NAME} ${DOSUTILS_SETUP_NAME}
          ${DOSUTILS_PCKEYS_NAME})
set_tests_properties(Release.completion PROPERTIES TIMEOUT 120
                     SKIP_RETURN_CODE 77)

# Checks that the shipped programs contain none of the test doubles.
add_test(NAME Release.no_test_doubles
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_test_doubles_test.sh ${CMAKE_NM}
          $<TARGET_FILE:pztune> $<TARGET_FILE:setup> $<TARGET_FILE:pckeys>)
set_tests_properties(Release.no_test_doubles PROPERTIES TIMEOUT 60)
