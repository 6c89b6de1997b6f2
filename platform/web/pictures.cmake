# The pictures the page fetches before the game starts (platform/web/pictures.js): the art in one
# bundle and the two font files, in ${NOODLE_WEB_OUT}/pictures/.
file(GLOB NOODLE_ART_FILES CONFIGURE_DEPENDS ${NOODLE_ROOT}/assets/art/*.svg)
set(NOODLE_PICTURES_OUT ${NOODLE_WEB_OUT}/pictures)
set(NOODLE_FONT_FILES
    ${NOODLE_ROOT}/assets/fonts/LiberationSans-Regular.ttf
    ${NOODLE_ROOT}/assets/fonts/LiberationSans-Bold.ttf
    ${NOODLE_ROOT}/assets/fonts/LICENSE-LiberationSans.txt)
add_custom_command(
    OUTPUT ${NOODLE_PICTURES_OUT}/art.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NOODLE_PICTURES_OUT}
    COMMAND ${CMAKE_COMMAND} -DART_DIR=${NOODLE_ROOT}/assets/art -DOUT=${NOODLE_PICTURES_OUT}/art.json
            -P ${NOODLE_ROOT}/platform/web/bundle_art.cmake
    DEPENDS ${NOODLE_ART_FILES} ${NOODLE_ROOT}/platform/web/bundle_art.cmake
    COMMENT "Bundling the art for the page"
    VERBATIM)
set(NOODLE_FONT_COPIES)
foreach(font IN LISTS NOODLE_FONT_FILES)
    get_filename_component(font_name ${font} NAME)
    add_custom_command(
        OUTPUT ${NOODLE_PICTURES_OUT}/${font_name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${NOODLE_PICTURES_OUT}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${NOODLE_PICTURES_OUT}/${font_name}
        DEPENDS ${font}
        VERBATIM)
    list(APPEND NOODLE_FONT_COPIES ${NOODLE_PICTURES_OUT}/${font_name})
endforeach()
add_custom_target(noodle_web_pictures ALL DEPENDS ${NOODLE_PICTURES_OUT}/art.json ${NOODLE_FONT_COPIES})
add_dependencies(noodlemarch_web noodle_web_pictures)
