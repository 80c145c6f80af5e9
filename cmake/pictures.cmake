# Builds the pictures of the programs' screens that the README shows. Each
# picture is docs/pictures/NAME.svg, with the screen's text in NAME.txt
# beside it. A tool for each program runs the program headless from a script
# and prints its screens with PrtSc, through the same print screen function
# and SVG writer that the programs use. The build writes the pictures to
# build/pictures/. The test Pictures.TOOL compares the committed copies with
# them, and the target update_pictures copies them over the committed ones
# after a screen has changed.
add_custom_target(update_pictures)

# add_pictures(TOOL NAME...)
# Registers the pictures NAME... of TOOL. The command "TOOL FOLDER" must
# write NAME.svg and NAME.txt into FOLDER for each NAME.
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
