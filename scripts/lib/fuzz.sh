# run_fuzzer NAME: builds NAME_fuzzer and NAME_seeds with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, writes the seeds and fuzzes from them for ZU_FUZZ_SECONDS (60 by
# default). Any crash, leak, sanitizer report or time-out fails; the input that caused it is
# kept in the build directory.
run_fuzzer() {
  local name=$1
  local root build seconds
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  build="${ZU_FUZZ_BUILD:-$root/build/fuzz}"
  seconds="${ZU_FUZZ_SECONDS:-60}"

  mkdir -p "$(dirname "$build")"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZU_SDL=OFF -DZU_BENCH=OFF -DZU_SANITIZE=ON -DZU_FUZZ=ON >/dev/null
  cmake --build "$build" --target "${name}_fuzzer" "${name}_seeds" -j"$(nproc)" >/dev/null

  # Global, for the trap that removes it when the script ends.
  fuzz_work="$(mktemp -d)"
  trap 'rm -rf "$fuzz_work"' EXIT
  mkdir "$fuzz_work/corpus" "$fuzz_work/seeds"
  "$build/${name}_seeds" "$fuzz_work/seeds"

  "$build/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/${name}-" -print_final_stats=1 "$fuzz_work/corpus" "$fuzz_work/seeds"
}
