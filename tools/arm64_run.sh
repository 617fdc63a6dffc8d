#!/usr/bin/env bash
# ./test --arm64, once build-arm64/ is configured with cmake/aarch64-linux-gnu.cmake: builds
# the game and its tests for 64-bit ARM and runs them under qemu-user. It is there for what a
# build for the machine's own processor hides: plain `char` is unsigned on ARM (every UTF-8
# and byte test of the game), other vector code in the picture resampling and SDL's blitters,
# other library builds. The unit tests run in one process per shard (a process under qemu
# is slow to start); then scripted runs of the real binary, each started through
# build-arm64/emulated/kiru.
set -euo pipefail
dir=$1
jobs=$(nproc)
cmake --build "$dir" -j"$jobs" --target kiru kiru_tests kiru_sdl_tests
export SDL_AUDIODRIVER=dummy
qemu=$(grep -m1 '^CMAKE_CROSSCOMPILING_EMULATOR' "$dir/CMakeCache.txt" | cut -d= -f2- || true)
[ -n "$qemu" ] || qemu=$(command -v qemu-aarch64)

# Unit tests left out here, each with why. All of them run in ./test and ./test --sanitize.
left_out=(
  "BrowserProcessTest.RefusedAddressesAndAMissingOpenerStartNothing|qemu-user runs posix_spawn's vfork as a plain fork, so the parent never hears that the program does not exist"
  "BrowserProcessTest.TheFileManagerRefusesWhatIsNotAFolderOfOurs|the same: its last case is a file manager that does not exist"
  "Shapes/SceneChangeDrawingTest.*/*_1920x1080|three of the five window shapes: the layout is the same code on every processor; 1280x720 (the canvas) and 1080x2400 (portrait, resampled) prove the pixels on ARM"
  "Shapes/SceneChangeDrawingTest.*/*_2400x1080|(as above)"
  "Shapes/SceneChangeDrawingTest.*/*_1000x1000|(as above)"
)
filter=
for entry in "${left_out[@]}"; do
  name=${entry%%|*}
  echo "arm64: left out: $name: ${entry#*|}"
  filter+="${filter:+:}$name"
done

# The unit tests in shards, side by side.
logs=$dir/arm64-logs
rm -rf "$logs"; mkdir -p "$logs"
pids=()
for ((i = 0; i < jobs; i++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i "$qemu" "$dir/tests/kiru_tests" --gtest_brief=1 \
    --gtest_filter="-$filter" >"$logs/unit-$i.txt" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}" || failed=1
done
(cd "$dir/tests" && "$qemu" ./kiru_sdl_tests --gtest_brief=1) >"$logs/sdl.txt" 2>&1 || failed=1
passed=$(cat "$logs"/unit-*.txt "$logs/sdl.txt" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' | awk '{n += $1} END {print n + 0}')
fails=$(cat "$logs"/unit-*.txt "$logs/sdl.txt" | grep -c '^\[  FAILED  \] [^ ]*\.' || true)
if [ "$failed" -ne 0 ]; then
  grep -h -B30 '^\[  FAILED  \]' "$logs"/unit-*.txt "$logs/sdl.txt" | head -200
  echo "arm64: unit tests: $passed passed, $fails failed (logs in $logs)"
  exit 1
fi
echo "arm64: unit tests: $passed passed under qemu-user"

# Scripted runs of the real arm64 binary: the data check over every level and text, a first
# stage played through from the menu and its store written, a stage in English, stars by time,
# hostile and damaged stores read, the command line's refusals. The other end-to-end tests run
# in ./test and ./test --sanitize (on the machine's own build); some could not run here at all.
for entry in "gles2_matches_software|a GLES2 window under Xvfb (the GL driver is the machine's)" \
  "package_lintian|lintian checks the .deb, whose contents do not depend on the processor" \
  "install_layout|the installed layout, the same for every processor" \
  "data_folder_mounts|it mounts a tmpfs" \
  "the other end-to-end runs|time: each runs 5 to 10 times slower under qemu; ./test and ./test --sanitize run them all"; do
  echo "arm64: left out: ${entry%%|*}: ${entry#*|}"
done
cd "$dir"
ctest --output-on-failure -j"$jobs" --timeout 300 \
  -R '^(check_data|check_levels|cli_errors|hostile_stores|e2e_menu_to_stage|e2e_stage_first_play|e2e_stage_right_answer|e2e_stage_english_texts|e2e_stage_stars_by_time)$'
