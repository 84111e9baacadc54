#!/usr/bin/env bash
# Builds the whole project under AddressSanitizer and UndefinedBehaviorSanitizer, and the package
# build (no sanitizers) that the package tests pack, and runs every test headless, then the Qt
# end-to-end cases (label "qt") again on X servers with a window manager: four shards, each on its
# own xvfb-run display. There a case that fails is run once more, since the window manager hands
# the focus over asynchronously; every case run twice is listed ("retried: <case>"), so that
# flakiness is seen. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
cmake --preset package >/dev/null
cmake --build --preset package
ctest --preset asan

shards=4
pids=()
for i in $(seq 1 $shards); do
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" scripts/x_session.sh \
    ctest --preset asan -L qt -j1 --timeout 120 --repeat until-pass:2 -I "$i,,$shards" >"build/asan/x_shard_$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in $(seq 1 $shards); do
  echo "---- end-to-end cases under X with a window manager, shard $i of $shards ----"
  if wait "${pids[$((i - 1))]}"; then
    grep -E "tests passed" "build/asan/x_shard_$i.log" || true
  else
    failed=1
    cat "build/asan/x_shard_$i.log"
  fi
  # ctest prints "Start <n>: <case>" for every run of a case
  awk '/^ +Start +[0-9]+: / && seen[$3]++ == 1 { print "retried: " $3 }' "build/asan/x_shard_$i.log"
done
exit $failed
