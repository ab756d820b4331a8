# The Debian package of the native h4rx-cli: the program in /usr/bin and its
# man page (tools/package.sh builds it with cpack -G DEB).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/h4rx-cli.1.in ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz
    COMMAND gzip -9nf -k ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1)
add_custom_target(h4rx_cli_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz)

install(TARGETS h4rx-cli RUNTIME DESTINATION bin)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME h4rx-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "h4rx developers <h4rx@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list, extract and test Heroes4 .h4r archives")
set(CPACK_PACKAGE_DESCRIPTION
    "The command-line twin of the h4rx window program: lists, extracts and tests the\n resource archives of the game Heroes4, natively, unpacking gzip entries itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# zlib is linked in; the C and C++ runtimes are Debian 12's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1")
include(CPack)
