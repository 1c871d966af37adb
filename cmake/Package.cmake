# The Debian package: `cpack -G DEB` in a built build tree writes paddock_<version>_<arch>.deb
# (scripts/package does both). Its dependencies are what the game itself runs on: the shared
# libraries dpkg-shlibdeps finds in the executable, OpenGL, and the two font packages it opens
# by path.
# Nothing the tests, the benchmarks or a virtual display need belongs here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paddock)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Paddock developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "open-wheel racing game")
set(CPACK_PACKAGE_DESCRIPTION
  "A single-player open-wheel racing game: a ten-track championship season against\n"
  "seventeen computer drivers, a garage, sponsors and staff, and single races of five types.\n"
  "Every model, texture and sound is made by the game's own code.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Paddock developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds. The fonts are read from their Debian paths
# (src/engine/gl/GlFontCache.cpp). SDL opens OpenGL at run time (GLX on X11, EGL on Wayland),
# so nothing links it: libgl1 and libegl1 are named here, and bring Mesa's drivers with them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback, libgl1, libegl1")
include(CPack)
