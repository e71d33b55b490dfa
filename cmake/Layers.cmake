# briscola_layer(<target> ROOT <dir> FOLDERS <folder>... [USES <target>...])
#
# A static library of the files that lie directly in FOLDERS, which are relative to ROOT. Headers are included by their
# path from ROOT, but ROOT itself is on no include path: each layer gets a tree of links to its own headers and sees
# only that tree and those of the layers it USES. An include against the grain therefore fails to build.
function(briscola_layer target)
    cmake_parse_arguments(arg "" "ROOT" "FOLDERS;USES" ${ARGN})
    set(links ${PROJECT_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${links})

    add_library(${target} STATIC)
    foreach(folder IN LISTS arg_FOLDERS)
        file(GLOB sources CONFIGURE_DEPENDS ${arg_ROOT}/${folder}/*.cpp)
        file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${arg_ROOT} ${arg_ROOT}/${folder}/*.h)
        target_sources(${target} PRIVATE ${sources})
        file(MAKE_DIRECTORY ${links}/${folder})
        foreach(header IN LISTS headers)
            file(CREATE_LINK ${arg_ROOT}/${header} ${links}/${header} SYMBOLIC)
        endforeach()
    endforeach()
    target_include_directories(${target} PUBLIC ${links})
    target_link_libraries(${target} PUBLIC ${arg_USES})
endfunction()
