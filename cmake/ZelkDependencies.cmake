include(GNUInstallDirs)

# Third-party code, all of it from Debian's packages (or the project's cross build of them):
# stb_image / stb_image_write headers, libjpeg-turbo, and GoogleTest's sources.

find_path(ZK_STB_INCLUDE_DIR stb_image.h
          HINTS /usr/include/stb
          NO_CMAKE_FIND_ROOT_PATH
          DOC "Folder holding stb_image.h and stb_image_write.h")
if(NOT ZK_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h was not found: install Debian's libstb-dev (tools/setup.sh "
                      "does), or set ZK_STB_INCLUDE_DIR to the folder that holds it")
endif()

# libjpeg-turbo for Windows: the copy tools/setup.sh builds into deps/mingw, or the one JPEG_ROOT
# names. A cross build looks only under its find roots, so both are made roots as well.
set(ZK_DEPS_PREFIX "${PROJECT_SOURCE_DIR}/deps/mingw")
foreach(root "${JPEG_ROOT}" "$ENV{JPEG_ROOT}" "${ZK_DEPS_PREFIX}")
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

# The library file itself, which an installed static build takes along.
if(JPEG_LIBRARY_RELEASE)
  set(ZK_JPEG_LIBRARY "${JPEG_LIBRARY_RELEASE}")
else()
  set(ZK_JPEG_LIBRARY "${JPEG_LIBRARY}")
endif()
get_filename_component(ZK_JPEG_FILE_NAME "${ZK_JPEG_LIBRARY}" NAME)

set(ZK_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")
