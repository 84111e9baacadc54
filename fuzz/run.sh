#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs every one of them for SECONDS seconds.
#
#   fuzz/run.sh SECONDS [TARGET...]       (default: every fuzz/*_fuzz.cpp)
#
# Steps:
#   1. the sample game data is built by datakit in build-fuzz-kit/ (an ordinary gcc build);
#   2. the fuzz targets are built in build-fuzz-clang/ (clang, -fsanitize=fuzzer,address,undefined);
#   3. fuzz_make_seeds writes the seeds: the small ones into fuzz/corpus/<target>/ (kept in the
#      source tree and replayed by the test command), larger ones into the working corpus;
#   4. each target runs over its working corpus build-fuzz-clang/corpus/<target>/ (seeded from
#      fuzz/corpus, fuzz/regressions and the large seeds), with the keyword dictionary
#      fuzz/dict/<target>.dict where there is one, for SECONDS seconds, at most FUZZ_PARALLEL
#      (default 6) targets at a time. Crash inputs land in build-fuzz-clang/findings/<target>/ and the log in
#      build-fuzz-clang/logs/<target>.log; a fixed crash input belongs in fuzz/regressions/<target>/.
# Environment: FUZZ_PARALLEL (targets at once), FUZZ_MAX_LEN (default 65536). Now and then run
# with FUZZ_MAX_LEN up to the readers' size cap (67108864 for the metafile) so that a reader slow
# only on large inputs is found too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
parallel=${FUZZ_PARALLEL:-6}
max_len=${FUZZ_MAX_LEN:-65536}

# 1. sample data
cmake -S . -B build-fuzz-kit -G Ninja -DCMAKE_BUILD_TYPE=Release -DMD_BUILD_QT=OFF \
  -DMD_BUILD_TESTS=OFF -DMD_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz-kit --target sample_data -j4

# 2. fuzz targets
CC=clang CXX=clang++ cmake -S . -B build-fuzz-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMD_BUILD_FUZZ=ON -DMD_BUILD_QT=OFF -DMD_BUILD_TESTS=OFF -DMD_BUILD_BENCH=OFF \
  -DMD_SAMPLE_DATA=OFF >/dev/null
cmake --build build-fuzz-clang --target fuzz_all -j4

# 3. seeds
out=build-fuzz-clang
mkdir -p "$out/seeds-large" "$out/corpus" "$out/findings" "$out/logs"
"$out/fuzz/fuzz_make_seeds" build-fuzz-kit/sample-data fuzz/corpus "$out/seeds-large"

# 4. runs
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do t=$(basename "$f" .cpp); targets+=("${t%_fuzz}"); done
fi

run_one() {
  local t=$1
  local corpus="$out/corpus/$t"
  mkdir -p "$corpus" "$out/findings/$t"
  for d in "fuzz/corpus/$t" "fuzz/regressions/$t" "$out/seeds-large/$t"; do
    [ -d "$d" ] && find "$d" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \;
  done
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  "$root/$out/fuzz/${t}_fuzz" "$corpus" "${dict[@]}" -max_total_time="$seconds" \
    -max_len="$max_len" -rss_limit_mb=4096 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$root/$out/findings/$t/" >"$out/logs/$t.log" 2>&1 || true
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  local found
  found=$(find "$out/findings/$t" -type f | wc -l)
  echo "$t: $execs executions, $found finding(s) in $out/findings/$t"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
