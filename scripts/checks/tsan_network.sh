#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs the network tests under it (the IPX driver and
# the headless clock it paces, the camera server and its client, the network camera, picked by
# name): their event routines must run on the program's own thread only, so any report of a
# race fails.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZU_TSAN_BUILD:-$root/build/tsan}"
pattern="${ZU_TSAN_TESTS:-Ipx|HeadlessPacing|NetCamera|CameraServer|^ClientTest|^ServerTest|^Two(Cameras|Stations)Test|^LostLinkTest|^NamedStationTest|StationName|^TunnelStationsTest}"

mkdir -p "$(dirname "$build")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_WERROR=ON \
  -DZU_SDL=OFF -DZU_BENCH=OFF -DZU_TSAN=ON >/dev/null
cmake --build "$build" -j"${ZU_JOBS:-$(nproc)}" >/dev/null

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" -R "$pattern" --no-tests=error -j"${ZU_JOBS:-$(nproc)}" \
  --output-on-failure --timeout 120
