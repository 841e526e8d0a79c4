#!/usr/bin/env bash
# Purchases survive a restart: the purchase scenario buys machine 1, queue place 1 and colours 1 to 3
# (the fourth colour), then quits; the next run on the same data directory restores them all half a
# second after the shop's first frame, straight at the second stage, without confetti.
set -uo pipefail
game=$(realpath "$1")
dir=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$dir" && "$game" --headless --script shop-purchases.txt --data-dir "$work/data" --seed 1 --log) > "$work/first.txt" 2>&1
cat > "$work/s.txt" <<'SCRIPT'
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 0.35
get Game/Colors/BuyColor3/Confetti ParticleSystem.isPlaying
get Game/Machines/BuyMachine1/Confetti ParticleSystem.isPlaying
get Game/Customers/Queue/BuyQueue1/PlaceConfetti ParticleSystem.isPlaying
wait 3
get Game/Machines/BuyMachine1/Machine1 activeInHierarchy
get #RollingMachine[machineID=1] _hasWhiteSilicone
get Game/Customers/Queue/BuyQueue1/QueuePlace1 activeInHierarchy
get #CustomerGenerator ElementCount
get #Camera fieldOfView
get Game/Stage2Shelf activeInHierarchy
get Game/Colors/BuyColor3/Stand/Slot3/SiliconeCube activeInHierarchy
get Game/Colors/BuyColor4/Stand/Slot4/SiliconeCube activeInHierarchy
get #MoneyManager MyMoney
SCRIPT
"$game" --headless --script "$work/s.txt" --data-dir "$work/data" --seed 1 --log > "$work/second.txt" 2>&1
fail=0
for want in 'Confetti.ParticleSystem.isPlaying = false' 'BuyMachine1/Confetti.ParticleSystem.isPlaying = false' \
    'PlaceConfetti.ParticleSystem.isPlaying = false' 'Machine1.activeInHierarchy = true' '_hasWhiteSilicone = true' \
    'QueuePlace1.activeInHierarchy = true' 'ElementCount = 4.0' 'fieldOfView = 72.10477' \
    'Stage2Shelf.activeInHierarchy = true' 'Slot3/SiliconeCube.activeInHierarchy = true' \
    'Slot4/SiliconeCube.activeInHierarchy = false' 'MyMoney = 2550'; do
  grep -q -F -- "$want" "$work/second.txt" || { echo "second run: no line containing: $want"; fail=1; }
done
if grep -q -F 'isPlaying = true' "$work/second.txt"; then echo "second run: confetti at the restore"; fail=1; fi
if grep -q -F 'script error' "$work/second.txt"; then fail=1; fi
# Analytics: each purchase once from the first run; the restore fires machine 1's event again only.
count() { grep -c -F "\"eventId\":\"$1\"" "$work/data/analytics.jsonl"; }
[ "$(count Color_3_Unlocked)" = 1 ] || { echo "Color_3_Unlocked: $(count Color_3_Unlocked) lines"; fail=1; }
[ "$(count Customer_1_Unlocked)" = 1 ] || { echo "Customer_1_Unlocked: $(count Customer_1_Unlocked) lines"; fail=1; }
[ "$(count Machine_2_Unlocked)" = 2 ] || { echo "Machine_2_Unlocked: $(count Machine_2_Unlocked) lines"; fail=1; }
if [ "$fail" != 0 ]; then
  echo "---- first run ----"; grep -v SaveData "$work/first.txt" | tail -20
  echo "---- second run ----"; grep -v SaveData "$work/second.txt"
  echo "---- analytics ----"; cat "$work/data/analytics.jsonl"
fi
exit $fail
