# A Debian package of the installation: cpack -G DEB in the build folder.
set(SUITE_PACKAGE_MAINTAINER "Merkwerk suite maintainers <maintainers@merkwerk-suite.invalid>"
    CACHE STRING "Maintainer field of the Debian package; whoever publishes it sets their own")
set(doc ${CMAKE_INSTALL_DATADIR}/doc/merkwerk-suite)

# Debian wants the copyright and a compressed changelog beside every package.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
suite_gzip(${CMAKE_BINARY_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${doc})
# The launcher and its cabinet library trade relocation read-only for size; the package
# format leaves them fixed room.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME merkwerk-suite)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merkwerk-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web sites and contacts, receipts, and a setup launcher")
set(CPACK_PACKAGE_DESCRIPTION
    "Merkwerk keeps web sites and e-mail contacts in two folder trees in one
encrypted database and opens them in the browser or the mail program, in
English or German.

Belegmax (quittung) composes and prints German receipts: the gross amount
split into net and VAT, the amount in words, one or two receipts per page.

setzling-pack builds one-file setup launchers that unpack a cabinet archive
and hand it to an INF installer command.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The toolkit loads the platform plugin at run time; the launcher's own runs need it too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The keyring library reaches the Secret Service through libsecret, loaded at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0")
include(CPack)
