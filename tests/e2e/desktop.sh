# Sourced, from the top of the repository, by the scripts that drive real windows: a private X server, and a mouse, a
# keyboard and an eye on it. Nothing here waits for a fixed time.
source scripts/processes.sh

work=$(mktemp -d)
# Seconds after which a wait has failed. Generous: the machine may be busy, and the programs sanitised.
patience=120

trap 'stop_children; rm -rf "$work"' EXIT

fail() {
    tail -n 60 "$work"/*.log >&2
    echo "FAILED: $*" >&2
    exit 1
}

# await WHAT COMMAND...: runs the command until it succeeds.
await() {
    local what=$1 deadline=$((SECONDS + patience))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "waited in vain for $what"
        sleep "${poll_seconds:-0.1}"
    done
}

has_ended() {
    ! is_running "$1"
}

# expect WHAT ACTUAL WANTED
expect() {
    [ "$2" = "$3" ] || fail "$1: got '$2' instead of '$3'"
}

# The 32-bit field at that offset of the frame buffer's XWD header.
screen_field() {
    od -An -tu4 --endian=big -j "$1" -N4 "$screen"
}

# start_desktop WIDTHxHEIGHT
start_desktop() {
    spawn Xvfb -displayfd 3 -screen 0 "${1}x24" -fbdir "$work" -nolisten tcp -noreset 3>"$work/display" 2>"$work/x.log"
    await "the X server" test -s "$work/display"
    export DISPLAY=:$(<"$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
    # Or the toolkit would try to launch a message bus for this display.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    screen=$work/Xvfb_screen0
    # The pixels follow the header and a colour table of 12 bytes an entry.
    first_pixel=$(($(screen_field 0) + 12 * $(screen_field 76)))
    row_bytes=$(($(screen_field 48)))
}

# pixel_is X Y CONDITION: tests an arithmetic condition on the pixel's r, g and b.
pixel_is() {
    local r g b
    read -r b g r < <(od -An -tu1 -j $((first_pixel + $2 * row_bytes + $1 * 4)) -N3 "$screen")
    (($3))
}

app_windows() {
    xdotool search --onlyvisible --name '^Briscola$' || true
}

has_windows() {
    [ "$(app_windows | wc -l)" -eq "$1" ]
}

# Prints the window's X, Y, WIDTH and HEIGHT.
geometry_of() {
    xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | xargs
}

# keys WINDOW XDOTOOL-COMMAND...
keys() {
    xdotool windowfocus --sync "$1" "${@:2}"
}
