# Adds the hardening that Debian's dpkg-buildflags gives a package: the
# strong stack protector, fortified library calls, full RELRO with BIND_NOW,
# and position-independent executables. As newer releases of dpkg do, it
# also adds stack clash protection and the processor's control-flow
# protection where the compiler supports them.
#
# These flags are defaults. Each one is added only when the flags that the
# build was configured with say nothing about the same feature, so that the
# caller's choice stands: -D_FORTIFY_SOURCE=3 stays 3, and
# -fno-stack-protector keeps the protector off. The configured flags are
# CXXFLAGS and LDFLAGS, as CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS
# receive them; this is where a distribution passes the output of
# dpkg-buildflags.
function(dosutils_hardening)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  # dosutils_given(VAR FLAGS REGEX) sets VAR to true when FLAGS match REGEX.
  macro(dosutils_given var flags regex)
    if(" ${flags} " MATCHES "${regex}")
      set(${var} ON)
    else()
      set(${var} OFF)
    endif()
  endmacro()

  dosutils_given(has "${compile}" " -f(no-)?stack-protector")
  if(NOT has)
    add_compile_options(-fstack-protector-strong)
  endif()
  dosutils_given(has "${compile}" " -W(no-)?format[ =]")
  if(NOT has)
    add_compile_options(-Wformat)
  endif()
  dosutils_given(has "${compile}" " -W(no-)?(error=)?format-security")
  if(NOT has)
    add_compile_options(-Werror=format-security)
  endif()
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(REGEX REPLACE "^-f" "" bare ${flag})
    dosutils_given(has "${compile}" " -f(no-)?${bare}[ =]")
    string(MAKE_C_IDENTIFIER "DOSUTILS_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag} AND NOT has)
      add_compile_options(${flag})
    endif()
  endforeach()
  # The fortified calls need the optimizer, which a Debug build does not
  # run. The compiler may define _FORTIFY_SOURCE itself (Ubuntu's does), so
  # the macro is undefined and defined again with the wanted level.
  dosutils_given(has "${compile}" "_FORTIFY_SOURCE")
  if(NOT has)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>"
                        "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  endif()
  dosutils_given(has "${link}" "[ ,]-z,?(no)?relro[ ,]")
  if(NOT has)
    add_link_options(-Wl,-z,relro)
  endif()
  dosutils_given(has "${link}" "[ ,]-z,?(now|lazy)[ ,]")
  if(NOT has)
    add_link_options(-Wl,-z,now)
  endif()
  dosutils_given(has "${compile} ${link}" " -(f(no-)?(pie|PIE|pic|PIC)|no-pie|pie) ")
  if(NOT has)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
  endif()
endfunction()
