# Install layout and the Debian package (cpack -G DEB, or scripts/package).
# The program and its two libraries share one folder and find each other through $ORIGIN, as in the
# portable folder; a launcher on the PATH starts it from there.
set(QK_PROGRAM_DIR lib/quenlorkelvane)
# Installing needs the three program files only (scripts/package builds them), not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(QK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QK_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# The icon drawn at each freedesktop size by the same drawing code as the program's own icon.
add_executable(qk_icon_sizes ${QK_PACKAGING_DIR}/IconSizes.cpp ${PROJECT_SOURCE_DIR}/assets/generator/Symbols.cpp
                             ${PROJECT_SOURCE_DIR}/assets/generator/Theme.cpp
                             ${PROJECT_SOURCE_DIR}/assets/generator/Drawing.cpp)
set_target_properties(qk_icon_sizes PROPERTIES AUTOMOC OFF AUTORCC OFF)
target_link_libraries(qk_icon_sizes PRIVATE qk_common Qt6::Gui)
add_custom_command(
    OUTPUT ${QK_PACKAGING_OUT}/icons/hicolor/256x256/apps/quenlorkelvane.png
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:qk_icon_sizes> ${QK_PACKAGING_OUT}/icons
    DEPENDS qk_icon_sizes
    COMMENT "Drawing the icon at the freedesktop sizes"
    VERBATIM)
add_custom_target(qk_packaging_icons ALL DEPENDS ${QK_PACKAGING_OUT}/icons/hicolor/256x256/apps/quenlorkelvane.png)

# Debian wants the changelog and manual page compressed reproducibly (no name, no time stamp).
find_program(QK_GZIP gzip REQUIRED)
file(WRITE ${QK_PACKAGING_OUT}/changelog
     "quenlorkelvane (${PROJECT_VERSION}) stable; urgency=medium\n\n"
     "  * Release ${PROJECT_VERSION}.\n\n"
     " -- QuenlorKelvane <support@quenlorkelvane.invalid>  Sun, 13 Dec 2026 00:00:00 +0000\n")
execute_process(COMMAND ${QK_GZIP} -9nf ${QK_PACKAGING_OUT}/changelog)
configure_file(${QK_PACKAGING_DIR}/quenlorkelvane.1 ${QK_PACKAGING_OUT}/quenlorkelvane.1 COPYONLY)
execute_process(COMMAND ${QK_GZIP} -9nf ${QK_PACKAGING_OUT}/quenlorkelvane.1)

set_target_properties(QuenlorKelvane qk_players PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS QuenlorKelvane qk_player_api qk_players RUNTIME DESTINATION ${QK_PROGRAM_DIR}
        LIBRARY DESTINATION ${QK_PROGRAM_DIR})
install(PROGRAMS ${QK_PACKAGING_DIR}/quenlorkelvane.in DESTINATION bin RENAME quenlorkelvane)
install(FILES ${QK_PACKAGING_DIR}/quenlorkelvane.desktop DESTINATION share/applications)
install(FILES ${QK_PACKAGING_DIR}/tw.quenlorkelvane.QuenlorKelvane.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${QK_PACKAGING_OUT}/icons/hicolor DESTINATION share/icons)
install(FILES ${QK_PACKAGING_DIR}/copyright ${QK_PACKAGING_OUT}/changelog.gz DESTINATION share/doc/quenlorkelvane)
install(FILES ${QK_PACKAGING_OUT}/quenlorkelvane.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlorkelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QuenlorKelvane <support@quenlorkelvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cram school make-up lessons client")
# CPack puts the summary on the first line itself.
set(CPACK_PACKAGE_DESCRIPTION
    "Students sign in with their student number and password, pick a class and\n"
    "watch the recordings of the lessons they missed. The school's servers and\n"
    "keys are read from /etc/quenlorkelvane/deployment.ini.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Opened at run time, so not found by shlibdeps: libcurl (the first request), libmpv (the second
# player), and the GStreamer plugins the first player plays MP4 over HTTP with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libmpv2, gstreamer1.0-plugins-good, gstreamer1.0-libav")
# Qt's dialogs in Traditional Chinese and the fonts the windows are drawn in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-arphic-ukai, fonts-arphic-uming, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
