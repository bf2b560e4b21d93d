# The Windows DLLs' file names, as os/module_names_win.h gives them to the loaders: the targets'
# files are named after that header, and each DLL's .def must agree with it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/windows_version_resource.cmake)

# qbz_windows_module_name(VARIABLE NAME): the file name of the header's os::NAME.
function(qbz_windows_module_name variable name)
    set(header ${PROJECT_SOURCE_DIR}/os/module_names_win.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} line REGEX " ${name}\\[\\] = L\"[^\"]+\";")
    if(NOT line MATCHES "L\"([^\"]+)\"")
        message(FATAL_ERROR "${header} has no os::${name}")
    endif()
    set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# qbz_windows_module(TARGET NAME DESCRIPTION): gives the DLL TARGET the file name of os::NAME and
# a version resource saying DESCRIPTION; the LIBRARY line of a .def among its sources must name
# that file, since the linker writes it into the export table.
function(qbz_windows_module target name description)
    qbz_windows_module_name(file_name ${name})
    get_filename_component(base ${file_name} NAME_WE)
    if(NOT file_name STREQUAL "${base}${CMAKE_SHARED_LIBRARY_SUFFIX}")
        message(FATAL_ERROR "os::${name} (${file_name}) is no ${CMAKE_SHARED_LIBRARY_SUFFIX} file")
    endif()
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${base})
    get_target_property(definitions ${target} SOURCES)
    list(FILTER definitions INCLUDE REGEX "\\.def$")
    foreach(definition IN LISTS definitions)
        get_filename_component(definition ${definition} ABSOLUTE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${definition})
        file(STRINGS ${definition} library REGEX "^LIBRARY ")
        if(NOT library STREQUAL "LIBRARY ${file_name}")
            message(FATAL_ERROR "${definition} says \"${library}\", but os/module_names_win.h "
                                "names the file of ${target} ${file_name}")
        endif()
    endforeach()
    qbz_windows_version_resource(${target} ${file_name} "${description}")
endfunction()
