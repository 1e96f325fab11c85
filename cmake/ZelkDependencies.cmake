# Third-party code, all of it from Debian's packages (or the project's cross build of them):
# stb_image / stb_image_write headers, libjpeg-turbo, and GoogleTest's sources.

find_path(ZK_STB_INCLUDE_DIR stb_image.h
          HINTS /usr/include/stb
          NO_CMAKE_FIND_ROOT_PATH
          DOC "Folder holding stb_image.h and stb_image_write.h")

find_package(JPEG)

set(ZK_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")
