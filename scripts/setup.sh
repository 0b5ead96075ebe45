#!/bin/sh
# Installs every build and test dependency from Debian packages (and the
# certificate authorities the update check trusts). Safe to run twice.
set -eu
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format \
  libgtest-dev libgmock-dev libbenchmark-dev \
  picojson-dev libcurl4-openssl-dev libssl-dev openssl libjpeg62-turbo-dev libboost-dev libgoogle-perftools-dev \
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
  libocct-visualization-dev libtbb-dev ca-certificates
