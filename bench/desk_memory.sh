#!/usr/bin/env bash
# Peak resident memory of the exam desk started on the 4 × 9999 synthetic bank.
# Usage: bench/desk_memory.sh [build folder, default build/ci]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/ci}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$bin/korvane" "$work/"
"$bin/korvbank" create "$work/korvane.mdb" --synthetic 9999 >/dev/null
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$work/korvane" &
desk=$!
sleep 3
peak=$(awk '/VmHWM/ {print $2}' "/proc/$desk/status")
kill "$desk"
echo "korvane peak resident memory on 4 x 9999 questions: $((peak / 1024)) MiB (budget 100 MiB)"
