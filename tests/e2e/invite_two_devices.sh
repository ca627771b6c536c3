#!/usr/bin/env bash
# Two players against a real zentrix-server on loopback: B types A's code and gets $1; A's friend
# list shows B; A collects once and a second collect is refused; the pause menu shows each id; B's
# rating feedback arrives as mail.
# Also writes the invite dialog's screenshot (WORKDIR/out/docs/invite_friends.png).
# usage: invite_two_devices.sh GAME_EXE SERVER_EXE WORKDIR
set -uo pipefail
game=$1 server=$2 work=$3
rm -rf "$work"
mkdir -p "$work/a" "$work/b" "$work/out/docs"
srv=""
cleanup() { [ -n "$srv" ] && kill "$srv" 2>/dev/null; }
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 40 "$f"; }; done
    exit 1
}
for tool in curl python3; do
    command -v "$tool" >/dev/null || fail "$tool is needed (scripts/setup.sh installs it)"
done

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
url="http://127.0.0.1:$port"
"$server" --port "$port" --db "$work/server.db" --access-log "$work/access.jsonl" --rate 0 >"$work/server.log" 2>&1 &
srv=$!
for _ in $(seq 100); do curl -sf -d pid=10 "$url/v1/api/proinfo" >/dev/null && break; sleep 0.1; done
curl -sf -d pid=10 "$url/v1/api/proinfo" >/dev/null || fail "the server did not come up"

# Fixed device ids, so the script can learn A's code the way the game will.
echo "00000000-0000-4000-8000-00000000000a" >"$work/a/device-id"
echo "00000000-0000-4000-8000-00000000000b" >"$work/b/device-id"
json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }
info_a=$(curl -sf -d pid=10 -d did=00000000-0000-4000-8000-00000000000a "$url/v2/api/userinfo") || fail "userinfo A"
code_a=$(echo "$info_a" | json 'd["info"]["code"]')
id_a=$(echo "$info_a" | json 'd["info"]["userId"]')
[ ${#code_a} -eq 8 ] || fail "A's code is $code_a"
id_b=$(curl -sf -d pid=10 -d did=00000000-0000-4000-8000-00000000000b "$url/v2/api/userinfo" | json 'd["info"]["userId"]') ||
    fail "userinfo B"

play() {  # play NAME SCRIPT
    "$game" --headless --data-dir "$work/$1" --game-server "$url" --script "$2" >"$work/$1.log" 2>&1 ||
        fail "player $1's script failed"
}

cat >"$work/b.txt" <<SCRIPT
wait 4
expect scene home
tap InviteButton
wait 1.5
expect dialog InviteFriends
expect active inputPanel
tap inputCode
type $code_a
tap getRewardBtn
wait 1
expect cash 1.00
expect stored data_user_code_used 1
expect inactive inputPanel
tap closeBtn
wait 0.8
tap SettingsButton
wait 0.8
expect dialog Pause
expect text IdLab "ID : $id_b"
tap Continue
wait 0.8
show dialog Praise OVER_CURRENT
wait 0.6
tap Star2
wait 0.3
tap contentLab
type "More levels please"
tap sendBtn
wait 1.5
expect no dialog
SCRIPT
play b "$work/b.txt"
# The feedback reached the server as B's mail.
mails=$(python3 -c "import json,sys; print(sum(1 for l in open(sys.argv[1]) if (e:=json.loads(l))['path']=='/v2/api/addmail' and e['code']==0 and e['uid']==$id_b))" "$work/access.jsonl")
[ "$mails" = 1 ] || fail "B's feedback mail was not accepted once: $(grep addmail "$work/access.jsonl")"
[ "$(curl -sf -d pid=10 -d did=00000000-0000-4000-8000-00000000000b "$url/v2/api/userinfo" | json 'd["info"]["isuse"]')" = True ] ||
    fail "B's code use is not recorded"

cat >"$work/a.txt" <<SCRIPT
wait 4
tap InviteButton
wait 1.5
expect dialog InviteFriends
expect text friendTitle "FRIEND LIST (1)"
expect text UseCountLab "(You have received 0 times)"
expect active button
wait 0.5
shot $work/out/docs/invite_friends.png
tap button
wait 1
expect cash 1.00
expect inactive button
expect active statusLab
expect text UseCountLab "(You have received 1 times)"
tap closeBtn
wait 0.8
tap SettingsButton
wait 0.8
expect text IdLab "ID : $id_a"
SCRIPT
play a "$work/a.txt"

# A second collect of the same friend is refused by the server, whoever asks.
info_a=$(curl -sf -d pid=10 -d did=00000000-0000-4000-8000-00000000000a "$url/v2/api/userinfo")
token=$(echo "$info_a" | json 'd["info"].get("token", "")')
friends=$(curl -sf -d uid="$id_a" -d pid=10 -d token="$token" "$url/v2/api/friend") || fail "friend list"
cid=$(echo "$friends" | json 'd["friends"][0]["cid"]')
[ "$(echo "$friends" | json 'd["friends"][0]["status"]')" = 1 ] || fail "the friend is not marked collected: $friends"
again=$(curl -s -d uid="$id_a" -d pid=10 -d cid="$cid" -d token="$token" "$url/v2/api/use")
[ "$(echo "$again" | json 'd["code"]')" != 0 ] || fail "a second collect was accepted: $again"
echo "ok: A=$id_a code $code_a, B=$id_b used it; A collected once, the second collect was refused"
