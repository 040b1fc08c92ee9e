# What the Windows build links, in place of cmake/Dependencies.cmake: the system libraries all
# come with Windows (and with MinGW-w64 as import libraries).
find_package(OpenGL REQUIRED)
# The names the Linux build links OpenGL and GLU by.
add_library(OpenGL::OpenGL ALIAS OpenGL::GL)
add_library(PkgConfig::GLU ALIAS OpenGL::GLU)
# Windows' headers define min and max as macros unless told not to.
add_compile_definitions(NOMINMAX)
# MinGW's time.h offers the POSIX localtime_r (over localtime_s) when asked.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)

add_library(Velmora::WindowsImaging INTERFACE IMPORTED)
target_link_libraries(Velmora::WindowsImaging INTERFACE windowscodecs ole32 uuid)

if(VELMORA_BUILD_TESTS)
  # Debian ships GoogleTest as sources too; built here with the cross compiler.
  set(VELMORA_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELMORA_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Listing a binary's tests runs it, through Wine here: done when CTest runs, not at build time,
  # so that building needs no Wine prefix.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  include(GoogleTest)
  # The shared corpus of real model files, as in the Linux build; its tests skip when it is absent.
  set(VELMORA_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" CACHE PATH "Folder of the shared 3DS and SMD corpus")
  # nlohmann/json is headers only: Debian's serve the cross build too, through a folder that holds
  # them alone (the host's include folder would bring its C library's headers in).
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/host-headers)
  file(CREATE_LINK /usr/include/nlohmann ${PROJECT_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${PROJECT_BINARY_DIR}/host-headers)
endif()
if(VELMORA_BUILD_BENCHMARKS)
  message(STATUS "Benchmarks are not built for Windows")
endif()
