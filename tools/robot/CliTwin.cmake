# The window's run and both builds of the command line extract the demo and
# an archive of odd and hostile names with each option set; their trees must
# be the same (cli-twin.sh). The native h4rx-cli comes from the host build.
set(cli_twin_native ${CMAKE_BINARY_DIR}/../host/cli/h4rx-cli)
set(cli_twin_odd ${CMAKE_CURRENT_BINARY_DIR}/odd-names.h4r)
add_test(NAME win64.CliTwin.MakeOddNames COMMAND make_demo --odd-names Z:${cli_twin_odd})
set_tests_properties(win64.CliTwin.MakeOddNames PROPERTIES FIXTURES_SETUP cli_twin_odd)
# Under Wine 8 (win64.CliTwin.*) and under Wine 10 (wine10.CliTwin.*), the
# window and h4rx-cli.exe both.
foreach(wine ${robot_wines})
    set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine-run.sh)
    if(wine STREQUAL wine10)
        set(wine_run ${wine10_run})
    endif()
    foreach(archive Demo OddNames)
        if(archive STREQUAL Demo)
            set(archive_path ${CMAKE_CURRENT_BINARY_DIR}/demo-game/Data/demo.h4r)
        else()
            set(archive_path ${cli_twin_odd})
        endif()
        add_test(NAME ${wine}.CliTwin.${archive}
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli-twin.sh ${wine_run}
                         $<TARGET_FILE:h4rx_robot> $<TARGET_FILE:h4rx> $<TARGET_FILE:gzip_win>
                         $<TARGET_FILE:h4rx-cli> ${cli_twin_native} ${archive_path}
                         ${CMAKE_CURRENT_BINARY_DIR}/stages/cli-twin-${wine}-${archive})
        # Wine gives a name outside ASCII a file on Linux only under a UTF-8
        # locale; without one the window cannot write "café" at all, while the
        # native command line can. The trees are compared as users run Wine.
        set_tests_properties(${wine}.CliTwin.${archive} PROPERTIES
            FIXTURES_REQUIRED "robot_demo;cli_twin_odd" RESOURCE_LOCK display TIMEOUT 600
            ENVIRONMENT LC_ALL=C.UTF-8)
    endforeach()
endforeach()
