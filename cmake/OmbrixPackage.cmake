# A Debian package of the installed tree: cpack -G DEB in the build folder. Its dependencies are
# read off the program's and libraries' links by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ombrix)
set(CPACK_PACKAGE_VENDOR "The Ombrix developers")
set(CPACK_PACKAGE_CONTACT "The Ombrix developers <dev@ombrix.tv>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPTV player for television sets and desktops")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ombrix)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The QML modules the screens import are plugins the linker does not see; libmpv is loaded on
# first use, so the linker does not see it either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libmpv2, qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtqml-workerscript, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qt5compat-graphicaleffects, qml6-module-qtqml-models, libqt6sql6-sqlite, qt6-qpa-plugins, fonts-noto-core, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
include(CPack)
