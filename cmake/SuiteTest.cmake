# suite_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable, registered with ctest and run without a display.
function(suite_add_qtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    suite_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        # One locale for every run: a test that needs German sets it itself.
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE="
        TIMEOUT 300)
endfunction()

# Shared warning set for the suite's own code, tests included. CI turns warnings into
# errors (SUITE_WERROR), so a new one cannot slip in.
option(SUITE_WERROR "Treat warnings as errors" OFF)
function(suite_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wformat=2
                                             -Werror=format-security -fstack-protector-strong)
    # Fortified string and memory calls need optimisation; the sanitizers check those
    # calls themselves and do not combine with it.
    if(NOT SUITE_SANITIZE)
        target_compile_options(${target} PRIVATE
            $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
    if(SUITE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The program's icon from data/icons in every size, compiled in as :/icons/<program>/<size>.png,
# so that every window shows it, installed or not.
function(suite_program_icon target program)
    set(files)
    foreach(size 16 22 24 32 48 64 128 256)
        set(file ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/${program}.png)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${size}.png)
        list(APPEND files ${file})
    endforeach()
    qt_add_resources(${target} ${target}_icon PREFIX /icons/${program} FILES ${files})
endfunction()
