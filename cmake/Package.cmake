# Install rules and the Debian package (scripts/package.sh runs CPack on them).
# Debian's layout for games: the executable in <prefix>/games, its data in <prefix>/share/games.
set(SILICONE_INSTALL_BINDIR games)
set(SILICONE_INSTALL_DATADIR share/games/silicone-shop)
set(SILICONE_PACKAGE_PREFIX /usr)

# The installed game finds its data from its own folder, wherever the prefix is (dpkg -x into any root).
file(RELATIVE_PATH SILICONE_INSTALL_DATA_REL /prefix/${SILICONE_INSTALL_BINDIR} /prefix/${SILICONE_INSTALL_DATADIR})
target_compile_definitions(silicone-shop PRIVATE SILICONE_INSTALL_DATA_REL="${SILICONE_INSTALL_DATA_REL}")

install(TARGETS silicone-shop RUNTIME DESTINATION ${SILICONE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SILICONE_INSTALL_DATADIR}/assets
        PATTERN README.md EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/ DESTINATION ${SILICONE_INSTALL_DATADIR}/generated)
# A build that takes another build's media makes no icons (and is not packaged).
if(SILICONE_ICON_DIR)
  install(DIRECTORY ${SILICONE_ICON_DIR}/hicolor DESTINATION share/icons)
endif()

set(SILICONE_EXEC ${SILICONE_PACKAGE_PREFIX}/${SILICONE_INSTALL_BINDIR}/silicone-shop)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/silicone-shop.desktop.in
               ${CMAKE_BINARY_DIR}/package/silicone-shop.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/silicone-shop.desktop DESTINATION share/applications)

# Debian wants the changelog and the manual page compressed (gzip -n: no name or time inside, so
# the same sources give the same package).
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
set(SILICONE_PACKAGE_GZ ${CMAKE_BINARY_DIR}/package/changelog.gz ${CMAKE_BINARY_DIR}/package/silicone-shop.6.gz)
add_custom_command(OUTPUT ${SILICONE_PACKAGE_GZ}
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/cmake/package/silicone-shop.6 > ${CMAKE_BINARY_DIR}/package/silicone-shop.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_SOURCE_DIR}/cmake/package/silicone-shop.6
  COMMENT "Compressing the package's changelog and manual page")
add_custom_target(silicone-package-docs ALL DEPENDS ${SILICONE_PACKAGE_GZ})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION share/doc/silicone-shop)
install(FILES ${CMAKE_BINARY_DIR}/package/silicone-shop.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME silicone-shop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${SILICONE_PACKAGE_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D colour-mixing toy shop game")
# Debian's extended description: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A toy shop that makes coloured silicone toys. Rolling machines knead
white silicone; tap a colour cube and then a machine to mix the colour into
the lump, and tap the machine again to cut the lump into a toy. Customers
queue and pay by how well the toy's hue matches what they asked for; the
money buys further machines, queue places and colours.")
set(CPACK_PACKAGE_CONTACT "silicone-shop maintainers <maintainers@users.noreply.c-seed-43db1396.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links come from dpkg-shlibdeps; the rest it opens at run time: the fonts by path,
# and the GL driver and sound output through SDL and OpenAL Soft.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_STRIP_FILES ON)
# Owner root and modes 0755/0644 whatever the build tree's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)

# What the package holds, built without the tests and benchmarks (scripts/package.sh builds this,
# then CPack installs without building everything first).
add_custom_target(silicone-package-files)
add_dependencies(silicone-package-files silicone-shop silicone-package-docs)
# A build that takes another build's media (SILICONE_MEDIA_DIR) has no media or icon targets.
foreach(media silicone-media silicone-icons)
  if(TARGET ${media})
    add_dependencies(silicone-package-files ${media})
  endif()
endforeach()
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# As Debian builds its packages: symbols bound at load time, then the relocation table read-only.
target_link_options(silicone-shop PRIVATE -Wl,-z,relro,-z,now)
