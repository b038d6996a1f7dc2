# Installation and the Debian package: the program, the SheenBidi library it was linked against when that
# came from the dependency cache, the icon in every size drawn by the built program, the launcher, the
# licence texts, and the package's copyright and changelog.
include(GNUInstallDirs)

set(GLIMMERPINE_MAINTAINER "Glimmerpine developers <maintainers@glimmerpine.invalid>"
  CACHE STRING "Maintainer field and changelog signature of the Debian package")
# The multiarch folder where the platform has one: a private library directly below lib/ would make CPack
# add ldconfig maintainer scripts, and a package with a postrm stays behind after apt remove.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(glimmer_private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE}/glimmerpine)
else()
  set(glimmer_private_libdir lib/glimmerpine)
endif()

install(TARGETS glimmerpine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A SheenBidi from outside the system's library folders (the dependency cache) travels with the program,
# which finds it relative to itself; the build tree keeps its run path into the cache.
set(glimmer_bundled_libs "")
foreach(lib ${SHEENBIDI_LINK_LIBRARIES})
  get_filename_component(lib_dir ${lib} DIRECTORY)
  if(lib MATCHES "\\.so$" AND NOT lib_dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    file(REAL_PATH ${lib} real)
    execute_process(COMMAND ${CMAKE_READELF} -d ${real} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
    if(NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
      message(FATAL_ERROR "${real} names no soname")
    endif()
    set(soname ${CMAKE_MATCH_1})
    install(FILES ${real} DESTINATION ${glimmer_private_libdir} RENAME ${soname}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND glimmer_bundled_libs ${soname})
  endif()
endforeach()
if(glimmer_bundled_libs)
  file(RELATIVE_PATH to_libs /${CMAKE_INSTALL_BINDIR} /${glimmer_private_libdir})
  set_target_properties(glimmerpine PROPERTIES INSTALL_RPATH "\$ORIGIN/${to_libs}")
else()
  set_target_properties(glimmerpine PROPERTIES INSTALL_RPATH "")
endif()
set_target_properties(glimmerpine PROPERTIES INSTALL_RPATH_USE_LINK_PATH FALSE)

# The icon, drawn at build time by the program itself.
set(icon_pngs "")
foreach(n 16 24 32 48 64 128 256)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${n}x${n}/apps)
  add_custom_command(OUTPUT ${dir}/glimmerpine.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND glimmerpine --render-icon ${dir}/glimmerpine.png ${n}
    DEPENDS glimmerpine VERBATIM)
  list(APPEND icon_pngs ${dir}/glimmerpine.png)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES data/desktop/glimmerpine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(glimmer_doc ${CMAKE_INSTALL_DATADIR}/doc/glimmerpine)
# Manual page and changelog go compressed, as Debian keeps them; a native package's changelog is changelog.gz.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/glimmerpine.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/data/desktop/glimmerpine.1
    ${CMAKE_BINARY_DIR}/man/glimmerpine.1.gz
  DEPENDS data/desktop/glimmerpine.1 VERBATIM)
add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/man/glimmerpine.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/glimmerpine.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES THIRD_PARTY_LICENSES.txt data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${glimmer_doc})

# scripts/package: cpack -G DEB gives glimmerpine_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerpine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${GLIMMERPINE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_PACKAGING_INSTALL_PREFIX}/${glimmer_private_libdir})
# Opened at run time by name, so the linker's list does not show them: GTK 3 for the dialogs, X11 for
# the window's shape.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk-3-0, libx11-6, libxext6")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated Christmas tree for the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glimmerpine stands a decorated fir tree, or one of four festival scenes, on the
desktop in a borderless, transparent, shaped window. Ornaments can be dragged,
the tree rings synthesised bells, and a festival calendar brings greetings.
Its texts come in 83 languages.")
include(CPack)
