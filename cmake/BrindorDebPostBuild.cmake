# Run by CPack after it made the Debian package (CPACK_POST_BUILD_SCRIPTS): takes out the
# maintainer scripts CPack adds to call ldconfig. The package's libraries are private to its
# programs (lib/brindor, found through their run path), so the linker cache has nothing to
# learn from them, and Debian leaves ldconfig to its trigger anyway.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} RESULT_VARIABLE rv)
  if(NOT rv EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not unpack ${package}")
  endif()
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${tree} ${package} OUTPUT_QUIET RESULT_VARIABLE rv)
  file(REMOVE_RECURSE ${tree})
  if(NOT rv EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not pack ${package} again")
  endif()
endforeach()
