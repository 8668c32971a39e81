#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks use.
# Idempotent and non-interactive; runs as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache python3 clang-format-14 clang
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libcurl4-openssl-dev libboost-dev libboost-system-dev
  zlib1g-dev libzip-dev libssl-dev libpcre2-dev libmsgpack-cxx-dev
  libpugixml-dev libfmt-dev libcli11-dev libtsl-ordered-map-dev
  libmono-2.0-dev mono-mcs
  libpng-dev libjpeg62-turbo-dev
  libsimdjson-dev nlohmann-json3-dev
  libicu-dev
  libsecret-1-dev gnome-keyring dbus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
