#!/usr/bin/env bash
# Runs COMMAND as on a machine without a desktop session: no session bus
# address and no dbus-launch to start a bus, so libdbus's autolaunch fails
# when Qt's accessibility bridge asks for the bus, as it does there. An
# installed dbus-launch is hidden in a private mount namespace (as root, or
# in a user namespace); where neither is allowed the test is skipped (77).
#   without_session_bus.sh COMMAND [ARGUMENT...]
set -euo pipefail

unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
launcher=$(command -v dbus-launch || true)
[ -n "$launcher" ] || exec "$@"

hide='mount --bind /dev/null "$0" && exec "$@"'
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  exec unshare -m bash -c "$hide" "$launcher" "$@"
elif unshare -r -m true 2>/dev/null; then
  exec unshare -r -m bash -c "$hide" "$launcher" "$@"
fi
echo "without_session_bus: cannot hide $launcher (no mount namespace)"
exit 77
