#!/usr/bin/env bash
# Makes every sound of the game as an Ogg Vorbis file in folder $1: the
# letters and tile values spoken by espeak-ng, the events synthesised by sox.
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

encode() {  # encode WAV NAME
  oggenc -Q -q 3 "$1" -o "$out/$2.ogg"
}
spoken() {  # spoken TEXT NAME
  espeak-ng --stdout "$1" >"$work/$2.wav"
  encode "$work/$2.wav" "$2"
}
tone() {  # tone NAME SOX-EFFECTS...: one mono clip, faded in and out
  local name=$1
  shift
  sox -n -r 44100 -c 1 -b 16 "$work/$name.wav" "$@" fade t 0.005 -0 0.03
  encode "$work/$name.wav" "$name"
}
notes() {  # notes NAME WAVE SECONDS FREQUENCY...: notes one after another
  local name=$1 wave=$2 length=$3
  shift 3
  local parts=()
  for f in "$@"; do
    sox -n -r 44100 -c 1 -b 16 "$work/$name-$f.wav" synth "$length" "$wave" "$f" vol 0.6 fade t 0.005 -0 0.02
    parts+=("$work/$name-$f.wav")
  done
  sox "${parts[@]}" "$work/$name.wav"
  encode "$work/$name.wav" "$name"
}

for letter in {a..z}; do spoken "$letter" "$letter"; done
for value in 1 2 3 4 5 8 10; do spoken "$value" "$value"; done

tone place      synth 0.12 pluck 220 vol 0.9
tone delete     synth 0.22 sine 700-250 vol 0.6
notes ok        sine 0.1 660 990
tone notok      synth 0.35 square 140 vol 0.35
tone beep       synth 0.15 sine 1000 vol 0.6
tone swipe      synth 0.3 pinknoise highpass 1500 vol 0.8
notes spell     triangle 0.09 880 1175 1480 1760
tone reveal     synth 0.4 sine 300-1200 vol 0.6
tone ward       synth 0.5 sine 330 synth 0.5 sine mix 495 vol 0.4
tone mystery    synth 0.5 sine 520 tremolo 11 90 vol 0.6
tone curse      synth 0.5 sawtooth 320-70 vol 0.35
tone bless      synth 0.4 pluck 1320 vol 0.9
tone disenchant synth 0.45 triangle 1400-350 tremolo 24 70 vol 0.6
tone blast      synth 0.5 brownnoise fade q 0 0.5 0.45 vol 0.9
