#!/usr/bin/env bash
# Starts a private PostgreSQL server for the tests (unix socket only, no TCP), and prints the
# environment lines that point the tests at it:
#   eval "$(scripts/test-postgres.sh start DIR)"  ...  scripts/test-postgres.sh stop DIR
# The server runs as the "postgres" user when started by root. Nothing of the machine's own
# clusters is touched.
set -euo pipefail
cmd="${1:?start or stop}"
dir="${2:?folder for the server}"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -n "$bin" ] || { echo "echo 'PostgreSQL server programs not found; external-database tests are skipped' >&2"; exit 0; }
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$cmd" in
  start)
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U tarvo >"$dir/initdb.log" 2>&1
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w \
      -o "-k $dir -c listen_addresses='' -p 54329" start >/dev/null
    "$bin/psql" -h "$dir" -p 54329 -U tarvo -d postgres -qc "CREATE DATABASE tarvo_ext" >/dev/null
    printf '[tarvo_ext]\nhost=%s\nport=54329\nuser=tarvo\ndbname=tarvo_ext\n' "$dir" >"$dir/pg_service.conf"
    echo "export PGSERVICEFILE='$dir/pg_service.conf' TARVO_TEST_PG_SERVICE=tarvo_ext"
    ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
esac
