# The C libraries the native build links from Debian's binary packages,
# built here from Debian's source packages of the same release (fetched by
# scripts/fetch-web-sources into CONT_WEB_SOURCES): pklib's explode and
# implode from stormlib, zlib and libpng. Not our code, so not held to our
# warnings; compiled with the defines Debian's own amd64 build uses where
# they change what the code does.

# pklib, as the layers link it under the native name.
set(PKLIB ${CONT_WEB_SOURCES}/stormlib/src/pklib)
add_library(storm STATIC ${PKLIB}/explode.c ${PKLIB}/implode.c ${PKLIB}/crc32.c)
target_compile_options(storm PRIVATE -w)

# zlib: its library sources, as its own makefile lists them. Debian builds
# it with UNALIGNED_OK on amd64, and wasm loads unaligned words too.
set(ZLIB_DIR ${CONT_WEB_SOURCES}/zlib)
add_library(zlib STATIC
  ${ZLIB_DIR}/adler32.c ${ZLIB_DIR}/compress.c ${ZLIB_DIR}/crc32.c ${ZLIB_DIR}/deflate.c
  ${ZLIB_DIR}/gzclose.c ${ZLIB_DIR}/gzlib.c ${ZLIB_DIR}/gzread.c ${ZLIB_DIR}/gzwrite.c
  ${ZLIB_DIR}/infback.c ${ZLIB_DIR}/inffast.c ${ZLIB_DIR}/inflate.c ${ZLIB_DIR}/inftrees.c
  ${ZLIB_DIR}/trees.c ${ZLIB_DIR}/uncompr.c ${ZLIB_DIR}/zutil.c)
target_compile_definitions(zlib PRIVATE UNALIGNED_OK _REENTRANT)
# What its configure script writes into zconf.h, for the library and its users alike.
target_compile_definitions(zlib PUBLIC HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(zlib PRIVATE -w)
target_include_directories(zlib INTERFACE ${ZLIB_DIR})

# libpng with its default configuration, the one its configure script
# writes when given no options (Debian gives none).
set(PNG_DIR ${CONT_WEB_SOURCES}/libpng1.6)
configure_file(${PNG_DIR}/scripts/pnglibconf.h.prebuilt ${CMAKE_CURRENT_BINARY_DIR}/png/pnglibconf.h COPYONLY)
add_library(png STATIC
  ${PNG_DIR}/png.c ${PNG_DIR}/pngerror.c ${PNG_DIR}/pngget.c ${PNG_DIR}/pngmem.c
  ${PNG_DIR}/pngpread.c ${PNG_DIR}/pngread.c ${PNG_DIR}/pngrio.c ${PNG_DIR}/pngrtran.c
  ${PNG_DIR}/pngrutil.c ${PNG_DIR}/pngset.c ${PNG_DIR}/pngtrans.c ${PNG_DIR}/pngwio.c
  ${PNG_DIR}/pngwrite.c ${PNG_DIR}/pngwtran.c ${PNG_DIR}/pngwutil.c)
target_compile_options(png PRIVATE -w)
target_include_directories(png PUBLIC ${PNG_DIR} ${CMAKE_CURRENT_BINARY_DIR}/png)
target_link_libraries(png PUBLIC zlib)

# host/ asks for them with find_package, as on the system: these targets
# answer it.
add_library(ZLIB::ZLIB ALIAS zlib)
add_library(PNG::PNG ALIAS png)
set(ZLIB_INCLUDE_DIR ${ZLIB_DIR} CACHE PATH "" FORCE)
set(ZLIB_LIBRARY zlib CACHE STRING "" FORCE)
set(PNG_PNG_INCLUDE_DIR ${PNG_DIR} CACHE PATH "" FORCE)
set(PNG_LIBRARY png CACHE STRING "" FORCE)
