# qbz_windows_version_resource(TARGET FILE_NAME DESCRIPTION): builds into TARGET, a DLL or
# program named FILE_NAME, a version resource with the project's version (from
# debian/changelog, through PROJECT_VERSION), product and company names.
include_guard(GLOBAL)

function(qbz_windows_version_resource target file_name description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(QBZ_RESOURCE_FILE_TYPE VFT_APP)
    else()
        set(QBZ_RESOURCE_FILE_TYPE VFT_DLL)
    endif()
    set(QBZ_RESOURCE_FILE_NAME ${file_name})
    get_filename_component(QBZ_RESOURCE_INTERNAL_NAME ${file_name} NAME_WE)
    set(QBZ_RESOURCE_DESCRIPTION "${description}")
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
endfunction()
