#!/usr/bin/python3
"""Checks the catalog sources (data/i18n) and writes the C++ text tables of namespace i18n_data.

Usage: gen_catalog.py [--strict] <source folder> <output folder>

Writes <output folder>/i18n_data.h and i18n_data.cpp. Every fault in a source file is reported as
"file:line: key: problem" on standard error and the exit status is 1; nothing is written then.
The source format is described in data/i18n/README.md.
"""

import argparse
import os
import re
import sys

KEY_RE = re.compile(r"[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)*")
CODE_RE = re.compile(r"[a-z]{2,3}(_[A-Z][A-Za-z]*)?")
PLACEHOLDER_RE = re.compile(r"\{[123]\}")
SAME_RE = re.compile(r"#same(\s|$)")
LANGUAGES = "languages.txt"
ENGLISH = "en"


class Report:
    def __init__(self):
        self.errors = []

    def error(self, path, line, key, problem):
        where = f"{path}:{line}" if line else path
        self.errors.append(f"{where}: {key}: {problem}" if key else f"{where}: {problem}")


def read_lines(path, report):
    """The file's lines as text, or None when it cannot be read or is not valid UTF-8."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        report.error(path, 0, None, f"cannot be read ({e.strerror})")
        return None
    if b"\r\n" in data:
        report.error(path, 0, None, "Windows line ends (save with Unix line ends)")
        return None
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    out = []
    ok = True
    for number, raw in enumerate(lines, 1):
        try:
            out.append(raw.decode("utf-8"))
        except UnicodeDecodeError as e:
            key = raw.split(b" =", 1)[0].decode("ascii", "replace")
            report.error(path, number, key if KEY_RE.fullmatch(key) else None,
                         f"invalid UTF-8 at byte {e.start + 1} of the line")
            out.append(None)
            ok = False
    if out and out[0] is not None and out[0].startswith("\ufeff"):
        report.error(path, 1, None, "byte order mark at the start of the file (save as UTF-8 without BOM)")
        ok = False
    return out if ok else None


def read_languages(path, report):
    """[(code, rtl, native)] in file order."""
    lines = read_lines(path, report)
    if lines is None:
        return []
    rows = []
    for number, line in enumerate(lines, 1):
        if line == "" or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not CODE_RE.fullmatch(fields[0]) or fields[1] not in ("ltr", "rtl") \
                or fields[2] == "" or fields[2] != fields[2].strip():
            report.error(path, number, None, "malformed line (expected code<TAB>ltr|rtl<TAB>native name)")
            continue
        code = fields[0]
        if rows and code.encode() <= rows[-1][0].encode():
            report.error(path, number, code, f"out of order or repeated (after {rows[-1][0]}; byte order of codes)")
            continue
        rows.append((code, fields[1] == "rtl", fields[2]))
    if not any(code == ENGLISH for code, _, _ in rows):
        report.error(path, 0, None, f"no row for {ENGLISH}")
    return rows


def control_char(text):
    for c in text:
        if c != "\t" and (ord(c) < 0x20 or ord(c) == 0x7F):
            return c
    return None


def read_texts(path, report):
    """({key: (line, text)}, {key: line} of #same directives), or None when the file is unusable."""
    lines = read_lines(path, report)
    if lines is None:
        return None
    texts = {}
    same = {}
    for number, line in enumerate(lines, 1):
        if line == "":
            continue
        if SAME_RE.match(line):
            parts = line.split(" ", 2)
            if len(parts) != 3 or parts[0] != "#same" or not KEY_RE.fullmatch(parts[1]) or parts[2].strip() == "":
                report.error(path, number, None, "malformed directive (expected #same <key> <reason>)")
            elif parts[1] in same:
                report.error(path, number, parts[1], f"second #same for this key (first at line {same[parts[1]]})")
            else:
                same[parts[1]] = number
            continue
        if line.startswith("#"):
            continue
        if line.endswith(" =") and " " not in line[:-2]:
            key, text = line[:-2], ""
        elif " = " in line:
            key, text = line.split(" = ", 1)
        else:
            report.error(path, number, None, "malformed line (expected key = text)")
            continue
        if not KEY_RE.fullmatch(key):
            report.error(path, number, None, f"malformed key {key!r} (letters, digits, '.' and '_')")
            continue
        bad = control_char(text)
        if bad is not None:
            report.error(path, number, key, f"control character U+{ord(bad):04X} in the text")
            continue
        if key in texts:
            report.error(path, number, key, f"duplicate key (first at line {texts[key][0]})")
            continue
        texts[key] = (number, text)
    return texts, same


def placeholders(text):
    return sorted(set(PLACEHOLDER_RE.findall(text)))


def check_translation(path, texts, same, english, strict, report):
    for key, (number, text) in texts.items():
        if key not in english:
            report.error(path, number, key, "key is not in en.txt (missing from English or misspelt here)")
            continue
        ref = english[key][1]
        if text != "" and placeholders(text) != placeholders(ref):
            want = " ".join(placeholders(ref)) or "none"
            have = " ".join(placeholders(text)) or "none"
            report.error(path, number, key, f"placeholders {have} differ from English {want}")
        if strict and text == "" and ref != "":
            report.error(path, number, key, "empty text where English has one")
        if strict and text != "" and text == ref and key not in same:
            report.error(path, number, key, "text is the English one (add '#same <key> <reason>' if meant)")
    for key, number in same.items():
        if key not in english:
            report.error(path, number, key, "#same names a key that is not in en.txt")
        elif strict and key in texts and texts[key][1] != english[key][1]:
            report.error(path, number, key, "#same, but the text differs from English")
    if strict:
        missing = [key for key in english if key not in texts]
        for key in missing:
            report.error(path, 0, key, "no text (the English one would be shown)")


def c_string(text):
    out = []
    for c in text:
        if c in "\\\"":
            out.append("\\" + c)
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            # Octal escapes have a fixed length, so the next character can never extend them.
            out.append(f"\\{ord(c):03o}")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def header(languages, keys):
    lines = [
        "// Generated by scripts/gen_catalog.py from data/i18n; do not edit.",
        "#pragma once",
        "",
        "namespace i18n_data {",
        "",
        "struct Lang {",
        "  const char* code;",
        "  const char* native;",
        "  bool rtl;",
        "  const char* const* values;  // kKeyCount texts in the order of KEYS; nullptr where none is given",
        "};",
        "",
        f"constexpr int kLangCount = {len(languages)};",
        f"constexpr int kKeyCount = {len(keys)};",
        "",
        "extern const Lang LANGS[kLangCount];     // by code in byte order",
        "extern const char* const KEYS[kKeyCount];  // in strcmp order",
    ]
    lines += [f"extern const char* const VALUES_{code}[kKeyCount];" for code, _, _ in languages]
    lines += ["", "}  // namespace i18n_data", ""]
    return "\n".join(lines)


def source(languages, keys, tables):
    lines = ["// Generated by scripts/gen_catalog.py from data/i18n; do not edit.", '#include "i18n_data.h"',
             "", "namespace i18n_data {", "", "const char* const KEYS[kKeyCount] = {"]
    lines += [f"    {c_string(key)}," for key in keys]
    lines += ["};", ""]
    for code, _, _ in languages:
        lines.append(f"const char* const VALUES_{code}[kKeyCount] = {{")
        values = tables.get(code, {})
        for key in keys:
            text = values.get(key)
            lines.append(f"    {c_string(text) if text is not None else 'nullptr'},  // {key}")
        lines += ["};", ""]
    lines.append("const Lang LANGS[kLangCount] = {")
    for code, rtl, native in languages:
        lines.append(f"    {{{c_string(code)}, {c_string(native)}, {'true' if rtl else 'false'}, VALUES_{code}}},")
    lines += ["};", "", "}  // namespace i18n_data", ""]
    return "\n".join(lines)


def generate(folder, strict, report):
    """(languages, keys, {code: {key: text}}) after all checks."""
    languages = read_languages(os.path.join(folder, LANGUAGES), report)
    codes = {code for code, _, _ in languages}
    english_path = os.path.join(folder, ENGLISH + ".txt")
    english = read_texts(english_path, report)
    if english is None:
        return None
    english_texts, english_same = english
    for key, number in english_same.items():
        report.error(english_path, number, key, "#same belongs in a translation, not in en.txt")
    if not english_texts:
        report.error(english_path, 0, None, "no texts")
    tables = {ENGLISH: {key: text for key, (_, text) in english_texts.items()}}
    files = sorted(name for name in os.listdir(folder) if name.endswith(".txt") and name != LANGUAGES)
    for name in files:
        code = name[:-4]
        path = os.path.join(folder, name)
        if code == ENGLISH:
            continue
        if code not in codes:
            report.error(path, 0, None, f"no language {code!r} in {LANGUAGES}")
            continue
        parsed = read_texts(path, report)
        if parsed is None:
            continue
        texts, same = parsed
        check_translation(path, texts, same, english_texts, strict, report)
        tables[code] = {key: text for key, (_, text) in texts.items() if key in english_texts}
    if strict:
        for code in sorted(codes - {name[:-4] for name in files}):
            report.error(os.path.join(folder, code + ".txt"), 0, None, "missing (no texts for this language)")
    keys = sorted(english_texts, key=lambda k: k.encode())
    return languages, keys, tables


def write(path, text):
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--strict", action="store_true",
                        help="also require every text of every language, non-empty and not English unless #same")
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args()
    report = Report()
    result = generate(args.source, args.strict, report)
    if report.errors or result is None:
        for line in report.errors:
            print(f"gen_catalog: {line}", file=sys.stderr)
        return 1
    languages, keys, tables = result
    os.makedirs(args.output, exist_ok=True)
    write(os.path.join(args.output, "i18n_data.h"), header(languages, keys))
    write(os.path.join(args.output, "i18n_data.cpp"), source(languages, keys, tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
