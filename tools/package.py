"""Writes the release zip and its SHA256SUMS from a built Zintora.exe.

The zip holds one folder, Zintora/, with the stripped exe, LICENSE.txt and
the Chinese guide README.txt. The texts get CRLF line ends, and the guide a
UTF-8 byte-order mark, so that Notepad shows them right. The exe's PE time
stamp and every entry's time are one fixed time (SOURCE_DATE_EPOCH, else the
time of the last commit), and the entries come in a fixed order, so one
commit always gives the same bytes.

    python3 tools/package.py EXE OUT_DIR
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRIP = "i686-w64-mingw32-strip"


def read_version():
    with open(os.path.join(TOP, "VERSION"), encoding="ascii") as f:
        return f.readline().strip()


def source_date_epoch():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    out = subprocess.run(["git", "-C", TOP, "log", "-1", "--format=%ct"], check=True,
                         capture_output=True, text=True).stdout
    return int(out)


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def stripped(exe, epoch):
    # strip writes a fresh PE time stamp, the clock's unless it is given one.
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "Zintora.exe")
        subprocess.run([STRIP, "-o", out, exe], check=True, env=env)
        with open(out, "rb") as f:
            return f.read()


def text_file(path, bom):
    with open(os.path.join(TOP, path), encoding="utf-8") as f:
        data = crlf(f.read()).encode("utf-8")
    return (b"\xef\xbb\xbf" + data) if bom else data


def write_zip(path, entries, epoch):
    # Zip times are local times without a zone; UTC keeps them the same on
    # every build machine. The format cannot go below 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(path, "w") as z:
        for name, data, mode in sorted(entries):
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = (0o100000 | mode) << 16
            z.writestr(info, data, compresslevel=9)


def main():
    exe, out_dir = sys.argv[1], sys.argv[2]
    zip_name = f"Zintora-{read_version()}-win32.zip"
    epoch = source_date_epoch()
    entries = [
        ("Zintora/Zintora.exe", stripped(exe, epoch), 0o755),
        ("Zintora/LICENSE.txt", text_file("LICENSE", bom=False), 0o644),
        ("Zintora/README.txt", text_file("dist/README.txt", bom=True), 0o644),
        ("Zintora/CHANGES.txt", text_file("dist/CHANGES.txt", bom=True), 0o644),
    ]
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    zip_path = os.path.join(out_dir, zip_name)
    write_zip(zip_path, entries, epoch)
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(os.path.join(out_dir, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {zip_name}\n")
    print(f"{zip_path}\n{digest}")


if __name__ == "__main__":
    main()
