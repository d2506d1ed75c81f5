# The Debian package: `./tessory.sh package`, or `cpack -G DEB` in a build folder. It holds
# what the install rules name, under /usr; the version is the project's.
set(CPACK_PACKAGE_NAME "tessory")
set(CPACK_PACKAGE_VENDOR "Tessory")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BaZi, LiuYao and QiMen charts, cast and kept")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessory casts BaZi, LiuYao and QiMen charts on an astronomically computed Chinese calendar\nand keeps them in a local record store with backups, workbook export and synchronisation.")
set(CPACK_PACKAGE_CONTACT "Tessory <dev@tessory.example.com>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSORY_SITE_URL}")
# Shared libraries come from dpkg-shlibdeps; App is the package's own, in its private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/qml/App")
# What no linker line shows: the QML modules the screens import, the platform plugins, Qt's
# Chinese texts and the faces the screens are drawn in.
set(TESSORY_RUNTIME_DEPENDS
    qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-layouts
    qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-shapes qml6-module-qtcore
    qt6-qpa-plugins qt6-translations-l10n
    fonts-noto-cjk fonts-noto-color-emoji)
list(JOIN TESSORY_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The sign-in is kept in the session's Secret Service, which any provider offers (KWallet's
# too), so none is forced on a desktop that has its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, qt6-wayland")

include(CPack)
