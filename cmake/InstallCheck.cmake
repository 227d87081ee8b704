# Installs the build into a fresh prefix and checks that the installed programs run from
# there: -DBUILD=<build folder> -DPREFIX=<empty folder to install into>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(file bin/merkwerk bin/merkwerk-cli bin/quittung bin/setzling-pack libexec/setzling/setzling
             libexec/setzling/Cabinet.dll share/applications/merkwerk.desktop
             share/applications/quittung.desktop share/man/man1/merkwerk.1.gz
             share/icons/hicolor/scalable/apps/setzling.svg
             share/icons/hicolor/16x16/apps/quittung.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
foreach(file tests bin/bench_merkwerk_open bin/quittung_bench)
    if(EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "installed but only for development: ${file}")
    endif()
endforeach()
foreach(program merkwerk merkwerk-cli quittung setzling-pack)
    execute_process(COMMAND "${PREFIX}/bin/${program}" --version OUTPUT_VARIABLE out
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^${program} [0-9]")
        message(FATAL_ERROR "${program} --version from the installed path: ${rc} ${out}")
    endif()
endforeach()
# The package builder finds its launcher and library in the installed layout.
file(WRITE "${PREFIX}/work/demo.inf" "[Version]\n")
execute_process(COMMAND "${PREFIX}/bin/setzling-pack" -o "${PREFIX}/work/demo.run" --inf demo.inf
                        "${PREFIX}/work/demo.inf"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${PREFIX}/work/demo.run")
    message(FATAL_ERROR "installed setzling-pack cannot build a package: ${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
