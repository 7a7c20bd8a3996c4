# Sourced by the screenshot scripts. start_private_display FIRST takes the
# first free X display from FIRST on, runs Xvfb (1280x800) with openbox on it
# and points the program at a scratch folder's own configuration and runtime
# folders. Everything it started, with the processes added to
# private_display_pids, is stopped and the scratch folder removed on exit.
start_private_display() {
  local display=$1
  command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox" >&2; exit 1; }
  while [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
  scratch=$(mktemp -d)
  Xvfb :$display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  private_display_pids=($!)
  trap 'kill "${private_display_pids[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
  while [ ! -e /tmp/.X11-unix/X$display ]; do sleep 0.1; done
  DISPLAY=:$display openbox >/dev/null 2>&1 &
  private_display_pids+=($!)
  sleep 1
  export DISPLAY=:$display XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
}
