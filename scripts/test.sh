#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite twice and the fuzz
# targets briefly:
#   1. build/       the normal build (RelWithDebInfo, warnings as errors),
#                   with the Debian package made and checked (tests labelled
#                   "package", which here may not skip);
#   2. build-asan/  the same suite built with AddressSanitizer and
#                   UndefinedBehaviorSanitizer (-DKV_SANITIZE=ON): any error
#                   fails the test that hit it;
#   3. build-fuzz/  every libFuzzer target of fuzz/ for KV_FUZZ_SECONDS each
#                   (default 30; 0 skips this step), built with clang.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

"$root/scripts/setup.sh" "$root/build"
# The set-up installed the Debian tools: the package check runs, never skips.
(cd "$root/build" && KV_PACKAGE_TEST=required ctest --output-on-failure -j"$jobs")

echo "== The test suite with AddressSanitizer and UBSan (build-asan)"
KV_CMAKE_ARGS="-DKV_SANITIZE=ON" "$root/scripts/setup.sh" "$root/build-asan"
# Leaks are reported; scripts/lsan.supp names the few that belong to the
# system libraries under Qt, not to us (see the file).
# intercept_tls_get_addr=0: the sanitizer runtime does not track blocks of
# dynamic TLS (thread-local data of libraries loaded with dlopen; here
# libjpeg.so.62, which Qt's JPEG image plugin brings in when an image format
# is probed). Its tracking guesses the glibc layout from a block's address
# and can take a wrong guess, and LeakSanitizer's tracer then reads outside
# the block and dies ("Tracer caught signal 11"), which the PDF export hit
# whenever fonts-crosextra-carlito shifted the allocations. Leak detection
# stays whole for our code: its heap, stacks, globals and the static TLS of
# the program are scanned as before; only those few library blocks are not.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")

seconds=${KV_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
  echo "== Fuzz targets, ${seconds} s each (build-fuzz)"
  unset ASAN_OPTIONS UBSAN_OPTIONS
  "$root/scripts/fuzz.sh" "$seconds"
fi
