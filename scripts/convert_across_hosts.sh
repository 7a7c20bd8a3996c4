#!/usr/bin/env bash
# Converts the files a list names on several machines with GNU parallel: the
# list is split into one shard per host (beside it, so relative entries keep
# their meaning), and each host runs one morvale over its shard, converting
# its files side by side on all of the host's processors.
#   scripts/convert_across_hosts.sh LIST OUTPUT_FOLDER HOST[,HOST...] [MORVALE_OPTION...]
# The hosts are parallel's --sshlogin entries (":" is this machine). The list,
# its files and the output folder must lie at the same paths on every host
# (shared storage). MORVALE names the program on the hosts (default: morvale).
# The exit status is 0 only when every host converted every file of its shard.
set -euo pipefail

usage() { echo "usage: convert_across_hosts.sh LIST OUTPUT_FOLDER HOST[,HOST...] [MORVALE_OPTION...]" >&2; exit 2; }
[ $# -ge 3 ] || usage
# "--": a list or folder whose name begins with "-" is no option.
list=$(realpath -e -- "$1") || usage
output=$(realpath -e -- "$2") || usage
IFS=, read -r -a hosts <<<"$3"
shift 3
[ ${#hosts[@]} -gt 0 ] || usage
command -v parallel >/dev/null || { echo "convert_across_hosts: GNU parallel is not installed" >&2; exit 2; }

# Round-robin shards of the list's entries (its blank and "#" lines left
# out), so each host gets as many files as the next; a host left without
# any gets no shard.
shard_prefix=$(mktemp -u "$(dirname "$list")/.$(basename "$list").shard-XXXXXX-")
trap 'rm -f "$shard_prefix"*.lst' EXIT
grep -v -e '^#' -e '^[[:space:]]*$' "$list" |
  split --number="r/${#hosts[@]}" --numeric-suffixes --additional-suffix=.lst - "$shard_prefix"
find "$(dirname "$list")" -maxdepth 1 -path "$shard_prefix*.lst" -empty -delete
shards=("$shard_prefix"*.lst)
[ -e "${shards[0]}" ] || { echo "convert_across_hosts: $list names no files" >&2; exit 1; }

# One job at a time per host: one copy of the program runs per user and
# host, and it uses every processor of its host by itself.
logins=()
for host in "${hosts[@]}"; do
  logins+=(--sshlogin "1/$host")
done
parallel --will-cite --quote "${logins[@]}" --jobs 1 --halt never \
  "${MORVALE:-morvale}" -i {} -o "$output" "$@" ::: "${shards[@]}"
