#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Stackmate needs (clang, its
# libFuzzer and sanitizer runtimes and llvm's symbolizer for `make fuzz`; nodejs and node-ws for
# the minimal relay that bench/server measures the server beside; redis-server and hiredis for
# several server nodes sharing players, whose tests start a redis-server of their own; OpenSSL's
# libcrypto for the server's keyed digests; SQLite, libpq, libsodium and ICU for the server's
# accounts, ratings and game archive, and postgresql for the tests that start a PostgreSQL of their own;
# xz for the golden corpus's recorded outputs; emscripten, dpkg-dev and the source packages'
# deb-src entry for the browser build, chromium for its tests in a headless browser).
# Idempotent: does nothing when all packages are present; runs `apt-get update` only
# when something must be installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config g++
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-dejavu-core
  librsvg2-dev
  libboost-dev libspdlog-dev libfmt-dev libcli11-dev
  clang-format
  clang libclang-rt-14-dev llvm
  nodejs node-ws
  redis-server libhiredis-dev
  libssl-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev libicu-dev
  xz-utils
  emscripten dpkg-dev chromium
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=(sudo)
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this command as root, then try again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=()
fi

echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update
# Packages with a daemon (redis-server, postgresql) are installed without starting it: the tests start
# their own on a free port, and nothing should listen on the default one unasked.
policy=/usr/sbin/policy-rc.d
made_policy=false
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' | "${SUDO[@]}" tee "$policy" >/dev/null
  "${SUDO[@]}" chmod +x "$policy"
  made_policy=true
fi
status=0
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
if $made_policy; then "${SUDO[@]}" rm -f "$policy"; fi
exit $status
