#!/usr/bin/env bash
# Configures and builds Ombrix into ./build (or $OMBRIX_BUILD_DIR). With OMBRIX_SANITIZE=1 it
# builds a Debug configuration with AddressSanitizer and UndefinedBehaviorSanitizer instead
# (default folder ./build-asan). OMBRIX_BUILD_TARGETS limits the build to those targets.
# OMBRIX_JOBS caps the parallel compile jobs (default: all cores).
# OMBRIX_DEBUG_INFO=lines keeps only line tables (enough for backtraces and sanitizer reports):
# a build that is only tested compiles and links a good deal faster.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths inside the tree are hashed relative to it, so a clone in another folder reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Precompiled headers are cached only with these.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
debug=-g
[ "${OMBRIX_DEBUG_INFO:-full}" = lines ] && debug=-g1
if [ "${OMBRIX_SANITIZE:-0}" = 1 ]; then
  build="${OMBRIX_BUILD_DIR:-build-asan}"
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DOMBRIX_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="$debug" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
else
  build="${OMBRIX_BUILD_DIR:-build}"
  # A developer's build has the benchmarks; a plain `cmake` user build does not need them.
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DOMBRIX_BENCH=ON \
    -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" >/dev/null
fi
targets=()
[ -n "${OMBRIX_BUILD_TARGETS:-}" ] && targets=(--target $OMBRIX_BUILD_TARGETS)
cmake --build "$build" --parallel "${OMBRIX_JOBS:-$(nproc)}" "${targets[@]}"
