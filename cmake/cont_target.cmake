# The rules our own code is built with, for the native build and the web
# build alike.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# The project's root: every target includes from there ("pc/machine.h").
get_filename_component(CONT_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Our own code: warnings on and fatal. Applied per target so that the
# system headers we include are not held to it.
set(CONT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
# At -O3 g++ 12 reports overlaps and overreads inside libstdc++'s string
# concatenation and in inlined test code that cannot happen (known false
# positives of that release); the -O2 and sanitizer builds keep them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND CONT_WARNINGS -Wno-restrict -Wno-array-bounds -Wno-stringop-overread)
endif()

function(cont_target name)
  target_compile_options(${name} PRIVATE ${CONT_WARNINGS})
  target_include_directories(${name} PUBLIC ${CONT_SOURCE_ROOT})
endfunction()

# The project's one version, which every program's --version prints.
add_library(cont_version INTERFACE)
target_compile_definitions(cont_version INTERFACE CONT_VERSION="${PROJECT_VERSION}")
