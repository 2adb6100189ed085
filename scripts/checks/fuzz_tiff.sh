#!/usr/bin/env bash
# Builds the ReadTiff fuzzer with clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs
# it for 60 seconds from the seed corpus. Any crash, leak, sanitizer report or time-out fails;
# the input that caused it is kept in the build directory.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZU_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${ZU_FUZZ_SECONDS:-60}"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZU_SDL=OFF -DZU_BENCH=OFF -DZU_SANITIZE=ON -DZU_FUZZ=ON >/dev/null
cmake --build "$build" --target tiff_fuzzer tiff_seeds -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/seeds"
"$build/tiff_seeds" "$work/seeds"

"$build/tiff_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" -print_final_stats=1 "$work/corpus" "$work/seeds"
