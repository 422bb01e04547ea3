#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each for SECONDS (default 30), one after the other, in one process each.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: every target)
# New inputs go to build-fuzz/corpus/TARGET (seeded from fuzz/corpus and
# fuzz/regressions); a finding is written to build-fuzz/findings/ and fails
# the run. Keep a finding's input in fuzz/regressions/TARGET once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${1:-30}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(sed -n 's/^kv_fuzz_target(\(fuzz_[a-z_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  work=$build/corpus/$t
  mkdir -p "$work"
  seeds=("$root/fuzz/corpus/$t")
  [ -d "$root/fuzz/regressions/$t" ] && seeds+=("$root/fuzz/regressions/$t")
  echo "== $t: ${seconds} s"
  "$build/fuzz/$t" "$work" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" 2>"$build/$t.log" || {
    tail -n 60 "$build/$t.log"
    echo "$t: finding, input in $build/findings/" >&2
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|cov: .*ft:' "$build/$t.log" | tail -n 3
done
