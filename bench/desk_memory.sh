#!/usr/bin/env bash
# Peak resident memory of the exam desk on the 4 × 9999 synthetic bank: at its first
# window, and with the question editor open on the 9999 single-choice questions.
# Usage: bench/desk_memory.sh [build folder, default build/ci]
# Runs offscreen unless QT_QPA_PLATFORM names another platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/ci}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$bin/korvane" "$bin/korv_window_probe" "$work/"
"$bin/korvbank" create "$work/korvane.mdb" --synthetic 9999 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Each run has temporary and cache folders of its own: the lock file and the
# bank-opening marker the first desk leaves when it is killed must not meet the second.
for run in desk editor; do
    mkdir -p "$work/$run/tmp" "$work/$run/cache"
    chmod 700 "$work/$run"
done

TMPDIR=$work/desk/tmp XDG_CACHE_HOME=$work/desk/cache XDG_RUNTIME_DIR=$work/desk \
    "$work/korvane" &
desk=$!
sleep 3
peak=$(awk '/VmHWM/ {print $2}' "/proc/$desk/status")
kill "$desk"
echo "korvane peak resident memory on 4 x 9999 questions: $((peak / 1024)) MiB (budget 100 MiB)"

# Only a click on 登录 leads from the maintainers' sign-in to the editor. The window
# probe is the desk's own program body started with --maintain; it presses 登录 for
# the synthetic bank's maintainer, whose password is empty, and reports its peak once
# the editor has painted.
report=$(TMPDIR=$work/editor/tmp XDG_CACHE_HOME=$work/editor/cache XDG_RUNTIME_DIR=$work/editor \
    "$work/korv_window_probe" editor 2>/dev/null)
if ! grep -q ' korv::Frm_Edit ' <<<"$report"; then
    echo "the desk did not open the question editor" >&2
    exit 1
fi
peak=$(awk '/^peak-rss-kib/ {print $2}' <<<"$report")
echo "korvane peak resident memory with the editor open on 9999 questions:" \
    "$((peak / 1024)) MiB (budget 100 MiB)"
