include(GNUInstallDirs)

# Third-party code, all of it from Debian's packages (or the project's cross build of them):
# stb_image / stb_image_write headers, libjpeg-turbo, libspng, zlib, FreeType, and GoogleTest's
# sources.

find_path(ZK_STB_INCLUDE_DIR stb_image.h
          HINTS /usr/include/stb
          NO_CMAKE_FIND_ROOT_PATH
          DOC "Folder holding stb_image.h and stb_image_write.h")
if(NOT ZK_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h was not found: install Debian's libstb-dev (tools/setup.sh "
                      "does), or set ZK_STB_INCLUDE_DIR to the folder that holds it")
endif()

# The image and font libraries for Windows, libjpeg-turbo, libspng, zlib and FreeType: the copies
# tools/setup.sh builds into deps/mingw, or those JPEG_ROOT, SPNG_ROOT, ZLIB_ROOT and
# FREETYPE_ROOT name. A cross build looks only under its find roots, so these folders are made
# roots as well.
set(ZK_DEPS_PREFIX "${PROJECT_SOURCE_DIR}/deps/mingw")
foreach(root "${JPEG_ROOT}" "$ENV{JPEG_ROOT}" "${SPNG_ROOT}" "$ENV{SPNG_ROOT}" "${ZLIB_ROOT}"
             "$ENV{ZLIB_ROOT}" "${FREETYPE_ROOT}" "$ENV{FREETYPE_ROOT}" "${ZK_DEPS_PREFIX}")
  if(root AND IS_DIRECTORY "${root}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${root}")
    list(APPEND CMAKE_PREFIX_PATH "${root}")
  endif()
endforeach()

find_package(JPEG)
if(NOT JPEG_FOUND)
  message(FATAL_ERROR "libjpeg-turbo for Windows was not found: run tools/setup.sh, or set "
                      "JPEG_ROOT to a folder with include/jpeglib.h and lib/libjpeg.a")
endif()

find_package(ZLIB)
find_path(ZK_SPNG_INCLUDE_DIR spng.h DOC "Folder holding libspng's spng.h")
find_library(ZK_SPNG_LIBRARY NAMES spng_static spng DOC "libspng, static or import library")
if(NOT ZLIB_FOUND OR NOT ZK_SPNG_INCLUDE_DIR OR NOT ZK_SPNG_LIBRARY)
  message(FATAL_ERROR "libspng and zlib for Windows were not found: run tools/setup.sh, or set "
                      "SPNG_ROOT and ZLIB_ROOT to folders with include/spng.h, "
                      "lib/libspng_static.a, include/zlib.h and lib/libz.a")
endif()
add_library(zk-spng INTERFACE)
target_include_directories(zk-spng SYSTEM INTERFACE "${ZK_SPNG_INCLUDE_DIR}")
target_link_libraries(zk-spng INTERFACE "${ZK_SPNG_LIBRARY}" ZLIB::ZLIB)
get_filename_component(spng_name "${ZK_SPNG_LIBRARY}" NAME_WE)
if(spng_name MATCHES "spng_static$")
  target_compile_definitions(zk-spng INTERFACE SPNG_STATIC)
endif()

# FreeType, static, built with zlib for its compressed fonts.
find_path(ZK_FREETYPE_INCLUDE_DIR ft2build.h PATH_SUFFIXES freetype2
          DOC "Folder holding FreeType's ft2build.h")
find_library(ZK_FREETYPE_LIBRARY NAMES freetype DOC "FreeType, static or import library")
if(NOT ZK_FREETYPE_INCLUDE_DIR OR NOT ZK_FREETYPE_LIBRARY)
  message(FATAL_ERROR "FreeType for Windows was not found: run tools/setup.sh, or set "
                      "FREETYPE_ROOT to a folder with include/freetype2/ft2build.h and "
                      "lib/libfreetype.a")
endif()
add_library(zk-freetype INTERFACE)
target_include_directories(zk-freetype SYSTEM INTERFACE "${ZK_FREETYPE_INCLUDE_DIR}")
target_link_libraries(zk-freetype INTERFACE "${ZK_FREETYPE_LIBRARY}" ZLIB::ZLIB)

# The library files themselves, in link order, which an installed static build takes along.
set(ZK_BUNDLED_LIBRARIES "${ZK_SPNG_LIBRARY}" "${ZK_FREETYPE_LIBRARY}")
foreach(package ZLIB JPEG)
  if(${package}_LIBRARY_RELEASE)
    list(APPEND ZK_BUNDLED_LIBRARIES "${${package}_LIBRARY_RELEASE}")
  else()
    list(APPEND ZK_BUNDLED_LIBRARIES "${${package}_LIBRARY}")
  endif()
endforeach()

set(ZK_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")
