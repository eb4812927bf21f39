#!/usr/bin/python3
"""Turns the theme's font packages into the TrueType files the app embeds.

Usage: make_fonts.py <npm folder> <output folder>

The npm folder holds node_modules/ with @fontsource/outfit (one WOFF2 file per
weight) and geist (TrueType). For every weight the theme draws (300 to 700) it
writes, into the output folder:

  Outfit-<weight>.ttf          family "Outfit"
  OutfitTabular-<weight>.ttf   family "Outfit Tabular": the digits drawn with
                               the font's own tabular ("tnum") glyphs, since
                               the app's toolkit cannot switch the feature on
  Geist-<weight>.ttf           family "Geist"

and last fonts.txt, the list of those files: the build reads it and it marks
the output as complete. Run by the system python3 (Debian's python3-fonttools)
after woff2_decompress has been checked to exist.
"""
import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

WEIGHTS = {300: "Light", 400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}
DIGITS = [ord(c) for c in "0123456789"]


def set_names(font, family, weight):
    """Names the face as one member of `family` at `weight`.

    The per-weight Outfit files call their family after another weight (the
    400 file says "Outfit Thin"), so every naming record is replaced.
    """
    style = WEIGHTS[weight]
    postscript = family.replace(" ", "") + "-" + style
    names = {1: family, 2: style, 4: f"{family} {style}", 6: postscript, 16: family, 17: style}
    table = font["name"]
    table.names = [r for r in table.names if r.nameID not in names]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
    font["OS/2"].usWeightClass = weight


def tabular_glyphs(font):
    """The digit glyph -> tabular glyph mapping of the font's "tnum" feature."""
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                mapping.update(getattr(sub, "mapping", {}) or {})
    return mapping


def make_tabular(font):
    cmap = font.getBestCmap()
    swap = tabular_glyphs(font)
    targets = {}
    for code in DIGITS:
        glyph = cmap.get(code)
        if glyph not in swap:
            sys.exit(f"make_fonts: no tabular glyph for {chr(code)!r}")
        targets[code] = swap[glyph]
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, glyph in targets.items():
                if code in table.cmap:
                    table.cmap[code] = glyph
    widths = {font["hmtx"][g][0] for g in targets.values()}
    if len(widths) != 1:
        sys.exit(f"make_fonts: tabular digits differ in width: {sorted(widths)}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    npm, out = sys.argv[1], sys.argv[2]
    modules = os.path.join(npm, "node_modules")
    os.makedirs(out, exist_ok=True)
    written = []
    with tempfile.TemporaryDirectory() as scratch:
        for weight, style in WEIGHTS.items():
            source = os.path.join(modules, "@fontsource/outfit/files", f"outfit-latin-{weight}-normal.woff2")
            local = os.path.join(scratch, os.path.basename(source))
            with open(source, "rb") as src, open(local, "wb") as dst:
                dst.write(src.read())
            subprocess.run(["woff2_decompress", local], check=True, stdout=subprocess.DEVNULL)
            ttf = local[: -len(".woff2")] + ".ttf"

            plain = TTFont(ttf)
            set_names(plain, "Outfit", weight)
            plain.save(os.path.join(out, f"Outfit-{weight}.ttf"))

            tabular = TTFont(ttf)
            make_tabular(tabular)
            set_names(tabular, "Outfit Tabular", weight)
            tabular.save(os.path.join(out, f"OutfitTabular-{weight}.ttf"))

            geist = TTFont(os.path.join(modules, "geist/dist/fonts/geist-sans", f"Geist-{style}.ttf"))
            set_names(geist, "Geist", weight)
            geist.save(os.path.join(out, f"Geist-{weight}.ttf"))
            written += [f"Outfit-{weight}.ttf", f"OutfitTabular-{weight}.ttf", f"Geist-{weight}.ttf"]
    with open(os.path.join(out, "fonts.txt"), "w") as manifest:
        manifest.write("\n".join(written) + "\n")


if __name__ == "__main__":
    main()
