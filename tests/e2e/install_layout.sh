#!/usr/bin/env bash
# What a player installs: `cmake --install` of the build folder into a fresh prefix holds
# the binary, the desktop entry and the icon, and under share/kiru what the game reads and
# nothing it does not (no SVG sources, generators, manifests or notes); the installed game
# finds its files there and passes the data check.
set -uo pipefail
build=$1; out=$2
rm -rf "$out"; mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }
prefix="$out/prefix"
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || { cat "$out/install.log"; fail "cmake --install"; }
for f in games/kiru share/man/man6/kiru.6.gz share/doc/kiru/copyright share/applications/kiru.desktop share/icons/hicolor/256x256/apps/kiru.png \
         share/icons/hicolor/scalable/apps/kiru.svg share/kiru/data/LevelData.json share/kiru/assets/scenes/GameScene.json \
         share/kiru/assets/art/ui/png/key.png share/kiru/assets/fonts/ui.ttf share/doc/kiru/fonts-OFL.txt \
         share/kiru/kiru-assets.json; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
extra=$(cd "$prefix/share/kiru" && find . \( -name '*.svg' -o -name '*.py' -o -name '*.md' -o -name 'manifest.json' \
        -o -name 'rig.json' -o -path '*/src/*' -o -path '*/gen/*' \) | head)
[ -z "$extra" ] || fail "installed but never read by the game: $extra"
grep -q '^Exec=kiru$' "$prefix/share/applications/kiru.desktop" || fail "the desktop entry does not start kiru"
"$prefix/games/kiru" --check-data >"$out/check.log" 2>&1 || { cat "$out/check.log"; fail "the installed game fails its data check"; }
# It read the installed files, not the source tree: without an installed scene, that scene is gone.
rm "$prefix/share/kiru/assets/scenes/EngineDemo.json"
"$prefix/games/kiru" --video none --data-dir "$out/d" --scene EngineDemo 2>"$out/err"; [ $? -eq 1 ] \
  || fail "the installed game did not read its scenes from share/kiru"
# The installed game knows its assets from the manifest: a scene file added after the build
# is not seen, and the data check names it.
cp "$prefix/share/kiru/assets/scenes/GameScene.json" "$prefix/share/kiru/assets/scenes/Extra.json"
"$prefix/games/kiru" --video none --data-dir "$out/d" --scene Extra 2>"$out/err"; [ $? -eq 1 ] \
  || fail "a scene the manifest does not list was loaded"
"$prefix/games/kiru" --check-data >"$out/check2.log" 2>&1 && fail "the data check passed a scene the manifest misses"
grep -q "assets/scenes/Extra.json: not in the asset manifest" "$out/check2.log" || { cat "$out/check2.log"; fail "the data check did not name the unlisted scene"; }
rm "$prefix/share/kiru/assets/scenes/Extra.json"
# A damaged manifest stops the game with a clear message, before any window opens.
printf '{"format": "kiru-assets-1", "scenes": ["../../etc"]}' >"$prefix/share/kiru/kiru-assets.json"
"$prefix/games/kiru" --video none --data-dir "$out/d" 2>"$out/err"; [ $? -eq 1 ] || fail "a damaged manifest did not stop the game"
grep -q "the list of the game's assets is damaged: .*kiru-assets.json: scenes\[0\]: not a plain name" "$out/err" \
  || { cat "$out/err"; fail "the damaged manifest was not named"; }
echo "install_layout: ok"
