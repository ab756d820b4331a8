#!/bin/sh
# Installs what the build and the tests need, with apt-get, only where missing.
# Safe to run again: on a machine that has everything it does nothing.
set -e
packages="cmake ninja-build g++ make file zip unzip
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zlib1g-dev libdeflate-dev
  libcli11-dev nlohmann-json3-dev
  wine wine64 fonts-wine xvfb xauth googletest locales
  qemu-user-static debootstrap gcc-multilib $H4RX_EXTRA_PACKAGES"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# 64-bit Wine only: this machine's kernel cannot run 32-bit code, so no i386
# architecture. The 32-bit Wine runs emulated in an i386 root of its own
# (tools/pe32/), made with debootstrap and qemu-user-static; gcc-multilib
# builds the small i386 library it needs.
$sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
