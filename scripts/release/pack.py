#!/usr/bin/env python3
"""The one archive writer of the release: the same files give the same bytes,
whoever packs them, wherever, whenever, under any umask or time zone.

  pack.py zip|tar.gz ARCHIVE FOLDER [--prefix NAME] [--files LIST] [--dos]

Packs FOLDER's files (or only those LIST names, one relative path a line)
under NAME/ (none by default), which has an entry of its own, as every
directory has, so that it unpacks with its modes and date. Every entry is
dated SOURCE_DATE_EPOCH, which
must be set, in UTC; entries come in byte order of their names, each
directory before what it holds; owners are root, modes 0755 for directories
and programs and 0644 for the rest, whatever the files' own. --dos gives a
zip's entries DOS attributes (made on DOS, read-only bit clear) in place of
Unix ones, as DOS unpackers expect.
"""

import argparse
import gzip
import io
import os
import stat
import sys
import tarfile
import time
import zipfile

# The earliest time a zip entry can carry.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC
DOS_DIRECTORY = 0x10
DOS_ARCHIVE = 0x20


def entries(folder, listed, prefix):
    """(name, path, is_directory) for every entry to pack, sorted, each
    directory before what it holds, the prefix's own first."""
    if listed is None:
        listed = []
        for top, directories, files in os.walk(folder):
            directories.sort()
            for name in files:
                listed.append(os.path.relpath(os.path.join(top, name), folder))
    names = set()
    for name in listed:
        parts = name.replace(os.sep, "/").split("/")
        for depth in range(1, len(parts)):
            names.add(("/".join(parts[:depth]), True))
        names.add(("/".join(parts), False))
    if prefix:
        yield prefix.rstrip("/"), folder, True
    for name, is_directory in sorted(names, key=lambda entry: entry[0].encode()):
        yield prefix + name, os.path.join(folder, name), is_directory


def mode_of(path, is_directory):
    if is_directory or os.stat(path).st_mode & stat.S_IXUSR:
        return 0o755
    return 0o644


def write_zip(archive, folder, prefix, listed, epoch, dos):
    when = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    with zipfile.ZipFile(archive, "w") as z:
        for name, path, is_directory in entries(folder, listed, prefix):
            info = zipfile.ZipInfo(name + ("/" if is_directory else ""), when)
            if dos:
                info.create_system = 0
                info.external_attr = DOS_DIRECTORY if is_directory else DOS_ARCHIVE
            else:
                info.create_system = 3
                kind = stat.S_IFDIR if is_directory else stat.S_IFREG
                info.external_attr = (kind | mode_of(path, is_directory)) << 16
                if is_directory:
                    info.external_attr |= DOS_DIRECTORY
            if is_directory:
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)


def write_tar_gz(archive, folder, prefix, listed, epoch):
    tar_bytes = io.BytesIO()
    with tarfile.open(fileobj=tar_bytes, mode="w", format=tarfile.GNU_FORMAT) as tar:
        for name, path, is_directory in entries(folder, listed, prefix):
            info = tarfile.TarInfo(name)
            info.mtime = epoch
            info.mode = mode_of(path, is_directory)
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if is_directory:
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            else:
                with open(path, "rb") as f:
                    data = f.read()
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data))
    # No name and no time in the gzip header.
    with open(archive, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0, compresslevel=9) as gz:
            gz.write(tar_bytes.getvalue())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("format", choices=["zip", "tar.gz"])
    parser.add_argument("archive")
    parser.add_argument("folder")
    parser.add_argument("--prefix", default="")
    parser.add_argument("--files")
    parser.add_argument("--dos", action="store_true")
    arguments = parser.parse_args()
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        sys.exit("pack.py: SOURCE_DATE_EPOCH must hold the release's time in seconds")
    prefix = arguments.prefix + "/" if arguments.prefix else ""
    listed = None
    if arguments.files:
        with open(arguments.files, encoding="utf-8") as f:
            listed = [line for line in f.read().splitlines() if line]
    if arguments.format == "zip":
        write_zip(arguments.archive, arguments.folder, prefix, listed, int(epoch), arguments.dos)
    else:
        if arguments.dos:
            sys.exit("pack.py: --dos is for zips")
        write_tar_gz(arguments.archive, arguments.folder, prefix, listed, int(epoch))


if __name__ == "__main__":
    main()
