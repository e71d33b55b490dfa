# Sourced after desktop.sh: what a player sees and does in a window of 720x1280. A player is known by a name.

declare -A process window left top

# The server's database.
sql() {
    sqlite3 -readonly -cmd '.timeout 10000' "$work/briscola.db" "$1"
}

sql_gives() {
    [ "$(sql "$1")" = "$2" ]
}

# open_app PLAYER PLACE COMMAND...: PLACE is as for BRISCOLA_WINDOW.
open_app() {
    local player=$1 place=$2
    shift 2
    BRISCOLA_WINDOW=$place spawn "$@" --server "$server_url" --profile "$work/$player" >"$work/$player.log" 2>&1
    process[$player]=$spawned
}

find_window() {
    is_running "${process[$1]}" || fail "the app of $1 has ended"
    window[$1]=$(xdotool search --all --onlyvisible --pid "${process[$1]}" --name '^Briscola$') &&
        read -r "left[$1]" "top[$1]" _ < <(geometry_of "${window[$1]}")
}

# sees PLAYER X Y CONDITION
sees() {
    pixel_is $((${left[$1]} + $2)) $((${top[$1]} + $3)) "$4"
}

# shows PLAYER SCREEN: tells the screens apart by a pixel or two, mostly on the pale frame of a button.
shows() {
    local frame='r == 0xE4 && g == 0xE5 && b == 0xE0' cream='r > 235 && g > 225 && b > 190'
    case $2 in
    name-panel) sees "$1" 70 800 "$cream" ;;
    retry) sees "$1" 259 840 "$frame" ;;
    sign-in-choice) sees "$1" 560 1035 "$cream" ;;
    terms) sees "$1" 235 1000 "$frame" ;;
    home) sees "$1" 124 300 "$frame" && sees "$1" 124 1000 "$frame" ;;
    options) sees "$1" 200 950 'r > 230 && g > 150 && b < 100' ;;
    game-over) sees "$1" 44 900 "$frame" && sees "$1" 675 900 "$frame" ;;
    esac
}

await_screen() {
    await "$1's $2 screen" shows "$1" "$2"
}

# click PLAYER X Y
click() {
    is_running "${process[$1]}" || fail "the app of $1 has ended"
    xdotool mousemove --window "${window[$1]}" "$2" "$3" click 1
}

has_left_screen() {
    ! shows "$1" "$2" || { click "$1" "$3" "$4" && false; }
}

# leave_screen PLAYER SCREEN X Y: waits for the screen and clicks until it is gone, since a relayout between press and
# release swallows a click. So the point must be harmless on the screen that follows.
leave_screen() {
    await_screen "$1" "$2"
    await "$1 to leave the $2 screen" has_left_screen "$@"
}

accept_terms() {
    leave_screen "$1" terms 360 1125
    await_screen "$1" home
}

sign_in_by_name() {
    await "$1's window" find_window "$1"
    await_screen "$1" name-panel
    keys "${window[$1]}" type "$1"$'\r'
    accept_terms "$1"
}

sign_in_as_guest() {
    await "$1's window" find_window "$1"
    await_screen "$1" name-panel
    keys "${window[$1]}" key Escape
    leave_screen "$1" retry 360 760
    leave_screen "$1" sign-in-choice 150 1040
    accept_terms "$1"
}

ask_for_game() {
    leave_screen "$1" home 200 300
    leave_screen "$1" options 360 1050
}

# Every player clicks the first card of the hand, below where the end screen will be. A click out of turn does nothing.
game_moved_on_from() {
    local before=$1 player
    shift
    for player; do click "$player" 90 1095; done
    ! sql_gives "$progress" "$before"
}

# play_game PLAYER...: from the home screen through one whole game of 1 vs 1, and back.
play_game() {
    local player before progress='SELECT count(*), sum(length(moves)) FROM hands'
    for player; do ask_for_game "$player"; done
    await "the game to start" sql_gives 'SELECT state FROM games' 1
    # Read before the state, or the last card could fall between the two and leave nothing to wait for.
    while before=$(sql "$progress") && sql_gives 'SELECT state FROM games' 1; do
        await "the next card" game_moved_on_from "$before" "$@"
    done
    for player; do
        leave_screen "$player" game-over 60 900
        await_screen "$player" home
    done
}

# Back, and Back again to the question. Fails unless the app ends in good order.
quit_app() {
    # The window goes with the second press, so its release may find nothing.
    keys "${window[$1]}" key Escape Escape || true
    await "the app of $1 to end" has_ended "${process[$1]}"
    wait "${process[$1]}" || fail "the app of $1 ended with status $?"
}
