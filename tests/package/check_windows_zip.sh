#!/usr/bin/env bash
# Unpacks the Windows zip as a user would and checks it: the program, the
# manual, the README and the licence in one folder, and every text with
# Windows line ends. The program it holds is left unpacked for the
# transcript table, which runs next.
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
held=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%P\n' 2>/dev/null | LC_ALL=C sort | xargs)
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

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the zip unpacks into $(basename "$folder")/ with every text in CR LF"
