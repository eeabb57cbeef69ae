# cont-replay-wasm: host/'s cont-replay as it is, linked for node. It runs
# over the real current folder (node's file access, not an in-memory one),
# starts as an executable (a shebang on the script, the wasm beside it) and
# ends with the program's exit code once its output is flushed.
set_target_properties(cont-replay PROPERTIES
  OUTPUT_NAME cont-replay-wasm SUFFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CONT_WEB_OUTPUT})
target_link_options(cont-replay PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  # Compiled at start-up from the file beside it: node's own fetch cannot
  # load a path.
  -sWASM_ASYNC_COMPILATION=0
  --extern-pre-js ${CMAKE_CURRENT_LIST_DIR}/runner-shebang.js)
set_property(TARGET cont-replay APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/runner-shebang.js)
# The link leaves the script without its execute bit.
add_custom_target(cont-replay-wasm ALL
  COMMAND chmod +x ${CONT_WEB_OUTPUT}/cont-replay-wasm
  DEPENDS cont-replay VERBATIM)
