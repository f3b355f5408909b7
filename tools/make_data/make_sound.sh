#!/usr/bin/env bash
# Synthesises the sound cue played after a prediction: a short two-tone chime
# (E6 then C7, each a sine with a soft attack and a bell-like fade), encoded as MP3.
# Needs sox and lame (apt-get install sox lame).
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")/../.." && pwd)/data}/crrect_answer3.mp3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=44100
sox -n -r $rate -c 1 "$tmp/a.wav" synth 0.45 sine 1318.5 fade q 0.01 0.45 0.35 vol 0.5
sox -n -r $rate -c 1 "$tmp/b.wav" synth 0.75 sine 2093.0 fade q 0.01 0.75 0.65 vol 0.45
# The second tone starts while the first still rings.
sox "$tmp/b.wav" "$tmp/b_late.wav" pad 0.18 0
sox -m "$tmp/a.wav" "$tmp/b_late.wav" -c 2 "$tmp/chime.wav" norm -3
lame --quiet -b 128 --resample 44.1 --tt "Kazusora chime" "$tmp/chime.wav" "$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"
