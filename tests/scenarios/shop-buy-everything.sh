#!/usr/bin/env bash
# Every item of the shop bought in the order it is offered, from a large balance: each tag takes the
# whole price and hands the next tag on; the store and the analytics show every purchase; the next run
# on the same data directory restores them all. Seed 1.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/first.txt" <<'SCRIPT'
setpref TutorialDone 1
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 1.55
set #MoneyManager MyMoney 100000
wait 0.3
tap Game/Machines/BuyMachine1/PriceTag
tap Game/Machines/BuyMachine2/PriceTag
tap Game/Customers/Queue/BuyQueue1/PriceTag
tap Game/Customers/Queue/BuyQueue2/PriceTag
tap Game/Customers/Queue/BuyQueue3/PriceTag
tap Game/Customers/Queue/BuyQueue4/PriceTag
tap Game/Colors/BuyColor1/PriceTag
tap Game/Colors/BuyColor2/PriceTag
tap Game/Colors/BuyColor3/PriceTag
wait 2
tap Game/Colors/BuyColor4/PriceTag
tap Game/Colors/BuyColor5/PriceTag
get #MoneyManager MyMoney
store
quit
SCRIPT
cat > "$work/second.txt" <<'SCRIPT'
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 3.05
get Game/Machines/BuyMachine2/Machine2 activeInHierarchy
get #RollingMachine[machineID=2] _hasWhiteSilicone
get Game/Customers/Queue/BuyQueue4/QueuePlace4 activeInHierarchy
get Game/Customers/Queue/BuyQueue3/QueuePlace3 activeInHierarchy
get Game/Colors/BuyColor5/Stand/Slot5/SiliconeCube activeInHierarchy
get #CustomerGenerator ElementCount
get #Camera fieldOfView
get #MoneyManager MyMoney
SCRIPT
"$game" --headless --script "$work/first.txt" --data-dir "$work/data" --seed 1 > "$work/first.out" 2>&1
"$game" --headless --script "$work/second.txt" --data-dir "$work/data" --seed 1 > "$work/second.out" 2>&1
fail=0
# The prices: 1000 + 3000, 250 + 2000 + 4000 + 4600, 100 + 1600 + 4500 + 4800 + 5000 = 30850.
for want in 'MyMoney = 69150' '"Active_machine_10":1000.0' '"Active_machine_20":3000.0' \
    '"Active_queue_10":250.0' '"Active_queue_20":2000.0' '"Active_queue_30":4000.0' '"Active_queue_40":4600.0' \
    '"Active_color_10":100.0' '"Active_color_20":1600.0' '"Active_color_30":4500.0' '"Active_color_40":4800.0' \
    '"Active_color_50":5000.0' '"PlayerMoney":69150'; do
  grep -q -F -- "$want" "$work/first.out" || { echo "first run: no line containing: $want"; fail=1; }
done
for want in 'Machine2.activeInHierarchy = true' '_hasWhiteSilicone = true' 'QueuePlace4.activeInHierarchy = true' \
    'QueuePlace3.activeInHierarchy = true' 'Slot5/SiliconeCube.activeInHierarchy = true' 'ElementCount = 6.0' \
    'fieldOfView = 72.10477' 'MyMoney = 69150'; do
  grep -q -F -- "$want" "$work/second.out" || { echo "second run: no line containing: $want"; fail=1; }
done
for out in first second; do
  if grep -q -E 'script error|\[error\]|\[exception\]' "$work/$out.out"; then echo "$out run: an error"; fail=1; fi
done
count() { grep -c -F "\"eventId\":\"$1\"" "$work/data/analytics.jsonl"; }
for e in Customer_1_Unlocked Customer_2_Unlocked Customer_3_Unlocked Customer_4_Unlocked Color_1_Unlocked \
    Color_2_Unlocked Color_3_Unlocked Color_4_Unlocked Color_5_Unlocked; do
  [ "$(count "$e")" = 1 ] || { echo "$e: $(count "$e") lines in the analytics"; fail=1; }
done
if [ "$fail" != 0 ]; then
  echo "---- first run ----"; grep -v SaveData "$work/first.out" | tail -20
  echo "---- second run ----"; grep -v SaveData "$work/second.out"
fi
exit $fail
