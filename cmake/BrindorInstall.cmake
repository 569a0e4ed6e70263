# What `cmake --install` puts below the prefix, and the Debian package CPack makes of it:
#   bin/                      the programs brindor, brindor-cli, stvtool and relpack
#   lib/brindor/              the project's shared libraries, private to its programs
#   share/brindor/            account plans and icons (the programs find them from bin/..)
#   share/applications/       the desktop entry; share/icons/hicolor/48x48/apps/ its icon
#   share/man/man1/           the manual pages; share/doc/brindor/ the README and the guides
# The programs find their libraries through the run path (CMakeLists.txt), in the build
# folder and in an installed copy alike.
set(BRINDOR_INSTALL_LIBDIR lib/brindor)
set(BRINDOR_PROGRAMS brindor_gui brindor-cli stvtool relpack)

# Every shared library defined in the folder given and the folders it adds, leaving out the
# tests and benchmarks: the libraries the programs load.
function(brindor_collect_shared_libraries out dir)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    if(NOT subdir MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
      brindor_collect_shared_libraries(below ${subdir})
      list(APPEND found ${below})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

brindor_collect_shared_libraries(brindor_libraries ${CMAKE_SOURCE_DIR})
install(TARGETS ${brindor_libraries} LIBRARY DESTINATION ${BRINDOR_INSTALL_LIBDIR})
install(TARGETS ${BRINDOR_PROGRAMS} RUNTIME DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/brindor.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/share/brindor/icons/brindor48x48.png
        DESTINATION share/icons/hicolor/48x48/apps RENAME brindor.png)
file(GLOB brindor_manual_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/man/*.1)
install(FILES ${brindor_manual_pages} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/brindor)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/brindor/docs)

# The Debian package: `cpack -G DEB` in a build folder (after building it).
set(CPACK_PACKAGE_NAME brindor)
set(CPACK_PACKAGE_VENDOR "The Brindor developers")
set(CPACK_PACKAGE_CONTACT "The Brindor developers <brindor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Double-entry bookkeeping for households and small businesses")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brindor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's dependencies are read from what its programs and libraries link; libcurl,
# which online banking and the update load when they first connect, is named by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
include(CPack)
