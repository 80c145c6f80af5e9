# The pictures of the programs' screens that the README shows
# (docs/pictures/NAME.svg, with the screen's text as NAME.txt beside it).
# Each program's tool runs it headless from a script and prints its screens
# with PrtSc, through the same print screen and SVG writer as the programs
# themselves; the build makes them in build/pictures/, the test
# Pictures.TOOL holds the committed copies to them, and the target
# update_pictures copies them over the committed ones after a change to a
# screen.
add_custom_target(update_pictures)

# add_pictures(TOOL NAME...): TOOL FOLDER writes NAME.svg and NAME.txt into
# FOLDER.
function(add_pictures tool)
  set(built ${CMAKE_BINARY_DIR}/pictures)
  set(committed ${PROJECT_SOURCE_DIR}/docs/pictures)
  set(outputs "")
  set(copies "")
  foreach(name ${ARGN})
    foreach(extension svg txt)
      list(APPEND outputs ${built}/${name}.${extension})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy
           ${built}/${name}.${extension} ${committed}/${name}.${extension})
    endforeach()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${built}
    COMMAND ${tool} ${built}
    DEPENDS ${tool} VERBATIM)
  add_custom_target(${tool}_output ALL DEPENDS ${outputs})
  add_custom_target(update_${tool} ${copies} DEPENDS ${outputs} VERBATIM)
  add_dependencies(update_pictures update_${tool})
  string(REPLACE ";" "," names "${ARGN}")
  add_test(NAME Pictures.${tool}
    COMMAND ${CMAKE_COMMAND} -DBUILT=${built} -DCOMMITTED=${committed}
            -DNAMES=${names} -P ${PROJECT_SOURCE_DIR}/cmake/check_pictures.cmake)
endfunction()
