#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The desktop's view of the program: the .desktop file opens pictures, the
# MIME type knows them by their content, and the thumbnailer entry makes a
# thumbnail of one when the file manager runs it as written.
#   tests/desktop_entries_test.sh BUILD/zadiriz
set -euo pipefail
binary=$1
cd "$(dirname "$0")/.."
for tool in desktop-file-validate xmllint update-mime-database; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
type=image/x-zadiriz-picture
fail() { echo "$*"; exit 1; }

desktop-file-validate packaging/zadiriz.desktop
grep -qx "MimeType=$type;" packaging/zadiriz.desktop || fail "the .desktop file does not open $type"
grep -qx 'Exec=zadiriz %f' packaging/zadiriz.desktop || fail "the .desktop file passes no file"

# The schema is checked on the system's own database first, so that a
# schema too strict or too loose is noticed.
system=/usr/share/mime/packages/freedesktop.org.xml
[ ! -e "$system" ] || xmllint --noout --relaxng tests/mime-info.rng "$system" 2>/dev/null ||
  fail "tests/mime-info.rng refuses $system"
xmllint --noout --relaxng tests/mime-info.rng packaging/zadiriz-mime.xml 2>&1 | grep -qx 'packaging/zadiriz-mime.xml validates' ||
  fail "packaging/zadiriz-mime.xml breaks the rules of shared-mime-info"
mkdir -p "$work/mime/packages"
cp packaging/zadiriz-mime.xml "$work/mime/packages/"
update-mime-database "$work/mime" 2>/dev/null
grep -qx "$type" "$work/mime/types" || fail "update-mime-database did not take $type"
# The magic record: '>0=', a length of 7, the whole header FD 00 B8 00 00 00 40.
od -An -tx1 -v "$work/mime/magic" | tr -d ' \n' | grep -q '3e303d0007fd00b800000040' ||
  fail "the magic record is not FD 00 B8 00 00 00 40 at offset 0"

# A picture made by the program, and three files that are not pictures: a
# text-screen dump shares the first three bytes of the header.
mkdir "$work/files"
printf '<Space><Enter>n<Enter><Enter><Esc><F4>1<Enter><Right*50><Down*40><Enter>y<Enter>' \
  >"$work/box.keys"
"$binary" --keys "$work/box.keys" --dump-pic "$work/files/box.pic"
cp "$work/files/box.pic" "$work/files/no-extension"
printf 'not a picture\n' >"$work/files/text.pic"
{ printf '\375\000\270\000\000\240\017'; head -c 4000 /dev/zero; } >"$work/files/screen.pic"
if command -v gio >/dev/null; then
  content_type() {
    XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$1" |
      sed -n 's/.*standard::content-type: //p'
  }
  [ "$(content_type "$work/files/box.pic")" = "$type" ] || fail "box.pic is not seen as $type"
  [ "$(content_type "$work/files/no-extension")" = "$type" ] || fail "content alone is not enough"
  [ "$(content_type "$work/files/text.pic")" != "$type" ] || fail "the name alone was enough"
  [ "$(content_type "$work/files/screen.pic")" != "$type" ] || fail "a text-screen dump is $type"
fi

# The thumbnailer entry, run as the file manager runs it.
entry=packaging/zadiriz.thumbnailer
[ "$(head -1 "$entry")" = "[Thumbnailer Entry]" ] || fail "$entry: no [Thumbnailer Entry] group"
grep -qx "MimeType=$type;" "$entry" || fail "$entry: not for $type"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "${exec_line%% *}" = zadiriz ] || fail "$entry: Exec does not run zadiriz"
command=${exec_line#zadiriz }
command=${command//%i/$work/files/no-extension}
command=${command//%o/$work/thumbnail.png}
command=${command//%s/128}
# shellcheck disable=SC2086
"$binary" $command
# Thumbnailers run without a display, often in a sandbox: the window's
# libraries are not even loaded.
# shellcheck disable=SC2086
if LD_DEBUG=libs "$binary" $command 2>&1 | grep -q 'libSDL2'; then fail "the thumbnailer loads SDL2"; fi
head -c 24 "$work/thumbnail.png" | od -An -tx1 | tr -d ' \n' | grep -q '0000008000000060$' ||
  fail "the thumbnail is not 128 by 96"
# shellcheck disable=SC2086
if "$binary" ${command//no-extension/text.pic} 2>"$work/text-pic.errors"; then fail "text.pic got a thumbnail"; fi
echo "desktop entries: ok"
