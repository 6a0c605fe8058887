# Build policy shared by every target: warnings and Qt defines in one place.
option(QK_WERROR "Treat compiler warnings as errors" OFF)

add_library(qk_common INTERFACE)
target_compile_features(qk_common INTERFACE cxx_std_20)
target_compile_options(qk_common INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor>
    $<$<AND:$<BOOL:${QK_WERROR}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)
target_compile_definitions(qk_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER)
target_include_directories(qk_common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
