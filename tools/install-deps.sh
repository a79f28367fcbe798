#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (fresh Debian 12 machine);
# `--fuzz` adds what the fuzz build needs.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libsndfile1-dev zlib1g-dev
  libfribidi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  desktop-file-utils appstream
)
# --fuzz: also clang and its libFuzzer and sanitizer runtimes (tools/fuzz.sh).
[ "${1:-}" != "--fuzz" ] || PACKAGES+=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
