# The program's build for 64-bit Windows on Linux: mingw-w64, the Windows Qt, libcurl, GoogleTest and
# mpv headers that scripts/windows-toolchain leaves in its cache, the host's Qt tools (moc, rcc, uic),
# and Wine to run what was built.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows.cmake
# QK_WINDOWS_PREFIX names another prefix than the cache's.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

if(NOT QK_WINDOWS_PREFIX AND DEFINED ENV{QK_WINDOWS_PREFIX})
    set(QK_WINDOWS_PREFIX $ENV{QK_WINDOWS_PREFIX})
endif()
if(NOT QK_WINDOWS_PREFIX)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows-toolchain --check
                    OUTPUT_VARIABLE QK_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE incomplete)
    if(incomplete)
        message(FATAL_ERROR "The Windows libraries are not built yet: run scripts/windows-toolchain")
    endif()
endif()
set(QK_WINDOWS_PREFIX ${QK_WINDOWS_PREFIX} CACHE PATH "Prefix of the Windows Qt, libcurl and GoogleTest")
# Test compilations of checks run with this file too and must see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QK_WINDOWS_PREFIX)

list(APPEND CMAKE_FIND_ROOT_PATH ${QK_WINDOWS_PREFIX})
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
