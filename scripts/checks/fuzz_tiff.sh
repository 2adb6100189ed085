#!/usr/bin/env bash
# Fuzzes ReadTiff for 60 seconds from its seed corpus (scripts/lib/fuzz.sh).
set -euo pipefail
source "$(dirname "$0")/../lib/fuzz.sh"
run_fuzzer tiff
