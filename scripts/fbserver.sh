#!/usr/bin/env bash
# The project's own Firebird 3 server on 127.0.0.1 port 3051: its own configuration,
# security database, SYSDBA password and lock folder under one folder; nothing
# system-wide is changed or used. Usage: fbserver.sh start|stop|status
set -euo pipefail

FBDIR=${VELMAR_FBSERVER_DIR:-${TMPDIR:-/tmp}/velmar-fbserver}
PORT=${VELMAR_FBSERVER_PORT:-3051}
PASSWORD=${VELMAR_FBSERVER_PASSWORD:-vondelrip}
SERVER_BIN=${VELMAR_FIREBIRD_BIN:-/usr/sbin/firebird}
PIDFILE=$FBDIR/server.pid
# The folder of the project's engine plugin (libvelmar_udr.so: the server file procedures
# and file functions); the build puts it in <build>/firebird/plugins/udr. CTest passes its
# build's folder; by hand, the dev build's, else the release build's.
if [ -n "${VELMAR_UDR_DIR:-}" ]; then
  UDR_DIR=$VELMAR_UDR_DIR
else
  root=$(cd "$(dirname "$0")/.." && pwd)
  UDR_DIR=$root/build/dev/firebird/plugins/udr
  [ -f "$UDR_DIR/libvelmar_udr.so" ] || [ ! -f "$root/build/release/firebird/plugins/udr/libvelmar_udr.so" ] \
    || UDR_DIR=$root/build/release/firebird/plugins/udr
fi

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }
# A server of this folder: the server program, started with this folder as its FIREBIRD
# folder (what start below gives it). A process number alone proves nothing: the number
# left behind by a server that has gone may belong to another program by now, or to the
# server of another checkout; neither is ever counted, restarted or stopped.
is_ours() {
  local pid=$1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$SERVER_BIN")" ] || return 1
  # (grep reads it all: an early exit would break the pipe under pipefail)
  tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -xF "FIREBIRD=$FBDIR" >/dev/null
}
# The server of this folder: the one the pid file names, else one whose pid file was lost
# (a run killed half way, a folder cleaned by hand).
our_pid() {
  local pid
  if [ -f "$PIDFILE" ]; then
    pid=$(cat "$PIDFILE")
    if is_ours "$pid"; then echo "$pid"; return 0; fi
  fi
  for exe in /proc/[0-9]*/exe; do
    pid=${exe#/proc/}; pid=${pid%/exe}
    if is_ours "$pid"; then echo "$pid"; return 0; fi
  done
  return 1
}

# Whether the process has ended: gone, or a zombie that its parent has not reaped yet.
ended() {
  local state
  kill -0 "$1" 2>/dev/null || return 0
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}
# Waits until the process has ended, at most the seconds given: what takes moments on an
# idle machine may take many seconds on a busy one, so the bounds are generous and the
# wait ends as soon as the process has.
wait_ended() {
  local until=$((SECONDS + $2))
  while ! ended "$1"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.05
  done
}

export FIREBIRD=$FBDIR FIREBIRD_LOCK=$FBDIR/lock FIREBIRD_TMP=$FBDIR/tmp

start() {
  # A server of this folder left running (a test run killed half way) is restarted: it may
  # carry an older configuration or plugin, and its run is over.
  if pid=$(our_pid); then
    echo "fbserver: a server of $FBDIR still runs (pid $pid); restarting it" >&2
    stop_quiet
  fi
  if port_answers; then
    echo "fbserver: port $PORT on 127.0.0.1 is taken by another program; cannot start" >&2
    exit 1
  fi
  [ -x "$SERVER_BIN" ] || { echo "fbserver: $SERVER_BIN not found (run scripts/setup.sh)" >&2; exit 1; }
  if [ ! -f "$UDR_DIR/libvelmar_udr.so" ]; then
    echo "fbserver: the engine plugin libvelmar_udr.so is not in $UDR_DIR (build the project first, or set VELMAR_UDR_DIR)" >&2
    exit 1
  fi
  mkdir -p "$FBDIR/lock" "$FBDIR/tmp" "$FBDIR/data"
  # What Debian's Firebird 3 server takes from $FIREBIRD (seen with strace): firebird.conf,
  # databases.conf and plugins.conf, and the character-set module ($(root)/intl in the
  # installed fbintl.conf). The plugins ($(dir_plugins): the engine, the UDR engine),
  # fbintl.conf and the messages stay in the compiled-in folder of the installed engine.
  # So intl must be linked here (plugins and messages are linked for builds that do look
  # here), and plugins.conf below names the folder of our UDR module before the installed
  # one; the UDR engine loads the module when a routine that names it is created or run.
  local fbroot=${VELMAR_FIREBIRD_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
  for item in intl plugins firebird.msg; do
    [ -e "$FBDIR/$item" ] || ln -s "$fbroot/$item" "$FBDIR/$item"
  done
  cat > "$FBDIR/plugins.conf" <<CONF
Plugin = UDR {
	Module = \$(dir_plugins)/udr_engine
	Config = UDR_config
}
Config = UDR_config {
	path = $UDR_DIR
	path = \$(dir_plugins)/udr
}
CONF
  cat > "$FBDIR/firebird.conf" <<CONF
RemoteServicePort = $PORT
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $FBDIR/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
  if [ ! -f "$FBDIR/security3.fdb" ] || [ "$(cat "$FBDIR/password" 2>/dev/null)" != "$PASSWORD" ]; then
    rm -f "$FBDIR/security3.fdb"
    echo "create database '$FBDIR/security3.fdb' user SYSDBA;" | isql-fb -q >/dev/null
    printf "create user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$PASSWORD" \
      | isql-fb -q -user SYSDBA "$FBDIR/security3.fdb" >/dev/null
    echo "$PASSWORD" > "$FBDIR/password"
  fi
  "$SERVER_BIN" > "$FBDIR/server.out" 2>&1 &
  echo $! > "$PIDFILE"
  # The server answers within moments, or within minutes on a busy machine; it is given
  # two, and the wait ends as soon as it answers or has ended.
  local until=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$until" ]; do
    if port_answers; then echo "fbserver: running on 127.0.0.1:$PORT (pid $(cat "$PIDFILE"))"; exit 0; fi
    if ! our_pid >/dev/null; then break; fi
    sleep 0.05
  done
  echo "fbserver: the server did not answer on port $PORT; its output:" >&2
  cat "$FBDIR/server.out" >&2 || true
  stop_quiet
  exit 1
}

stop_quiet() {
  local pid
  pid=$(our_pid) || { rm -f "$PIDFILE"; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  # Ended when this returns, so that a start that follows finds the port free and no
  # server of this folder: killed when it has not ended after a minute, and waited for.
  if ! wait_ended "$pid" 60; then
    kill -KILL "$pid" 2>/dev/null || true
    wait_ended "$pid" 60 || echo "fbserver: the server (pid $pid) did not end" >&2
  fi
  rm -f "$PIDFILE"
}

case "${1:-}" in
  start) start ;;
  stop)
    if our_pid >/dev/null; then stop_quiet; echo "fbserver: stopped"; else rm -f "$PIDFILE"; echo "fbserver: not running"; fi ;;
  status)
    if pid=$(our_pid); then echo "fbserver: running (pid $pid, port $PORT)"; else echo "fbserver: not running"; exit 3; fi ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
