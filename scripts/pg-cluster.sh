#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests.
#   pg-cluster.sh start DIR [tests]   initdb + start in DIR; prints the conninfo to use
#   pg-cluster.sh stop DIR            stops the cluster and removes DIR
# "tests": a cluster whose databases live seconds (./test) runs no autovacuum:
# its workers, a process each, cost more than they save there, and a vacuum
# of a template's catalogs drops the relation cache file its copies start
# warm with. Benchmarks keep it, as a real server does.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=${1:?start|stop}; dir=${2:?folder}; use=${3:-}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  chmod 700 "$dir"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust --locale=C -E UTF8 >"$dir/initdb.log" 2>&1
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 300
shared_buffers = 128MB
CONF
  [ "$use" = tests ] && echo "autovacuum = off" >>"$dir/data/postgresql.conf"
  # sockets: trust (the test runner); TCP: passwords, for the logon tests
  cat >"$dir/data/pg_hba.conf" <<HBA
local all all trust
host  all all 127.0.0.1/32 scram-sha-256
HBA
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null
  as_owner psql -h "$dir" -p "$port" -U postgres -d postgres -qAt >/dev/null <<SQL
CREATE ROLE corvane_test LOGIN SUPERUSER PASSWORD 'corvane-test-pw';
SQL
  # the operating-system user, for trusted (peer) logons over the socket
  me=$(id -un)
  [ "$me" != postgres ] && as_owner psql -h "$dir" -p "$port" -U postgres -d postgres -qAt \
      -c "CREATE ROLE \"$me\" LOGIN SUPERUSER" >/dev/null
  echo "host=$dir port=$port user=postgres"
  ;;
stop)
  [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*) echo "usage: $0 start DIR [tests] | stop DIR" >&2; exit 2 ;;
esac
