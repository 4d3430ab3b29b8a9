#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/seeds/ (checked in; run again after a change).

Each seed is a small valid input of one form the target reads, or a crafted one that once broke
it (named after what it shows). Images come from ImageMagick and cwebp; containers are built
byte by byte here.
"""
import base64
import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import zlib
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "seeds")


def put(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def tool_image(args, suffix):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out" + suffix)
        subprocess.run(args + [out], check=True, capture_output=True)
        with open(out, "rb") as f:
            return f.read()


def le32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def pvr2(width, height, flags, data_length, payload=None):
    header = le32(52, height, width, 0, flags, data_length, 32, 0, 0, 0, 0) + b"PVR!" + le32(1)
    return header + (payload if payload is not None else bytes(data_length))


def pvr3(fmt, flags, width, height, mipmaps, payload):
    return (b"PVR\x03" + le32(flags) + struct.pack("<Q", fmt) +
            le32(0, 0, height, width, 1, 1, 1, mipmaps, 0) + payload)


def ktx(internal_format, width, height, levels, payload, key_value=b""):
    header = (bytes([0xAB]) + b"KTX 11" + bytes([0xBB, 0x0D, 0x0A, 0x1A, 0x0A]) +
              le32(0x04030201, 0, 1, 0, internal_format, 0, width, height, 0, 0, 1, levels, len(key_value)))
    return header + key_value + payload


def dds(width, height, count, fourcc, payload):
    head = b"DDS " + le32(124, 0, height, width)
    head += bytes(28 - len(head)) + le32(count)
    head += bytes(84 - len(head)) + fourcc
    head += bytes(128 - len(head))
    return head + payload


def tga(image_type, depth, width, height, pixels):
    return bytes([0, 0, image_type]) + bytes(9) + struct.pack("<HH", width, height) + bytes([depth, 0x20]) + pixels


def qlz(payload):
    return b"QLZ!" + struct.pack(">HHII", 0, 2, 0, len(payload)) + zlib.compress(payload)


RGBA8888 = 0x0808080861626772


def png_chunk(kind, data, length=None):
    body = kind + data
    return struct.pack(">I", len(data) if length is None else length) + body + struct.pack(">I", zlib.crc32(body))


def png_chunk_claiming_gigabytes():
    """A fuzz finding of 196 bytes: a 2 x 2 header, cHRM, bKGD, then a tEXt claiming 1.98 GB."""
    ihdr = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
    return (b"\x89PNG\r\n\x1a\n" + ihdr + png_chunk(b"cHRM", b"\x01" * 32) + png_chunk(b"bKGD", bytes(6)) +
            png_chunk(b"tEXt", b"Comment\0" + b"x" * 81, 0x76000000))


def jpeg_with_empty_scans(count):
    """A progressive JPEG whose last scan header comes `count` times more, each with no data."""
    jpeg = tool_image(["convert", "-size", "16x12", "gradient:red-blue", "-interlace", "JPEG"], ".jpg")
    sos = jpeg.rindex(b"\xff\xda")
    header = jpeg[sos:sos + 2 + struct.unpack(">H", jpeg[sos + 2:sos + 4])[0]]
    return jpeg[:-2] + header * count + jpeg[-2:]


def images():
    t = "quillon_image"
    png = tool_image(["convert", "-size", "2x2", "xc:#ff000080", "-define", "png:color-type=6"], ".png")
    put(t, "rgba.png", png)
    put(t, "grey.png", tool_image(["convert", "-size", "3x1", "gradient:", "-colorspace", "Gray"], ".png"))
    put(t, "photo.jpg", tool_image(["convert", "-size", "8x8", "plasma:fractal", "-seed", "1", "-quality", "50"], ".jpg"))
    put(t, "rgb.tiff", tool_image(["convert", "-size", "2x2", "xc:blue"], ".tiff"))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        with open(src, "wb") as f:
            f.write(png)
        put(t, "small.webp", tool_image(["cwebp", "-quiet", "-lossless", src, "-o"], ".webp"))
    put(t, "wrapped.png.gz", gzip.compress(png, mtime=0))
    put(t, "wrapped.qlz", qlz(png))
    put(t, "rgba8888-v2.pvr", pvr2(2, 2, 0x12, 16, bytes(range(16))))
    put(t, "pvrtc4-v2.pvr", pvr2(8, 8, 0x19, 32))
    put(t, "rgba8888-two-levels-v3.pvr", pvr3(RGBA8888, 2, 2, 2, 2, bytes(16) + bytes(16)))
    put(t, "etc1-v3.pvr", pvr3(6, 0, 4, 4, 1, bytes([0xF0, 0x0F, 0x88, 0, 0, 0, 0, 0])))
    put(t, "etc1.pkm", b"PKM 10" + struct.pack(">HHHHH", 0, 4, 4, 4, 4) + bytes([0xF0, 0x0F, 0x88, 0, 0, 0, 0, 0]))
    put(t, "dxt1.dds", dds(4, 4, 1, b"DXT1", bytes([0xFF, 0xFF, 0, 0, 0, 0, 0, 0])))
    put(t, "dxt5-levels.dds", dds(8, 8, 4, b"DXT5", bytes(64 + 16 + 16)))
    put(t, "atc.ktx", ktx(0x8C92, 4, 4, 1, le32(8) + bytes([15, 0, 0, 0, 0, 0, 0, 0]), key_value=bytes(12)))
    put(t, "atc-alpha-levels.ktx", ktx(0x87EE, 8, 8, 2, le32(64) + bytes(64) + le32(16) + bytes(16)))
    put(t, "rgb.tga", tga(2, 24, 2, 2, bytes([0, 0, 255] * 4)))
    put(t, "grey.tga", tga(3, 8, 2, 1, bytes([10, 200])))
    put(t, "rle-rgba.tga", tga(10, 32, 4, 1, bytes([0x83, 1, 2, 3, 255])))
    # Hostile: containers whose pixel data does not cover what they declare.
    put(t, "pvr3-no-levels.pvr", pvr3(RGBA8888, 0, 256, 256, 0, bytes(16)))
    put(t, "pvr2-no-data.pvr", pvr2(256, 256, 0x12, 0))
    put(t, "pvr2-short-level.pvr", pvr2(256, 256, 0x12, 64))
    put(t, "pvr3-short-level.pvr", pvr3(RGBA8888, 0, 64, 64, 1, bytes(100)))
    put(t, "ktx-unknown-format.ktx", ktx(0x1234, 16384, 5120, 1, le32(0) + bytes(41)))
    put(t, "ktx-huge-levels.ktx", ktx(0x8C92, 0x7FFFFFFF, 0x7FFFFFFF, 1, le32(8) + bytes(8)))
    # Hostile: sizes whose arithmetic overflowed, and a chunk that asked libpng for 1.98 GB.
    put(t, "pvr3-etc1-width-overflows.pvr", pvr3(6, 0, 0x7FFFFFFE, 4, 1, bytes([0xF0, 0x0F, 0x88, 0, 0, 0, 0, 0])))
    put(t, "png-chunk-claims-2-gb.png", png_chunk_claiming_gigabytes())
    put(t, "jpeg-1000-empty-scans.jpg", jpeg_with_empty_scans(1000))


def plists():
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
           '\t<key>name</key>\n\t<string>星星 &amp; stripes</string>\n'
           '\t<key>count</key>\n\t<integer>-42</integer>\n'
           '\t<key>big</key>\n\t<integer>9223372036854775807</integer>\n'
           '\t<key>scale</key>\n\t<real>0.5</real>\n'
           '\t<key>on</key>\n\t<true/>\n'
           '\t<key>when</key>\n\t<date>2024-02-29T12:00:00Z</date>\n'
           '\t<key>bytes</key>\n\t<data>AAECAw==</data>\n'
           '\t<key>frames</key>\n\t<array>\n\t\t<string>{{0,0},{8,8}}</string>\n\t\t<false/>\n\t</array>\n'
           '</dict>\n</plist>\n')
    for t in ("quillon_plist", "phone_plist"):
        put(t, "document.plist", xml)
        put(t, "array.plist", '<?xml version="1.0"?><plist><array><real>1e300</real><string>a\tb&#13;c</string>'
                              '<dict/><array/></array></plist>')
        # The round trip lost it: a string of white space only read back empty.
        put(t, "blank-string.plist", "<plist><dict><key>&#32;</key><string>&#10;</string></dict></plist>")
    put("phone_plist", "control-character.plist", "<plist><dict><key>k</key><string>a&#1;b</string></dict></plist>")
    put("quillon_plist", "ascii.plist", '{ name = "a \\"quoted\\" \\U263a"; list = (1, two, <0fab>); /* c */ }')
    put("quillon_plist", "binary.plist", binary_plist_shared())
    put("quillon_plist", "binary-shared-objects.plist", binary_plist_doubling(40))


def sheet(frames, metadata):
    def value(v):
        if isinstance(v, bool):
            return "<true/>" if v else "<false/>"
        if isinstance(v, int):
            return "<integer>%d</integer>" % v
        if isinstance(v, float):
            return "<real>%g</real>" % v
        if isinstance(v, list):
            return "<array>" + "".join(value(x) for x in v) + "</array>"
        if isinstance(v, dict):
            return "<dict>" + "".join("<key>%s</key>%s" % (k, value(x)) for k, x in v.items()) + "</dict>"
        return "<string>%s</string>" % v
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">'
            + value({"frames": frames, "metadata": metadata}) + "</plist>\n")


def spritesheets():
    t = "quillon_spritesheet"
    put(t, "format0.plist", sheet({"a.png": {"x": 0, "y": 0, "width": 8, "height": 8, "offsetX": 0.5,
                                             "offsetY": -1.0, "originalWidth": -10, "originalHeight": 10}},
                                  {"format": 0}))
    put(t, "format2-rotated.plist", sheet({"b.png": {"frame": "{{2,4},{16,8}}", "offset": "{1,-1}",
                                                     "rotated": True, "sourceSize": "{18,10}"}},
                                          {"format": 2, "size": "{64,64}"}))
    put(t, "format3-polygon-alias.plist", sheet(
        {"c.png": {"spriteSize": "{8,8}", "spriteOffset": "{0,0}", "spriteSourceSize": "{8,8}",
                   "textureRect": "{{0,0},{8,8}}", "textureRotated": False, "aliases": ["cee", "sea"],
                   "vertices": "0 0 8 0 8 8 0 8", "verticesUV": "0 0 8 0 8 8 0 8",
                   "triangles": "0 1 2 0 2 3"},
         "d.9.png": {"spriteSize": "{6,6}", "spriteOffset": "{0,0}", "spriteSourceSize": "{6,6}",
                     "textureRect": "{{8,0},{6,6}}", "textureRotated": True, "aliases": []}},
        {"format": 3, "size": "{32,32}", "textureFileName": "sheet.png"}))
    # A triangle naming a vertex the mesh does not have, and a frame that is not a dictionary.
    put(t, "polygon-index-outside.plist", sheet(
        {"e.png": {"spriteSize": "{4,4}", "spriteSourceSize": "{4,4}", "textureRect": "{{0,0},{4,4}}",
                   "vertices": "0 0 4 0 4 4", "verticesUV": "0 0 4 0 4 4", "triangles": "0 1 7"},
         "f.png": "not a frame"},
        {"format": 3, "size": "{16,16}"}))


def bplist(objects, top=0, ref_size=1):
    """objects: encoded objects; references inside them use ref_size bytes."""
    body = b"bplist00"
    offsets = []
    for o in objects:
        offsets.append(len(body))
        body += o
    offset_size = 2 if len(body) > 255 else 1
    table_offset = len(body)
    for off in offsets:
        body += off.to_bytes(offset_size, "big")
    trailer = bytes(6) + bytes([offset_size, ref_size]) + struct.pack(">QQQ", len(objects), top, table_offset)
    return body + trailer


def binary_plist_shared():
    # { "k": [ "s", 7, 1.5, true ], "s": "s" } with the string shared by key and value.
    objs = [
        bytes([0xD2, 1, 2, 3, 2]),        # dict: keys 1, 2 -> values 3, 2
        bytes([0x51]) + b"k",
        bytes([0x51]) + b"s",
        bytes([0xA4, 2, 4, 5, 6]),        # array of 2, 4, 5, 6
        bytes([0x10, 7]),
        bytes([0x23]) + struct.pack(">d", 1.5),
        bytes([0x09]),
    ]
    return bplist(objs)


def binary_plist_doubling(levels):
    # Array i holds array i+1 twice: a few hundred bytes, 2^levels leaves when walked naively.
    objs = [bytes([0xA2, i + 1, i + 1]) for i in range(levels)]
    objs.append(bytes([0x51]) + b"x")
    return bplist(objs)


def sax():
    t = "quillon_sax"
    put(t, "map.tmx", '<?xml version="1.0"?>\n<map version="1.0" width="2"><tileset name="a" tilewidth="8">'
                      '<image source="t.png"/></tileset><layer name="l"><data encoding="csv">1,2</data></layer>'
                      '<!-- c --><![CDATA[raw <text>]]></map>')
    put(t, "unclosed.xml", "<a><b x='1'>text</a>")


def inflate():
    t = "quillon_inflate"
    text = b"the engine's compressed resources " * 20
    put(t, "text.zlib", zlib.compress(text))
    put(t, "text.gz", gzip.compress(text, mtime=0))
    put(t, "container.qlz", qlz(text))
    put(t, "truncated.gz", gzip.compress(text, mtime=0)[:30])


def zips():
    t = "quillon_zip"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "a.zip")
        with zipfile.ZipFile(path, "w") as z:
            z.writestr(zipfile.ZipInfo("stored.txt", (2020, 1, 1, 0, 0, 0)), b"stored bytes", zipfile.ZIP_STORED)
            z.writestr(zipfile.ZipInfo("deflated.txt", (2020, 1, 1, 0, 0, 0)), b"deflated " * 30, zipfile.ZIP_DEFLATED)
        with open(path, "rb") as f:
            data = f.read()
    put(t, "two-members.zip", data)
    put(t, "member-claims-4GB.zip", zip_claiming(0xFFFFFFF0))


def zip_claiming(size):
    """One stored member of 10 bytes whose headers claim `size` bytes uncompressed."""
    name = b"big.bin"
    payload = b"0123456789"
    crc = zlib.crc32(payload)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(payload), size, len(name), 0) + name
    deflated = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = deflated.compress(payload) + deflated.flush()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(data), size, len(name), 0) + name
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(data), size, len(name),
                          0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(data), 0)
    return local + data + central + end


def text():
    t = "quillon_text"
    for i, s in enumerate(["{1.5,-2}", "{{0,0},{320,480}}", "{3e38,1e30}", "1e30", "-1e300", "nan", "inf",
                           "12345678901234567890", "true", "0"]):
        put(t, "text-%02d" % i, s)


def json_mapper():
    t = "phone_json_mapper"
    put(t, "record.json", '{"record_id": "r1", "result": {"small": "42", "stamped": "2024-02-29 08:30:00.250"},'
                          ' "large": 9007199254740993, "byte": 300, "flag": "yes", "real": "2.5", "single": 1e39,'
                          ' "plain": 1700000000.5, "maybeDate": "2024-01-01", "maybeNumber": null,'
                          ' "maybeText": 7, "blob": "AAEC", "extra": {"a": [1]}, "leaf": {"number": 1, "text": "t"},'
                          ' "leaves": [{"number": "2"}, 3]}')
    put(t, "array.json", '[{"record_id": 1, "large": 1e30, "small": -1e30}, {"plain": 1e300}, null]')
    put(t, "dates.json", '{"result": {"stamped": "9999-12-31 23:59:59.99999999999"}, "plain": "1e300"}')
    put(t, "huge-date.json", '{"plain": 1e300, "result": {"stamped": 1e300}, "maybeDate": -1e300}')
    put(t, "not-json.txt", "2024-02-29 08:30:00")


def phone_images():
    t = "phone_image"
    put(t, "rgba.png", tool_image(["convert", "-size", "2x2", "xc:#00ff0080", "-define", "png:color-type=6"], ".png"))
    put(t, "palette.png", tool_image(["convert", "-size", "4x4", "xc:red", "-type", "Palette"], ".png"))
    put(t, "photo.jpg", tool_image(["convert", "-size", "8x8", "plasma:fractal", "-seed", "2", "-quality", "40"], ".jpg"))
    put(t, "rotated.jpg", tool_image(["convert", "-size", "4x2", "xc:blue", "-orient", "RightTop"], ".jpg"))
    put(t, "png-chunk-claims-2-gb.png", png_chunk_claiming_gigabytes())
    put(t, "jpeg-1000-empty-scans.jpg", jpeg_with_empty_scans(1000))


def photo_images():
    t = "phone_photo_image"
    put(t, "photo.jpg", tool_image(["convert", "-size", "8x8", "plasma:fractal", "-seed", "2", "-quality", "40"], ".jpg"))
    put(t, "exif-right.jpg", tool_image(["convert", "-size", "6x4", "xc:blue", "-orient", "RightTop",
                                         "-set", "exif:DateTimeOriginal", "2026:03:03 08:00:00"], ".jpg"))
    put(t, "progressive.jpg", tool_image(["convert", "-size", "16x12", "gradient:red-blue", "-interlace", "JPEG"], ".jpg"))
    put(t, "cmyk.jpg", tool_image(["convert", "-size", "4x4", "xc:green", "-colorspace", "CMYK"], ".jpg"))
    put(t, "rgba.png", tool_image(["convert", "-size", "2x2", "xc:#00ff0080", "-define", "png:color-type=6"], ".png"))


def replies():
    t = "app_reply"
    put(t, "checkin.json", '{"result": {"status": 1, "msg": "ok"}, "data": {"card_result_id": 7, "token": "secret"}}')
    put(t, "failure.json", '{"result": {"status": "110", "msg": 3}}')
    put(t, "cards.json", '{"result": {"status": 1}, "data": [{"card_id": "1", "card_name": "跑步", "type": 2,'
                         ' "punch_date": "2024-02-29 08:00:00", "value": "1e30"}]}')
    put(t, "sync.json", '{"result": {"status": 1}, "data": {"list": [{"result_id": "a", "kcal": 1e308}],'
                        ' "passWord": "p", "nested": [{"access_token": "t"}]}}')
    put(t, "html.txt", "<html><body>502 Bad Gateway</body></html>")


def game_state():
    t = "app_game_state"
    put(t, "state.json", '{"logoUrl":"","sex":2,"newUser":true,"maxEnergy":4000,"mapInfo":{"cityId":5,"vDistance":9,'
                         '"cityName":"西安"},"propsInfo":{"id":0,"step":"0"},"routeResultList":[{"cityId":5,"exceed":1e308},'
                         '{"cityId":5,"days":2},"x"]}')
    put(t, "map.xml", '<map><citys><city id="0" x="1e40" y="-7abc"/><city id="1"/><city id="1" name="b"/></citys>'
                      '<citylines><line startCityId="0" endCityId="1" distance="99999999999"/>'
                      '<line startCityId="1" endCityId="0" distance="nan"/></citylines></map>')


def game_replies():
    t = "app_game_state"
    put(t, "deep.json", '{"mapInfo":' + "[" * 30000 + "]" * 30000 + "}")
    put(t, "infinite-exceed.json", '{"mapInfo":{"cityId":1},"routeResultList":[{"cityId":1,"exceed":5e308}]}')
    # An escaped lone surrogate read as bytes the state's own text could not be read back from.
    put(t, "lone-surrogate-escape.json", '{"logoUrl":"X\\uDDDDX","mapInfo":{"cityId":5,"cityName":"西安"}}')
    t = "app_game_reply"
    put(t, "run.json", '{"result":{"status":1},"gameResult":{"runDistance":300,"accountRoute":{"cityId":1,'
                       '"nextCityId":2,"vDistance":60,"tRanking":4,"exceed":0.25,"days":3,"energyValue":0}}}')
    put(t, "run-failed.json", '{"result":{"status":-1,"msg":"能量不足"}}')
    put(t, "run-infinite.json", '{"gameResult":{"runDistance":1,"accountRoute":{"exceed":5e308,"days":1}}}')
    put(t, "check.json", '{"result":{"status":1},"checkenergy":{"info":"2.5km","city":"苏州"}}')
    put(t, "deep.json", "[" * 30000 + "]" * 30000)
    many = ",".join('{"accountId":"f%d","cityId":%d,"vDistance":%d,"sex":2}' % (i, i % 20, i) for i in range(300))
    put(t, "companions-many.json", '{"show_friends":[' + many + ']}')
    put(t, "companions-odd.json", '{"show_friends":[{"accountId":7,"cityId":"3","vDistance":1.5},"x",null,'
                                  '{"nickName":"' + "名" * 200 + '"}]}')


def fnt():
    t = "quillon_fnt"
    put(t, "text.fnt", 'info face="x" size=18 padding=1,2,3,4\n'
                       'common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n'
                       'page id=0 file="f.png"\nchars count=2\n'
                       'char id=65 x=1.5 y=2 width=10 height=12 xoffset=-3 yoffset=4 xadvance=11\n'
                       'char id=65601 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n'
                       'kernings count=1\nkerning first=65 second=66 amount=-2\n')
    put(t, "page-outside.fnt", 'common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file="../f.png"\n')

    def block(kind, content):
        return bytes([kind]) + struct.pack("<I", len(content)) + content
    chars = struct.pack("<IHHHHhhhBB", 65, 0, 0, 8, 8, 0, 0, 9, 0, 15)
    kerns = struct.pack("<IIh", 65, 66, -1) * 3
    binary = (b"BMF\x03" + block(1, bytes(14)) + block(2, struct.pack("<HHHHHBBBBB", 20, 16, 64, 64, 1, 0, 0, 0, 0, 0))
              + block(3, b"f.png\x00") + block(4, chars) + block(5, kerns) + block(9, b"unknown"))
    put(t, "binary.fnt", binary)
    # A chars block that claims more bytes than the file holds.
    put(t, "binary-block-past-end.fnt", b"BMF\x03" + bytes([4]) + struct.pack("<I", 4096) + chars)


def tmx():
    t = "quillon_tmx"
    gids = struct.pack("<6I", 1, 2, 0, 0x80000002, 1, 0)
    b64 = base64.b64encode(gids).decode()
    zb64 = base64.b64encode(zlib.compress(gids)).decode()
    gz = base64.b64encode(gzip.compress(gids)).decode()
    head = '<?xml version="1.0"?>\n<map version="1.0" orientation="%s" width="3" height="2" tilewidth="8" tileheight="8">'
    tileset = '<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" spacing="1" margin="1"><image source="t.png"/>' \
              '<tile id="1"><properties><property name="solid" value="1"/></properties></tile></tileset>'
    for orientation in ("orthogonal", "isometric", "hexagonal", "staggered"):
        put(t, orientation + ".tmx", head % orientation + tileset +
            '<layer name="b" width="3" height="2"><data encoding="base64">%s</data></layer>' % b64 +
            '<layer name="z" width="3" height="2" opacity="0.5"><data encoding="base64" compression="zlib">%s</data></layer>' % zb64 +
            '<layer name="g" width="3" height="2" visible="0"><data encoding="base64" compression="gzip">%s</data></layer>' % gz +
            '<layer name="x" width="3" height="2"><data><tile gid="1"/><tile gid="4294967295"/></data></layer>' +
            '<objectgroup name="o" x="1" y="1"><property name="k" value="v"/><object name="a" x="12.9" y="4" width="8" height="8">'
            '<polygon points="0,0  8,0 8,8"/><property name="x" value="y"/></object></objectgroup></map>')
    # Data shorter than the layer, a layer beyond the bound, an unknown compression.
    put(t, "hostile.tmx", head % "orthogonal" + tileset +
        '<layer name="s" width="3" height="2"><data encoding="base64">AQAAAA==</data></layer>'
        '<layer name="h" width="100000" height="100000"><data/></layer>'
        '<layer name="c" width="1" height="1"><data encoding="base64" compression="lzma">AQAAAA==</data></layer>'
        '<tileset firstgid="9" source="self.tsx"/><property name="orphan" value="1"/></map>')


def particles():
    t = "quillon_particle"

    def dict_of(entries):
        body = ""
        for k, v in entries.items():
            if isinstance(v, bool):
                body += "<key>%s</key><%s/>" % (k, "true" if v else "false")
            elif isinstance(v, int):
                body += "<key>%s</key><integer>%d</integer>" % (k, v)
            elif isinstance(v, float):
                body += "<key>%s</key><real>%r</real>" % (k, v)
            else:
                body += "<key>%s</key><string>%s</string>" % (k, v)
        return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>' + body + "</dict></plist>\n"
    put(t, "gravity.plist", dict_of({"maxParticles": 50, "particleLifespan": 1.5, "particleLifespanVariance": 0.5,
                                      "duration": -1.0, "emitterType": 0, "speed": 60.0, "angleVariance": 180.0,
                                      "gravityy": -30.0, "radialAcceleration": 5.0, "tangentialAcceleration": 3.0,
                                      "startParticleSize": 8.0, "finishParticleSize": -1.0, "rotationIsDir": True,
                                      "startColorAlpha": 1.0, "finishColorAlpha": 0.0, "textureFileName": "spark.png"}))
    put(t, "radius.plist", dict_of({"maxParticles": 20, "particleLifespan": 2.0, "emitterType": 1, "configName": "c",
                                     "maxRadius": 40.7, "minRadius": -1, "rotatePerSecond": 45.5,
                                     "blendFuncSource": 770.9, "yCoordFlipped": -1}))
    put(t, "no-lifespan.plist", dict_of({"maxParticles": 100, "emitterType": 0, "duration": 2.0}))
    put(t, "bad-emitter.plist", dict_of({"maxParticles": 5, "emitterType": 7}))
    put(t, "huge-count.plist", dict_of({"maxParticles": 2147483647, "particleLifespan": 1.0}))


def jscalls():
    t = "quillon_jscall"
    put(t, "share.txt", "zestrel://share?title=Run%20done&km=5")
    put(t, "path.txt", "zestrel://game/level/3?x=1&y=&flag")
    put(t, "nul.txt", "zestrel://x?y=%00")
    put(t, "bad-escape.txt", "zestrel://x?a=%4")
    put(t, "other.txt", "javascript:alert(1)")


def gpx():
    t = "phone_gpx"
    head = '<?xml version="1.0"?>\n<gpx version="1.1" creator="zestrel"><trk><trkseg>'
    tail = "</trkseg></trk></gpx>"
    put(t, "track.gpx", head +
        '<trkpt lat="31.2304" lon="121.4737"><ele>4.5</ele><time>2026-05-03T06:30:00Z</time><hdop>1.2</hdop>'
        '<vdop>2</vdop></trkpt><trkpt lat="31.2305" lon="121.4739"><time>2026-05-03T14:30:01.5+08:00</time>'
        "</trkpt>" + tail)
    put(t, "route.gpx", '<gpx><rte><rtept lat="1" lon="2"/><rtept lat="1.001" lon="2"/></rte></gpx>')
    put(t, "nan-seconds.gpx", head + '<trkpt lat="1" lon="1"><time>2026-05-03T06:30:nanZ</time></trkpt>' + tail)
    put(t, "overflowing-hdop.gpx", head + '<trkpt lat="1" lon="1"><hdop>1e308</hdop></trkpt>' + tail)


def store_salvage():
    t = "phone_store_salvage"
    # One byte (bit 0: the log of a store never closed), then damages of 4 bytes: what (0 random
    # page, 1 page of 0xFF, 2 cut, 3 cell pointers past a leaf's end, 4 a flipped byte, 5 a page
    # over another), then three bytes that say where.
    put(t, "sound.bin", bytes([0]))
    put(t, "random-page.bin", bytes([0, 0, 5, 1, 2]))
    put(t, "ff-page.bin", bytes([0, 1, 3, 0, 0]))
    put(t, "schema-page.bin", bytes([0, 1, 0, 0, 0]))
    put(t, "cut.bin", bytes([0, 2, 0, 0x80, 0]))
    put(t, "pointers.bin", bytes([0, 3, 4, 9, 7]))
    put(t, "flips.bin", bytes([0] + [4, 6, 1, 17, 4, 6, 2, 90, 4, 9, 0, 200, 4, 1, 0, 28]))
    put(t, "page-over-leaf.bin", bytes([0, 5, 2, 6, 0]))
    put(t, "log-flip.bin", bytes([1, 4, 0, 0, 40]))
    put(t, "log-cut.bin", bytes([1, 2, 0, 0x40, 0]))
    put(t, "log-ff-page.bin", bytes([1, 1, 2, 0, 0]))


def obj():
    t = "quillon_obj"
    model = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nusemtl red\nf 1/1/1 2/1/1 3/1/1\n"
    put(t, "triangle-with-material.obj", model.encode() + b"\0newmtl red\nKd 1 0 0\nmap_Kd red.png\n")
    put(t, "quad-negative-indices.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4 -3 -2 -1\n")
    put(t, "material-library-is-a-folder.obj", "mtllib .\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
    put(t, "index-outside.obj", "v 0 0 0\nf 1 2 9\n")


def pu_scripts():
    t = "quillon_pu_script"
    put(t, "system.pu", "// a fire\nsystem fire\n{\n    technique\n    {\n        visual_particle_quota 500\n"
        "        material \"Fire\"\n        renderer Billboard { billboard_type oriented_self }\n"
        "        emitter Box emitter1 : base {\n            emission_rate dyn_random { min 10 max 20 }\n"
        "            box_width 2 /* wide */ box_height 1\n        }\n    }\n}\n")
    put(t, "directives.pu", "import * from \"common.pu\"\nset $rate 10\nsystem s { technique { emission_rate $rate } }\n")
    put(t, "material.material", "material Fire\n{\n technique\n {\n  pass\n  {\n   texture_unit { texture flare.png }\n"
        "  }\n }\n}\n")
    put(t, "unfinished.pu", "system s {\n technique { quota \"open\n")
    put(t, "directive-at-end.pu", "set $x 1\nimport a")
    # Hostile ones: blocks nested far past any stack, closed and left open; quotas that would
    # size allocations past memory, in a chain of techniques emitting each other; numbers that
    # are not finite.
    put(t, "deep-nesting.pu", "system deep {\n" + "technique t {\n" * 4000 + "}\n" * 4001)
    put(t, "deep-open.pu", "system open {\n" + "a {\n" * 12000)
    put(t, "huge-quotas.pu",
        "system chain {\n"
        " technique a {\n  visual_particle_quota -1\n  emitted_technique_quota -1\n"
        "  emitted_emitter_quota 4294967295\n"
        "  emitter Point {\n   emits technique_particle b\n  }\n"
        "  emitter Point e2 {\n   emits emitter_particle e3\n  }\n  emitter Box e3 {\n  }\n }\n"
        " technique b {\n  visual_particle_quota 99999999\n  emitted_technique_quota 99999999\n"
        "  emitter Point {\n   emits technique_particle c\n  }\n }\n"
        " technique c {\n  visual_particle_quota -1\n  emitter Point {\n   emits technique_particle a\n  }\n }\n"
        "}\n")
    put(t, "non-finite.pu",
        "system nf {\n technique t {\n  default_particle_width nan\n  default_particle_height 1e400\n"
        "  position 1 inf -1e999\n  emitter Point {\n   emission_rate nan\n   velocity -inf\n"
        "   time_to_live 1e400\n  }\n  affector Gravity {\n   gravity 1e39\n  }\n }\n}\n")
    # Renderers that lay out every chain's elements for the whole quota up front: a few bytes of
    # max_elements once asked for gigabytes, or more than there is.
    def chained(renderer, elements, techniques=1, name="chains"):
        body = "".join(" technique t%d {\n  visual_particle_quota 50000\n  renderer %s {\n   max_elements %d\n  }\n"
                       "  emitter Point {\n  }\n }\n" % (i, renderer, elements) for i in range(techniques))
        return "system " + name + " {\n" + body + "}\n"
    put(t, "beam-max-elements.pu", chained("Beam", 1000))
    put(t, "ribbon-max-elements.pu", chained("RibbonTrail", 1000))
    put(t, "beam-max-elements-past-memory.pu", chained("Beam", 100000))
    put(t, "chains-in-many-techniques.pu", chained("Beam", 1000, 2, "beams") + chained("RibbonTrail", 4000000000, 2, "ribbons"))
    # What the pools' bound once left out: every copy of an emitted technique made its render's
    # slots for the whole quota (a technique emitting techniques and emitters at the largest
    # quotas, the emitted one drawn by a beam, took gigabytes), a copy counted the same however
    # much it held, and each technique of an effect had a bound of its own.
    put(t, "emitted-beams.pu",
        "system beams {\n technique a {\n  visual_particle_quota 50000\n  emitted_technique_quota 500\n"
        "  emitted_emitter_quota 5000\n"
        + "  emitter Point {\n   emits technique_particle b\n  }\n" * 4
        + "  emitter Point {\n   emits emitter_particle e\n  }\n  emitter Box e {\n  }\n }\n"
        " technique b {\n  visual_particle_quota 50000\n  renderer Beam {\n   number_of_segments 100\n"
        "   max_elements 20\n  }\n  emitter Point {\n  }\n }\n}\n")
    put(t, "copies-holding-much.pu",
        "system held {\n technique a {\n  emitted_technique_quota 500\n  emitted_emitter_quota 5000\n"
        + "  emitter Point {\n   emits technique_particle b\n  }\n" * 4
        + "  emitter Point {\n   emits emitter_particle e\n  }\n" * 4
        + "  emitter Point e {\n   emission_rate dyn_curved_linear {\n"
        + "    control_point %d 1\n" * 1000 % tuple(range(1000))
        + "   }\n  }\n }\n technique b {\n  visual_particle_quota 1\n" + "  emitter Point {\n  }\n" * 100
        + " }\n}\n")
    put(t, "techniques-at-their-quotas.pu",
        "system wide {\n" + " technique {\n  visual_particle_quota 50000\n }\n" * 10 + "}\n")
    # The scripts and materials that ship, one of each element kind.
    shipped = os.path.join(HERE, "..", "resources", "particles")
    for sub in ("scripts", "materials"):
        for name in sorted(os.listdir(os.path.join(shipped, sub))):
            with open(os.path.join(shipped, sub, name), "rb") as f:
                put(t, "shipped-" + name, f.read())


def binary_json_document(root, compress=True):
    """A binary JSON-like document: object descriptors, attribute descriptors, 16-byte nodes laid
    out breadth first and a string pool, behind the 88-byte header."""
    pool = bytearray(b"\0")
    offsets = {"": 0}

    def text(s):
        if s not in offsets:
            offsets[s] = len(pool)
            pool.extend(s.encode("utf-8") + b"\0")
        return offsets[s]

    objects, attributes, nodes = [], bytearray(), []

    def type_char(v):
        if v is None:
            return "N"
        if isinstance(v, bool):
            return "P" if v else "O"
        if isinstance(v, dict):
            return "Q"
        if isinstance(v, list):
            return "R"
        if isinstance(v, str):
            return "S"
        return "T"

    def value_text(v):
        if isinstance(v, bool):
            return "1" if v else "0"
        if v is None or isinstance(v, (dict, list)):
            return ""
        return v if isinstance(v, str) else repr(v)

    def describe(obj):
        objects.append((text(""), len(attributes)))
        for k, v in obj.items():
            attributes.extend(type_char(v).encode() + b"\0\0\0" + le32(text(k)))
        return len(objects) - 1

    def node(obj_index=-1, attr=-1, count=0, value=0, children=0):
        nodes.append([obj_index, attr, count, value, children])
        return len(nodes) - 1

    pending = [(node(describe(root), -1, 0, text("")), root, len(objects) - 1)]
    i = 0
    while i < len(pending):
        index, content, desc = pending[i]
        i += 1
        nodes[index][2] = len(content)
        nodes[index][4] = len(nodes) * 16
        if isinstance(content, dict):
            for a, (k, v) in enumerate(content.items()):
                n = node(desc, a, 0, text(value_text(v)))
                if isinstance(v, dict):
                    pending.append((n, v, describe(v)))
                elif isinstance(v, list):
                    pending.append((n, v, -1))
        else:
            for v in content:
                if isinstance(v, dict):
                    d = describe(v)
                    pending.append((node(d, -1, 0, text("")), v, d))
                elif isinstance(v, list):
                    pending.append((node(-1, -1, 0, text("")), v, -1))
                else:
                    node(-1, 0, ord(type_char(v)) - ord("N"), text(value_text(v)), text(""))
    body = bytearray()
    for name, run in objects:
        body += le32(0, name, run)
    attribute_area = len(body)
    body += attributes
    node_area = len(body)
    for o, a, count, value, children in nodes:
        body += struct.pack("<hhB3xII", o, a, count, value, children)
    string_pool = len(body)
    body += pool
    stream = zlib.compress(bytes(body)) if compress else bytes(body)
    header = bytes(64) + le32(len(body), len(stream) if compress else 0, 0, attribute_area, node_area,
                              string_pool)
    return header + stream


def binary_json():
    doc = {"name": "walker", "version": 1.2, "loop": True, "none": None,
           "bones": [{"name": "hip", "x": 1.5, "tags": ["a", 2, False]}, {"name": "leg"}],
           "nested": {"inner": {"k": "v"}, "list": [[1, 2], []]}}
    put("quillon_binary_json", "document.bin", binary_json_document(doc))
    put("quillon_binary_json", "stored.bin", binary_json_document(doc, compress=False))
    damaged = bytearray(binary_json_document(doc, compress=False))
    struct.pack_into("<I", damaged, 88 + struct.unpack_from("<I", damaged, 80)[0] + 12, 0)
    put("quillon_binary_json", "children-before-parent.bin", bytes(damaged))
    put("quillon_binary_json", "header-only.bin", bytes(88))


def armature_reader():
    """The walking figure in its three forms (form byte first: 0 XML, 1 JSON, 2 binary), and a
    few small documents of each."""
    import json as json_module
    folder = os.path.join(HERE, "..", "resources", "armature")
    with open(os.path.join(folder, "walker.json"), "rb") as f:
        walker_json = f.read()
    with open(os.path.join(folder, "walker.xml"), "rb") as f:
        walker_xml = f.read()
    put("quillon_armature_reader", "walker-xml", b"\0" + walker_xml)
    put("quillon_armature_reader", "walker-json", b"\1" + walker_json)
    put("quillon_armature_reader", "walker-binary", b"\2" + binary_json_document(json_module.loads(walker_json)))
    small = {"armature_data": [{"t": 0, "version": 0.2, "name": "a", "bone_data": [
                 {"name": "b", "parent": "c", "display_data": [{"name": "x.png", "displayType": 0}]}]}],
             "animation_data": [{"name": "a", "mov_data": [{"name": "m", "dr": 3, "mov_bone_data": [
                 {"name": "b", "frame_data": [{"dr": 2, "kX": 3}, {"dr": 1, "kX": -3, "twEP": [1, 2]}]}]}]}],
             "texture_data": [{"name": "x", "contour_data": [{"vertex": [{"x": 1, "y": 2}]}]}]}
    put("quillon_armature_reader", "small-json", b"\1" + json_module.dumps(small).encode())
    put("quillon_armature_reader", "small-binary", b"\2" + binary_json_document(small))
    # Shapes that once recursed without end or per bone: parents in a loop, an armature shown
    # inside itself or through another, a long chain, and a custom curve with two of its values.
    def armature(name, bones, frames=None):
        document = {"armature_data": [{"name": name, "version": 1.2, "bone_data": bones}],
                    "animation_data": [{"name": name, "mov_data": [{"name": "m", "dr": 10, "mov_bone_data": [
                        {"name": bones[0]["name"], "frame_data": frames or [{"fi": 0}, {"fi": 10, "x": 9}]}]}]}]}
        return b"\1" + json_module.dumps(document).encode()
    put("quillon_armature_reader", "parent-self-json", armature("s", [{"name": "a", "parent": "a"}]))
    put("quillon_armature_reader", "parent-loop-of-three-json", armature("l", [
        {"name": "a", "parent": "c"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "b"},
        {"name": "d", "parent": "a"}, {"name": "root"}]))
    put("quillon_armature_reader", "shows-itself-json", armature("m", [
        {"name": "b", "display_data": [{"displayType": 1, "name": "m"}]}]))
    two = {"armature_data": [
        {"name": "p", "version": 1.2, "bone_data": [{"name": "b", "display_data": [{"displayType": 1, "name": "q"}]}]},
        {"name": "q", "version": 1.2, "bone_data": [{"name": "b", "display_data": [{"displayType": 1, "name": "p"}]}]}],
        "animation_data": [{"name": "p"}, {"name": "q"}]}
    put("quillon_armature_reader", "show-each-other-json", b"\1" + json_module.dumps(two).encode())
    put("quillon_armature_reader", "chain-of-2000-json", armature("c", [
        {"name": "b%d" % i, "parent": "b%d" % (i - 1) if i else "", "x": 1} for i in range(2000)]))
    put("quillon_armature_reader", "short-custom-curve-json", armature("e", [{"name": "b"}], [
        {"fi": 0, "twE": -1, "twEP": [0, 0.5]}, {"fi": 10, "x": 100}]))
    put("quillon_armature_reader", "nested-60000-json", b"\1" + b'{"armature_data":[' + b"[" * 60000)
    put("quillon_armature_reader", "small-xml",
        b'\0<s><armatures><armature name="a"><b name="p"/><b name="c" parent="p"><d name="x.png"/></b></armature>'
        b'</armatures><animations><animation name="a"><mov name="m" dr="4"><b name="p"><f dr="2"/><f dr="2"/></b>'
        b'<b name="c"><f dr="1" kX="170"/><f dr="3" kX="-170"><colorTransform aM="50"/></f></b><b name="c"/>'
        b'</mov></animation></animations><TextureAtlas><SubTexture name="x" width="0"><con><con_vt x="1"/></con>'
        b'</SubTexture></TextureAtlas></s>')


def widget_readers():
    """Old UI files of every widget kind the readers read (form byte first: 0 JSON, 1 binary
    JSON-like), and a lone options object as each reader meets it."""
    import json as json_module

    def image(path):
        return {"path": path, "plistFile": "", "resourceType": 0}

    def widget(kind, options, children=()):
        options = dict(options, classname=kind)
        return {"classname": kind, "options": options, "children": list(children)}

    tree = widget("Panel", {"name": "root", "width": 320, "height": 240, "colorType": 2, "bgColorR": 300,
                            "backGroundImageData": image("bg.png"), "layoutType": 1,
                            "layoutParameter": {"type": 2, "align": 3, "marginLeft": 4}}, [
        widget("ScrollView", {"name": "s", "innerWidth": 400, "direction": 2.9, "bounceEnable": True}, [
            widget("ImageView", {"name": "i", "fileNameData": image("a.png"), "scale9Enable": True})]),
        widget("ListView", {"name": "l", "direction": 1, "gravity": 9, "itemMargin": 3},
               [widget("Button", {"name": "b", "text": "go"}), widget("Text", {"name": "t"})]),
        widget("PageView", {"name": "p"}, [widget("Panel", {"name": "page"}), widget("Text", {"name": "notAPage"})]),
        widget("Slider", {"name": "v", "percent": 140, "scale9Enable": True, "barFileNameData": image("bar.png"),
                          "ballPressedData": {"resourceType": 1, "path": "frame"}}),
        widget("Label", {"name": "t2", "text": "Hi", "fontName": "../../etc/passwd", "areaWidth": 5, "areaHeight": 6,
                         "hAlignment": 7, "vAlignment": -1}),
        widget("LabelAtlas", {"name": "a", "charMapFileData": image("d.png"), "stringValue": "42", "itemWidth": 0,
                              "itemHeight": -3, "startCharMap": ""}),
        widget("LabelBMFont", {"name": "f", "fileNameData": {"path": "x.fnt", "resourceType": 1}, "text": "t"}),
        widget("TextField", {"name": "tf", "placeHolder": None, "maxLengthEnable": True, "maxLength": -1,
                             "passwordEnable": True, "passwordStyleText": "", "text": "abcdef",
                             "touchSizeWidth": 3, "touchSizeHeight": 4}),
        widget("Mystery", {"name": "m", "customProperty": "{"}, [widget("Button", {})])])
    document = {"textures": ["../sheet.plist"], "designWidth": 320, "designHeight": 0, "widgetTree": tree,
                "animation": {"actionlist": []}}
    put("quillon_widget_readers", "all-kinds-json", b"\0" + json_module.dumps(document).encode())
    put("quillon_widget_readers", "all-kinds-binary", b"\1" + binary_json_document(document))
    lone = {"options": {"ignoreSize": False, "width": 50, "clipAble": True, "innerHeight": 90, "direction": 1,
                        "percent": 3, "text": "x", "fontSize": 9, "maxLength": 2, "colorType": 5,
                        "barFileNameData": {"path": "ab"}, "charMapFileData": {"path": "cd", "plistFile": "",
                                                                               "resourceType": 0}}}
    put("quillon_widget_readers", "options-json", b"\0" + json_module.dumps(lone).encode())
    put("quillon_widget_readers", "options-binary", b"\1" + binary_json_document(lone["options"]))
    put("quillon_widget_readers", "not-json", b"\0{\"widgetTree\": [")
    put("quillon_widget_readers", "empty-binary", b"\1" + bytes(88))
    # A direction past an int, as the fuzzer found it: converting that float was undefined.
    huge = {"options": {"direction": 17777777777777777777777777777777777}}
    put("quillon_widget_readers", "direction-past-int-json", b"\0" + json_module.dumps(huge).encode())
    put("quillon_widget_readers", "direction-past-int-binary", b"\1" + binary_json_document(
        {"direction": "17777777777777777777777777777777777"}))


def scene_json():
    """JSON scenes for the loader's JSON route: every node kind it loads, a tree deeper than the
    loader follows, nesting past what the reader accepts, a text widget asking for a huge area,
    and custom properties that are no JSON."""
    import json as json_module

    def node(kind, options, children=()):
        return {"classname": kind, "options": options, "children": list(children)}

    tree = node("Node", {"visible": True, "tag": 1}, [
        node("Sprite", {"fileName": "hero.png", "flipX": True}),
        node("Particle", {"plistFile": "../../etc/passwd"}),
        node("TMXTiledMap", {"tmxFile": "map.tmx"}),
        node("SubGraph", {"fileName": "fuzz.json"}),
        node("Button", {"text": "go", "callbackName": "", "callbackType": "Click"}),
        node("Label", {"text": "Hi", "areaWidth": 4.0e12, "areaHeight": 4.0e12, "fontSize": 1000000}),
        node("Widget", {"customProperty": "{"}),
        node("Mystery", {})])
    document = {"quillonVersion": "3.x", "textures": ["../sheet.plist"], "texturesPng": ["/etc/x.png"],
                "nodeTree": tree, "action": {"duration": 30, "speed": 2, "timelines": [{"frameType": "PositionFrame"}]}}
    put("quillon_scene_json", "kinds.json", json_module.dumps(document))
    deep = node("Node", {})
    for _ in range(200):
        deep = node("Node", {}, [deep])
    put("quillon_scene_json", "deeper-than-followed.json", json_module.dumps({"nodeTree": deep}))
    put("quillon_scene_json", "nested-60000.json", '{"nodeTree": ' + "[" * 60000)
    put("quillon_scene_json", "number-out-of-range.json", '{"nodeTree": {"classname": "Node", "options": {"x": 1e400}}}')
    put("quillon_scene_json", "cut-short.json", '{"nodeTree": {"classname": "Node", "options": {')


def main():
    # Every folder but the bundle seeds, which write_bundle_seeds writes from the 3D tests' models.
    if os.path.isdir(SEEDS):
        for name in os.listdir(SEEDS):
            if name != "quillon_bundle":
                shutil.rmtree(os.path.join(SEEDS, name))
    images()
    plists()
    sax()
    inflate()
    zips()
    text()
    json_mapper()
    phone_images()
    photo_images()
    replies()
    game_state()
    game_replies()
    spritesheets()
    fnt()
    tmx()
    particles()
    jscalls()
    gpx()
    store_salvage()
    obj()
    pu_scripts()
    binary_json()
    armature_reader()
    widget_readers()
    scene_json()


if __name__ == "__main__":
    main()
