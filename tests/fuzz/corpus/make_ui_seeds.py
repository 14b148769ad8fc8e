#!/usr/bin/env python3
"""Writes the seed corpora of the UI layers' fuzz targets from the shipped resources and the sample site:
images (shipped PNGs, and JPEG and GIF forms made from them by ImageMagick's convert), property lists
(the shipped AR path configurations and the reader's fixtures, in the XML and binary forms, by plistlib),
the sample site's map style document, small GeoJSON documents and a tile set cut from its tile set, and
the English string table. Run from the repository's root; the results are committed."""
import json
import os
import plistlib
import shutil
import subprocess

ROOT = os.getcwd()
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
IMAGES = os.path.join(ROOT, "resources", "images")


def folder(name):
    path = os.path.join(CORPUS, name)
    os.makedirs(path, exist_ok=True)
    return path


def convert(*arguments):
    subprocess.run(["convert", *arguments], check=True)


def images():
    out = folder("fuzz_image")
    for name in ["caret-up.png", "close-button.png", "current-level.png"]:
        shutil.copy(os.path.join(IMAGES, name), os.path.join(out, name))
    source = os.path.join(IMAGES, "caret-up.png")
    convert(source, "-background", "white", "-flatten", "-quality", "80", os.path.join(out, "caret-up.jpg"))
    convert(source, "-background", "white", "-flatten", "-interlace", "JPEG", os.path.join(out, "progressive.jpg"))
    convert(source, "-colorspace", "Gray", os.path.join(out, "gray.jpg"))
    convert(source, "-interlace", "PNG", os.path.join(out, "interlaced.png"))
    convert(source, "-colors", "16", "PNG8:" + os.path.join(out, "palette.png"))
    convert(source, os.path.join(out, "caret-up.gif"))


def animations():
    out = folder("fuzz_animated_image")
    frames = [os.path.join(IMAGES, name) for name in ["caret-up.png", "close-button.png", "current-level.png"]]
    small = ["-resize", "16x16"]
    convert("-delay", "10", frames[0], "-delay", "20", frames[1], "-delay", "10", frames[2], *small,
            "-loop", "0", os.path.join(out, "delays.gif"))
    convert("-dispose", "Background", "-delay", "0", *frames, *small, os.path.join(out, "background.gif"))
    convert("-dispose", "Previous", "-delay", "5", *frames, *small, "-interlace", "GIF",
            os.path.join(out, "previous-interlaced.gif"))
    shutil.copy(os.path.join(folder("fuzz_image"), "caret-up.gif"), os.path.join(out, "still.gif"))


def property_lists():
    lists = {
        "ar-path-configurations": os.path.join(ROOT, "resources", "ar-assets", "ARPathConfigurations.plist"),
        "settings": os.path.join(ROOT, "tests", "fixtures", "plist", "settings.plist"),
        "layers": os.path.join(ROOT, "tests", "fixtures", "plist", "layers.plist"),
    }
    for target in ["fuzz_property_list", "fuzz_ar_path_configuration"]:
        out = folder(target)
        for name, path in lists.items():
            if target == "fuzz_ar_path_configuration" and name != "ar-path-configurations":
                continue
            shutil.copy(path, os.path.join(out, name + ".plist"))
            with open(path, "rb") as file:
                value = plistlib.load(file)
            with open(os.path.join(out, name + ".binary.plist"), "wb") as file:
                plistlib.dump(value, file, fmt=plistlib.FMT_BINARY)


def map_documents():
    shutil.copy(os.path.join(ROOT, "resources", "sample-site", "map", "style.json"),
                os.path.join(folder("fuzz_map_style"), "style.json"))
    out = folder("fuzz_map_geojson")
    with open(os.path.join(ROOT, "resources", "sample-site", "map", "tiles.json")) as file:
        tiles = json.load(file)
    layers = []
    for layer in tiles["layers"][:3]:
        cut = dict(layer)
        for key, value in layer.items():
            if isinstance(value, dict) and value.get("type") == "FeatureCollection":
                cut[key] = dict(value, features=value["features"][:3])
        layers.append(cut)
        for key, value in cut.items():
            if isinstance(value, dict) and value.get("type") == "FeatureCollection":
                with open(os.path.join(out, "layer-%d.geojson" % len(layers)), "w") as file:
                    json.dump(value, file)
    with open(os.path.join(out, "tiles.json"), "w") as file:
        json.dump(dict(tiles, layers=layers), file)
    shapes = {"type": "GeometryCollection", "geometries": [
        {"type": "Point", "coordinates": [120.0757, 30.2927, 4.5]},
        {"type": "MultiPolygon", "coordinates": [[[[0, 0], [1, 0], [1, 1], [0, 0]]]]},
        {"type": "MultiLineString", "coordinates": [[[0, 0], [2, 2]]]}]}
    with open(os.path.join(out, "shapes.geojson"), "w") as file:
        json.dump(shapes, file)


def strings():
    shutil.copy(os.path.join(ROOT, "resources", "Base.lproj", "Localizable.json"),
                os.path.join(folder("fuzz_string_table"), "Localizable.json"))


images()
animations()
property_lists()
map_documents()
strings()
