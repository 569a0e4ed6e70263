# Record generation: turns *.rec descriptions into C++ sources (see FORMAT.md).
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)
set(RECGEN_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB RECGEN_SCRIPTS CONFIGURE_DEPENDS ${RECGEN_DIR}/*.py)
# The generated code's runtime (lists, trees, id maps, forms) is compiled into libbrindor,
# whose source glob takes it in; generated headers include it by bare file name.
set(RECGEN_RUNTIME_INCLUDE ${CMAKE_SOURCE_DIR}/src/lib/brindor/recgen)

# recgen_generate(<out_var> ROOT <dir> GEN_DIR <dir> REGISTRY <file>
#                 DESCRIPTIONS <rec>... [EXTRA_REGISTRIES <file>...])
# Writes the registry of the descriptions, adds one generation command per description and
# puts the generated sources into <out_var>. Headers land under GEN_DIR at the description's
# path relative to ROOT.
function(recgen_generate out_var)
  cmake_parse_arguments(A "" "ROOT;GEN_DIR;REGISTRY" "DESCRIPTIONS;EXTRA_REGISTRIES" ${ARGN})
  set(content "")
  foreach(rec IN LISTS A_DESCRIPTIONS)
    string(APPEND content "${A_ROOT}\t${rec}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${A_REGISTRY} CONTENT "${content}" @ONLY)
  set(registry_args --registry ${A_REGISTRY})
  foreach(reg IN LISTS A_EXTRA_REGISTRIES)
    list(APPEND registry_args --registry ${reg})
  endforeach()

  set(sources "")
  foreach(rec IN LISTS A_DESCRIPTIONS)
    get_filename_component(stem ${rec} NAME_WE)
    get_filename_component(dir ${rec} DIRECTORY)
    file(RELATIVE_PATH rel_dir ${A_ROOT} ${dir})
    set(out ${A_GEN_DIR}/${rel_dir})
    set(fns_args "")
    set(fns_dep "")
    if(EXISTS ${dir}/${stem}_fns.h)
      if(rel_dir STREQUAL "")
        set(fns_args --fns-header ${stem}_fns.h)
      else()
        set(fns_args --fns-header ${rel_dir}/${stem}_fns.h)
      endif()
      set(fns_dep ${dir}/${stem}_fns.h)
    endif()
    add_custom_command(
      OUTPUT ${out}/${stem}.cpp ${out}/${stem}.h ${out}/${stem}_p.h
      COMMAND Python3::Interpreter ${RECGEN_DIR}/recgen.py ${registry_args}
              --desc ${rec} --root ${A_ROOT} --out ${out} ${fns_args}
              --depfile ${out}/${stem}.d
      DEPENDS ${rec} ${RECGEN_SCRIPTS} ${A_REGISTRY} ${A_EXTRA_REGISTRIES} ${fns_dep}
      DEPFILE ${out}/${stem}.d
      COMMENT "Generating record ${stem}"
      VERBATIM)
    list(APPEND sources ${out}/${stem}.cpp)
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
