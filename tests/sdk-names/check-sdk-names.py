#!/usr/bin/env python3
"""Every name the headers of one folder declare, once a source includes
rb_plugin.h, is a name of the host's SDK of the same kind.

The compiler preprocesses '#include "rb_plugin.h"' (macros kept with -dD);
of its output only the lines that come from the folder's own headers count.
Their macros (less those undefined again) and their declarations at file
scope are read: structs, typedefs, enumerations, enumeration constants and
functions. A declaration the reader cannot place fails as well, so that
nothing slips past it. The opaque handle structs must stay incomplete: a
source may not depend on their definition.

The headers include nothing but each other and system headers.

usage: check-sdk-names.py COMPILER HEADER_DIR NAMES_FILE [--expect NAME:KIND,...]
With --expect the check passes only when exactly those findings are made
(the checker's own test on a header written to fail).
"""
import re
import subprocess
import sys
from pathlib import Path

KINDS = ("struct", "typedef", "enum", "constant", "function", "macro")

# The handles the host owns: declared, never defined, by the SDK.
OPAQUE = {
    "REALobjectStruct", "REALstringStruct", "REALclassRefStruct", "REALarrayStruct",
    "REALdbDatabaseStruct", "REALdbCursorStruct", "RuntimeText", "dbDatabase", "dbCursor", "dbTable",
}

IDENT = re.compile(r"[A-Za-z_]\w*")
TOKEN = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|[A-Za-z_]\w*|\d[\w.]*|::|->|\S')


def read_names(path):
    names, kind = {}, None
    for line in Path(path).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            kind = line.strip("[]")
            if kind not in KINDS:
                sys.exit(f"{path}: unknown kind [{kind}]")
            continue
        names.setdefault(line, set()).add(kind)
    return names


def preprocess(compiler, header_dir):
    source = '#include "rb_plugin.h"\n'
    result = subprocess.run([compiler, "-std=c++20", "-x", "c++", "-E", "-dD", f"-I{header_dir}", "-"],
                            input=source, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"rb_plugin.h does not preprocess:\n{result.stderr}")
    return result.stdout


def own_lines(output, header_dir):
    """The folder's own lines, and its macros as they stand at the end."""
    folder = Path(header_dir).resolve()
    current_is_own = False
    code, macros, foreign = [], {}, set()
    for line in output.splitlines():
        marker = re.match(r'#\s*\d+\s+"([^"]*)"((?:\s+\d)*)', line)
        if marker:
            name, flags = marker.group(1), marker.group(2).split()
            current_is_own = not name.startswith("<") and Path(name).resolve().parent == folder
            # A header of no system folder and not the folder's own: the
            # SDK's headers include none of the project's.
            if not name.startswith("<") and not current_is_own and "3" not in flags and name != "-":
                foreign.add(name)
            continue
        if not current_is_own:
            continue
        define = re.match(r"#define\s+(\w+)", line)
        if define:
            macros[define.group(1)] = True
            continue
        undef = re.match(r"#undef\s+(\w+)", line)
        if undef:
            macros.pop(undef.group(1), None)
            continue
        if line.startswith("#"):
            continue
        code.append(line)
    return " ".join(code), sorted(macros), sorted(foreign)


