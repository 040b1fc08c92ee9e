# What the system being built for offers. Each facility of platform/ picks its backend from these
# (velmora_add_backend below), and the rest of the tree asks for a capability, never for a system
# by name: a port to a new system sets the capabilities it has and adds the backends it lacks.
#   VELMORA_HAS_WIN32         the Windows API: Win32 windows, GDI, WGL, the registry, WIC
#   VELMORA_HAS_POSIX         POSIX files, signals, locks and processes
#   VELMORA_HAS_X11           an X11 desktop: FLTK over Xlib, GLX, the XScreenSaver family of hosts
#   VELMORA_HAS_FREEDESKTOP   GLib's key files, fontconfig and FreeType, libjpeg and libpng, EGL
#   VELMORA_HAS_GLIBC_MALLOC  glibc's malloc and its settings (mallopt)
#   VELMORA_RUNS_GENERATORS   the build can run what it builds (not a cross build): the asset
#                             generators, the developers' tools and the fuzzers
if(WIN32)
  set(VELMORA_HAS_WIN32 ON)
else()
  set(VELMORA_HAS_WIN32 OFF)
endif()
if(UNIX)
  set(VELMORA_HAS_POSIX ON)
else()
  set(VELMORA_HAS_POSIX OFF)
endif()
if(UNIX AND NOT APPLE)
  set(VELMORA_HAS_X11 ON)
  set(VELMORA_HAS_FREEDESKTOP ON)
else()
  set(VELMORA_HAS_X11 OFF)
  set(VELMORA_HAS_FREEDESKTOP OFF)
endif()
include(CheckSymbolExists)
check_symbol_exists(M_TOP_PAD malloc.h VELMORA_HAS_GLIBC_MALLOC)
if(CMAKE_CROSSCOMPILING)
  set(VELMORA_RUNS_GENERATORS OFF)
else()
  set(VELMORA_RUNS_GENERATORS ON)
endif()

# Adds the folder of the first backend of a facility whose capability this build has, and records
# the backend's name as VELMORA_<FACILITY>_BACKEND (the facility's tests keep their backend's
# cases in a folder of the same name):
#   velmora_add_backend(files win32 VELMORA_HAS_WIN32 posix VELMORA_HAS_POSIX)
function(velmora_add_backend facility)
  set(choices ${ARGN})
  while(choices)
    list(POP_FRONT choices backend capability)
    if(${capability})
      string(TOUPPER ${facility} name)
      set(VELMORA_${name}_BACKEND ${backend} CACHE INTERNAL "The backend of platform/${facility}")
      add_subdirectory(${backend})
      return()
    endif()
  endwhile()
  message(FATAL_ERROR "platform/${facility} has no backend for this system (it knows: ${ARGN})")
endfunction()
