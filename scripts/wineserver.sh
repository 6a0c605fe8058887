# Where Wine's server is: the wine package puts a wrapper on PATH; without it, only under
# /usr/lib/wine. Sourced by the scripts that start or stop it; prints nothing when Wine is missing.
qk_wineserver() {
    local candidate
    for candidate in "$(command -v wineserver || true)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
    done
    return 0
}
