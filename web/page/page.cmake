# The page's core: asyncify, so the core yields to the browser at its
# syncs (emscripten_sleep) with no SharedArrayBuffer and no special
# headers; a factory the page calls once per run (createCont), since one
# instance runs the program once; the calls page.js makes.
set(CONT_PAGE_EXPORTS
  _cont_web_key _cont_web_close _cont_web_script _cont_web_shot _cont_web_run _cont_web_text
  _cont_web_first_picture_ms _cont_web_end_seconds _cont_web_machine_ms _malloc _free)
list(JOIN CONT_PAGE_EXPORTS "," CONT_PAGE_EXPORTS)
target_link_options(cont-web PRIVATE
  --no-entry -sASYNCIFY -sMODULARIZE=1 -sEXPORT_NAME=createCont -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=${CONT_PAGE_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,stringToUTF8,lengthBytesUTF8)

# The console font cont draws the text screen with (an abort line), which
# the page puts where the system keeps it.
cont_web_copy(/usr/share/consolefonts/Lat15-VGA16.psf.gz font.psf.gz)
