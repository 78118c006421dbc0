#!/usr/bin/env bash
# Sets up, builds and runs the tests: formatting check, a normal build with every test, the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, the thread test built with ThreadSanitizer, and a
# bounded run of the chunk fuzzer (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
started=$SECONDS
took() {
  echo "-- $1: $((SECONDS - started)) s"
  started=$SECONDS
}
clang=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)

echo "== formatting"
bash scripts/check-format.sh
took formatting

echo "== build and test"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"
took "build and test"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVORNIX_SANITIZE=ON -DVORNIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
took "AddressSanitizer and UndefinedBehaviorSanitizer"

# Only the thread test is built here; a race report ends the test with a failure at once.
echo "== build and test the threads with ThreadSanitizer"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${clang[@]}" -DVORNIX_SANITIZE_THREAD=ON >/dev/null
cmake --build build/tsan -j"$jobs"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure
took ThreadSanitizer

echo "== bounded run of the chunk fuzzer"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "${clang[@]}" -DVORNIX_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure
took "chunk fuzzer"
