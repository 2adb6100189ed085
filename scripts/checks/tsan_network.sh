#!/usr/bin/env bash
# Builds the platform's, the sources' and the end-to-end tests with ThreadSanitizer and runs the
# network tests under it (the IPX driver, the camera server and the network camera): their
# event routines must run on the program's own thread only, so any report of a race fails.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZU_TSAN_BUILD:-$root/build/tsan}"
pattern="${ZU_TSAN_TESTS:-Ipx|HeadlessPacing|NetCamera|CameraServer}"

mkdir -p "$(dirname "$build")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_WERROR=ON \
  -DZU_SDL=OFF -DZU_BENCH=OFF -DZU_TSAN=ON >/dev/null
targets=(platform_tests)
for suite in sources e2e; do
  [ -n "$(find "$root/tests/$suite" -name '*_test.cpp' -print -quit 2>/dev/null)" ] &&
    targets+=("${suite}_tests")
done
cmake --build "$build" --target "${targets[@]}" -j"${ZU_JOBS:-$(nproc)}" >/dev/null

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" -R "$pattern" --no-tests=error -j"${ZU_JOBS:-$(nproc)}" \
  --output-on-failure --timeout 120
