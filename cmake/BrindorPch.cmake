# Precompiled headers. The toolkit's fx.h and the test framework are parsed once for each kind
# of target instead of once for each source file: a holder target compiles them and the targets
# of its kind reuse its precompiled header. GCC only takes a precompiled header made with the
# same code-generation options, so there is one holder per kind: the GUI libraries (-fPIC), and
# the test programs (-fPIE) with and without the toolkit. Loading a precompiled header costs
# about as much as parsing the standard library's common headers, so they are not precompiled
# on their own: only what is costlier to parse (docs/building.md has the figures).
# -Winvalid-pch (added by CMake) reports a precompiled header the compiler had to skip; with
# -Werror that fails the build.
#
# ccache caches precompiled headers and the objects compiled with them only with the
# sloppiness pch_defines,time_macros; a ccache launcher gets it here.
option(BRINDOR_PCH "Precompile the toolkit's and the test framework's headers" ON)

set(BRINDOR_PCH_GUI_HEADERS <fx.h> <string> <vector>)
set(BRINDOR_PCH_TEST_HEADERS <gtest/gtest.h>)

if(BRINDOR_PCH)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
      execute_process(COMMAND ${CMAKE_${lang}_COMPILER_LAUNCHER} --get-config sloppiness
                      OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      string(REGEX REPLACE "[ ]+" "" sloppiness "${sloppiness},pch_defines,time_macros")
      string(REGEX REPLACE "^," "" sloppiness "${sloppiness}")
      set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()

# brindor_pch_holder(NAME [PROGRAM] HEADERS ... LIBS ...): a target that only compiles the
# precompiled header of HEADERS with the usage requirements of LIBS; PROGRAM makes it for
# programs (-fPIE) rather than shared libraries (-fPIC).
function(brindor_pch_holder name)
  cmake_parse_arguments(A "PROGRAM" "" "HEADERS;LIBS" ${ARGN})
  if(NOT BRINDOR_PCH)
    return()
  endif()
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
  if(A_PROGRAM)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
endfunction()

# brindor_reuse_pch(HOLDER TARGET...): the targets (those that exist) compile with HOLDER's
# precompiled header.
function(brindor_reuse_pch holder)
  if(NOT BRINDOR_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM ${holder})
    endif()
  endforeach()
endfunction()
