#!/usr/bin/env bash
# Unpacks the Windows zip as a user would and checks it: the program, the
# manual, the README and the licence in one folder, every text with Windows
# line ends, and the program running a whole dialogue under the emulator.
#
# Usage: check_windows_zip.sh ZIP FOLDER EMULATOR [WORDS...]
#   (FOLDER: where it is unpacked, and stays for the tests that follow)
set -u
zip=$(realpath "$1")
work=$2
shift 2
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
for file in zembrisk.exe zembrisk.txt README.txt LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "the zip lacks $file in $(basename "$folder")/"
done
extra=$(cd "$folder" 2>/dev/null && ls | grep -vxE 'zembrisk\.exe|zembrisk\.txt|README\.txt|LICENSE\.txt')
[ -z "$extra" ] || fail "the zip holds more than it should: $extra"
for file in zembrisk.txt README.txt LICENSE.txt; do
    [ -f "$folder/$file" ] || continue
    # Every line feed has its carriage return.
    line_feeds=$(tr -cd '\n' <"$folder/$file" | wc -c)
    crlf_lines=$(grep -c $'\r$' "$folder/$file")
    if [ "$line_feeds" -eq 0 ] || [ "$crlf_lines" -ne "$line_feeds" ]; then
        fail "$file does not end its lines with CR LF"
    fi
done
grep -q "Transfer will take approximately" "$folder/zembrisk.txt" 2>/dev/null ||
    fail "zembrisk.txt is not the manual"
if grep -q $'\b' "$folder/zembrisk.txt" 2>/dev/null; then
    fail "zembrisk.txt holds overstrikes"
fi

output=$(printf '900 12\r\n' | "$@" "$folder/zembrisk.exe" 2>"$work/error")
status=$?
expected_end=$'Transfer will take approximately 1.250000 minutes.\r'
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/error")"
[ "${output##*$'\n'}" = "$expected_end" ] || fail "the dialogue ended with: ${output##*$'\n'}"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the zip unpacks into $(basename "$folder")/ and its program runs"
