"""Writes a 32 x 32 picture in the sixteen VGA colours as an .ico file: the one icon format
every saver ships, so the savers' picture scripts only draw and leave the file layout here."""
import struct
import sys

SIZE = 32

# The sixteen colours of the standard VGA palette, (r, g, b); a picture holds indices into it.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def icon_file(pixels):
    """The bytes of an .ico holding one 4-bit image of `pixels` (rows top first), fully opaque."""
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    xor = bytearray()
    for row in reversed(pixels):  # a DIB stores its rows bottom-up
        for x in range(0, SIZE, 2):
            xor.append((row[x] << 4) | row[x + 1])
    and_mask = bytes(SIZE * SIZE // 8)
    image = header + palette + bytes(xor) + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


def write_icon_main(draw, script_name):
    """The command line the savers' icon scripts share: SCRIPT OUTPUT.ico."""
    if len(sys.argv) != 2:
        print(f"usage: {script_name} OUTPUT.ico", file=sys.stderr)
        sys.exit(2)
    with open(sys.argv[1], "wb") as f:
        f.write(icon_file(draw()))
