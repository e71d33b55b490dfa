# Sourced by the scripts that start programs. Whatever `spawn` has started is stopped when the script ends, however it
# ends.

children=()

# Runs a command in the background, in a process group of its own; its id is then in $spawned.
spawn() {
    set -m
    "$@" </dev/null &
    set +m
    spawned=$!
    children+=("$spawned")
}

is_running() {
    kill -0 "$1" 2>/dev/null
}

# Stops the children that are still there, the youngest first.
stop_children() {
    local index
    trap '' INT TERM HUP
    for ((index = ${#children[@]} - 1; index >= 0; index--)); do
        ! is_running "${children[index]}" || kill -- "-${children[index]}" || true
        wait "${children[index]}" || true
    done 2>/dev/null
    children=()
}

trap stop_children EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# start_server PROGRAM LOG PORT [OPTION]...
# Returns once the server listens, with its id, address and port in $server, $server_url and $server_port. Fails when it
# has ended instead.
start_server() {
    local program=$1 log=$2 port=$3
    shift 3
    spawn "$program" --listen "127.0.0.1:$port" "$@" >"$log" 2>&1
    server=$spawned
    until server_url=$(sed -n 's/.*listening on //p' "$log") && [ -n "$server_url" ]; do
        is_running "$server" || return 1
        sleep 0.05
    done
    server_port=${server_url##*:}
    server_port=${server_port%%/*}
}
