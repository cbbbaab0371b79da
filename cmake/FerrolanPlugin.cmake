# ferrolan_add_plugin(<target> EXPORTS <name>... [SOURCES <file>...] [OBJECT_LIBRARY <lib>]
#                     [OUTPUT_DIRECTORY <dir>])
#
# Builds a plug-in module the engine loads with dlopen: no "lib" prefix, hidden visibility, every
# symbol resolved at link time (--no-undefined), and only the listed C entry points in the dynamic
# symbol table (a linker version script; static libraries linked in cannot leak symbols). With
# g++, -fno-gnu-unique keeps template statics out of the unique-symbol table, which would
# otherwise pin the library in memory: unloading must really unload, so a module reloaded starts
# from its constructed state.
#
# OBJECT_LIBRARY names an object library whose objects form the module (tests link the same
# objects directly); it gets the same compile settings.
function(ferrolan_plugin_compile_settings target)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fno-gnu-unique)
    endif()
endfunction()

function(ferrolan_add_plugin target)
    cmake_parse_arguments(PLUGIN "" "OBJECT_LIBRARY;OUTPUT_DIRECTORY" "EXPORTS;SOURCES" ${ARGN})
    if(NOT PLUGIN_EXPORTS)
        message(FATAL_ERROR "ferrolan_add_plugin(${target}): no EXPORTS given")
    endif()
    set(objects)
    if(PLUGIN_OBJECT_LIBRARY)
        ferrolan_plugin_compile_settings(${PLUGIN_OBJECT_LIBRARY})
        set(objects $<TARGET_OBJECTS:${PLUGIN_OBJECT_LIBRARY}>)
    endif()
    add_library(${target} MODULE ${PLUGIN_SOURCES} ${objects})
    ferrolan_plugin_compile_settings(${target})
    set_target_properties(${target} PROPERTIES PREFIX "")
    if(PLUGIN_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIRECTORY})
    endif()

    list(JOIN PLUGIN_EXPORTS "; " globals)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global: ${globals};\n  local: *;\n};\n")
    # Under clang's sanitizers their runtime lives in the program that loads the module, so its
    # symbols cannot be resolved when the module is linked.
    set(undefined -Wl,--no-undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize")
        set(undefined)
    endif()
    target_link_options(${target} PRIVATE ${undefined} -Wl,--version-script=${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
