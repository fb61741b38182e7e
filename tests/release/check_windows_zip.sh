#!/usr/bin/env bash
# Unpacks a Windows zip (win64 or win32) as a user would and checks it: the
# program, the manual, the README and the licence in one folder, every text
# with Windows line ends, the README no wider than a console, and the
# program for the zip's processor, with its manifest for that processor and
# a version resource that names the zip's version. The program asks for no
# more Windows than its README says (its subsystem version) and needs no
# DLL but the two every Windows has.
#
# Usage: check_windows_zip.sh ZIP FOLDER
set -u
zip=$(realpath "$1")
work=$2
if [ ! -f "$zip" ]; then
    echo "no zip at $zip: make it first (cmake --workflow --preset package-windows)"
    exit 1
fi
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

(cd "$work" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
folder="$work/$(basename "$zip" .zip)"
expected="LICENSE.txt README.txt zembrisk.exe zembrisk.txt"
held=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | LC_ALL=C sort | xargs)
[ "$held" = "$expected" ] || fail "$(basename "$folder")/ holds \"$held\", not \"$expected\""
for file in zembrisk.txt README.txt LICENSE.txt; do
    [ -f "$folder/$file" ] || continue
    # Every line feed has its carriage return.
    line_feeds=$(tr -cd '\n' <"$folder/$file" | wc -c)
    crlf_lines=$(grep -c $'\r$' "$folder/$file")
    if [ "$line_feeds" -eq 0 ] || [ "$crlf_lines" -ne "$line_feeds" ]; then
        fail "$file does not end its lines with CR LF"
    fi
done
grep -q "^ZEMBRISK(1)" "$folder/zembrisk.txt" 2>/dev/null || fail "zembrisk.txt is not the manual"
if grep -q $'\b' "$folder/zembrisk.txt" 2>/dev/null; then
    fail "zembrisk.txt holds overstrikes"
fi
# The manual is Windows's: none of what only Linux has.
linux=$(grep -o -E -f "$(dirname "$0")/linux_only_words.txt" "$folder/zembrisk.txt" 2>/dev/null |
    sort -u | xargs)
[ -z "$linux" ] || fail "zembrisk.txt speaks of $linux, which Windows has not"

wide=$(tr -d '\r' <"$folder/README.txt" 2>/dev/null | awk 'length > 80' | wc -l)
[ "$wide" -eq 0 ] || fail "README.txt has $wide lines over 80 columns"

# Resource types 0x10 (the version) and 0x18 (the manifest).
headers=$(x86_64-w64-mingw32-objdump -p "$folder/zembrisk.exe" 2>/dev/null)
resources=$(sed -n 's/^[0-9a-f]*   Entry: ID: 0x\(0000[0-9a-f]*\),.*/\1/p' <<<"$headers" | xargs)
[ "$resources" = "000010 000018" ] ||
    fail "zembrisk.exe holds the resources \"$resources\", not a version and a manifest"
name=$(basename "$zip" .zip)
windows=${name##*-}
version=${name#zembrisk-}
version=${version%-*}
# What each zip's README says of its program (doc/windows/win64.txt and
# win32.txt): its format, the manifest's processor, the newest subsystem
# version it may ask for (XP x64, NT 4.0).
case $windows in
win64) want="pei-x86-64 amd64 5.2" ;;
win32) want="pei-i386 x86 4.0" ;;
*) want="" && fail "$name names no Windows it is for" ;;
esac
read -r format processor subsystem <<<"$want"
have_format=$(sed -n 's/.*file format \(.*\)$/\1/p' <<<"$headers")
[ "$have_format" = "$format" ] || fail "zembrisk.exe is $have_format, not $format"
grep -q -a "processorArchitecture=\"$processor\"" "$folder/zembrisk.exe" ||
    fail "the manifest of zembrisk.exe does not name the processor $processor"
have_subsystem=$(awk '$1 == "MajorSubsystemVersion" { major = $2 }
    $1 == "MinorSubsystemVersion" { minor = $2 } END { print major "." minor }' <<<"$headers")
if [ "${have_subsystem%.*}" -gt "${subsystem%.*}" ] || { [ "${have_subsystem%.*}" -eq "${subsystem%.*}" ] &&
    [ "${have_subsystem#*.}" -gt "${subsystem#*.}" ]; }; then
    fail "zembrisk.exe asks for Windows $have_subsystem, newer than $subsystem"
fi
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | LC_ALL=C sort | xargs)
[ "$dlls" = "kernel32.dll msvcrt.dll" ] || fail "zembrisk.exe needs the DLLs \"$dlls\""
grep -q "for $([ "$windows" = win64 ] && echo 64 || echo 32)-bit Windows" "$folder/README.txt" ||
    fail "README.txt does not say which Windows this program is for"
# Each value follows its key's terminating zero and up to a word of padding.
python3 - "$folder/zembrisk.exe" "$version" <<'PYTHON' || fail "the version resource does not say $version"
import re
import sys
data = open(sys.argv[1], "rb").read()
for key in ("ProductVersion", "FileVersion"):
    value = re.escape(key.encode("utf-16-le")) + b"(?:\0\0){1,2}" + \
        re.escape((sys.argv[2] + "\0").encode("utf-16-le"))
    if not re.search(value, data):
        sys.exit(1)
PYTHON

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the zip unpacks into $(basename "$folder")/: texts in CR LF, a $format program for" \
    "Windows $have_subsystem or later with its version resource and manifest, needing $dlls"
