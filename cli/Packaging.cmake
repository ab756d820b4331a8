# The Debian package of the native h4rx-cli (tools/make-deb.sh builds it with
# cpack -G DEB): the program in /usr/bin, its man page, its bash completion,
# and in /usr/share/doc/h4rx-cli the copyright and the changelog that Debian's
# policy asks of every package.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/h4rx-cli.1.in ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz
    COMMAND gzip -9nf -k ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1)
# The changelog of a native package is changelog.gz; its latest entry names
# the version being packaged.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^h4rx-cli \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cli/changelog: its first entry is not version ${PROJECT_VERSION}; "
                        "add an entry for it")
endif()
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
add_custom_target(h4rx_cli_package_files ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS h4rx-cli RUNTIME DESTINATION bin)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/h4rx-cli.1.gz DESTINATION share/man/man1)
install(FILES h4rx-cli.bash-completion DESTINATION share/bash-completion/completions
        RENAME h4rx-cli)
install(FILES copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION share/doc/h4rx-cli)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME h4rx-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "h4rx developers <h4rx@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list, extract and test Heroes4 .h4r archives")
set(CPACK_PACKAGE_DESCRIPTION
    "The command-line twin of the h4rx window program: lists, extracts and tests the\n resource archives of the game Heroes4, natively, unpacking gzip entries itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# A tool for a game's files, not a game: Debian's "games" section is for games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The C and C++ runtimes and zlib are Debian 12's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, zlib1g (>= 1:1.2.0)")
include(CPack)
