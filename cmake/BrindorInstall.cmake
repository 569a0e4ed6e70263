# What `cmake --install` puts below the prefix, and the Debian package CPack makes of it:
#   bin/                      the programs brindor, brindor-cli, stvtool and relpack
#   lib/brindor/              the project's shared libraries, private to its programs
#   share/brindor/            account plans and icons (the programs find them from bin/..)
#   share/applications/       the desktop entry; share/icons/hicolor/48x48/apps/ its icon
#   share/man/man1/           the manual pages (compressed); share/doc/brindor/ the README,
#                             the guides, the copyright file and the changelog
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
# Manual pages and the changelog are installed compressed (gzip -9n: no name, no time stamp,
# so that two builds give the same files).
find_program(BRINDOR_GZIP gzip REQUIRED)
function(brindor_gzipped out source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${BRINDOR_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(${out} ${output} PARENT_SCOPE)
endfunction()
set(brindor_doc_build ${CMAKE_BINARY_DIR}/share/doc-package)
file(MAKE_DIRECTORY ${brindor_doc_build}/man1)
file(GLOB brindor_manual_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/man/*.1)
set(brindor_compressed_docs)
foreach(page IN LISTS brindor_manual_pages)
  get_filename_component(name ${page} NAME)
  brindor_gzipped(compressed ${page} ${brindor_doc_build}/man1/${name}.gz)
  list(APPEND brindor_compressed_docs ${compressed})
  install(FILES ${compressed} DESTINATION share/man/man1)
endforeach()

# The package's maintainer, copyright and licence are the packager's settings.
set(BRINDOR_PACKAGE_MAINTAINER "The Brindor developers <maintainers@brindor.example.org>" CACHE STRING
    "Maintainer of the Debian package (name and mail address)")
string(TIMESTAMP brindor_year "%Y" UTC)
set(BRINDOR_COPYRIGHT "${brindor_year} The Brindor developers" CACHE STRING
    "Years and copyright holders named in the copyright file")
set(BRINDOR_LICENSE "All-rights-reserved" CACHE STRING "Short name of the licence the project is shipped under")
set(BRINDOR_LICENSE_FILE "" CACHE FILEPATH "Text of that licence (empty: a statement that all rights are reserved)")
if(BRINDOR_LICENSE_FILE)
  file(READ ${BRINDOR_LICENSE_FILE} license_text)
else()
  set(license_text "Copyright ${BRINDOR_COPYRIGHT}. All rights reserved.")
endif()
# Copyright format: every line of the text indented by one blank, empty lines as " .".
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n$" "" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " BRINDOR_LICENSE_TEXT " ${license_text}")
configure_file(${CMAKE_SOURCE_DIR}/data/debian/copyright.in ${brindor_doc_build}/copyright @ONLY)
string(TIMESTAMP BRINDOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${brindor_doc_build}/changelog @ONLY)
brindor_gzipped(compressed_changelog ${brindor_doc_build}/changelog ${brindor_doc_build}/changelog.gz)
list(APPEND brindor_compressed_docs ${compressed_changelog})
add_custom_target(brindor_package_docs ALL DEPENDS ${brindor_compressed_docs})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${brindor_doc_build}/copyright ${compressed_changelog}
        DESTINATION share/doc/brindor)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/brindor/docs)

# A release folder of the release update: `cmake --install BUILD --prefix FOLDER --component
# release` adds its description "version.conf", made from the project's version (the one the
# programs give), so that the update's installed release is the version that runs.
set(BRINDOR_RELEASE_BUILD 0 CACHE STRING "Build number of a release made from this build")
set(BRINDOR_RELEASE_MATURITY stable CACHE STRING "Maturity of a release made from this build (stable, testing, unstable)")
set(maturities stable testing unstable)
list(FIND maturities "${BRINDOR_RELEASE_MATURITY}" BRINDOR_RELEASE_MATURITY_LEVEL)
if(BRINDOR_RELEASE_MATURITY_LEVEL LESS 0)
  message(FATAL_ERROR "BRINDOR_RELEASE_MATURITY is stable, testing or unstable, not ${BRINDOR_RELEASE_MATURITY}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.conf.in ${CMAKE_BINARY_DIR}/release/version.conf @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/release/version.conf DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)

# The Debian package: `cpack -G DEB` in a build folder (after building it).
set(CPACK_PACKAGE_NAME brindor)
set(CPACK_PACKAGE_VENDOR "The Brindor developers")
set(CPACK_PACKAGE_CONTACT "${BRINDOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRINDOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Double-entry bookkeeping for households and small businesses")
# The extended description below the summary; CPack indents its lines and marks the empty
# one between the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brindor keeps a book of accounts, transactions and splits in
double-entry form, fetches statements and sends transfers through online
banking (FinTS) or imports them from statement files, and books them with
rules.

It also keeps partners, invoices and other business jobs with their
print-outs, vehicles with their refuelings, meters with their readings and
a securities depot, and draws graph reports. The package holds the desktop
program, the command-line tool brindor-cli for books, dumps, imports and
reports, and the database administration tool stvtool.")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
# Programs and libraries without their symbols and debug information (a packager who wants
# those builds a debug package of their own).
set(CPACK_STRIP_FILES ON)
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
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/BrindorDebPostBuild.cmake)
include(CPack)
