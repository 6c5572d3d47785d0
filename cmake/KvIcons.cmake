# Turns a program's SVG drawings into the PNG images of its Qt resources.
#
#   kv_add_icon_resources(OUT NAME pagewright IMAGES img/layer res/win/document-new ...
#                         [FILES res/Pagewright.svg=${path} ...])
#
# Each image "<folder>/<name>" is drawn from icons/<name>.svg of the calling
# program's source folder (icons/win/<name>.svg for "res/win/" images),
# rendered at build time by kv-icon-render as a 32-pixel PNG and listed in
# <NAME>.qrc as ":/<folder>/<name>.png". FILES entries "alias=path" add files
# as they are. OUT receives the compiled resource sources to build into the
# program.

function(kv_add_icon_resources out)
    cmake_parse_arguments(ARG "" "NAME" "IMAGES;FILES" ${ARGN})
    set(image_dir ${CMAKE_CURRENT_BINARY_DIR}/images)
    set(entries "")
    foreach(image ${ARG_IMAGES})
        get_filename_component(name ${image} NAME)
        if(image MATCHES "^res/win/")
            set(svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/win/${name}.svg)
        else()
            set(svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/${name}.svg)
        endif()
        set(png ${image_dir}/${image}.png)
        get_filename_component(png_dir ${png} DIRECTORY)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
            COMMAND kv-icon-render 32 ${svg} ${png}
            DEPENDS kv-icon-render ${svg}
            COMMENT "Rendering ${image}.png" VERBATIM)
        string(APPEND entries "    <file alias=\"${image}.png\">${png}</file>\n")
    endforeach()
    foreach(file ${ARG_FILES})
        string(FIND "${file}" "=" split)
        string(SUBSTRING "${file}" 0 ${split} alias)
        math(EXPR path_start "${split} + 1")
        string(SUBSTRING "${file}" ${path_start} -1 path)
        string(APPEND entries "    <file alias=\"${alias}\">${path}</file>\n")
    endforeach()
    # Written through configure_file so that an unchanged list leaves the
    # file, and so the resources, untouched.
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc)
    file(WRITE ${qrc}.in "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    qt5_add_resources(resources ${qrc})
    set(${out} ${resources} PARENT_SCOPE)
endfunction()
