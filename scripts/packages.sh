# Debian packages the build, the tests and the demo need. Sourced by the other scripts.
QK_PACKAGES=(
    build-essential cmake pkg-config git ccache
    qt6-base-dev libqt6opengl6-dev qt6-multimedia-dev qt6-translations-l10n
    gstreamer1.0-plugins-good gstreamer1.0-libav
    libxcb1-dev libmpv-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
    fonts-arphic-ukai fonts-arphic-uming fonts-noto-cjk
    xvfb xauth x11-utils xcompmgr openbox xfwm4 xdotool ffmpeg mpv
    dbus-daemon at-spi2-core
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-pyftpdlib clang-format-14
    g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev ninja-build qt6-shadertools-dev nsis
    wine64
    lintian appstream dpkg-dev file
)

# Installs whatever of QK_PACKAGES is missing, as root or through sudo.
qk_install_packages() {
    local missing=()
    local p
    for p in "${QK_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}
