#!/usr/bin/env bash
# Runs one audio test program under Wine with a private audio device whose output lands in a
# file, so the test can check what it played sample by sample:
#   tools/audio-sink.sh [--paced] [--record RAW | --record-noise] [--record-format F]
#                       [--record-rate R] [--record-channels C] [--rate R] [--] COMMAND [ARGS...]
# COMMAND is the whole command line of the program, Wine first (ctest gives it the emulator:
# `bash tools/audio-sink.sh --paced -- /usr/lib/wine/wine64 tests.exe`).
#
# What the program finds:
# - Wine's audio driver set to ALSA in the prefix ($WINEPREFIX, Wine's default without it), and
#   ALSA_CONFIG_PATH pointing at a configuration of its own whose default device is ALSA's
#   `file` plugin: whatever the program plays through waveOut or WASAPI arrives, in the
#   program's own format, in the WAV file named by ZK_AUDIO_CAPTURE (a Linux path: open it as
#   "Z:" + path, as CapturedAudio in tests/support does). Each opening of the device starts the
#   file anew, so read it once the device is closed. Its header says integer PCM even for
#   float samples.
# - Without --paced, the file plugin writes into ALSA's null device: nothing is paced, a clip
#   "plays" faster than real time, so assert nothing about timing. With --paced, a private
#   PulseAudio null sink (`nullout`, at --rate, 48000 by default) behind the file plugin plays
#   in real time, for latency, underrun and streaming checks; ZK_AUDIO_PACED=1 then. parec
#   records the sink's monitor into ZK_AUDIO_MONITOR (raw s16le stereo at the sink's rate) in
#   fragments of 1 ms: a sample is there about when the sink takes it, not a device buffer
#   later as in the file plugin's capture. Raw s16le stereo written into the pipe named by
#   ZK_AUDIO_PROBE plays into the same sink through a native pacat of 1 ms latency, for
#   timing the path from a client to that recording.
# - With --record RAW: the default capture device reads a private PulseAudio null sink
#   (`nullin`) that pacat feeds with the raw file RAW (s16le, 48000 Hz, 2 channels unless said
#   otherwise) over and over until the program ends; a recording therefore holds that signal
#   from some point of its loop on. ZK_AUDIO_RECORD names RAW for the program to compare with.
#   --record-noise makes RAW itself: one second of random bytes in that format, new each run.
# The PulseAudio server is the script's own (its own runtime folder, home and socket), started
# before the program and stopped by its PID after it; the program's exit status is the script's.
# The folder with the configuration and the capture is removed afterwards, or kept and named on
# the error stream when the program fails.
#
# From a test folder's CMakeLists.txt, through zk_add_test_program's RUNNER:
#   zk_add_test_program(audio-output-tests LABEL audio SOURCES ... LIBRARIES ...
#                       RUNNER ${ZK_AUDIO_SINK} --paced)
set -uo pipefail

paced=
record=
record_format=s16le
record_rate=48000
record_channels=2
rate=48000
while [ $# -gt 0 ]; do
  case "$1" in
    --paced) paced=1 ;;
    --record) record=$(realpath "$2") || exit 2; shift ;;
    --record-noise) record=noise ;;
    --record-format) record_format=$2; shift ;;
    --record-rate) record_rate=$2; shift ;;
    --record-channels) record_channels=$2; shift ;;
    --rate) rate=$2; shift ;;
    --) shift; break ;;
    -*) echo "audio-sink: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ $# -gt 0 ] || { sed -n '2,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
if [ -n "$record" ] && [ "$record" != noise ] && [ ! -f "$record" ]; then
  echo "audio-sink: the signal to record, $record, is not a file" >&2
  exit 2
fi

# Wine is the program's own when the command starts with it.
wine=/usr/lib/wine/wine64
case "$(basename "$1")" in wine | wine64) wine=$1 ;; esac
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-audio.XXXXXX")
if [ "$record" = noise ]; then
  record="$work/noise.raw"
  head -c $((record_rate * record_channels * 2)) /dev/urandom >"$record"
fi
pulse_pid=
monitor_pid=
probe_pid=
feeder_pid=
loop_pid=
watchdog_pid=

# pacat goes first: the cat writing into its pipe then ends on the broken pipe.
stop_servers() {
  local pid
  for pid in "$watchdog_pid" "$monitor_pid" "$probe_pid" "$feeder_pid" "$loop_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  watchdog_pid=
  monitor_pid=
  probe_pid=
  feeder_pid=
  loop_pid=
  if [ -n "$pulse_pid" ]; then
    kill "$pulse_pid" 2>/dev/null
    wait "$pulse_pid" 2>/dev/null
    pulse_pid=
  fi
}
trap stop_servers EXIT
trap 'exit 130' INT TERM

