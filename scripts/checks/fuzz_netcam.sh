#!/usr/bin/env bash
# Fuzzes the camera protocol's packet handling, server and client side, for 30 seconds from its
# seed corpus (scripts/lib/fuzz.sh).
set -euo pipefail
source "$(dirname "$0")/../lib/fuzz.sh"
ZU_FUZZ_SECONDS="${ZU_FUZZ_SECONDS:-30}" run_fuzzer netcam
