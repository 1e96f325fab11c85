# Compiles RefusedTemporaries.cpp with the project's compiler, syntax only: as it is it must
# compile; with ZK_REFUSED each line marked "// refused: <reason>" must fail with an error on
# that line that names the reason.
#   cmake -DCOMPILER=<c++> -DSOURCE=<file> -DINCLUDES=<dir|dir...> -P check-refused.cmake
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
list(TRANSFORM include_dirs PREPEND "-I")
set(compile "${COMPILER}" -std=c++17 -fsyntax-only ${include_dirs} "${SOURCE}")

execute_process(COMMAND ${compile} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the lasting objects do not compile:\n${errors}")
endif()

execute_process(COMMAND ${compile} -DZK_REFUSED RESULT_VARIABLE status ERROR_VARIABLE errors
                OUTPUT_QUIET)
file(STRINGS "${SOURCE}" lines)
get_filename_component(name "${SOURCE}" NAME)
set(number 0)
set(marked 0)
set(failures "")
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(NOT line MATCHES "// refused: (.+)$")
    continue()
  endif()
  set(reason "${CMAKE_MATCH_1}")
  math(EXPR marked "${marked} + 1")
  # The error's first line, "<file>:<line>:<column>: error: <text>".
  if(NOT errors MATCHES "${name}:${number}:[0-9]+: error: [^\n]*${reason}")
    string(APPEND failures "line ${number} is not refused with \"${reason}\": ${line}\n")
  endif()
endforeach()
if(marked EQUAL 0 OR status EQUAL 0 OR failures)
  message(FATAL_ERROR "${failures}${marked} lines marked; the compiler said:\n${errors}")
endif()
message(STATUS "all ${marked} temporaries are refused")
