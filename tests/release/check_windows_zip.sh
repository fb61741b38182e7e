#!/usr/bin/env bash
# Unpacks the Windows zip as a user would and checks it: the program, the
# manual, the README and the licence in one folder, every text with Windows
# line ends, the README no wider than a console, and the program with its
# manifest and a version resource that names the zip's version.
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
linux=$(grep -o -E '/dev/tty|/dev/full|\bTERM\b|SIG[A-Z]+|tail -n' "$folder/zembrisk.txt" 2>/dev/null | sort -u | xargs)
[ -z "$linux" ] || fail "zembrisk.txt speaks of $linux, which Windows has not"

wide=$(tr -d '\r' <"$folder/README.txt" 2>/dev/null | awk 'length > 80' | wc -l)
[ "$wide" -eq 0 ] || fail "README.txt has $wide lines over 80 columns"

# Resource types 0x10 (the version) and 0x18 (the manifest).
resources=$(x86_64-w64-mingw32-objdump -p "$folder/zembrisk.exe" 2>/dev/null |
    sed -n 's/^[0-9a-f]*   Entry: ID: 0x\(0000[0-9a-f]*\),.*/\1/p' | xargs)
[ "$resources" = "000010 000018" ] ||
    fail "zembrisk.exe holds the resources \"$resources\", not a version and a manifest"
version=$(basename "$zip" .zip | sed 's/^zembrisk-\(.*\)-win64$/\1/')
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
echo "the zip unpacks into $(basename "$folder")/: texts in CR LF, the version resource and manifest"