# The private PulseAudio: the paced sink and the recording's sink, whose monitor is read.
start_pulseaudio() {
  mkdir -p "$work/pulse/runtime" "$work/pulse/home"
  chmod 700 "$work/pulse/runtime"
  local args=(--daemonize=no --exit-idle-time=-1 -n --realtime=no --disable-shm=yes
    --log-target=file:"$work/pulse/log"
    --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1")
  if [ -n "$paced" ]; then
    args+=(--load="module-null-sink sink_name=nullout rate=$rate format=s16le channels=2 norewinds=1")
  fi
  if [ -n "$record" ]; then
    args+=(--load="module-null-sink sink_name=nullin rate=$record_rate format=$record_format channels=$record_channels norewinds=1")
  fi
  # Above the programs it serves where it may be (as a system's sound server runs), so that a
  # test's busy threads starve the program rather than the sink; as it is elsewhere.
  XDG_RUNTIME_DIR="$work/pulse/runtime" PULSE_RUNTIME_PATH="$work/pulse/runtime" \
    HOME="$work/pulse/home" nice -n -10 pulseaudio "${args[@]}" </dev/null >/dev/null 2>&1 &
  pulse_pid=$!
  # The clients: this server only, never one they would start themselves.
  printf 'autospawn = no\n' >"$work/pulse/client.conf"
  export PULSE_SERVER="unix:$work/pulse/native" PULSE_CLIENTCONFIG="$work/pulse/client.conf"
  local tries
  for tries in $(seq 100); do
    [ -S "$work/pulse/native" ] && pactl info >/dev/null 2>&1 && return 0
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "audio-sink: the private PulseAudio server did not start (its log: $work/pulse/log)" >&2
  exit 1
}

# pacat plays the signal into nullin again and again, so that the monitor is never silent; it
# reads a pipe that a loop of cat keeps full.
start_feeder() {
  mkfifo "$work/feed"
  pacat --playback --device=nullin --raw --format="$record_format" --rate="$record_rate" \
    --channels="$record_channels" <"$work/feed" >/dev/null 2>&1 &
  feeder_pid=$!
  (while cat "$record"; do :; done) >"$work/feed" 2>/dev/null &
  loop_pid=$!
}

# The paced sink's monitor, recorded with the smallest fragments, and the native client that
# plays what is written into the probe pipe. The script holds the pipe open, so that pacat
# waits on it rather than ending between writers.
start_monitor() {
  parec --device=nullout.monitor --raw --format=s16le --rate="$rate" --channels=2 \
    --latency-msec=1 >"$work/monitor.raw" 2>/dev/null &
  monitor_pid=$!
  mkfifo "$work/probe"
  pacat --playback --device=nullout --raw --format=s16le --rate="$rate" --channels=2 \
    --latency-msec=1 <"$work/probe" >/dev/null 2>&1 &
  probe_pid=$!
  exec 8>"$work/probe"
  export ZK_AUDIO_MONITOR="$work/monitor.raw" ZK_AUDIO_PROBE="$work/probe"
}

# Should the script itself be killed (a test's time-out), its servers end within a second.
start_watchdog() {
  local script=$$ servers=("$pulse_pid" $monitor_pid $probe_pid $feeder_pid $loop_pid)
  (
    exec </dev/null >/dev/null 2>&1
    while kill -0 "$script"; do sleep 1; done
    kill "${servers[@]}"
  ) &
  watchdog_pid=$!
}

# ALSA's configuration for the program: this file alone, not the system's (whose pulse.conf
# would send the default device to any reachable PulseAudio).
write_alsa_config() {
  local slave='{ type null }'
  [ -n "$paced" ] && slave='{ type pulse; device "nullout" }'
  local playback="{ type file; slave.pcm $slave; file \"$work/capture.wav\"; format \"wav\" }"
  {
    if [ -n "$record" ]; then
      printf 'pcm.!default {\n  type asym\n  playback.pcm %s\n' "$playback"
      printf '  capture.pcm { type pulse; device "nullin.monitor" }\n}\n'
    else
      printf 'pcm.!default %s\n' "$playback"
    fi
    printf 'ctl.!default { type hw card 0 }\n'
  } >"$work/asound.conf"
  export ALSA_CONFIG_PATH="$work/asound.conf"
  export ZK_AUDIO_CAPTURE="$work/capture.wav"
}

if [ -n "$paced" ] || [ -n "$record" ]; then
  start_pulseaudio
fi
[ -n "$record" ] && start_feeder
[ -n "$paced" ] && start_monitor
[ -n "$pulse_pid" ] && start_watchdog
write_alsa_config
[ -n "$paced" ] && export ZK_AUDIO_PACED=1
[ -n "$record" ] && export ZK_AUDIO_RECORD="$record"

"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1 ||
  { echo "audio-sink: Wine's audio driver could not be set to ALSA" >&2; exit 1; }

status=0
"$@" 8>&- || status=$?
stop_servers
if [ "$status" -eq 0 ]; then
  rm -rf "$work"
else
  echo "audio-sink: the program ended with status $status; its capture and configuration are in $work" >&2
fi
exit "$status"
