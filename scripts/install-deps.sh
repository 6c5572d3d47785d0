#!/bin/sh
# Installs the Debian packages the build needs. As root it runs apt-get for
# whatever is missing; otherwise it prints the apt-get line to run.
#
#     install-deps.sh        the packages of the two main trees
#     install-deps.sh fuzz   the compiler and libFuzzer of the fuzzing tree
set -e

PACKAGES="cmake make g++ pkg-config
qtbase5-dev libqt5opengl5-dev libqt5svg5-dev libqscintilla2-qt5-dev qtkeychain-qt5-dev
fonts-dejavu-core
libssl-dev libjpeg-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
xvfb xauth python3 imagemagick
assimp-utils"

# clang's libFuzzer (libclang_rt.fuzzer) comes in the compiler-rt package.
FUZZ_PACKAGES="clang libclang-rt-14-dev"

[ "${1:-}" = fuzz ] && PACKAGES=$FUZZ_PACKAGES

missing=""
for pkg in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $pkg" ;;
    esac
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" = "0" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y --no-install-recommends $missing
else
    echo "These packages are missing. Install them with:"
    echo "  sudo apt-get install -y$missing"
    exit 1
fi
