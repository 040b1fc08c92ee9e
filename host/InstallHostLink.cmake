# Run by `cmake --install`: the link in the hosts' program folder and the desktop entry, both of
# which name installed paths. The link is relative, so it holds wherever the tree is staged or
# unpacked; the desktop entry names the link by its full path (hosts' folders are not on PATH).
foreach(folder VELMORA_PROGRAM_DIR VELMORA_HACK_DIR VELMORA_DESKTOP_DIR)
  if(NOT IS_ABSOLUTE "${${folder}}")
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
  endif()
endforeach()

file(RELATIVE_PATH link_target "${VELMORA_HACK_DIR}" "${VELMORA_PROGRAM_DIR}/velmora")
set(link "$ENV{DESTDIR}${VELMORA_HACK_DIR}/velmora")
message(STATUS "Installing: ${link} -> ${link_target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${VELMORA_HACK_DIR}")
file(CREATE_LINK "${link_target}" "${link}" SYMBOLIC)

set(VELMORA_HACK_PATH "${VELMORA_HACK_DIR}/velmora")
set(entry "$ENV{DESTDIR}${VELMORA_DESKTOP_DIR}/velmora.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${VELMORA_DESKTOP_ENTRY_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}" "${entry}")
