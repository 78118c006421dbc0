#!/usr/bin/env bash
# Sets up, builds and runs the main job: renders a short test file through the effect at a few settings, plays
# it through the module in our host, and takes editor screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the job runs: the module and the two tools (and what they are built from), not the tests.
cmake --build build/release -j"$(nproc)" --target vornix_module vornix-render vornix-host

out=build/main
rm -rf "$out"
mkdir -p "$out"
render=build/release/tools/vornix-render/vornix-render
host=build/release/bin/vornix-host

sox -n -r 48000 -c 2 -b 24 "$out/input.wav" synth 2 sine 110 sine 165 gain -8 fade 0.01 2 0.05
"$render" "$out/input.wav" "$out/render-default.wav"
"$render" --set Vyre=60 --set Shape=40 "$out/input.wav" "$out/render-driven.wav"
"$render" --set Vyre=90 --set Oversampling=1 --set Mix=70 "$out/input.wav" "$out/render-oversampled.wav" \
  2>"$out/render-oversampled.latency.txt"
"$render" --set Vyre=100 --at 48000:Bypass=1 "$out/input.wav" "$out/render-bypass-at-1s.wav"

"$host" describe >"$out/describe.json"
"$host" render "$out/input.wav" "$out/host-driven.wav" --set Vyre=60 --set Shape=40
"$host" chunk save "$out/driven.chunk" --set Vyre=60 --set Shape=40
"$host" editor --chunk "$out/driven.chunk" --screenshot "$out/editor.png"
cat >"$out/editor-script.txt" <<'SCRIPT'
# Raise the Input knob by a quarter of its range, switch oversampling on, then double the panel's scale.
down 88 120
drag 88 27
up 88 27
click 60 180
down 775 196
drag 1550 392
up 1550 392
state
SCRIPT
"$host" editor --script "$out/editor-script.txt" --screenshot "$out/editor-scale2.png" >"$out/editor-state.json"

echo "results in $out:"
for f in "$out"/*.wav; do
  printf '  %-28s %s\n' "$(basename "$f")" \
    "$(sox --i -d "$f" 2>/dev/null) $(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {print "peak " $3}')"
done
for f in describe.json driven.chunk editor.png editor-scale2.png editor-state.json; do
  printf '  %s\n' "$f"
done
