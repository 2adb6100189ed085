# Installation and the Debian package. `cmake --install` puts the program, its help file and
# its example data where Debian keeps them under the prefix; the program finds its help file
# relative to where it is installed. `cpack` makes a .deb of the same files.
include(GNUInstallDirs)

install(TARGETS zu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The photo decoder is the program's own, loaded by it alone: a private library folder.
install(TARGETS zu_import_decoder LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zu)
install(FILES assets/zu.hlp assets/spots.tif DESTINATION ${CMAKE_INSTALL_DATADIR}/zu)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zu.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The data folder seen from the program's own: the same in the package and in any prefix.
file(RELATIVE_PATH ZU_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zu)
target_compile_definitions(zu_core PRIVATE ZU_DATA_FROM_BINARY="${ZU_DATA_FROM_BINARY}")
file(RELATIVE_PATH ZU_DECODER_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/zu)
target_compile_definitions(zu_import PRIVATE ZU_DECODER_FROM_BINARY="${ZU_DECODER_FROM_BINARY}")

# A package needs only the program built, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zu)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "laboratory program for the study of monochrome image processing")
# One string: quoted pieces side by side would become a list, whose ";" would start the lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "One grey image of 512 x 512 pixels on a 640 x 480 screen with menus in Russian:\n"
    "binarization, contrast, sampling and quantization, noise, filters, and objects found,\n"
    "measured and summed up over several images. Images come from TIFF files, photos of\n"
    "any common format, or a camera, also over the lab's network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zu developers <zu@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The runtime libraries as dpkg-shlibdeps finds them in the binary, and the font package, which
# the program reads at start-up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data")
# The camera's pipelines: test sources, conversion and scaling (base), V4L2 devices (good).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
