# zk/Config.hpp records the project's version and whether the modules are DLLs, so that the
# installed headers match the libraries installed beside them.
if(BUILD_SHARED_LIBS)
  set(ZK_SHARED_LIBS_VALUE 1)
else()
  set(ZK_SHARED_LIBS_VALUE 0)
endif()
set(ZK_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")
configure_file("${PROJECT_SOURCE_DIR}/include/zk/Config.hpp.in"
               "${ZK_GENERATED_INCLUDE_DIR}/zk/Config.hpp" @ONLY)
