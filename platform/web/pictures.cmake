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

# The pictures test's browser half (tests/web/pictures_test.js): the game on the test platform
# with the browser's picture backends, handing its atlas sheets to the page. Built on demand by
# that test, into the objects folder: it is never served with the game.
set(NOODLE_ATLAS_SOURCES ${GAME_SOURCES} ${PLATFORM_SOURCES}
    ${NOODLE_ROOT}/platform/test_platform.cpp
    ${NOODLE_ROOT}/platform/web/bitmap_web.cpp
    ${NOODLE_ROOT}/platform/web/text_web.cpp
    ${NOODLE_ROOT}/platform/web/svg_web.cpp
    ${NOODLE_ROOT}/tests/web/atlas_sheets.cpp)
add_executable(noodle_web_atlas EXCLUDE_FROM_ALL ${NOODLE_ATLAS_SOURCES})
target_include_directories(noodle_web_atlas PRIVATE ${NOODLE_ROOT} ${NOODLE_WEB_INCLUDE} ${NOODLE_WEB_INCLUDE}/stb)
target_compile_options(noodle_web_atlas PRIVATE ${NOODLE_WEB_FLAGS})
get_target_property(NOODLE_ATLAS_DEFINITIONS noodlemarch_web COMPILE_DEFINITIONS)
target_compile_definitions(noodle_web_atlas PRIVATE ${NOODLE_ATLAS_DEFINITIONS})
target_link_options(noodle_web_atlas PRIVATE ${NOODLE_WEB_FLAGS}
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--pre-js ${NOODLE_ROOT}/platform/web/pictures.js"
    "SHELL:--embed-file ${NOODLE_ROOT}/assets/nicknames.txt@/assets/nicknames.txt")
set_target_properties(noodle_web_atlas PROPERTIES
    OUTPUT_NAME atlas
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/atlas
    LINK_DEPENDS ${NOODLE_ROOT}/platform/web/pictures.js)
add_dependencies(noodle_web_atlas noodle_web_pictures)
