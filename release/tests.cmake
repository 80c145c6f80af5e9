# The tests of the release: the programs' options, and the package, the
# install and the source package made from this build tree.

add_test(NAME Release.options
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/options_test.sh ${DOSUTILS_VERSION}
          ${DOSUTILS_BUG_REPORTS}
          $<TARGET_FILE:pztune> $<TARGET_FILE:setup> $<TARGET_FILE:pckeys>
          $<TARGET_FILE:make_sample_viewer>)
set_tests_properties(Release.options PROPERTIES TIMEOUT 60)

# The tests that install from this build tree or package it take turns, as
# two cpack runs on one build tree would get in each other's way.
set(package_lock dosutils_build_tree_install)

# Builds the .deb (into a scratch folder), unpacks it with dpkg-deb -x and
# checks what it holds, runs the programs from there, and has lintian and
# (in a hardened build) hardening-check look at it.
add_test(NAME Release.deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deb_test.sh ${CMAKE_CPACK_COMMAND}
          ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${DOSUTILS_VERSION}
          ${DOSUTILS_PACKAGE_NAME} ${DOSUTILS_PZTUNE_NAME}
          ${DOSUTILS_SETUP_NAME} ${DOSUTILS_PCKEYS_NAME}
          $<BOOL:${DOSUTILS_HARDENING}> $<BOOL:${CPACK_DEBIAN_DEBUGINFO_PACKAGE}>
          ${PROJECT_SOURCE_DIR}/README.md)
set_tests_properties(Release.deb PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# The .deb made twice from this build, under umasks 002 and 022, in two
# folders, time zones and languages: the two are the same byte for byte,
# and lintian --pedantic has nothing to say about the one made under 002.
add_test(NAME Release.deb_reproducible
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deb_reproducible_test.sh
          ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(Release.deb_reproducible PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# cmake --install into a scratch prefix, a cpack run, then make uninstall:
# the prefix is as it was before, also where the install made it.
add_test(NAME Release.install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
          ${DOSUTILS_PACKAGE_NAME} ${DOSUTILS_PZTUNE_NAME}
          ${DOSUTILS_SETUP_NAME} ${DOSUTILS_PCKEYS_NAME})
set_tests_properties(Release.install PROPERTIES TIMEOUT 300
                     RESOURCE_LOCK ${package_lock})

# The source package holds the committed tree, exactly (skipped outside a
# git checkout).
add_test(NAME Release.source
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/source_test.sh ${CMAKE_CPACK_COMMAND}
          ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake ${PROJECT_SOURCE_DIR}
          ${DOSUTILS_PACKAGE_NAME}-${DOSUTILS_VERSION})
set_tests_properties(Release.source PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                     RESOURCE_LOCK ${package_lock})

# The caller's CXXFLAGS and LDFLAGS win over the hardening defaults: a
# configure of the sources with Debian's flags and a fortify level of 3.
add_test(NAME Release.caller_flags
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/caller_flags_test.sh ${CMAKE_COMMAND}
          ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER})
set_tests_properties(Release.caller_flags PROPERTIES TIMEOUT 300)

# The completions in a real bash with bash-completion, typed in tmux.
add_test(NAME Release.completion
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/completion/completion_test.sh
          ${completions} ${DOSUTILS_PZTUNE_NAME} ${DOSUTILS_SETUP_NAME}
          ${DOSUTILS_PCKEYS_NAME})
set_tests_properties(Release.completion PROPERTIES TIMEOUT 120
                     SKIP_RETURN_CODE 77)

# The shipped programs hold none of the test doubles.
add_test(NAME Release.no_test_doubles
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_test_doubles_test.sh ${CMAKE_NM}
          $<TARGET_FILE:pztune> $<TARGET_FILE:setup> $<TARGET_FILE:pckeys>)
set_tests_properties(Release.no_test_doubles PROPERTIES TIMEOUT 60)
