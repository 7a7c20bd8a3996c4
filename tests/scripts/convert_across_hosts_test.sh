#!/usr/bin/env bash
# Runs the multi-host script (and the manual's inline GNU parallel recipe)
# with "hosts" on this machine: a stand-in for ssh runs each command in the
# home folder with a login shell, as sshd does, and one host cannot be
# reached. The reachable hosts convert their files, every line is tagged
# with its host, the unreachable host's files are left in a list that a
# second run with --skip-existing finishes; the recipe converts every file.
#   convert_across_hosts_test.sh MORVALE_EXECUTABLE
set -euo pipefail

program=$(realpath "${1:?usage: convert_across_hosts_test.sh MORVALE_EXECUTABLE}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=$here/scripts/convert_across_hosts.sh
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d /tmp/morvale-hosts-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "convert_across_hosts_test: $*" >&2; exit 1; }

# parallel and the program keep their files in the test's own folders.
export HOME=$work/home XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/hosts" "$work/out" "$work/out2" "$work/pictures/sub" "$work/bin"
unset DISPLAY WAYLAND_DISPLAY
ln -s "$program" "$work/bin/morvale"
export PATH=$work/bin:$PATH

cat >"$work/ssh" <<'SSH'
#!/usr/bin/env bash
# ssh [OPTION...] HOST [--] COMMAND...: runs COMMAND here in the home folder
# with the login shell in SHELL, which parallel's remote wrapper runs the
# job with; host-down cannot be reached.
while [[ "${1:-}" == -* ]]; do shift; done
host=$1; shift
[ "${1:-}" = -- ] && shift
if [ "$host" = host-down ]; then
  echo "ssh: connect to host $host port 22: Connection refused" >&2
  exit 255
fi
export SHELL=/bin/bash
echo "$host" >>"$HOSTS/runs"
cd "$HOME"
exec bash -c "$*"
SSH
chmod +x "$work/ssh"
export PARALLEL_SSH=$work/ssh HOSTS=$work/hosts

# Nine pictures, one in a subfolder and one named with a blank, listed
# relative to the list's folder with a comment and a blank line among them.
names=(p1 p2 p3 p4 p5 "p 6" sub/p7 p8 p9)
{
  echo "# the frames"
  for name in "${names[@]}"; do
    cp "$here/samples/sunset.tga" "$work/pictures/$name.tga"
    echo "$name.tga"
    [ "$name" = p3 ] && echo
  done
} >"$work/pictures/frames.lst"
expected_all=$(for name in "${names[@]}"; do basename "$name.jpg"; done | sort)

# Three hosts, the third down: round-robin shards give it p3, "p 6" and p9.
cd "$work/pictures"
status=0
bash "$script" frames.lst "$work/out" host-a,host-b,host-down >"$work/run.out" 2>"$work/run.err" || status=$?
[ "$status" = 1 ] || { cat "$work/run.out" "$work/run.err"; fail "exit status $status with a host down"; }
expected=$(printf '%s\n' p1.jpg p2.jpg p4.jpg p5.jpg p7.jpg p8.jpg | sort)
[ "$(ls "$work/out" | sort)" = "$expected" ] || fail "output folder holds: $(ls "$work/out")"
# Every line names its host; the lost host's files are in a list beside the list.
grep -qv -e '^host-a: ' -e '^host-b: ' "$work/run.out" && fail "untagged output: $(cat "$work/run.out")"
grep -qx 'host-down: ssh: connect to host host-down port 22: Connection refused' "$work/run.err" ||
  fail "the lost host is not named: $(cat "$work/run.err")"
kept=$work/pictures/frames.not-converted-3.lst
grep -qx "morvale-across-hosts: host-down: not every file of its shard was converted; its files are listed in $kept; run them again with --skip-existing" \
  "$work/run.err" || fail "no line names the files left: $(cat "$work/run.err")"
[ "$(cat "$kept")" = "$(printf 'p3.tga\np 6.tga\np9.tga')" ] || fail "the list left holds: $(cat "$kept")"
[ -z "$(find "$work/pictures" -name '.frames.lst.shard-*')" ] || fail "shards were left behind"

# The list left, fed back on the hosts that are up, finishes the run; the
# whole list again with --skip-existing converts nothing anew.
bash "$script" "$kept" "$work/out" host-a,host-b --skip-existing >"$work/again.out" 2>&1 ||
  { cat "$work/again.out"; fail "the second run failed"; }
[ "$(ls "$work/out" | sort)" = "$expected_all" ] || fail "after the second run: $(ls "$work/out")"
before=$(stat -c '%n %i %Y' "$work/out"/* | sort)
bash "$script" frames.lst "$work/out" host-a,host-b --skip-existing >"$work/third.out" 2>&1 ||
  { cat "$work/third.out"; fail "the third run failed"; }
[ "$(stat -c '%n %i %Y' "$work/out"/* | sort)" = "$before" ] || fail "the third run touched outputs"
grep -q '^host-a: Files left as they were (their output was there): 5$' "$work/third.out" ||
  fail "the third run did not leave host-a's files: $(cat "$work/third.out")"

# The manual's inline recipe, as printed (over "SSH", from the home folder).
recipe=$(sed -n '/With GNU parallel over SSH/,/<\/code><\/pre>/p' "$here/docs/manual.html" |
  sed -n '/<pre><code>/,/<\/code><\/pre>/p' |
  sed -e 's/<pre><code>//' -e 's/<\/code><\/pre>//' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' |
  sed -e 's|1/render1,1/render2,1/render3|1/host-a,1/host-b,1/host-c|' -e "s|/shared/out|$work/out2|")
[ -n "$recipe" ] || fail "the manual's recipe was not found"
bash -c "$recipe" >"$work/recipe.log" 2>&1 || { cat "$work/recipe.log"; fail "the manual's recipe failed"; }
[ "$(ls "$work/out2" | sort)" = "$expected_all" ] || { cat "$work/recipe.log"; fail "the recipe converted: $(ls "$work/out2")"; }
echo "convert_across_hosts_test: two hosts converted, the lost host's files finished by a second run; the recipe converted ${#names[@]}"
