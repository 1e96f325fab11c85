include(GNUInstallDirs)

# Third-party code, all of it from Debian's packages (or the project's cross build of them):
# stb_image / stb_image_write headers, libjpeg-turbo, libspng, zlib, FreeType, the audio codecs
# (libogg, libvorbis, FLAC, opus, opusfile, and mpg123 with ZK_AUDIO_MP3), and GoogleTest's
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

# The audio codecs for Windows, static, from deps/mingw or the folders AUDIO_ROOT names (also
# a find root then). Each is an interface target carrying its headers and, in link order, its
# library files and those it builds on.
foreach(root "${AUDIO_ROOT}" "$ENV{AUDIO_ROOT}")
  if(root AND IS_DIRECTORY "${root}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${root}")
    list(APPEND CMAKE_PREFIX_PATH "${root}")
  endif()
endforeach()

# zk_find_audio_library(<name> <header> <library>): ZK_<NAME>_INCLUDE_DIR and ZK_<NAME>_LIBRARY.
function(zk_find_audio_library name header library)
  string(TOUPPER "${name}" upper)
  find_path(ZK_${upper}_INCLUDE_DIR "${header}" DOC "Folder holding ${name}'s ${header}")
  find_library(ZK_${upper}_LIBRARY NAMES "${library}" DOC "${name}, static library")
  if(NOT ZK_${upper}_INCLUDE_DIR OR NOT ZK_${upper}_LIBRARY)
    message(FATAL_ERROR "${name} for Windows was not found: run tools/setup.sh, or set "
                        "AUDIO_ROOT to a folder with include/${header} and lib/lib${library}.a")
  endif()
endfunction()

zk_find_audio_library(ogg ogg/ogg.h ogg)
zk_find_audio_library(vorbis vorbis/codec.h vorbis)
zk_find_audio_library(vorbisfile vorbis/vorbisfile.h vorbisfile)
zk_find_audio_library(vorbisenc vorbis/vorbisenc.h vorbisenc)
zk_find_audio_library(flac FLAC/stream_decoder.h FLAC)
zk_find_audio_library(opus opus/opus.h opus)
zk_find_audio_library(opusfile opus/opusfile.h opusfile)

# The codecs' builds harden them with GCC's stack protector and _FORTIFY_SOURCE checks, whose
# functions MinGW keeps in libssp.
if(MINGW)
  set(ZK_AUDIO_TOOLCHAIN_LIBRARIES ssp)
else()
  set(ZK_AUDIO_TOOLCHAIN_LIBRARIES "")
endif()

# zk_import_audio_library(<name> <what it needs...>): zk-<name>-library, the static library file
# ZK_<NAME>_LIBRARY as an imported target, so that every link line puts what it needs after it
# (libvorbis after both vorbisfile and vorbisenc, libogg after all), which files named by several
# targets would not be.
function(zk_import_audio_library name)
  string(TOUPPER "${name}" upper)
  add_library(zk-${name}-library STATIC IMPORTED)
  set_target_properties(zk-${name}-library PROPERTIES IMPORTED_LOCATION "${ZK_${upper}_LIBRARY}"
                                                      INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
zk_import_audio_library(ogg)
zk_import_audio_library(vorbis zk-ogg-library)
zk_import_audio_library(vorbisfile zk-vorbis-library)
zk_import_audio_library(vorbisenc zk-vorbis-library)
zk_import_audio_library(flac zk-ogg-library ${ZK_AUDIO_TOOLCHAIN_LIBRARIES})
zk_import_audio_library(opus ${ZK_AUDIO_TOOLCHAIN_LIBRARIES})
zk_import_audio_library(opusfile zk-opus-library zk-ogg-library)

add_library(zk-ogg INTERFACE)
target_include_directories(zk-ogg SYSTEM INTERFACE "${ZK_OGG_INCLUDE_DIR}")
target_link_libraries(zk-ogg INTERFACE zk-ogg-library)

add_library(zk-vorbis INTERFACE)
target_include_directories(zk-vorbis SYSTEM INTERFACE "${ZK_VORBISFILE_INCLUDE_DIR}")
target_link_libraries(zk-vorbis INTERFACE zk-vorbisfile-library)

add_library(zk-vorbisenc INTERFACE)
target_include_directories(zk-vorbisenc SYSTEM INTERFACE "${ZK_VORBISENC_INCLUDE_DIR}")
target_link_libraries(zk-vorbisenc INTERFACE zk-vorbisenc-library)

# A static libFLAC's users say so, or its header declares every function as imported.
add_library(zk-flac INTERFACE)
target_include_directories(zk-flac SYSTEM INTERFACE "${ZK_FLAC_INCLUDE_DIR}")
target_compile_definitions(zk-flac INTERFACE FLAC__NO_DLL)
target_link_libraries(zk-flac INTERFACE zk-flac-library)

# opusfile's header includes opus's headers by their names alone, from include/opus.
add_library(zk-opusfile INTERFACE)
target_include_directories(zk-opusfile SYSTEM INTERFACE "${ZK_OPUSFILE_INCLUDE_DIR}"
                                                        "${ZK_OPUSFILE_INCLUDE_DIR}/opus")
target_link_libraries(zk-opusfile INTERFACE zk-opusfile-library)

# The files an installed static zelk-audio takes along, in link order, and what they need of
# the system and the toolchain beside them.
set(ZK_AUDIO_BUNDLED_LIBRARIES "${ZK_VORBISFILE_LIBRARY}" "${ZK_VORBISENC_LIBRARY}"
    "${ZK_VORBIS_LIBRARY}" "${ZK_FLAC_LIBRARY}" "${ZK_OPUSFILE_LIBRARY}" "${ZK_OPUS_LIBRARY}")
set(ZK_AUDIO_SYSTEM_LIBRARIES ${ZK_AUDIO_TOOLCHAIN_LIBRARIES})

# mpg123 (LGPL) for MP3, only when asked for; linking it defines ZK_AUDIO_MP3.
if(ZK_AUDIO_MP3)
  zk_find_audio_library(mpg123 mpg123.h mpg123)
  add_library(zk-mpg123 INTERFACE)
  target_include_directories(zk-mpg123 SYSTEM INTERFACE "${ZK_MPG123_INCLUDE_DIR}")
  target_compile_definitions(zk-mpg123 INTERFACE ZK_AUDIO_MP3)
  target_link_libraries(zk-mpg123 INTERFACE "${ZK_MPG123_LIBRARY}" shlwapi)
  list(APPEND ZK_AUDIO_BUNDLED_LIBRARIES "${ZK_MPG123_LIBRARY}")
  list(APPEND ZK_AUDIO_SYSTEM_LIBRARIES shlwapi)
endif()
list(APPEND ZK_AUDIO_BUNDLED_LIBRARIES "${ZK_OGG_LIBRARY}")

# zk_link_bundled_libraries(<target> <library files...>)
# In an installed static build, <target>'s users link the given files from the folder
# ZelkInstall.cmake installs them to (lib/zelk-deps).
function(zk_link_bundled_libraries target)
  if(BUILD_SHARED_LIBS)
    return()
  endif()
  foreach(library IN LISTS ARGN)
    get_filename_component(library_name "${library}" NAME)
    target_link_libraries(${target} INTERFACE
      "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/zelk-deps/${library_name}>")
  endforeach()
endfunction()

set(ZK_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")
