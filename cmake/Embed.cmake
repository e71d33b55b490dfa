# briscola_embed(<target> NAME <function> BASE <dir> FILES <relative>...)
#
# Compiles FILES, which are relative to BASE and may be generated, into <target>, and defines
#     std::string_view briscola::<function>(std::string_view relativeName);
# which gives the bytes of a file, or nothing for an unknown name. The caller declares it in a header of its own.
function(briscola_embed target)
    cmake_parse_arguments(arg "" "NAME;BASE" "FILES" ${ARGN})
    set(stem ${CMAKE_CURRENT_BINARY_DIR}/embedded/${arg_NAME})

    set(assembly ".section .note.GNU-stack,\"\",%progbits\n.section .rodata\n")
    set(declarations "")
    set(entries "")
    set(paths "")
    foreach(file IN LISTS arg_FILES)
        list(LENGTH paths index)
        set(symbol briscola_${arg_NAME}_${index})
        list(APPEND paths ${arg_BASE}/${file})
        string(APPEND assembly
            ".global ${symbol}, ${symbol}_size\n"
            ".balign 16\n${symbol}: .incbin \"${arg_BASE}/${file}\"\n"
            "1: .balign 4\n${symbol}_size: .long 1b - ${symbol}\n")
        string(APPEND declarations "extern const char ${symbol}[];\nextern const std::uint32_t ${symbol}_size;\n")
        string(APPEND entries "    if (relativeName == \"${file}\")\n        return {${symbol}, ${symbol}_size};\n")
    endforeach()
    file(CONFIGURE OUTPUT ${stem}.s CONTENT "@assembly@" @ONLY)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Embed.cpp.in ${stem}.cpp @ONLY)

    # Assembled by a command of its own, out of reach of ccache, which cannot see what .incbin reads.
    add_custom_command(OUTPUT ${stem}.o
        COMMAND ${CMAKE_CXX_COMPILER} -c ${stem}.s -o ${stem}.o
        DEPENDS ${stem}.s ${paths}
        COMMENT "Embedding ${arg_NAME}"
        VERBATIM)
    target_sources(${target} PRIVATE ${stem}.cpp ${stem}.o)

    # Only Ninja follows a generated file to its rule in another directory.
    if(arg_BASE STREQUAL BRISCOLA_ART_DIR AND NOT CMAKE_GENERATOR MATCHES "Ninja")
        add_dependencies(${target} briscola_art)
    endif()
endfunction()
