# Compiler warnings and the statically linked runtime shared by every ZELK target.

# The executables must run on a Windows PC with nothing installed beside them.
if(MSVC)
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
elseif(MINGW)
  add_link_options(-static)
endif()

# Unicode-neutral Win32 headers: the library names the A or W form it calls.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)

function(zk_enable_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  endif()
endfunction()

# Declares a static library of one module, with its public headers in include/.
function(zk_add_module target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/include"
                                       PRIVATE "${PROJECT_SOURCE_DIR}")
  zk_enable_warnings(${target})
endfunction()
