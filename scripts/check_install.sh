#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks that the installed
# program runs from there on its own: the version, a conversion that needs the
# installed GUI module, the themes, the manual, the man page, the menu
# entry with its AppStream data, the application icon, the package documents
# and the shell completions.
#   scripts/check_install.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check_install.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d /tmp/morvale-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# The menu entry and the AppStream data are named by the desktop id.
desktop_id=$(sed -n 's/^MORVALE_DESKTOP_ID:STRING=//p' "$build/CMakeCache.txt")
entry=share/applications/$desktop_id.desktop
metainfo=share/metainfo/$desktop_id.metainfo.xml

for path in bin/morvale bin/morvale-across-hosts lib/morvale/libmorvale-core.so share/morvale/gfx/handdrawn.zip share/morvale/manual/manual.html \
            share/morvale/manual/images/main-window.png \
            share/man/man1/morvale.1.gz "$entry" "$metainfo" \
            share/doc/morvale/copyright share/doc/morvale/changelog.gz \
            share/bash-completion/completions/morvale share/zsh/site-functions/_morvale \
            share/fish/vendor_completions.d/morvale.fish \
            share/icons/hicolor/48x48/apps/morvale.png share/icons/hicolor/256x256/apps/morvale.png; do
  [ -f "$prefix/$path" ] || fail "$path is not installed"
done
ls "$prefix"/lib/morvale/libmorvale-*.so >/dev/null 2>&1 || fail "no module in lib/morvale/"
[ -x "$prefix/bin/morvale-across-hosts" ] || fail "morvale-across-hosts is not executable"
{ "$prefix/bin/morvale-across-hosts" 2>&1 || true; } | grep -q '^usage: morvale-across-hosts ' || fail "morvale-across-hosts does not run"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/$entry" || fail "the menu entry is not valid"
fi
grep -qx 'Exec=morvale %f' "$prefix/$entry" || fail "the menu entry does not open files"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the AppStream data is not valid"; }
fi
# Every Targa type the menu entry opens is one the AppStream data provides.
for type in $(sed -n 's/^MimeType=//p' "$prefix/$entry" | tr ';' ' '); do
  grep -q "<mediatype>$type</mediatype>" "$prefix/$metainfo" || fail "the AppStream data lacks $type"
done
# zsh finds the completion where it looks below a prefix.
if command -v zsh >/dev/null; then
  found=$(zsh -f -c 'fpath=("$1/share/zsh/site-functions" $fpath); autoload -Uz compinit; compinit -u -D; print -r -- $_comps[morvale]' zsh "$prefix")
  [ "$found" = "_morvale" ] || fail "zsh does not find the completion (got '$found')"
fi

# The installed program, with a private per-user folder and no display.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

version=$("$prefix/bin/morvale" -v) || fail "morvale -v failed"
[ "$version" = "2.7" ] || fail "morvale -v printed '$version'"

# A frame is drawn by the module: found only in the installed ../lib/morvale/.
mkdir "$work/out"
"$prefix/bin/morvale" -q -i "$here/samples/sunset.tga" -o "$work/out" \
    --fr-solid-left=6 --fr-solid-left-color=FF0000 || fail "the framed conversion failed"
[ -s "$work/out/sunset.jpg" ] || fail "the framed conversion wrote nothing"

# The window's icons come from the installed themes: a screenshot of the
# window differs once share/morvale/gfx is gone. Needs a private X server.
if command -v Xvfb >/dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r -t 20 display_number <&3 || fail "Xvfb did not start"
  trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
  shoot() {
    mkdir -p "$1"
    DISPLAY=:$display_number QT_QPA_PLATFORM=xcb "$prefix/bin/morvale" -t "$1" || fail "morvale -t failed"
    [ -s "$1/morvale1.jpg" ] && [ -s "$1/morvale1x.jpg" ] || fail "morvale -t wrote no screenshots"
  }
  shoot "$work/themed"
  mv "$prefix/share/morvale/gfx" "$work/gfx-aside"
  shoot "$work/plain"
  mv "$work/gfx-aside" "$prefix/share/morvale/gfx"
  ! cmp -s "$work/themed/morvale1.jpg" "$work/plain/morvale1.jpg" || fail "the installed themes were not used"
fi

echo "check_install: the installed tree runs from $prefix"
