#!/usr/bin/env bash
# Sets up, builds and runs the main job: renders a short test file through the effect at a few settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)"

out=build/main
mkdir -p "$out"
sox -n -r 48000 -c 2 -b 24 "$out/input.wav" synth 2 sine 110 sine 165 gain -8 fade 0.01 2 0.05
render=build/release/tools/vornix-render/vornix-render
"$render" "$out/input.wav" "$out/default.wav"
"$render" --set Vyre=60 --set Shape=40 "$out/input.wav" "$out/driven.wav"
"$render" --set Vyre=90 --set Oversampling=1 --set Mix=70 "$out/input.wav" "$out/oversampled.wav"
"$render" --set Vyre=100 --at 48000:Bypass=1 "$out/input.wav" "$out/bypass-at-1s.wav"
echo "rendered into $out:"
for f in "$out"/*.wav; do
  printf '  %-28s %s\n' "$(basename "$f")" "$(sox --i -d "$f") $(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {print "peak " $3}')"
done
