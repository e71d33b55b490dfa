#!/usr/bin/env bash
# Usage: whole-game.sh APP SERVER
# Two real apps and the real server: an account and a guest go from launch through a whole game and back home, by real
# clicks and keys. The account then comes back in a second run.
set -euo pipefail
app=$(realpath "$1") server_program=$(realpath "$2")
cd "$(dirname "$0")/../.."
source tests/e2e/desktop.sh
source tests/e2e/player.sh
export LSAN_OPTIONS=suppressions=$PWD/tests/e2e/leaks.supp:print_suppressions=0

# A checksum of the pixels along the middle of the home screen's points label.
points_label() {
    od -An -tx1 -j $((first_pixel + (${top[$1]} + 91) * row_bytes + (${left[$1]} + 305) * 4)) -N $((110 * 4)) "$screen" | cksum
}

start_desktop 1500x1340
start_server "$server_program" "$work/server.log" 0 --db "$work/briscola.db" --poll-ms 50 || fail "the server did not start"
open_app Anna 1/2 "$app"
open_app guest 2/2 "$app"
sign_in_by_name Anna
sign_in_as_guest guest
label_before=$(points_label Anna)

play_game Anna guest

expect "the games played out" "$(sql 'SELECT count(*), min(state) FROM games')" "1|2"
expect "the players" "$(sql 'SELECT count(*), sum(consented) FROM players JOIN seats ON player_id = id')" "2|2"
expect "whether clicks, not the turn timer, played the cards" "$(sql 'SELECT sum(automatic_plays) < 4 FROM players')" 1
# Anna has staked a glove, as the options screen proposes.
due=$(sql "SELECT CASE winner WHEN seat THEN 1304 ELSE 1296 END
           FROM games, seats JOIN players ON players.id = player_id WHERE name = 'Anna'")
expect "Anna's points and gloves" "$(sql "SELECT points, gloves FROM players WHERE name = 'Anna'")" "$due|9"
[ "$(points_label Anna)" != "$label_before" ] || fail "the home screen still shows the old points"
quit_app Anna
quit_app guest

open_app Anna 1/2 "$app"
await "Anna's second window" find_window Anna
leave_screen Anna sign-in-choice 150 650
await "Anna's second sign-in" grep -q completed_splash "$work/Anna.log"
expect "the players after the second run" "$(sql 'SELECT count(*) FROM players')" 2
# A launcher stops its windows with a signal, and the app then ends by its own road as well.
kill -TERM "${process[Anna]}"
await "the app of Anna to end" has_ended "${process[Anna]}"
wait "${process[Anna]}" || fail "the app of Anna ended with status $? on a signal"

kill "$server"
wait "$server" || fail "the server ended with status $?"
echo "Anna ends on $due points."
