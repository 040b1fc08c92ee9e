# `cpack -G DEB` in the build folder makes velmora_<version>_<arch>.deb holding exactly what
# `cmake --install --prefix /usr` installs. The run-time libraries come from dpkg-shlibdeps; the
# fonts the text and the clock are drawn with are read at run time, so they are named here.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D flag screen saver with your own text")
set(CPACK_PACKAGE_DESCRIPTION
    "A flag of red and chrome stripes with a canton of gold stars stands under
a sky whose sun rises and sets, in front of it a line of your own text in
metallic 3D lettering and a clock. For XScreenSaver and the desktops that
share its layout.")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <${VELMORA_EMAIL}>")
# Staged with DESTDIR under the final prefix, as `cmake --install` does, so that the paths written
# into the desktop entry are the installed ones.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver")

include(CPack)