class Reader:
    """Declarations at file scope of preprocessed C++ in the SDK's style."""

    def __init__(self, text):
        self.tokens = TOKEN.findall(text)
        self.at = 0
        self.found = []       # (name, kind)
        self.defined = set()  # structs given a body
        self.unplaced = []    # declarations the reader cannot place

    def peek(self, offset=0):
        i = self.at + offset
        return self.tokens[i] if i < len(self.tokens) else None

    def skip_balanced(self):
        """From an opening bracket to just past its match; the tokens between."""
        pairs = {"(": ")", "{": "}", "[": "]"}
        opening = self.tokens[self.at]
        closing, depth, start = pairs[opening], 0, self.at
        while self.at < len(self.tokens):
            token = self.tokens[self.at]
            if token == opening:
                depth += 1
            elif token == closing:
                depth -= 1
                if depth == 0:
                    self.at += 1
                    return self.tokens[start + 1:self.at - 1]
            self.at += 1
        sys.exit("unbalanced brackets in the headers")

    def statement(self):
        """Tokens to the ';' that ends a declaration, bodies kept whole."""
        parts = []
        while self.peek() is not None and self.peek() != ";":
            if self.peek() in "({[":
                start = self.at
                self.skip_balanced()
                parts.append(self.tokens[start:self.at])
                if parts[-1][0] == "{":
                    break  # a function's body ends its definition
            else:
                parts.append([self.peek()])
                self.at += 1
        if self.peek() == ";":
            self.at += 1
        return [token for part in parts for token in part]

    def run(self):
        while self.peek() is not None:
            token = self.peek()
            if token == ";":
                self.at += 1
            elif token == "extern" and self.peek(1) == '"C"':
                self.at += 2
                if self.peek() == "{":
                    self.at += 1  # its declarations are at file scope; the '}' is skipped below
            elif token == "}":
                self.at += 1
            elif token == "static_assert":
                self.statement()
            elif token == "typedef":
                self.typedef()
            elif token in ("struct", "enum"):
                self.tagged()
            else:
                self.other()
        return self

    def body_of_enum(self, body):
        for i, token in enumerate(body):
            if IDENT.fullmatch(token) and (i == 0 or body[i - 1] == ","):
                self.found.append((token, "constant"))

    def typedef(self):
        self.at += 1
        if self.peek() in ("struct", "enum"):
            keyword = self.peek()
            self.at += 1
            tag = None
            if IDENT.fullmatch(self.peek()):
                tag = self.peek()
                self.at += 1
            if self.peek() == ":":
                while self.peek() != "{":
                    self.at += 1
            if self.peek() == "{":
                body = self.skip_balanced()
                if keyword == "enum":
                    self.body_of_enum(body)
                if tag:
                    self.found.append((tag, keyword))
                    self.defined.add(tag)
        rest = self.statement()
        names = [t for t in rest if IDENT.fullmatch(t)]
        pointer_name = re.search(r"\( \* (\w+) \)", " ".join(rest))
        if pointer_name:
            self.found.append((pointer_name.group(1), "typedef"))
        elif names:
            self.found.append((names[-1], "typedef"))
        else:
            self.unplaced.append("typedef " + " ".join(rest)[:60])

    def tagged(self):
        keyword = self.peek()
        self.at += 1
        tag = self.peek() if IDENT.fullmatch(self.peek() or "") else None
        if tag:
            self.at += 1
        if self.peek() == ":":
            while self.peek() not in ("{", ";"):
                self.at += 1
        if self.peek() == "{":
            body = self.skip_balanced()
            if keyword == "enum":
                self.body_of_enum(body)
            if tag:
                self.defined.add(tag)
        if tag:
            self.found.append((tag, keyword))
        rest = self.statement()
        if rest:
            self.unplaced.append(tag or " ".join(rest)[:60])

    def other(self):
        start = self.at
        rest = self.statement()
        # A function: a name right before its parameter list, at the top.
        for i, token in enumerate(rest):
            if token == "(" and i > 0 and IDENT.fullmatch(rest[i - 1]) and rest[i - 1] not in ("extern",):
                self.found.append((rest[i - 1], "function"))
                return
        # Named by its last name before an initialiser or a body.
        cut = min([rest.index(t) for t in ("=", "{") if t in rest] or [len(rest)])
        head = rest[:cut]
        names = [t for t in head if IDENT.fullmatch(t)]
        self.unplaced.append(names[-1] if names else " ".join(self.tokens[start:self.at])[:60])


def findings(compiler, header_dir, names_file):
    sdk = read_names(names_file)
    text, macros, foreign = own_lines(preprocess(compiler, header_dir), header_dir)
    reader = Reader(text).run()
    declared = set(reader.found) | {(m, "macro") for m in macros}
    problems = []
    for name, kind in sorted(declared):
        kinds = sdk.get(name)
        if not kinds:
            problems.append((name, kind, "not a name of the SDK"))
        elif kind not in kinds:
            problems.append((name, kind, f"the SDK declares it as {'/'.join(sorted(kinds))}"))
    for name in sorted(reader.defined & OPAQUE):
        problems.append((name, "struct", "defined, but the SDK leaves it incomplete"))
    for name in foreign:
        problems.append((Path(name).name, "include", "a header from outside the SDK's folder"))
    for name in reader.unplaced:
        problems.append((name, "unplaced", "a declaration of no kind the SDK has"))
    return declared, problems


def main():
    args = sys.argv[1:]
    expect = None
    if "--expect" in args:
        i = args.index("--expect")
        expect = set(tuple(item.split(":", 1)) for item in args[i + 1].split(","))
        del args[i:i + 2]
    if len(args) != 3:
        sys.exit(__doc__)
    compiler, header_dir, names_file = args
    declared, problems = findings(compiler, header_dir, names_file)
    for name, kind, why in problems:
        print(f"{kind} {name}: {why}")
    if expect is not None:
        got = {(name, kind) for name, kind, _ in problems}
        if got != expect:
            print(f"expected exactly {sorted(expect)}\nfound {sorted(got)}")
            return 1
        print(f"the checker finds exactly the {len(expect)} planted faults")
        return 0
    counts = {kind: sum(1 for _, k in declared if k == kind) for kind in KINDS}
    print(f"{len(declared)} names read: " + ", ".join(f"{counts[k]} {k}" for k in KINDS))
    # A reader that found next to nothing read the wrong files.
    if counts["function"] < 50 or counts["struct"] < 5 or counts["macro"] < 10:
        print("too few names read: the headers were not read")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
