"""Checks the release as a user gets it: the zip in build/dist and its
SHA256SUMS, unpacked the way a Linux user would unpack it.

    /usr/bin/python3 -m pytest tests/package --dist build/dist
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(TOP, "tests", "resources"))
from test_resources import raw  # noqa: E402

FILES = ["Zintora/CHANGES.txt", "Zintora/LICENSE.txt", "Zintora/README.txt", "Zintora/Zintora.exe"]


def the_zip(dist):
    zips = [n for n in os.listdir(dist) if n.endswith(".zip")]
    assert len(zips) == 1, zips
    return os.path.join(dist, zips[0])


def unpacked(dist, name):
    with tempfile.TemporaryDirectory() as d:
        subprocess.run(["unzip", "-q", the_zip(dist), "-d", d], check=True)
        with open(os.path.join(d, name), "rb") as f:
            return f.read()


def unpacked_exe(dist, work):
    subprocess.run(["unzip", "-q", the_zip(dist), "Zintora/Zintora.exe", "-d", work], check=True)
    return os.path.join(work, "Zintora", "Zintora.exe")


def source(name):
    with open(os.path.join(TOP, name), encoding="utf-8") as f:
        return f.read()


def test_zip_holds_one_folder_with_exactly_four_files(dist):
    out = subprocess.run(["unzip", "-l", the_zip(dist)], check=True, capture_output=True,
                         text=True).stdout
    names = re.findall(r"^\s*\d+\s+\S+\s+\S+\s+(\S.*)$", out, re.M)
    assert sorted(names) == FILES, names
    assert re.search(r"\s4 files$", out.strip()), out


def test_sha256sums_verifies_the_zip(dist):
    with open(os.path.join(dist, "SHA256SUMS"), encoding="ascii") as f:
        lines = f.read().splitlines()
    assert len(lines) == 1 and lines[0].endswith("  " + os.path.basename(the_zip(dist))), lines
    done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=dist, capture_output=True, text=True)
    assert done.returncode == 0 and done.stdout.strip().endswith(": OK"), done.stdout + done.stderr


def test_guide_and_changelog_are_utf8_with_bom_and_crlf_for_notepad(dist):
    for name in ["README.txt", "CHANGES.txt"]:
        data = unpacked(dist, "Zintora/" + name)
        assert data.startswith(b"\xef\xbb\xbf"), (name, data[:8])
        assert b"\n" not in data.replace(b"\r\n", b""), f"{name}: a line end without CR"
        assert data[3:].decode("utf-8") == source("dist/" + name).replace("\n", "\r\n")


def test_license_is_mit_with_crlf(dist):
    data = unpacked(dist, "Zintora/LICENSE.txt")
    assert not data.startswith(b"\xef\xbb\xbf")
    assert b"\n" not in data.replace(b"\r\n", b""), "a line end without CR"
    text = data.decode("ascii")
    assert text == source("LICENSE").replace("\n", "\r\n")
    assert text.startswith("MIT License") and "Copyright (c) 2026 Zintora" in text


def test_exe_is_stripped_gui_exe(dist):
    with tempfile.TemporaryDirectory() as d:
        exe = unpacked_exe(dist, d)
        out = subprocess.run(["i686-w64-mingw32-objdump", "-p", "-t", exe], check=True,
                             capture_output=True, text=True).stdout
    assert re.search(r"Subsystem\s+00000002", out), "not a GUI exe"
    assert re.search(r"SYMBOL TABLE:\s*no symbols", out), "symbols left in the exe"


def test_zip_name_carries_the_release_and_the_exe_its_fixed_version_block(dist):
    release = source("VERSION").strip()
    assert re.fullmatch(r"\d+(\.\d+)+", release), release
    assert os.path.basename(the_zip(dist)) == f"Zintora-{release}-win32.zip", release
    with tempfile.TemporaryDirectory() as d:
        data = raw(unpacked_exe(dist, d), 16, 1)
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    ms, ls = struct.unpack_from("<II", data, fixed + 8)
    assert (ms, ls) == (0x00010000, 0x00000001), (hex(ms), hex(ls))


def test_exe_is_large_address_aware(dist):
    """On 64-bit Windows the flag gives the 32-bit program 4 GB of address
    space: the canvas, the history and a capture's bitmaps at 7680x4320 take
    about 800 MB, more than a fragmented 2 GB holds in pieces that large."""
    with tempfile.TemporaryDirectory() as d:
        with open(unpacked_exe(dist, d), "rb") as f:
            data = f.read()
    assert data[:2] == b"MZ", data[:2]
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", data[pe:pe + 4]
    # The COFF header follows the signature; Characteristics is its last field.
    characteristics = struct.unpack_from("<H", data, pe + 4 + 18)[0]
    assert characteristics & 0x0020, "IMAGE_FILE_LARGE_ADDRESS_AWARE not set: 0x%04x" % characteristics
