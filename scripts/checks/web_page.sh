#!/usr/bin/env bash
# Builds the page (scripts/web) and drives it in the installed Chromium from node, with
# playwright-core installed from tests/web/package-lock.json into build/web-node, against the
# headless program of the normal build (tests/web/page_test.mjs).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/web" >"$root/build/web.log" 2>&1 || { cat "$root/build/web.log" >&2; exit 1; }

node_folder="$root/build/web-node"
if ! cmp -s "$root/tests/web/package-lock.json" "$node_folder/package-lock.json" ||
   [ ! -d "$node_folder/node_modules/playwright-core" ]; then
  rm -rf "$node_folder"
  mkdir -p "$node_folder"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$node_folder/"
  (cd "$node_folder" && npm ci --ignore-scripts --no-audit --no-fund)
fi

ZU_WEB_PAGE="$root/out/web" ZU_WEB_NODE="$node_folder" \
  timeout 300 node --test "$root/tests/web/page_test.mjs"
