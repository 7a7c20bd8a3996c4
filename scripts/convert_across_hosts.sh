#!/usr/bin/env bash
# Converts the files a list names on several machines with GNU parallel: the
# list is split into one shard per host (beside it, so relative entries keep
# their meaning), and each host runs one morvale over its shard, converting
# its files side by side on all of the host's processors.
#   morvale-across-hosts LIST OUTPUT_FOLDER HOST[,HOST...] [MORVALE_OPTION...]
# The hosts are parallel's --sshlogin entries (":" is this machine). The list,
# its files, the output folder and the working folder must lie at the same
# paths on every host (shared storage): each host runs in the working folder
# it was started from. MORVALE names the program on the hosts (default:
# morvale); PARALLEL may hold further options for GNU parallel (--retries 3,
# say).
# Every line a host prints starts with the host's name. The shard of a host
# that failed, or could not be reached, is kept beside the list as
# LIST.not-converted-N.lst and named at the end: run it again (on any hosts,
# or with morvale -i alone), with --skip-existing so that what was converted
# is not converted again. The exit status is 0 only when every host converted
# every file of its shard.
set -euo pipefail

me=morvale-across-hosts
usage() { echo "usage: $me LIST OUTPUT_FOLDER HOST[,HOST...] [MORVALE_OPTION...]" >&2; exit 2; }
[ $# -ge 3 ] || usage
# "--": a list or folder whose name begins with "-" is no option.
list=$(realpath -e -- "$1") || usage
output=$(realpath -e -- "$2") || usage
IFS=, read -r -a hosts <<<"$3"
shift 3
[ ${#hosts[@]} -gt 0 ] || usage
command -v parallel >/dev/null || { echo "$me: GNU parallel is not installed" >&2; exit 2; }

# Round-robin shards of the list's entries (its blank and "#" lines left
# out), so each host gets as many files as the next; a host left without
# any gets no shard.
shard_prefix=$(mktemp -u "$(dirname "$list")/.$(basename "$list").shard-XXXXXX-")
trap 'rm -f "$shard_prefix"*' EXIT
grep -v -e '^#' -e '^[[:space:]]*$' "$list" |
  split --number="r/${#hosts[@]}" --numeric-suffixes --additional-suffix=.lst - "$shard_prefix"
shards=("$shard_prefix"*.lst)
[ -s "${shards[0]}" ] || { echo "$me: $list names no files" >&2; exit 1; }

# Prefixes each line with the host's name (taken as text, never as a pattern).
tag() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    printf '%s: %s\n' "$1" "$line"
  done
}

# One run of the program on one host over its shard, in this working folder;
# its standard output and error are tagged apart, and its exit status noted.
run_on_host() {
  local host=$1 shard=$2
  shift 2
  { {
    status=0
    parallel --will-cite --quote --sshlogin "1/$host" --jobs 1 --workdir . \
      "${MORVALE:-morvale}" -i {} -o "$output" "$@" ::: "$shard" || status=$?
    printf '%s\n' "$status" >"$shard.status"
  } 2>&1 1>&3 3>&- | tag "$host" >&2; } 3>&1 | tag "$host"
}

# The hosts side by side, one job each.
pids=()
for i in "${!shards[@]}"; do
  [ -s "${shards[$i]}" ] || continue
  run_on_host "${hosts[$i]}" "${shards[$i]}" "$@" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

failed=0
for i in "${!shards[@]}"; do
  shard=${shards[$i]}
  [ -s "$shard" ] || continue
  status=$(cat "$shard.status" 2>/dev/null || echo 255)
  [ "$status" = 0 ] && continue
  failed=1
  base=$(basename "$list")
  kept="$(dirname "$list")/${base%.*}.not-converted-$((i + 1)).lst"
  mv -f -- "$shard" "$kept"
  printf '%s: %s: not every file of its shard was converted; its files are listed in %s; run them again with --skip-existing\n' \
    "$me" "${hosts[$i]}" "$kept" >&2
done
exit "$failed"
