#!/usr/bin/env bash
# Runs scripts/convert_across_hosts.sh with two "hosts" on this machine: a
# stand-in for ssh gives each its own runtime folder (its own lock), as two
# machines have. Every file the list names is converted exactly once.
#   convert_across_hosts_test.sh MORVALE_EXECUTABLE
set -euo pipefail

program=$(realpath "${1:?usage: convert_across_hosts_test.sh MORVALE_EXECUTABLE}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d /tmp/morvale-hosts-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "convert_across_hosts_test: $*" >&2; exit 1; }

# parallel and the program keep their files in the test's own folders.
export HOME=$work/home XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/hosts" "$work/out" "$work/pictures/sub"
unset DISPLAY WAYLAND_DISPLAY

cat >"$work/ssh" <<'SSH'
#!/usr/bin/env bash
# ssh HOST [--] COMMAND...: runs COMMAND here with HOST's own runtime folder.
# Like sshd it gives the command the login shell in SHELL, which parallel's
# remote wrapper runs the job with.
host=$1; shift
[ "${1:-}" = -- ] && shift
export SHELL=/bin/bash
export XDG_RUNTIME_DIR=$HOSTS/$host
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
echo "$host" >>"$HOSTS/runs"
exec bash -c "$*"
SSH
chmod +x "$work/ssh"
export PARALLEL_SSH=$work/ssh HOSTS=$work/hosts

# Seven pictures, one in a subfolder and one named with a blank, listed
# relative to the list's folder with a comment and a blank line among them.
names=(p1 p2 p3 p4 p5 "p 6" sub/p7)
{
  echo "# the frames"
  for name in "${names[@]}"; do
    cp "$here/samples/sunset.tga" "$work/pictures/$name.tga"
    echo "$name.tga"
    [ "$name" = p3 ] && echo
  done
} >"$work/pictures/frames.lst"

MORVALE=$program bash "$here/scripts/convert_across_hosts.sh" "$work/pictures/frames.lst" "$work/out" \
  host-a,host-b >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the run failed"; }

# Each picture once in the output folder, nothing else; the counts of the
# two runs add up to the list's length.
expected=$(for name in "${names[@]}"; do basename "$name.jpg"; done | sort)
actual=$(ls "$work/out" | sort)
[ "$actual" = "$expected" ] || fail "output folder holds: $actual"
converted=0
for count in $(sed -n 's/^Files converted: \([0-9]*\) of .*/\1/p' "$work/run.log"); do
  converted=$((converted + count))
done
[ "$converted" = "${#names[@]}" ] || { cat "$work/run.log"; fail "$converted files converted, not ${#names[@]}"; }
# Both hosts ran one shard each; the shards are gone again.
[ "$(sort "$work/hosts/runs" | uniq -c | awk '{print $1}' | paste -sd' ')" = "1 1" ] ||
  fail "runs per host: $(sort "$work/hosts/runs" | uniq -c)"
[ -z "$(find "$work/pictures" -name '*.shard-*')" ] || fail "shards were left behind"

# A list and an output folder whose names begin with "-", named relative to
# the working folder, are taken as names, not as options.
mkdir -p "$work/-dashed/-out"
cp "$here/samples/sunset.tga" "$work/-dashed/-pic.tga"
echo "-pic.tga" >"$work/-dashed/-list.lst"
(cd "$work" && MORVALE=$program bash "$here/scripts/convert_across_hosts.sh" -dashed/-list.lst -dashed/-out \
  host-a >"$work/dashed.log" 2>&1) || { cat "$work/dashed.log"; fail "the run over dashed names failed"; }
[ "$(ls "$work/-dashed/-out")" = "-pic.jpg" ] || { cat "$work/dashed.log"; fail "dashed names: $(ls "$work/-dashed/-out")"; }
echo "convert_across_hosts_test: ${#names[@]} files converted once across two hosts"
