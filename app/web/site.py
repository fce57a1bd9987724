#!/usr/bin/python3
"""Build steps of the browser site that are plain file work:
  site.py icons ICONS_DIR SITE   the drawn icons as the site's icon-192.png,
                                 icon-512.png and favicon.ico (a PNG inside)
  site.py worker SW_JS SITE      the service worker, its cache named by a
                                 stamp of the site's files, so each new
                                 build replaces the old cache"""

import hashlib
import os
import shutil
import struct
import sys

# What a visit needs, cached on the first one (paths relative to the site).
SITE_FILES = ["index.html", "luckystick.js", "luckystick.wasm", "luckystick.data",
              "manifest.webmanifest", "icon-192.png", "icon-512.png", "favicon.ico"]


def drawn(icons, side):
    return os.path.join(icons, f"{side}x{side}", "apps", "luckystick.png")


def ico_of_png(png, side):
    # One image, stored as PNG (every browser reads that inside an .ico).
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(png), 6 + 16)
    return header + entry + png


def icons(icons_dir, site):
    for side in (192, 512):
        shutil.copyfile(drawn(icons_dir, side), os.path.join(site, f"icon-{side}.png"))
    with open(drawn(icons_dir, 32), "rb") as f:
        png = f.read()
    with open(os.path.join(site, "favicon.ico"), "wb") as f:
        f.write(ico_of_png(png, 32))


def worker(template, site):
    stamp = hashlib.sha256()
    for name in SITE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            stamp.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(template) as f:
        text = f.read()
    text = text.replace("@STAMP@", stamp.hexdigest()[:16])
    text = text.replace("@FILES@", ", ".join(f"'{name}'" for name in SITE_FILES))
    out = os.path.join(site, "sw.js")
    old = open(out).read() if os.path.exists(out) else None
    if old != text:  # an unchanged site keeps its worker byte for byte
        with open(out, "w") as f:
            f.write(text)


def main(args):
    if len(args) == 3 and args[0] == "icons":
        icons(args[1], args[2])
    elif len(args) == 3 and args[0] == "worker":
        worker(args[1], args[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
