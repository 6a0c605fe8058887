# The clang-format the tree is laid out with, for scripts/check-format and the `format` target.
# Sourced; qk_clang_format prints the binary's path, or explains and fails when only another major
# version is there.
QK_CLANG_FORMAT_MAJOR=14

qk_clang_format() {
    local candidate binary="" version
    local candidates=(clang-format-$QK_CLANG_FORMAT_MAJOR clang-format)
    [ -z "${QK_CLANG_FORMAT:-}" ] || candidates=("$QK_CLANG_FORMAT")
    for candidate in "${candidates[@]}"; do
        binary=$(command -v "$candidate" 2>/dev/null) && break
    done
    if [ -z "$binary" ]; then
        echo "${candidates[*]}: not found; the tree is laid out by clang-format $QK_CLANG_FORMAT_MAJOR" \
            "(apt-get install clang-format-$QK_CLANG_FORMAT_MAJOR)" >&2
        return 1
    fi
    version=$("$binary" --version 2>&1 | head -n 1)
    if ! [[ "$version" =~ version\ $QK_CLANG_FORMAT_MAJOR\. ]]; then
        echo "$binary is not clang-format $QK_CLANG_FORMAT_MAJOR ($version); the tree is laid out by" \
            "version $QK_CLANG_FORMAT_MAJOR (apt-get install clang-format-$QK_CLANG_FORMAT_MAJOR, or QK_CLANG_FORMAT=PATH)" >&2
        return 1
    fi
    echo "$binary"
}
