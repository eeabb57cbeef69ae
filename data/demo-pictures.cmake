# Run by the build: plays the demo game folder headless, keeps two pictures
# of its countdown, and turns them into the icon and the screenshot.
#   REPLAY, IMAGEMAGICK      the programs
#   DEMO_DIR, WORK_DIR       the demo and a scratch folder for the run
#   ICON_DIR, ICON_NAME      icons go to ICON_DIR/NxN/ICON_NAME.png
#   ICON_SIZES               for each N of this comma-separated list
#   SCREENSHOT               the screenshot's file

# The run takes place in a copy, so that the demo that is installed stays as
# make-demo wrote it.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${DEMO_DIR}/ DESTINATION ${WORK_DIR}/run)
# At 1 s the first digit, a 9, is on the screen; at 3 s the second.
execute_process(
  COMMAND ${REPLAY} --shot 1:${WORK_DIR}/nine.png --shot 3:${WORK_DIR}/eight.png -- -RUN
  WORKING_DIRECTORY ${WORK_DIR}/run
  RESULT_VARIABLE code OUTPUT_QUIET)
# Untouched, the countdown runs out.
if(NOT code EQUAL 100)
  message(FATAL_ERROR "the demo's headless run ended with '${code}', not 100")
endif()

# PNGs without a time stamp, so that every build writes the same bytes.
set(PLAIN -strip -define png:exclude-chunk=date,time)

# The icon: the 9 over the sky behind it, a 64x64 square of the picture.
# Smaller sizes average the pixels; larger ones keep them as sharp blocks.
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
foreach(size ${ICON_SIZES})
  if(size LESS 64)
    set(scaling -filter box -resize ${size}x${size})
  else()
    set(scaling -filter point -resize ${size}x${size})
  endif()
  file(MAKE_DIRECTORY ${ICON_DIR}/${size}x${size})
  execute_process(
    COMMAND ${IMAGEMAGICK} ${WORK_DIR}/nine.png -crop 64x64+125+40 +repage ${scaling} ${PLAIN}
            PNG24:${ICON_DIR}/${size}x${size}/${ICON_NAME}.png
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "could not scale the icon to ${size}x${size}")
  endif()
endforeach()

# The screenshot: the whole picture at 4:3 as cont shows it, each pixel a
# block of 5 by 6.
execute_process(
  COMMAND ${IMAGEMAGICK} ${WORK_DIR}/eight.png -filter point -resize 1600x1200! ${PLAIN} PNG24:${SCREENSHOT}
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "could not scale the screenshot")
endif()
