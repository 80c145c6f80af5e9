# dosutils_pop_line(TEXT LINE) sets LINE to the first line of the text in
# the variable TEXT, without its line end, and removes that line from TEXT.
#
# Text is read one line at a time in this way, never as a CMake list. In a
# list, a "[" without its "]" joins the elements after it, and a ";" splits
# an element, so lines of prose would change.
macro(dosutils_pop_line text_var line_var)
  string(FIND "${${text_var}}" "\n" dosutils_end)
  if(dosutils_end EQUAL -1)
    set(${line_var} "${${text_var}}")
    set(${text_var} "")
  else()
    string(SUBSTRING "${${text_var}}" 0 ${dosutils_end} ${line_var})
    math(EXPR dosutils_end "${dosutils_end} + 1")
    string(SUBSTRING "${${text_var}}" ${dosutils_end} -1 ${text_var})
  endif()
endmacro()
