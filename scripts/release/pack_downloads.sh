#!/usr/bin/env bash
# Packs the downloads the presets' builds in WORK made the parts of, into
# DIST, each in the form its platform's users expect:
#   zembrisk-VERSION-win64.zip          one folder: the program, its manual,
#   zembrisk-VERSION-win32.zip          a README and the licence, in CR LF;
#                                       for x64 Windows, and for x86
#   freedos/ZEMBRISK.ZIP                the FreeDOS package, named as
#                                       FreeDOS names its packages (8.3,
#                                       the version in its LSM): its layout,
#                                       8.3 names, DOS attributes, a README
#                                       for DOS, the sources in
#                                       SOURCE\ZEMBRISK\SOURCES.ZIP
#   zembrisk-VERSION-web.zip            the site, the one-file page, the
#                                       manual as text, a README and the
#                                       project's README.md, which tells the
#                                       script interface
#   zembrisk-VERSION-linux-ARCH.tar.gz  for the build machine's own and
#                                       each architecture of the table:
#                                       the static program the linux-static
#                                       preset built for it, its manual
#                                       page and the licence
#
# Usage: pack_downloads.sh VERSION WORK DIST
set -euo pipefail
version=$1
work=$2
dist=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
stage=$work/stage
rm -rf "$stage"

for windows in win64:windows win32:windows32; do
    name=${windows%%:*}
    built=$work/${windows#*:}
    folder=$stage/$name/zembrisk-$version-$name
    mkdir -p "$folder"
    cp "$built/zembrisk.exe" "$folder/"
    cp "$built/documents/windows/"{zembrisk.txt,README.txt,LICENSE.txt} "$folder/"
    "$here/pack.py" zip "$dist/zembrisk-$version-$name.zip" "$stage/$name"
done

folder=$stage/freedos
mkdir -p "$folder/APPINFO" "$folder/BIN" "$folder/DOC/ZEMBRISK" "$folder/SOURCE/ZEMBRISK"
cp "$work/dos/documents/dos/ZEMBRISK.LSM" "$folder/APPINFO/"
cp "$work/dos/zembrisk.com" "$folder/BIN/ZEMBRISK.COM"
cp "$work/dos/documents/dos/"{README.TXT,ZEMBRISK.TXT,LICENSE.TXT} "$folder/DOC/ZEMBRISK/"
cp "$work/SOURCES.ZIP" "$folder/SOURCE/ZEMBRISK/"
# In a folder of its own: the release's other downloads are named by their
# version, and a FreeDOS package only by what it is.
mkdir -p "$dist/freedos"
"$here/pack.py" zip "$dist/freedos/ZEMBRISK.ZIP" "$folder" --dos

folder=$stage/web/zembrisk-$version-web
mkdir -p "$folder"
cp -R "$work/web/site/." "$folder/"
cp "$work/web/zembrisk-$version.html" "$work/web/documents/"{zembrisk.txt,README.txt} \
    "$top/README.md" "$folder/"
"$here/pack.py" zip "$dist/zembrisk-$version-web.zip" "$stage/web"

for name in "$(dpkg --print-architecture)" $("$top/scripts/lib/linux-architectures" | cut -f1); do
    folder=$stage/linux-$name/zembrisk-$version-linux-$name
    mkdir -p "$folder"
    # What its build installed (cmake/linux/static_programs.cmake), in one
    # folder.
    installed=$work/linux-static/static/$name/install
    cp "$installed/bin/zembrisk" "$folder/"
    gzip -dc "$installed/share/man/man1/zembrisk.1.gz" >"$folder/zembrisk.1"
    cp "$top/LICENSE" "$folder/"
    "$here/pack.py" tar.gz "$dist/zembrisk-$version-linux-$name.tar.gz" "$stage/linux-$name"
done
