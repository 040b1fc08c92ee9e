# Every system library Velmora links, found once and exposed as imported targets.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(X11 REQUIRED)
# Debian's FLTK CMake package insists on the fluid program, which Velmora does not use.
find_library(FLTK_LIBRARY fltk REQUIRED)
find_library(FLTK_GL_LIBRARY fltk_gl REQUIRED)
add_library(Velmora::FLTK INTERFACE IMPORTED)
target_link_libraries(Velmora::FLTK INTERFACE ${FLTK_GL_LIBRARY} ${FLTK_LIBRARY} X11::X11)

if(VELMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VELMORA_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# The shared corpus of real model files; tests that need it skip, saying so, when it is absent.
# $VELMORA_CORPUS_DIR, when set as they run, overrides this folder.
set(VELMORA_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" CACHE PATH "Folder of the shared 3DS and SMD corpus")
if((VELMORA_BUILD_TESTS OR VELMORA_BUILD_BENCHMARKS) AND NOT EXISTS "${VELMORA_CORPUS_DIR}/reference.json")
  message(WARNING "No model corpus at ${VELMORA_CORPUS_DIR}: the corpus tests will skip and the benchmarks time "
                  "generated files only. Point -DVELMORA_CORPUS_DIR or the environment variable VELMORA_CORPUS_DIR at it.")
endif()
if(VELMORA_BUILD_TESTS OR VELMORA_BUILD_BENCHMARKS)
  find_package(nlohmann_json 3 REQUIRED)
endif()

# Runs a generator program of ours at build time, writing the named files beside the program in
# the build tree; the files are made anew whenever the generator changes.
function(velmora_generate_beside_program target generator comment)
  set(outputs ${ARGN})
  list(TRANSFORM outputs PREPEND ${PROJECT_BINARY_DIR}/)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${generator} ${PROJECT_BINARY_DIR}
    DEPENDS ${generator}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS ${outputs})
  velmora_lay_beside_program(${outputs})
endfunction()

# Records files of the build tree that the program reads from its own folder, for installing.
function(velmora_lay_beside_program)
  set_property(GLOBAL APPEND PROPERTY VELMORA_FILES_BESIDE_PROGRAM ${ARGN})
endfunction()
