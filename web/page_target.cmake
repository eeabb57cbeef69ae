# cont-web: the page's C++ front end (every web/page/*.cpp) with the
# program's layers, pc/ and the host's plain parts, as CONT_WEB_OUTPUT/cont.js
# and cont.wasm; then the page's static files and the demo folder beside
# them. web/page/page.cmake, where it exists, adds to all of it: the
# target's link options, more files to copy.
set(CONT_PAGE_DIR ${CONT_SOURCE_ROOT}/web/page)

file(GLOB CONT_PAGE_SOURCES CONFIGURE_DEPENDS ${CONT_PAGE_DIR}/*.cpp)
if(CONT_PAGE_SOURCES)
  add_executable(cont-web ${CONT_PAGE_SOURCES})
  cont_target(cont-web)
  target_link_libraries(cont-web PRIVATE hostlib app)
  set_target_properties(cont-web PROPERTIES
    OUTPUT_NAME cont SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CONT_WEB_OUTPUT})
else()
  message(STATUS "web/page has no C++ front end yet: no cont-web")
endif()

# The page's static files, copied as they are. To copy another kind, add
# its pattern here; a file elsewhere goes through cont_web_copy in
# web/page/page.cmake.
set(CONT_PAGE_STATIC_PATTERNS *.html *.js *.mjs *.css *.svg *.png *.ico *.webmanifest)
add_custom_target(web-static ALL)
function(cont_web_copy source destination)
  add_custom_command(OUTPUT ${CONT_WEB_OUTPUT}/${destination}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CONT_WEB_OUTPUT}/${destination}
    DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "copy_${destination}" step)
  add_custom_target(${step} DEPENDS ${CONT_WEB_OUTPUT}/${destination})
  add_dependencies(web-static ${step})
endfunction()
list(TRANSFORM CONT_PAGE_STATIC_PATTERNS PREPEND ${CONT_PAGE_DIR}/ OUTPUT_VARIABLE CONT_PAGE_GLOBS)
file(GLOB CONT_PAGE_STATIC CONFIGURE_DEPENDS ${CONT_PAGE_GLOBS})
foreach(file ${CONT_PAGE_STATIC})
  get_filename_component(name ${file} NAME)
  cont_web_copy(${file} ${name})
endforeach()

# The built-in game folder: make-demo's, as CONT_WEB_OUTPUT/demo/ (zunko.-0,
# ZUNKO.CFG, ZUNKO.TOP), made afresh when the tool changes.
if(CONT_MAKE_DEMO)
  set(CONT_DEMO_FILES ${CONT_WEB_OUTPUT}/demo/zunko.-0 ${CONT_WEB_OUTPUT}/demo/ZUNKO.CFG
      ${CONT_WEB_OUTPUT}/demo/ZUNKO.TOP)
  add_custom_command(OUTPUT ${CONT_DEMO_FILES}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/demo ${CONT_WEB_OUTPUT}/demo
    COMMAND ${CONT_MAKE_DEMO} ${CMAKE_CURRENT_BINARY_DIR}/demo
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_BINARY_DIR}/demo ${CONT_WEB_OUTPUT}/demo
    DEPENDS ${CONT_MAKE_DEMO} VERBATIM)
  add_custom_target(web-demo ALL DEPENDS ${CONT_DEMO_FILES})
else()
  message(STATUS "no CONT_MAKE_DEMO given: no demo folder")
endif()

include(${CONT_PAGE_DIR}/page.cmake OPTIONAL)
