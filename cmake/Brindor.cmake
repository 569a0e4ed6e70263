# Helpers shared by every CMakeLists.txt of the project.

# Adds each folder that has a CMakeLists.txt; others are skipped, so a layer
# or program joins the build by getting its CMakeLists.txt.
function(brindor_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# brindor_library(NAME SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# A shared library whose public headers live in include/ beside the CMakeLists.txt.
function(brindor_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    # A layer without sources yet: an empty placeholder keeps dependents configurable.
    set(A_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# brindor_embed_libraries(PROGRAM LIBS ...): in the sanitizer build, PROGRAM holds the objects
# of these shared libraries of the tree itself and is linked at a fixed address (no PIE), so
# that a start relocates nothing of theirs: the sanitizers' descriptor of every global makes
# a library's relocations number hundreds of thousands, and the program tests start the
# program hundreds of times. The objects are the libraries' own, instrumented alike; the
# libraries' dependencies are linked in their stead, and --as-needed drops the libraries
# themselves, which the program's other dependencies still name but which now supply nothing.
# Other builds link the shared libraries as usual.
function(brindor_embed_libraries program)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT BRINDOR_SANITIZE)
    return()
  endif()
  foreach(lib IN LISTS A_LIBS)
    # A library built of object libraries (the engine's parts) holds their objects.
    get_target_property(object_libraries ${lib} BRINDOR_OBJECT_LIBRARIES)
    if(NOT object_libraries)
      set(object_libraries ${lib})
    endif()
    foreach(objects IN LISTS object_libraries)
      target_sources(${program} PRIVATE $<TARGET_OBJECTS:${objects}>)
    endforeach()
    target_link_libraries(${program} PRIVATE $<TARGET_PROPERTY:${lib},LINK_LIBRARIES>)
  endforeach()
  target_link_options(${program} PRIVATE -no-pie LINKER:--as-needed)
endfunction()

# brindor_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [SHARDS n])
# A GoogleTest executable in build/tests (one per folder of test files), compiled with the
# tests' precompiled header; the one with the toolkit's headers in the folders of the GUI
# tests. CTest runs it as n shards (GoogleTest's own sharding; default: one per source file,
# at most 8), so that a test program starts a few times rather than once per test case. -DBRINDOR_TEST_PER_CASE=ON makes every test case a
# CTest test of its own instead (handy for ctest -R on one case).
option(BRINDOR_TEST_PER_CASE "Register every test case as a CTest test" OFF)
function(brindor_test name)
  cmake_parse_arguments(A "" "SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brindor_testsupport ${A_LIBS} GTest::gmock GTest::gtest_main)
  # Its test files compile in unity batches like every target (BRINDOR_UNITY): file-local
  # names are unique within the program.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/tests/(fox|gui|platform/widgora|platform/velkgui)(/|$)")
    brindor_reuse_pch(brindor_pch_guitest ${name})
  else()
    brindor_reuse_pch(brindor_pch_test ${name})
  endif()
  if(BRINDOR_TEST_PER_CASE)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS "${A_LABELS}" TIMEOUT 300)
    return()
  endif()
  if(NOT A_SHARDS)
    list(LENGTH A_SOURCES A_SHARDS)
    if(A_SHARDS GREATER 8)
      set(A_SHARDS 8)
    endif()
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    if(A_SHARDS GREATER 1)
      set(test ${name}/${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES LABELS "${A_LABELS}" TIMEOUT 1200
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# brindor_fuzz(NAME SOURCES ... [LIBS ...]): a libFuzzer target in build/fuzz.
function(brindor_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
