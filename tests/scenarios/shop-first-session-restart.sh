#!/usr/bin/env bash
# A first session broken off after two customers (the run quits) and played on in a second run on the
# same data directory: the balance and the stored step flags come back, the scripted customers start
# again, the steps already shown are skipped, and the tutorial still ends with "TutorialDone" = 1.
set -uo pipefail
game=$(realpath "$1")
dir=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both runs on one data directory (a later --data-dir wins over the one the runner gives).
echo "#args --data-dir $work/data" > "$work/first.txt"
sed -n '1,/^#> "cutSilicone":1/p' "$dir/shop-first-session.txt" >> "$work/first.txt"
echo quit >> "$work/first.txt"
echo "#args --data-dir $work/data" > "$work/second.txt"
cat >> "$work/second.txt" <<'SCRIPT'
echo == second run: the balance and the stored steps are back, the customers start again
wait 4
get Game/Tutorial/ChooseBlue active
#> ChooseBlue.active = true
get #MoneyManager MyMoney
#> MyMoney = 102
wait 2
get #CharacterControllerGame requestColor
#> requestColor = {"r":0.0,"g":1.0,"b":1.0,"a":1.0}
get #CharacterControllerGame ChangeValue
#> ChangeValue = 51
echo == the cut was shown in the first run: no cut hint, but the drop still counts
tap Game/Colors/BuyColor0/Stand/Slot0/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 1.5
get Game/Tutorial/CutSilicone active
#> CutSilicone.active = false
get #TutorialManager2 nextColor
#> nextColor = true
wait 1.5
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
get Game/Tutorial/ThrowToMan active
#> ThrowToMan.active = false
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
get #MoneyManager MyMoney
#> MyMoney = 153
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":0.0,"g":1.0,"b":1.0,"a":1.0}
tap Game/Colors/BuyColor0/Stand/Slot0/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 3
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":1.0,"g":1.0,"b":0.0,"a":1.0}
echo == the second colour is bought in this run: its cube comes
tap Game/Colors/BuyColor1/PriceTag
get Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube activeInHierarchy
#> activeInHierarchy = true
tap Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 3
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":1.0,"g":1.0,"b":0.0,"a":1.0}
tap Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 3
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
get #MoneyManager MyMoney
echo == the balance passes 250 in this run: the customer-place hint
get Game/Tutorial/UnlockCharacter active
#> UnlockCharacter.active = true
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":0.49803922,"g":1.0,"b":0.49803922,"a":1.0}
tap Game/Colors/BuyColor0/Stand/Slot0/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 1.5
tap Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 6
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
get #TutorialManager2 redCustomerCounter
#> redCustomerCounter = 5
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":1.0,"g":1.0,"b":0.0,"a":1.0}
echo == from the table; the payment leaves more than 400: the last (lime) customers come
tap Game/Colors/BuyColor1/Stand/Slot1/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 3
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.5
get #TutorialManager2 redCustomerCounter
#> redCustomerCounter = 2
wait 6
get #CharacterControllerGame requestColor
#> requestColor = {"r":0.75,"g":1.0,"b":0.25,"a":1.0}
echo == the lime customer is left waiting: the next lime customer ends it
wait 32
get #TutorialManager2 isTutorialDone
#> isTutorialDone = true
store
#> "TutorialDone":1
quit
SCRIPT
cd "$dir" && bash run.sh "$game" "$work/first.txt" && bash run.sh "$game" "$work/second.txt"
