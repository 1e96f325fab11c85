# Compiler warnings, the statically linked runtime and the shape of a module, shared by every
# ZELK target.

# MP3 through mpg123, which is LGPL: off unless asked for, so that what links the library by
# default stays under permissive licences.
option(ZK_AUDIO_MP3 "Decode MP3 files with mpg123 (LGPL, linked statically into zelk-audio)" OFF)

# Unicode-neutral Win32 headers: the library names the A or W form it calls.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)

# The executables must run on a Windows PC with nothing installed beside them. MSVC's runtime
# choice is a setting of each executable's own project, so only this project's targets get it.
# MSVC DLLs must share one runtime, and with it one heap, with their program: the DLL runtime.
if(MSVC AND BUILD_SHARED_LIBS)
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
elseif(MSVC)
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

function(zk_enable_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  endif()
endfunction()

# With MinGW the C++ runtime, libgcc and winpthread are linked into every program (and DLL)
# made with the library, also a consumer's own, so they import only system DLLs.
function(zk_use_static_runtime target)
  if(MINGW)
    target_link_options(${target} PUBLIC -static)
  endif()
endfunction()

# zk_add_module(<target> <module> <sources...>)
# Declares one module: a static library, or a DLL with its import library when
# BUILD_SHARED_LIBS is on, exporting what its public headers mark with ZK_<MODULE>_API.
function(zk_add_module target module)
  add_library(${target} ${ARGN})
  add_library(zk::${module} ALIAS ${target})
  string(TOUPPER "${module}" upper)
  target_compile_definitions(${target} PRIVATE ZK_${upper}_EXPORTS)
  if(BUILD_SHARED_LIBS AND ZK_EXPORT_INTERNALS)
    target_compile_definitions(${target} PRIVATE ZK_EXPORT_INTERNALS)
  endif()
  target_include_directories(${target}
    PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>"
           "$<BUILD_INTERFACE:${ZK_GENERATED_INCLUDE_DIR}>"
           "$<INSTALL_INTERFACE:include>"
    PRIVATE "${PROJECT_SOURCE_DIR}/${module}")
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${module})
  if(BUILD_SHARED_LIBS)
    # Each DLL has its own copy of the runtime, made ready while the DLL loads.
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/system/RuntimeWarmUp.cpp")
    # zelk-system.dll beside its import library libzelk-system.dll.a (zelk-system.lib with MSVC).
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
  zk_use_static_runtime(${target})
  zk_enable_warnings(${target})
endfunction()

# Copies the module DLLs beside an executable of the build, so it starts from its own folder.
function(zk_copy_module_dlls target)
  if(NOT BUILD_SHARED_LIBS)
    return()
  endif()
  add_dependencies(${target} zelk-system zelk-window zelk-graphics zelk-audio)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:zelk-system>"
            "$<TARGET_FILE:zelk-window>" "$<TARGET_FILE:zelk-graphics>"
            "$<TARGET_FILE:zelk-audio>" "$<TARGET_FILE_DIR:${target}>")
endfunction()
