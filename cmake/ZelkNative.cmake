# The portable core of the library built natively on Linux with clang, for the sanitizer run
# (sanitize/) and the fuzzers (fuzz/): the generated zk/Config.hpp of a static build, the
# image sources and their Debian libraries, Debian's audio codecs, and the sanitizer options.

get_filename_component(ZK_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# AddressSanitizer and UndefinedBehaviorSanitizer, which halts at its first report; Debian's
# clang counts float-cast-overflow in "undefined" (a float too large for its integer halts).
set(ZK_SANITIZERS address,undefined)
set(ZK_SANITIZER_COMPILE_OPTIONS -g -O1 -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# C++17 with clang, and zk/Config.hpp for a static build, with the library's version, in
# <binary dir>/include.
macro(zk_native_project)
  set(CMAKE_CXX_STANDARD 17)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "${PROJECT_NAME} needs clang (configure with CC=clang CXX=clang++)")
  endif()
  zk_native_config_header()
endmacro()

function(zk_native_config_header)
  file(STRINGS "${ZK_ROOT}/CMakeLists.txt" zk_project REGEX "^project\\(ZELK VERSION")
  string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" PROJECT_VERSION "${zk_project}")
  set(PROJECT_VERSION_MAJOR "${CMAKE_MATCH_1}")
  set(PROJECT_VERSION_MINOR "${CMAKE_MATCH_2}")
  set(PROJECT_VERSION_PATCH "${CMAKE_MATCH_3}")
  set(ZK_SHARED_LIBS_VALUE 0)
  configure_file("${ZK_ROOT}/include/zk/Config.hpp.in"
                 "${PROJECT_BINARY_DIR}/include/zk/Config.hpp" @ONLY)
endfunction()

# What image loading and saving need, and nothing of the window or OpenGL code.
set(ZK_NATIVE_IMAGE_SOURCES
  graphics/image/BmpDecoder.cpp
  graphics/image/FileBytes.cpp
  graphics/image/GifChecks.cpp
  graphics/image/HdrChecks.cpp
  graphics/image/Image.cpp
  graphics/image/ImageDecoders.cpp
  graphics/image/ImageLoader.cpp
  graphics/image/JpegDecoder.cpp
  graphics/image/JpegWriter.cpp
  graphics/image/PngDecoder.cpp
  graphics/image/PnmDecoder.cpp
  graphics/image/PsdChecks.cpp
  graphics/image/StbDecoder.cpp
  graphics/image/StbImage.cpp
  graphics/image/StbWriters.cpp
  graphics/image/TgaChecks.cpp
)
list(TRANSFORM ZK_NATIVE_IMAGE_SOURCES PREPEND "${ZK_ROOT}/")

# Debian's libjpeg-turbo, libspng, zlib and stb, as the image sources use them.
function(zk_link_native_image_libraries target)
  find_package(JPEG REQUIRED)
  find_package(ZLIB REQUIRED)
  find_path(SPNG_INCLUDE_DIR spng.h REQUIRED)
  find_library(SPNG_LIBRARY spng REQUIRED)
  find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH REQUIRED)
  target_include_directories(${target} SYSTEM PRIVATE "${STB_INCLUDE_DIR}" "${SPNG_INCLUDE_DIR}")
  target_link_libraries(${target} PUBLIC "${SPNG_LIBRARY}" JPEG::JPEG ZLIB::ZLIB)
  set(STB_INCLUDE_DIR "${STB_INCLUDE_DIR}" PARENT_SCOPE)
  # stb's implementation is not ours to keep warning-free.
  set_source_files_properties("${ZK_ROOT}/graphics/image/StbImage.cpp" PROPERTIES COMPILE_OPTIONS -w)
endfunction()

# Debian's audio codecs (libogg, libvorbis with vorbisfile and vorbisenc, FLAC, opusfile on
# opus, mpg123), found with pkg-config, as the audio sources use them: each library by its own
# name, as the shared libraries' pkg-config files name what they build on only privately. The
# native builds decode MP3 too, so ZK_AUDIO_MP3 is defined.
function(zk_link_native_audio_libraries target)
  if(NOT TARGET PkgConfig::ZK_NATIVE_AUDIO)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ZK_NATIVE_AUDIO REQUIRED IMPORTED_TARGET GLOBAL ogg vorbis vorbisfile
                      vorbisenc flac opus opusfile libmpg123)
  endif()
  target_link_libraries(${target} PUBLIC PkgConfig::ZK_NATIVE_AUDIO)
  target_compile_definitions(${target} PUBLIC ZK_AUDIO_MP3)
endfunction()

# What sound file decoding and encoding need: the audio module's codec sources.
set(ZK_NATIVE_AUDIO_SOURCES
  audio/codecs/ByteSource.cpp
  audio/codecs/FlacDecoder.cpp
  audio/codecs/FlacEncoder.cpp
  audio/codecs/Mp3Decoder.cpp
  audio/codecs/OggPages.cpp
  audio/codecs/OpusDecoder.cpp
  audio/codecs/SoundDecoders.cpp
  audio/codecs/SoundFileReader.cpp
  audio/codecs/SoundFiles.cpp
  audio/codecs/VorbisDecoder.cpp
  audio/codecs/VorbisEncoder.cpp
  audio/codecs/WavDecoder.cpp
  audio/codecs/WavEncoder.cpp
)
list(TRANSFORM ZK_NATIVE_AUDIO_SOURCES PREPEND "${ZK_ROOT}/")
