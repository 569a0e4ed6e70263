# Each GUI layer's include root finds the headers of its own layer and of those below, and no
# header of a higher layer: the compiler itself refuses an upward include.
# Usage: cmake -DCOMPILER=<c++> -DLOW_ROOT=<editors layer's root> -DHIGH_ROOT=<dialogs layer's root>
#              -DSOURCE=<source root> -DWORK=<scratch folder> -P layer_include_roots.cmake
file(MAKE_DIRECTORY ${WORK})
set(probe ${WORK}/probe.cpp)

# probe_include(<root> <header> <found|refused>): the preprocessor's dependency list names the
# header below root when found; a header it cannot find is listed as written (-MG).
function(probe_include root header expected)
  file(WRITE ${probe} "#include <${header}>\n")
  execute_process(COMMAND ${COMPILER} -MM -MG -I${root} ${probe}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE errors RESULT_VARIABLE rv)
  if(NOT rv EQUAL 0)
    message(FATAL_ERROR "the preprocessor failed on ${header}: ${errors}")
  endif()
  string(FIND "${deps}" "${root}/${header}" at)
  if(expected STREQUAL "found" AND at EQUAL -1)
    message(FATAL_ERROR "${header} is not found below ${root}: ${deps}")
  elseif(expected STREQUAL "refused" AND NOT at EQUAL -1)
    message(FATAL_ERROR "${header} of a higher layer is found below ${root}")
  endif()
endfunction()

probe_include(${LOW_ROOT} app/ff_dialog.h found)
probe_include(${LOW_ROOT} editors/ff_dateedit.h found)
probe_include(${LOW_ROOT} views/ff_grouptree.h refused)
probe_include(${LOW_ROOT} dialogs/ff_selectcurrency.h refused)
probe_include(${LOW_ROOT} modules/ff_module.h refused)
probe_include(${HIGH_ROOT} views/ff_grouptree.h found)
probe_include(${HIGH_ROOT} dialogs/ff_selectcurrency.h found)
probe_include(${HIGH_ROOT} flows/ff_import.h refused)
probe_include(${HIGH_ROOT} modules/ff_module.h refused)
