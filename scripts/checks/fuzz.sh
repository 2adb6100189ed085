#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each from its seed corpus for ZU_FUZZ_SECONDS (25 by default): every target, or those named
# (tiff help settings macro script swapfile cmdline netcam). Any crash, leak, sanitizer report or
# time-out fails; the input that caused it is kept in the build directory as
# TARGET-crash-… (or leak-, timeout-). By hand: ZU_FUZZ_SECONDS=600 scripts/checks/fuzz.sh macro
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZU_FUZZ_BUILD:-$root/build/fuzz}"
seconds="${ZU_FUZZ_SECONDS:-25}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tiff help settings macro script swapfile cmdline netcam)

mkdir -p "$(dirname "$build")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZU_SDL=OFF -DZU_BENCH=OFF -DZU_SANITIZE=ON -DZU_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}" tiff_seeds input_seeds netcam_seeds \
  -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/seeds" "$work/seeds/tiff" "$work/seeds/netcam"
"$build/tiff_seeds" "$work/seeds/tiff"
"$build/netcam_seeds" "$work/seeds/netcam"
"$build/input_seeds" "$work/seeds"

failed=()
for target in "${targets[@]}"; do
  echo "--- fuzz $target for ${seconds}s"
  mkdir -p "$work/corpus/$target"
  # Each target works in a temporary directory of its own below TMPDIR.
  if ! TMPDIR="$work" "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/$target-" -print_final_stats=1 \
      "$work/corpus/$target" "$work/seeds/$target" 2>"$work/$target.log"; then
    tail -n 60 "$work/$target.log"
    failed+=("$target")
  fi
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec' "$work/$target.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz findings: ${failed[*]}"
  exit 1
fi
