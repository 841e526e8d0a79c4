#!/usr/bin/env bash
# The Debian package as a player gets it: CPack builds it from this build tree, dpkg -x unpacks it
# into a scratch root, and the unpacked game, started from another folder with no path to the
# sources, plays a short script headless and keeps its save in the XDG data folder.
#   install.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
if ! command -v dpkg-deb >/dev/null; then
  echo "no dpkg-deb on this machine: not a Debian system"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.txt; do [ -f "$f" ] && { echo "---- $(basename "$f") ----"; tail -30 "$f"; }; done
  exit 1
}

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.txt" 2>&1 || fail "cpack failed"
deb=$(ls "$work"/out/silicone-shop_*.deb 2>/dev/null) || fail "no package made"
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
dpkg-deb -f "$deb" Depends > "$work/depends.txt"
grep -q "libsdl2" "$work/depends.txt" && grep -q "fonts-dejavu-core" "$work/depends.txt" \
  || fail "the package does not declare what the game needs"

# The menu entry starts the installed executable and names an icon that the package ships.
desktop="$root/usr/share/applications/silicone-shop.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "/usr/games/silicone-shop" ] || fail "desktop entry runs '$exec_line'"
[ -x "$root$exec_line" ] || fail "desktop entry's $exec_line is not in the package"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  # A PNG's width and height: big-endian words at bytes 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] \
    || fail "no ${size}x${size} icon $icon.png"
done

# Started from an unrelated folder, with a home of its own and the XDG default.
game="$root/usr/games/silicone-shop"
mkdir -p "$work/elsewhere" "$work/home"
# A toy made and sold from taps alone: cube, machine, cut, toy, the waiting customer.
cat > "$work/elsewhere/sell.txt" <<'SCRIPT'
setpref TutorialDone 1
wait 1.2
tap MainMenu/MenuUI/ShopButton
wait-scene Game
wait 5.55
frames 1
tap Game/Colors/BuyColor0/Stand/Slot0/SiliconeCube
frames 24
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 3
tap Game/Machines/BuyMachine0/Machine0/TapZone
wait 4
tap Game/Machines/BuyMachine0/Machine0/Silicone/TwistHolder/Twist
tap-screen 352 290
wait 0.25
get #MoneyManager MyMoney
quit
SCRIPT
run() {
  (cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$game" "$@")
}
run --version > "$work/version.txt" 2>&1 || fail "--version failed"
grep -q -F "assets: $root/usr/share/games/silicone-shop/assets" "$work/version.txt" \
  || fail "the installed game does not read its installed assets"
grep -q -F "data folder (saves): $work/home/.local/share/silicone-shop" "$work/version.txt" \
  || fail "the installed game does not save in the XDG data folder"
# XDG_DATA_HOME moves the folder; --data-dir, wherever it stands, names another.
(cd "$work/elsewhere" && XDG_DATA_HOME="$work/xdg" "$game" --help) > "$work/help.txt" 2>&1 || fail "--help failed"
grep -q -F "data folder (saves): $work/xdg/silicone-shop" "$work/help.txt" || fail "--help ignores XDG_DATA_HOME"
run --version --data-dir "$work/fresh" > "$work/version-dir.txt" 2>&1 || fail "--version --data-dir failed"
grep -q -F "data folder (saves): $work/fresh" "$work/version-dir.txt" || fail "--version ignores a later --data-dir"
run --headless --script sell.txt --seed 1 > "$work/first.txt" 2>&1 || fail "the first run failed"
grep -q -F "MyMoney = 85" "$work/first.txt" || fail "the first run sold no toy"
grep -q "^\[error\]\|^\[exception\]" "$work/first.txt" && fail "the first run logged an error"
[ -f "$work/home/.local/share/silicone-shop/prefs.sqlite" ] || fail "no save in ~/.local/share/silicone-shop"
printf 'store\nquit\n' > "$work/elsewhere/store.txt"
run --headless --script store.txt --seed 1 > "$work/second.txt" 2>&1 || fail "the second run failed"
grep -q -F '"PlayerMoney":85' "$work/second.txt" || fail "the second run did not find the first run's money"
echo "package $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs and plays"
