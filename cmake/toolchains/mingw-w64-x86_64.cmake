# Cross compiling for 64-bit Windows with Debian's mingw-w64, POSIX-thread flavour (std::thread,
# std::mutex). Used for Qt, curl and GoogleTest by scripts/windows-toolchain as well as for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QK_MINGW_TRIPLET}-windres)
# Appended, so that a prefix given on the command line (a Qt module's build finds Qt there) stays.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
