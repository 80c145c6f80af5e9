# dosutils_pop_line(TEXT LINE): LINE becomes the first line of the text in
# the variable TEXT, without its line end, and that line leaves TEXT.
#
# Text is taken a line at a time this way, never as a CMake list: in a
# list a "[" without its "]" joins the elements after it, and a ";"
# splits one, so lines of prose would change.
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
