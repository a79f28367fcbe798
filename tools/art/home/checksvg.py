"""Checks that an SVG stays inside what the game's rasteriser can draw."""

import os
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
MAX_BYTES = 300_000

PAINT = {"fill", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin", "opacity",
         "fill-opacity", "transform"}
ALLOWED = {
    "svg": {"width", "height", "viewBox"},
    "defs": set(),
    "g": PAINT,
    "path": PAINT | {"d"},
    "rect": PAINT | {"x", "y", "width", "height", "rx", "ry"},
    "circle": PAINT | {"cx", "cy", "r"},
    "ellipse": PAINT | {"cx", "cy", "rx", "ry"},
    "line": PAINT | {"x1", "y1", "x2", "y2"},
    "polyline": PAINT | {"points"},
    "polygon": PAINT | {"points"},
    "linearGradient": {"id", "x1", "y1", "x2", "y2", "gradientUnits", "gradientTransform"},
    "radialGradient": {"id", "cx", "cy", "r", "fx", "fy", "gradientUnits", "gradientTransform"},
    "stop": {"offset", "stop-color", "stop-opacity"},
}


def check(filename, width, height):
    """Returns a list of problems (empty when the file is fine)."""
    problems = []
    size = os.path.getsize(filename)
    if size > MAX_BYTES:
        problems.append(f"{size} bytes, over {MAX_BYTES}")
    root = ET.parse(filename).getroot()
    if root.get("width") != str(width) or root.get("height") != str(height):
        problems.append(f"size {root.get('width')}x{root.get('height')}, want {width}x{height}")
    if root.get("viewBox") != f"0 0 {width} {height}":
        problems.append(f"viewBox {root.get('viewBox')}")
    ids = set()
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ALLOWED:
            problems.append(f"unsupported element <{tag}>")
            continue
        for name, value in el.attrib.items():
            if name not in ALLOWED[tag]:
                problems.append(f"unsupported attribute {name} on <{tag}>")
            if name in ("fill", "stroke") and value.startswith("url(#"):
                ids.add(value[5:-1])
    defined = {el.get("id") for el in root.iter() if el.get("id")}
    for missing in sorted(ids - defined):
        problems.append(f"gradient {missing} is used but not defined")
    return problems


def save_all(docs, folder):
    """Saves each named document as folder/<name>.svg and checks it; prints each problem as
    "<name>: <problem>" and returns whether any was found."""
    failed = False
    for name, doc in sorted(docs.items()):
        filename = os.path.join(folder, name + ".svg")
        doc.save(filename)
        for problem in check(filename, doc.width, doc.height):
            print(f"{name}: {problem}")
            failed = True
    return failed
