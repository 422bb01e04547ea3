# The Debian package: `cpack -G DEB` in the build folder (or the package
# target) makes korvanta_<version>_<arch>.deb from what `cmake --install`
# installs, under /usr. The runtime libraries come from the binaries
# (dpkg-shlibdeps); the fonts of the drawings and the Croatian toolkit dialogs
# are named here. Checked by the ctest labelled "package"
# (tests/package_check.sh).
include(GNUInstallDirs)

# The package's documentation: the licence in Debian's machine-readable format
# and the changelog, as Debian places them.
set(kv_docdir ${CMAKE_INSTALL_DATADIR}/doc/korvanta)
add_custom_command(OUTPUT changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog changelog
  COMMAND ${KV_GZIP} -9nf changelog
  DEPENDS packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS changelog.gz)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${kv_docdir})
# What lintian reports about the package that is examined and expected
# (packaging/korvanta.lintian-overrides says why).
install(FILES packaging/korvanta.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME korvanta)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanta)
set(CPACK_PACKAGE_VENDOR "Korvanta Analyzer developers")
set(CPACK_PACKAGE_CONTACT "Korvanta Analyzer developers <korvanta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "load analysis of a building to the Croatian Eurocodes")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Korvanta Analyzer (in Croatian: Analiza opterećenja građevina) does the"
  "global load analysis of one building (a family house, a multi-storey"
  "building or a single-storey portal-frame hall) to the Croatian editions of"
  "the Eurocodes (HRN EN 1990, 1991-1-1, -1-3, -1-4, -1-5, 1997-1, 1998-1 and"
  "-5): self-weight and imposed loads, snow, wind, temperature, seismic action,"
  "earth pressure on a basement wall and the governing combinations."
  ""
  "It writes a calculation report in Croatian, which an engineer can check"
  "line by line and sign, and seven schematic drawings; it exports the report"
  "as a Word (.docx) or PDF document or prints it from a print preview, and"
  "keeps the input in .kvr project files. The package holds the desktop"
  "program korvanta and the batch tool korvanta-cli, which also writes the"
  "results as an Excel workbook and as JSON described by a JSON Schema.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
# "Izvoz u Word" opens the document in the desktop's program for it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
