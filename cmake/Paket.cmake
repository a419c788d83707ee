# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `cpack` in the build folder (scripts/paket.sh):
# zolk_<version>_<arch>.deb with everything `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolk)
set(CPACK_PACKAGE_VERSION ${ZOLK_VERSION})
set(CPACK_PACKAGE_VENDOR "Zolk")
set(CPACK_PACKAGE_CONTACT "Zolk <zolk@zolk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game with playfields and high-score lists")
# The long description in lines of at most 80 characters, as Debian reads them.
set(CPACK_PACKAGE_DESCRIPTION
    "Zolk is a snake game with a German user interface. Steer the snake with the\narrow keys over playfields full of walls and things to eat, gather points and\nlives, beat each playfield's target time and keep high-score lists between\ngames.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips (cmake/Debianstrip.cmake), not only of the symbols.
set(CPACK_STRIP_FILES OFF)
set(CPACK_ZOLK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/Debianstrip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: the project has no web page of its own.
# The libraries come from dpkg-shlibdeps. Qt loads the rest at run time: the X11 platform and the
# JPEG reader of the playfields' pictures are plugins in libqt6gui6, the sound back ends plugins
# in libqt6multimedia6 (both linked, so already named); the text needs a font, and Qt's own
# texts (standard buttons, edit menus, --help) come from its German translation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-dejavu, qt6-translations-l10n")
include(CPack)
