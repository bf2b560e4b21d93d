# The languages the dialog and the setup library's name prompt speak besides English, their
# source language. A new one is a code here and its catalogues, translations/qbzetext_CODE.ts and
# translations/setup/qbzetext_CODE.ts: both libraries build them in, and the Windows folder ships
# Qt's own catalogue of each.
include_guard(GLOBAL)
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(QBZETEXT_LANGUAGES de fr)

# qbz_add_catalogues(TARGET FOLDER NAME): compiles FOLDER/qbzetext_CODE.ts (FOLDER relative to the
# tree's root) of each language and builds them into TARGET as the resources NAME_catalogues, at
# :/NAME/translations, so that the library finds them wherever a host loads it from. Not
# installed as files: two versions of the library would then share a path.
# `cmake --build BUILD --target update_translations` brings the catalogues up to the sources.
function(qbz_add_catalogues target folder name)
    set(sources)
    foreach(language IN LISTS QBZETEXT_LANGUAGES)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${folder}/qbzetext_${language}.ts)
    endforeach()
    set(compiled ${PROJECT_BINARY_DIR}/${folder})
    set_source_files_properties(${sources} PROPERTIES OUTPUT_LOCATION ${compiled})
    qt_add_lrelease(${target} TS_FILES ${sources} QM_FILES_OUTPUT_VARIABLE catalogues)
    qt_add_resources(${target} ${name}_catalogues PREFIX /${name}/translations BASE ${compiled}
                     FILES ${catalogues})
    qt_add_lupdate(${target} TS_FILES ${sources} OPTIONS -locations none)
endfunction()
