"""Cuts one face of NotoSansCJK-Regular.ttc down to the characters one catalog language uses.

usage: fonts_subset.py <ttc> <face number> <language code> <folder of the catalog sources> <output .otf>

The subset holds every character of the language's texts, of the native names of the Han-script languages
(ja, zh, zh_TW: the language picker shows them under every language), of the language's own native name, and
for Japanese all of hiragana and katakana; every layout feature is kept so shaping still finds its forms.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HAN_NAMES = ("ja", "zh", "zh_TW")
KANA = list(range(0x3041, 0x3097)) + list(range(0x30A1, 0x30FB))


def native_names(folder):
    names = {}
    path = os.path.join(folder, "languages.txt")
    if not os.path.exists(path):
        return names
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3:
                names[fields[0]] = fields[2]
    return names


def catalog_texts(folder, code):
    path = os.path.join(folder, code + ".txt")
    if not os.path.exists(path):
        return []
    texts = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            # "key =" alone is an empty text; a line without " = " is the catalog generator's to report
            key, sep, text = line.partition(" = ")
            if sep:
                texts.append(text)
    return texts


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    ttc, face, code, folder, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    names = native_names(folder)
    texts = catalog_texts(folder, code)
    texts += [names[c] for c in HAN_NAMES + (code,) if c in names]
    unicodes = {ord(ch) for text in texts for ch in text}
    if code == "ja":
        unicodes.update(KANA)

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    font = TTFont(ttc, fontNumber=face)
    subsetter.subset(font)
    tmp = out + ".tmp"
    font.save(tmp)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
