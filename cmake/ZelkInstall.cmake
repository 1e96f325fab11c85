# Installs the headers, the libraries, a CMake package (find_package(ZELK)) and pkg-config files.
# Nothing in the installed files names the build machine: the package finds its files relative
# to its own folder.
include(CMakePackageConfigHelpers)

set(ZK_MODULES system window graphics audio)
set(ZK_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZELK")

install(TARGETS zelk-system zelk-window zelk-graphics zelk-audio
  EXPORT ZELKTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/zk" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  FILES_MATCHING PATTERN "*.hpp" PATTERN "*.inl" PATTERN "priv" EXCLUDE)
install(FILES "${ZK_GENERATED_INCLUDE_DIR}/zk/Config.hpp"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/zk")

# A static zelk-graphics needs the image libraries at the consumer's link, and a static
# zelk-audio the audio codecs: they go along, in a folder of their own so that they never
# replace other copies in the prefix.
if(NOT BUILD_SHARED_LIBS)
  install(FILES ${ZK_BUNDLED_LIBRARIES} ${ZK_AUDIO_BUNDLED_LIBRARIES}
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/zelk-deps")
endif()

install(EXPORT ZELKTargets NAMESPACE zk:: DESTINATION "${ZK_CMAKE_DIR}")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/package/ZELKConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/package/ZELKConfig.cmake"
  INSTALL_DESTINATION "${ZK_CMAKE_DIR}")
# Before 1.0 a minor release may change the interface; from 1.0 on, a major release.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(ZK_VERSION_COMPATIBILITY SameMinorVersion)
else()
  set(ZK_VERSION_COMPATIBILITY SameMajorVersion)
endif()
write_basic_package_version_file("${PROJECT_BINARY_DIR}/package/ZELKConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY ${ZK_VERSION_COMPATIBILITY})
install(FILES "${PROJECT_BINARY_DIR}/package/ZELKConfig.cmake"
              "${PROJECT_BINARY_DIR}/package/ZELKConfigVersion.cmake"
  DESTINATION "${ZK_CMAKE_DIR}")

# pkg-config: what a static build needs at the consumer's link goes to Libs.private; with
# MinGW the runtime is linked statically, as the CMake package does.
set(ZK_PC_LIBS_system "-lwinmm")
set(ZK_PC_LIBS_window "-lwinmm -ladvapi32 -luser32 -lgdi32 -lopengl32 -lshell32")
set(ZK_PC_LIBS_graphics "-L\${libdir}/zelk-deps")
foreach(library IN LISTS ZK_BUNDLED_LIBRARIES)
  get_filename_component(library_name "${library}" NAME)
  string(APPEND ZK_PC_LIBS_graphics " -l:${library_name}")
endforeach()
string(APPEND ZK_PC_LIBS_graphics " -lopengl32")
set(ZK_PC_LIBS_audio "-L\${libdir}/zelk-deps")
foreach(library IN LISTS ZK_AUDIO_BUNDLED_LIBRARIES)
  get_filename_component(library_name "${library}" NAME)
  string(APPEND ZK_PC_LIBS_audio " -l:${library_name}")
endforeach()
foreach(library IN LISTS ZK_AUDIO_SYSTEM_LIBRARIES)
  string(APPEND ZK_PC_LIBS_audio " -l${library}")
endforeach()
string(APPEND ZK_PC_LIBS_audio " -lole32 -lwinmm")
set(ZK_PC_REQUIRES_system "")
set(ZK_PC_REQUIRES_window "zelk-system = ${PROJECT_VERSION}")
set(ZK_PC_REQUIRES_graphics "zelk-window = ${PROJECT_VERSION}, zelk-system = ${PROJECT_VERSION}")
set(ZK_PC_REQUIRES_audio "zelk-system = ${PROJECT_VERSION}")
set(ZK_PC_DESCRIPTION_system "ZELK system module: time, threads, strings, the error stream")
set(ZK_PC_DESCRIPTION_window "ZELK window module: windows, OpenGL contexts, events, input devices")
set(ZK_PC_DESCRIPTION_graphics "ZELK graphics module: 2D drawing, textures, images, shaders")
set(ZK_PC_DESCRIPTION_audio "ZELK audio module: sounds, streamed music, 3D placement, recording")
if(MINGW)
  set(ZK_PC_RUNTIME " -static")
else()
  set(ZK_PC_RUNTIME "")
endif()
foreach(module IN LISTS ZK_MODULES)
  set(ZK_PC_NAME "zelk-${module}")
  set(ZK_PC_DESCRIPTION "${ZK_PC_DESCRIPTION_${module}}")
  set(ZK_PC_REQUIRES "${ZK_PC_REQUIRES_${module}}")
  if(BUILD_SHARED_LIBS)
    # The import library by its file name: a name alone would look for a static archive
    # under -static.
    set(ZK_PC_LIBS "-L\${libdir} -l:libzelk-${module}.dll.a${ZK_PC_RUNTIME}")
    set(ZK_PC_LIBS_PRIVATE "")
  else()
    set(ZK_PC_LIBS "-L\${libdir} -lzelk-${module}${ZK_PC_RUNTIME}")
    set(ZK_PC_LIBS_PRIVATE "${ZK_PC_LIBS_${module}}")
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/package/zelk.pc.in"
                 "${PROJECT_BINARY_DIR}/package/zelk-${module}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/package/zelk-${module}.pc"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endforeach()
