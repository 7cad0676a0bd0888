# corvane_program_resources(TARGET): copies the run-time files of res/ (language files, page images, loading
# page, help pages) to res/ beside the executable TARGET, where the program looks for them in its program folder.
# Each file is copied again when it is newer than its copy; res/lang/ holds only the sources of the language files and stays out.
function(corvane_program_resources target)
    set(source_dir ${PROJECT_SOURCE_DIR}/res)
    file(GLOB_RECURSE resources RELATIVE ${source_dir} CONFIGURE_DEPENDS ${source_dir}/*)
    list(FILTER resources EXCLUDE REGEX "^lang/")
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(copies "")
    foreach(resource IN LISTS resources)
        set(copy ${binary_dir}/res/${resource})
        add_custom_command(
            OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E copy ${source_dir}/${resource} ${copy}
            DEPENDS ${source_dir}/${resource}
            VERBATIM)
        list(APPEND copies ${copy})
    endforeach()
    add_custom_target(${target}_resources ALL DEPENDS ${copies})
    add_dependencies(${target} ${target}_resources)
endfunction()
