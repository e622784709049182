#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the built program into a temporary prefix and from the Debian
# package that CPack makes, and runs each installed copy from a folder of
# its own: it must start and find its data folder.
#   tests/install_test.sh BUILD/zadiriz
set -euo pipefail
binary=$1
build=$(cd "$(dirname "$binary")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_installed() {
  local prefix=$1
  for file in bin/zadiriz share/applications/zadiriz.desktop share/man/man1/zadiriz.1.gz \
              share/doc/zadiriz/copyright share/icons/hicolor/scalable/apps/zadiriz.svg \
              share/mime/packages/zadiriz.xml share/thumbnailers/zadiriz.thumbnailer; do
    [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
  done
  [ -d "$prefix/share/zadiriz" ] || { echo "missing after install: share/zadiriz"; exit 1; }
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && "$prefix/bin/zadiriz" --headless --dump-text title.txt)
  grep -q "PRESS  ANY  KEY  TO  CONTINUE" "$work/elsewhere/title.txt" ||
    { echo "the installed program did not show its title"; exit 1; }
  "$prefix/bin/zadiriz" --version | grep -q '^zadiriz '
  # The first help page comes from the installed data folder, since the
  # folder the program runs in has none.
  printf '<Space><Enter>n<Enter><Enter><Enter>' >"$work/elsewhere/help.keys"
  (cd "$work/elsewhere" && "$prefix/bin/zadiriz" --keys help.keys --dump-text help.txt)
  grep -q "THE COMMAND KEYS AT A GLANCE" "$work/elsewhere/help.txt" ||
    { echo "the installed program did not find its help files"; exit 1; }
  # The window is a module installed apart: found, it is what says that
  # there is no display.
  if [ -e "$build/zadiriz-window.so" ]; then
    (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 \
      "$prefix/bin/zadiriz" --mute 2>window.txt) && { echo "a window opened without a display"; exit 1; }
    grep -q "cannot open a window" "$work/elsewhere/window.txt" ||
      { echo "the installed program did not find its window:" "$(cat "$work/elsewhere/window.txt")"; exit 1; }
  fi
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_installed "$work/prefix"

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null 2>&1)
  deb=$(ls "$work"/package/*.deb)
  dpkg-deb --field "$deb" Package | grep -qx zadiriz
  dpkg-deb -x "$deb" "$work/root"
  check_installed "$work/root/usr"
fi
echo "install: ok"
