#!/usr/bin/env bash
# A purchase stays bought whatever its price does later: with a remote discount on queue places and a
# remote price for machine 1, the first run buys queue place 1 (220) and machine 1 (800); the server
# then drops both values, and the next run, at the designer prices (250, 1000), still has both open,
# offers neither again but the next ones, and sends no second unlock event.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"CustomerMoneyChange":"-30","MachineUnlockMoney1":"800"}' > "$work/data/remote_values.json"
cat > "$work/first.txt" <<'SCRIPT'
setpref TutorialDone 1
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 1.55
set #MoneyManager MyMoney 1020
tap Game/Customers/Queue/BuyQueue1/PriceTag
tap Game/Machines/BuyMachine1/PriceTag
get #MoneyManager MyMoney
SCRIPT
"$game" --headless --script "$work/first.txt" --data-dir "$work/data" --seed 1 --log > "$work/first-out.txt" 2>&1
rm "$work/data/remote_values.json"
cat > "$work/second.txt" <<'SCRIPT'
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 1.55
get Game/Customers/Queue/BuyQueue1 BuyControl.Amount
get Game/Customers/Queue/BuyQueue1/QueuePlace1 activeInHierarchy
get Game/Customers/Queue/BuyQueue1/PriceTag activeInHierarchy
get Game/Machines/BuyMachine1/Machine1 activeInHierarchy
get Game/Machines/BuyMachine1/PriceTag activeInHierarchy
get Game/Machines/BuyMachine2/PriceTag activeInHierarchy
get Game/Customers/Queue/BuyQueue2/PriceTag activeInHierarchy
wait 3
get #RollingMachine[machineID=1] _hasWhiteSilicone
get #MoneyManager MyMoney
SCRIPT
"$game" --headless --script "$work/second.txt" --data-dir "$work/data" --seed 1 --log > "$work/second-out.txt" 2>&1
fail=0
grep -q -F 'MyMoney = 0' "$work/first-out.txt" || { echo "first run: the two purchases did not take 1020"; fail=1; }
for want in 'BuyControl.Amount = 250.0' 'QueuePlace1.activeInHierarchy = true' \
    'BuyQueue1/PriceTag.activeInHierarchy = false' 'Machine1.activeInHierarchy = true' \
    'BuyMachine1/PriceTag.activeInHierarchy = false' 'BuyMachine2/PriceTag.activeInHierarchy = true' \
    'BuyQueue2/PriceTag.activeInHierarchy = true' '_hasWhiteSilicone = true' 'MyMoney = 0'; do
  grep -q -F -- "$want" "$work/second-out.txt" || { echo "second run: no line containing: $want"; fail=1; }
done
if grep -q -F 'script error' "$work/first-out.txt" "$work/second-out.txt"; then fail=1; fi
count() { grep -c -F "\"eventId\":\"$1\"" "$work/data/analytics.jsonl"; }
[ "$(count Customer_1_Unlocked)" = 1 ] || { echo "Customer_1_Unlocked: $(count Customer_1_Unlocked) lines"; fail=1; }
if [ "$fail" != 0 ]; then
  echo "---- first run ----"; grep -v -e SaveData -e 'Check value' -e LoadData "$work/first-out.txt" | tail -20
  echo "---- second run ----"; grep -v -e SaveData -e 'Check value' -e LoadData "$work/second-out.txt" | tail -30
fi
exit $fail
