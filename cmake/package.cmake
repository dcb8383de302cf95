# The Debian package, made from the install tree by `cpack -G DEB` in a build folder
# (scripts/make-deb does it for the release build). Its dependencies are the runtime
# packages of the libraries the binary links, found by dpkg-shlibdeps, plus what the
# game opens at run time: the DejaVu font and a GL library.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "nightfort")
set(CPACK_PACKAGE_VENDOR "Nightfort Games")
set(CPACK_PACKAGE_CONTACT "Nightfort Games <games@nightfort.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person horror shooter in a haunted fort")
set(CPACK_PACKAGE_DESCRIPTION "Clear a fort, its library and basement, a witches' jungle and an empty town of
wolves, witches and wizards before the countdown runs out.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://nightfort.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1 | libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
