"""Screenshots read as pixels, with Debian's python3-pil."""

import io

from PIL import Image


def pixels(png):
    """A screenshot (PNG bytes) as an RGB image: getpixel((x, y)) is a
    (red, green, blue) tuple."""
    with Image.open(io.BytesIO(png)) as image:
        return image.convert("RGB")


def png_colours(png):
    """How many distinct pixel values a screenshot holds, and how many are
    the screen's light grey."""
    values = list(pixels(png).getdata())
    return len(set(values)), values.count((0xaa, 0xaa, 0xaa))
