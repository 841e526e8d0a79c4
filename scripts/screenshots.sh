#!/usr/bin/env bash
# Makes the README's pictures from the real game, rendered offscreen at 360x640:
# docs/screenshots/shop-stage1.png (a shop on its first stage), shop-stage2.png (after the fourth
# colour: the wider view with the front shelf), main-menu.png and level-grid.png (the menu a returning
# player lands on, and its level grid). Fixed seed and a fresh data folder, so the pictures
# change only when the game does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGET=silicone-shop scripts/setup.sh >/dev/null
out=$PWD/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Past the tutorial, with a second machine and a second queue place bought; a cyan cube mixes in
# machine 0 while the customers wait.
cat > "$work/stage1.txt" <<SCRIPT
setpref TutorialDone 1
include $PWD/tests/scenarios/include/menu-to-shop.txt
wait 1.55
set #MoneyManager MyMoney 1400
wait 0.3
tap Game/Machines/BuyMachine1/PriceTag
tap Game/Customers/Queue/BuyQueue1/PriceTag
wait 9
tap Game/Colors/BuyColor0/Stand/Slot0/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 2.5
screenshot $out/shop-stage1.png
SCRIPT

# Three machines, three queue places and four colours: the second stage.
cat > "$work/stage2.txt" <<SCRIPT
setpref TutorialDone 1
include $PWD/tests/scenarios/include/menu-to-shop.txt
wait 1.55
set #MoneyManager MyMoney 20000
wait 0.3
tap Game/Machines/BuyMachine1/PriceTag
tap Game/Machines/BuyMachine2/PriceTag
tap Game/Customers/Queue/BuyQueue1/PriceTag
tap Game/Customers/Queue/BuyQueue2/PriceTag
tap Game/Colors/BuyColor1/PriceTag
tap Game/Colors/BuyColor2/PriceTag
tap Game/Colors/BuyColor3/PriceTag
wait 10
tap Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 2.5
screenshot $out/shop-stage2.png
SCRIPT

# The menu, then its level grid.
cat > "$work/menu.txt" <<SCRIPT
setpref TutorialDone 1
wait 1.5
screenshot $out/main-menu.png
tap MainMenu/MenuUI/LevelsButton
wait 1
screenshot $out/level-grid.png
SCRIPT

for s in stage1 stage2 menu; do
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/silicone-shop --offscreen --size 360x640 --seed 1 \
    --data-dir "$work/data-$s" --script "$work/$s.txt" > "$work/$s.log" 2>&1 || { cat "$work/$s.log"; exit 1; }
done
ls -l "$out"/shop-stage1.png "$out"/shop-stage2.png "$out"/main-menu.png "$out"/level-grid.png
