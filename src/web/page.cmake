# The page: the program compiled with emscripten (configure with emcmake) into build/…/page/,
# beside index.html and the page's scripts. The font goes in uncompressed, made from the
# console-data font at build time, so that zlib stays out; the help file ships with it.
# Included from the top-level CMakeLists.txt with ZU_CORE_SOURCES listed.

set(ZU_WEB_FONT_SOURCE /usr/share/consolefonts/alt-8x8.psf.gz CACHE FILEPATH
    "The 8 x 8 CP866 console font (gzip-compressed PSF) packed with the page")
set(web ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web)
set(page ${CMAKE_CURRENT_BINARY_DIR}/page)
set(entry ${CMAKE_CURRENT_SOURCE_DIR}/src/web)

# A file replacements/NAME.cpp takes the place of the platform's NAME*.cpp: a driver that has
# nothing to drive in a page.
file(GLOB ZU_WEB_REPLACEMENTS CONFIGURE_DEPENDS ${web}/replacements/*.cpp)
foreach(replacement ${ZU_WEB_REPLACEMENTS})
  get_filename_component(replaced ${replacement} NAME_WE)
  list(FILTER ZU_CORE_SOURCES EXCLUDE REGEX "/src/platform/${replaced}[^/]*\\.cpp$")
endforeach()

add_library(zu_core STATIC ${ZU_CORE_SOURCES} ${ZU_WEB_REPLACEMENTS})
target_include_directories(zu_core PUBLIC src)
target_compile_definitions(zu_core PUBLIC ZU_ASSET_DIR="/assets" ZU_NO_ZLIB=1
                                          ZU_DATA_FROM_BINARY="")

set(font ${CMAKE_CURRENT_BINARY_DIR}/alt-8x8.psf)
add_custom_command(OUTPUT ${font}
                   COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${ZU_WEB_FONT_SOURCE} ${font}
                   DEPENDS ${ZU_WEB_FONT_SOURCE} VERBATIM
                   COMMENT "Uncompressing the console font for the page")

file(GLOB ZU_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${web}/*.cpp)
file(GLOB ZU_WEB_ENTRY_SOURCES CONFIGURE_DEPENDS ${entry}/*.cpp)
file(GLOB ZU_WEB_SCRIPTS CONFIGURE_DEPENDS ${web}/*.js)
add_executable(zu ${ZU_WEB_ENTRY_SOURCES} ${ZU_WEB_BACKEND_SOURCES} ${font})
target_link_libraries(zu PRIVATE zu_core)
target_compile_definitions(zu PRIVATE ZU_WEB_FONT="/font/alt-8x8.psf"
                                     ZU_WEB_MEASUREMENTS="measurements.csv")
set_target_properties(zu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page}
                                    LINK_DEPENDS "${ZU_WEB_SCRIPTS};${font}")
target_link_options(zu PRIVATE
  # Every poll point may give the page the processor and resume where it was.
  -sASYNCIFY -sASYNCIFY_IMPORTS=[zu_page_wait,zu_page_camera_picture] -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS]
  "SHELL:--js-library ${web}/page_calls.js"
  "SHELL:--pre-js ${web}/devices.js" "SHELL:--pre-js ${web}/storage.js"
  "SHELL:--pre-js ${web}/camera.js" "SHELL:--pre-js ${web}/import.js"
  "SHELL:--preload-file ${font}@/font/alt-8x8.psf"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/zu.hlp@/assets/zu.hlp")

# The page around the program.
foreach(file index.html page.js page.css)
  configure_file(${entry}/page/${file} ${page}/${file} COPYONLY)
endforeach()
