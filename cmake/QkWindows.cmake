# What a Windows build made on Linux (cmake/toolchains/windows.cmake) needs beyond the portable build:
# the asset generator built and run on the host, Wine to run the tests, the program's icon, the
# portable folder with every DLL and plugin, and the installer.

# The generator draws with the host's Qt while the build runs; a build of its own, for the host.
include(ExternalProject)
set(QK_HOST_TOOLS_DIR ${PROJECT_BINARY_DIR}/host-tools)
ExternalProject_Add(qk_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${QK_HOST_TOOLS_DIR}
    CMAKE_ARGS -DQK_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DQK_WERROR=${QK_WERROR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${QK_HOST_TOOLS_DIR} --target qk_assetgen
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${QK_HOST_TOOLS_DIR}/assets/qk_assetgen
    USES_TERMINAL_BUILD ON)
add_executable(qk_assetgen IMPORTED GLOBAL)
set_target_properties(qk_assetgen PROPERTIES IMPORTED_LOCATION ${QK_HOST_TOOLS_DIR}/assets/qk_assetgen)
add_dependencies(qk_assetgen qk_host_tools)

# Windows programs the build made run under Wine, with the Windows Qt and the build's own DLLs on
# the DLL search path; the Wine prefix is the caller's (scripts/test-windows makes one per run).
# Wine's drive Z: is the Linux root. mingw-w64's C++ and thread run-times are found where the
# compiler finds them.
set(QK_WINE_DLL_PATH "Z:${QK_WINDOWS_PREFIX}/bin;Z:${PROJECT_BINARY_DIR}")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "mingw-w64's ${runtime} was not found (${found})")
    endif()
    file(REAL_PATH "${found}" found)
    get_filename_component(found_dir "${found}" DIRECTORY)
    string(APPEND QK_WINE_DLL_PATH ";Z:${found_dir}")
endforeach()
string(REPLACE "/" "\\" QK_WINE_DLL_PATH "${QK_WINE_DLL_PATH}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

# Runs once every target exists.
function(qk_windows_release)
    # The program's icon in Explorer, the taskbar and the Start menu: the one the generator drew.
    file(WRITE ${PROJECT_BINARY_DIR}/generated/QuenlorKelvane.rc "1 ICON \"${QK_ICON_FILE}\"\n")
    set_source_files_properties(${PROJECT_BINARY_DIR}/generated/QuenlorKelvane.rc PROPERTIES
                                OBJECT_DEPENDS ${QK_ICON_FILE})
    target_sources(QuenlorKelvane PRIVATE ${PROJECT_BINARY_DIR}/generated/QuenlorKelvane.rc)
    add_dependencies(QuenlorKelvane qk_assets_drawn)

    # The folder a student's machine gets: the program, its DLLs, Qt's plugins and translations.
    set(folder ${PROJECT_BINARY_DIR}/windows/QuenlorKelvane)
    add_custom_target(qk_windows_folder
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-folder ${QK_WINDOWS_PREFIX} ${folder}
                $<TARGET_FILE:QuenlorKelvane> $<TARGET_FILE:qk_player_api> $<TARGET_FILE:qk_players>
        DEPENDS QuenlorKelvane qk_player_api qk_players
        COMMENT "Gathering the Windows program's folder"
        VERBATIM)

    set(QK_WINDOWS_DEPLOYMENT "" CACHE FILEPATH "The school's deployment.ini the installer puts beside the program")
    find_program(QK_MAKENSIS makensis)
    if(QK_MAKENSIS)
        set(installer ${PROJECT_BINARY_DIR}/windows/QuenlorKelvane-${PROJECT_VERSION}-setup.exe)
        add_custom_target(qk_windows_installer
            COMMAND ${QK_MAKENSIS} -V2 -WX -DVERSION=${PROJECT_VERSION} -DFOLDER=${folder} -DICON=${QK_ICON_FILE}
                    -DDEPLOYMENT=${QK_WINDOWS_DEPLOYMENT} -DOUTFILE=${installer}
                    ${PROJECT_SOURCE_DIR}/packaging/windows/QuenlorKelvane.nsi
            DEPENDS qk_windows_folder
            COMMENT "Making the Windows installer"
            VERBATIM)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qk_windows_release)
