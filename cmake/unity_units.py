#!/usr/bin/env python3
"""The unity units of the libraries: made so that no file lends a name to another, and checked.

A library built as a unity build compiles its files a batch at a time, each
batch as one unit (CMake writes the unit, a list of #include lines, under
<target>.dir/Unity/). A file's own helpers (an anonymous namespace's or a
static function, variable or type, a constant, an unscoped enumerator, a
macro) are then visible to the files after it in its unit. Two helpers of one
name with different parameters become overloads of each other, and a call
meant for one can silently reach the other. A using-directive at the outer
level of a file, likewise, opens its namespace to the files after it.

  unity_units.py --groups <batch size> <files...>
    (cmake/korvel.cmake, at configure time) prints the batches of a library's
    files, one "<batch>\t<file>" line per file that shares its batch: a file
    joins the first batch that has room and no file it must be kept apart from.

  unity_units.py --self-test
    (the test unity_units_finds_lent_names) checks the check on small files.

  unity_units.py <build dir> <source dir>
    (the test unity_units) reads every library unit of the build tree and
    fails when:
    - a file-local name of one file of a unit is also declared or named by a
      file after it in the unit;
    - a macro that one file defines (and does not undefine) appears in a file
      after it in its unit;
    - a file with a using-directive at its outer level is followed in its unit
      by a file without the same directive;
    - a sanitized library's units differ from those of its plain library (the
      sanitized tests are to exercise the units the program is built from).
    The batches are made when the build is configured: after an edit that
    gives a file such a name, configure again (cmake -S . -B build).
"""
import os
import re
import sys

KEYWORDS = set("""
alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class co_await
co_return co_yield concept const consteval constexpr constinit const_cast continue decltype default
delete do double dynamic_cast else enum explicit export extern false final float for friend goto if
inline int long mutable namespace new noexcept not nullptr operator or override private protected
public register reinterpret_cast requires return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while
""".split())

TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<num>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<punct>::|->|\.\.\.|<<=|>>=|[-+*/%&|^!=<>]=|&&|\|\||\+\+|--|<<|>>|[{}()\[\];,<>=.:?~!+\-*/%&|^#])
""", re.X)


STRIPPED = re.compile(r"""
    (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.|\\\n)*)
  | (?P<line>//[^\n]*)
  | (?P<block>/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>(?<![0-9A-Za-z_])(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
""", re.X | re.S | re.M)


def strip_source(text):
    """The text without comments, string and character literals; preprocessor lines apart."""
    directives = []

    def blank(m):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        piece = m.group(0)
        if m.group("directive") is not None:
            directives.append(re.sub(r"//.*$|/\*.*?\*/", "", piece.replace("\\\n", " ")))
            return "\n" * piece.count("\n")
        if m.group("raw") is not None or m.group("string") is not None or m.group("char") is not None:
            return " 0 " + "\n" * piece.count("\n")
        return " " + "\n" * piece.count("\n")

    return STRIPPED.sub(blank, text), directives


def tokens_of(text):
    return [m.group(0) for m in TOKEN.finditer(text)]


def skip_balanced(toks, i, open_, close):
    depth = 0
    while i < len(toks):
        if toks[i] == open_:
            depth += 1
        elif toks[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def declared_name(stmt):
    """The name a declaration at namespace level declares, and whether it is a type or enum."""
    s = list(stmt)
    # Attributes and template heads do not name anything.
    while True:
        if s[:2] == ["[", "["]:
            s = s[skip_balanced(s, 0, "[", "]"):]
        elif s[:1] == ["template"] and len(s) > 1 and s[1] == "<":
            s = s[skip_balanced(s, 1, "<", ">"):]
        else:
            break
    if not s:
        return None, None
    if s[0] in ("static_assert", "friend", "namespace"):
        return None, None
    for key in ("class", "struct", "union", "enum"):
        if key in s[:4]:
            k = s.index(key)
            if key == "enum" and k + 1 < len(s) and s[k + 1] in ("class", "struct"):
                k += 1
            # A class whose definition declares a variable too is rare here.
            if k + 1 < len(s) and re.match(r"[A-Za-z_]", s[k + 1]) and s[k + 1] not in KEYWORDS:
                kind = "enum" if s[k] == "enum" else "type"
                return s[k + 1], kind
            return None, ("enum" if s[k] == "enum" else "type")
    if s[0] == "using":
        if len(s) > 2 and s[2] == "=":
            return s[1], "type"
        return None, None
    if s[0] == "typedef":
        ids = [t for t in s if re.match(r"[A-Za-z_]", t) and t not in KEYWORDS]
        return (ids[-1] if ids else None), "type"
    # Functions and variables: the name before the first (, =, {, [ or ;
    # outside template arguments.
    angle = 0
    for k, t in enumerate(s):
        if t == "<":
            angle += 1
        elif t == ">" and angle:
            angle -= 1
        elif t == ">>" and angle:
            angle = max(0, angle - 2)
        elif angle == 0 and t in ("(", "=", "{", "[", ";", ","):
            if k == 0:
                return None, None
            name = s[k - 1]
            if k >= 2 and s[k - 2] in ("::", "operator", "~"):
                return None, None  # a member or an operator
            if name == "operator" or name in KEYWORDS or not re.match(r"[A-Za-z_]", name):
                return None, None
            return name, "value"
    return None, None


def internal_by_itself(stmt):
    """Whether a declaration at namespace level has internal linkage of itself."""
    head = [t for t in stmt if t not in ("[", "]")]
    if "static" in head[:4] or (head[:1] == ["template"] and "static" in head):
        return True
    if "extern" in head or "inline" in head:
        return False
    # A const variable (not a function) at namespace level is the file's own.
    name, kind = declared_name(stmt)
    if kind == "value" and ("const" in head[:3] or "constexpr" in head[:3]):
        k = stmt.index(name) if name in stmt else -1
        return k >= 0 and k + 1 < len(stmt) and stmt[k + 1] != "("
    return False


SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
HEADER_NAMES = {}


def header_names(path, seen):
    """The names a project header and the project headers it includes name."""
    if path in seen:
        return set()
    seen.add(path)
    if path not in HEADER_NAMES:
        with open(path, encoding="utf-8", errors="replace") as f:
            text, directives = strip_source(f.read())
        HEADER_NAMES[path] = (names_used(tokens_of(text)), included_headers(path, directives))
    names, headers = HEADER_NAMES[path]
    names = set(names)
    for h in headers:
        names |= header_names(h, seen)
    return names


def included_headers(path, directives):
    """The project headers a file includes with #include "...": beside it or under src/."""
    found = []
    for d in directives:
        m = re.match(r'\s*#\s*include\s*"([^"]+)"', d)
        if not m:
            continue
        for base in (os.path.dirname(path), os.path.join(SOURCE_ROOT, "src")):
            candidate = os.path.normpath(os.path.join(base, m.group(1)))
            if os.path.isfile(candidate):
                found.append(candidate)
                break
    return found


def names_used(toks):
    """Identifiers used as names (not as a member after . or ->, nor qualified)."""
    used = set()
    for k, t in enumerate(toks):
        if re.match(r"[A-Za-z_]", t) and t not in KEYWORDS:
            prev = toks[k - 1] if k else ""
            if prev not in (".", "->", "::"):
                used.add(t)
    return used


class FileFacts:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            text, directives = strip_source(f.read())
        self.macros = set()
        for d in directives:
            m = re.match(r"\s*#\s*define\s+([A-Za-z_][A-Za-z_0-9]*)", d)
            if m:
                self.macros.add(m.group(1))
            m = re.match(r"\s*#\s*undef\s+([A-Za-z_][A-Za-z_0-9]*)", d)
            if m:
                self.macros.discard(m.group(1))
        self.toks = tokens_of(text)
        # The names the file uses, and those of the project headers it
        # includes: a header first included in a unit after another file
        # would see that file's helpers too.
        self.used = names_used(self.toks)
        for h in included_headers(path, directives):
            self.used |= header_names(h, set())
        self.local = {}        # name -> what it is
        self.directives = set()  # namespaces opened by an outer using-directive
        self._scan()

    def _enumerators(self, i):
        """An unscoped enum's enumerators, from the token after its {."""
        toks = self.toks
        expect, depth = True, 0
        while i < len(toks) and not (toks[i] == "}" and depth == 0):
            t = toks[i]
            if t in ("(", "{", "["):
                depth += 1
            elif t in (")", "}", "]"):
                depth -= 1
            elif depth == 0 and t == ",":
                expect = True
            elif expect and depth == 0 and re.match(r"[A-Za-z_]", t):
                self.local.setdefault(t, "enumerator")
                expect = False
            i += 1

    def _scan(self):
        toks = self.toks
        stack = []  # entries: "anon", "named", "enum", "other"
        stmt = []
        i = 0
        while i < len(toks):
            t = toks[i]
            at_namespace_level = all(s in ("anon", "named") for s in stack)
            in_anon = "anon" in stack
            if t == "{":
                kind = "other"
                if at_namespace_level:
                    if stmt and stmt[0] == "namespace" and len(stmt) == 1:
                        kind = "anon"
                    elif stmt and stmt[0] == "namespace":
                        kind = "named"
                    elif stmt and stmt[0] == "extern":
                        kind = "named"
                    else:
                        name, what = declared_name(stmt + ["{"])
                        if name and (in_anon or internal_by_itself(stmt)):
                            self.local.setdefault(name, what)
                        scoped = "class" in stmt[:3] or "struct" in stmt[:3]
                        if what == "enum" and not scoped:
                            kind = "enum"
                            if in_anon:
                                self._enumerators(i + 1)
                stack.append(kind)
                stmt = []
                i += 1
                continue
            if t == "}":
                if stack:
                    stack.pop()
                stmt = []
                i += 1
                # A class or variable definition goes on to its ;
                continue
            if not at_namespace_level:
                i += 1
                continue
            if t == ";":
                if stmt:
                    if stmt[:2] == ["using", "namespace"] and not stack:
                        self.directives.add("".join(stmt[2:]))
                    name, what = declared_name(stmt + [";"])
                    if name and (in_anon or internal_by_itself(stmt)):
                        self.local.setdefault(name, what)
                stmt = []
                i += 1
                continue
            if t in ("(", "[") and stmt and stmt[0] != "namespace":
                # Parameter lists and initialisers: kept whole in the statement.
                close = ")" if t == "(" else "]"
                j = skip_balanced(toks, i, t, close)
                stmt.extend(toks[i:j])
                i = j
                continue
            if t == "=" and stmt:
                # A variable's initialiser may hold braces (lambdas, lists): it
                # runs to the ; at this level.
                name, what = declared_name(stmt + ["="])
                if name and (in_anon or internal_by_itself(stmt + ["="])):
                    self.local.setdefault(name, what)
                depth = 0
                j = i
                while j < len(toks):
                    if toks[j] in ("(", "{", "["):
                        depth += 1
                    elif toks[j] in (")", "}", "]"):
                        depth -= 1
                    elif toks[j] == ";" and depth == 0:
                        break
                    j += 1
                stmt = []
                i = j + 1
                continue
            stmt.append(t)
            i += 1


def lends(a, b):
    """What file a, ahead of file b in one unit, would lend to b (empty: nothing)."""
    shared = sorted(n for n in a.local if n in b.used)
    return shared, sorted(m for m in a.macros if m in b.used), sorted(a.directives - b.directives)


def apart(a, b):
    """Whether two files must not share a unit, in either order."""
    return any(lends(a, b)) or any(lends(b, a))


def groups(batch, paths):
    """Batches of at most <batch> files none of which lends anything to another.

    Each file goes, in the order given, to the first batch that has room and
    holds nothing it must be kept apart from; a file that shares no batch
    compiles on its own."""
    facts = [FileFacts(p) for p in paths]
    batches = []
    for f in facts:
        for b in batches:
            if len(b) < batch and not any(apart(f, g) for g in b):
                b.append(f)
                break
        else:
            batches.append([f])
    return [[f.path for f in b] for b in batches]


def units_of(build_dir):
    """{target: [[file, ...] per unit]} of the unity units the build compiles."""
    import json
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    units = {}
    for c in commands:
        m = re.search(r"/([^/]+)\.dir/Unity/(unity_[^/]*\.cxx)$", c["file"])
        if not m:
            continue
        with open(c["file"], encoding="utf-8") as f:
            included = re.findall(r'#include\s+"([^"]+)"', f.read())
        units.setdefault(m.group(1), []).append((m.group(2), included))
    return {t: [files for _, files in sorted(u)] for t, u in units.items()}


SELF_TEST_FILES = {
    # Each of these has something of its own that b.cpp names.
    "anon_function.cpp": "namespace korvel {\nnamespace {\nint Round(double v) { return int(v); }\n}\n}\n",
    "static_function.cpp": "static std::string Label(int k)\n{\n    return {};\n}\n",
    "constant.cpp": "namespace korvel::x {\nconstexpr double kLimit = 1.0;\n}\n",
    "anon_type.cpp": "namespace {\nstruct Row\n{\n    int a;\n};\nusing Rows = std::vector<Row>;\n}\n",
    "enumerator.cpp": "namespace {\nenum Side { kLeft, kRight = 2 };\n}\n",
    "anon_variable.cpp": "namespace {\nconst std::map<int, int> kTable{{1, 2}};\nint counter = 0;\n}\n",
    "macro.cpp": "#define CHECKED(x) (x)\nint Public() { return 0; }\n",
    "directive.cpp": "#include <x>\nusing namespace korvel;\nint Other() { return 0; }\n",
    "lambda.cpp": "namespace {\nconst auto Twice = [](int v) { return 2 * v; };\n}\n",
    # Nothing of its own that b.cpp names: members, qualified definitions, locals.
    "apart_not_needed.cpp": ("namespace korvel {\nint Api::Round(double v) { int counter = 0; return counter; }\n"
                             "namespace {\nint Helper() { return 1; }\n}\n}\n"),
    "header_name.cpp": "namespace {\nstruct Frame\n{\n};\n}\n",
    "b.h": "#pragma once\nstruct Frame;\n",
    "b.cpp": ("#include \"b.h\"\nint Use() { return Round(1.5) + Label(2).size() + kLimit + Row{}.a\n"
              "    + Rows{}.size() + kLeft + kTable.size() + counter + CHECKED(1) + Twice(2); }\n"),
}


def self_test():
    """The check finds each kind of name a file can lend to another, and only those."""
    import tempfile
    failures = []
    with tempfile.TemporaryDirectory() as d:
        paths = {}
        for name, text in SELF_TEST_FILES.items():
            paths[name] = os.path.join(d, name)
            with open(paths[name], "w", encoding="utf-8") as f:
                f.write(text)
        b = FileFacts(paths["b.cpp"])
        for name in SELF_TEST_FILES:
            if name in ("b.cpp", "b.h"):
                continue
            a = FileFacts(paths[name])
            lent = any(lends(a, b))
            if lent != (name != "apart_not_needed.cpp"):
                failures.append("%s: lends %s, local names %s" % (name, lends(a, b), sorted(a.local)))
        batches = groups(8, [paths[n] for n in SELF_TEST_FILES if n.endswith(".cpp")])
        together = [bt for bt in batches if paths["b.cpp"] in bt][0]
        if not {os.path.basename(p) for p in together} <= {"apart_not_needed.cpp", "b.cpp"}:
            failures.append("b.cpp shares its batch with %s" % [os.path.basename(p) for p in together])
    for f in failures:
        print(f)
    print("self-test:", "failed" if failures else "passed")
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--self-test":
        return self_test()
    if sys.argv[1] == "--groups":
        # cmake/korvel.cmake: one line per file that shares a batch, "<batch>\t<file>".
        for k, b in enumerate(groups(int(sys.argv[2]), sys.argv[3:])):
            if len(b) > 1:
                for path in b:
                    print("%d\t%s" % (k, path))
        return 0
    build_dir, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    src = os.path.join(source_dir, "src") + os.sep
    units = units_of(build_dir)
    library_units = {t: b for t, b in units.items()
                     if any(f.startswith(src) for unit in b for f in unit)}
    if not library_units:
        print("no unity units of the libraries in", build_dir)
        return 0
    problems = []
    facts = {}
    for target, batches in sorted(library_units.items()):
        for unit in batches:
            files = [facts.setdefault(f, FileFacts(f)) for f in unit]
            for a_i, a in enumerate(files):
                for b_i, b in enumerate(files):
                    if b_i <= a_i:
                        continue
                    shared, macros, missing = lends(a, b)
                    if shared:
                        problems.append("%s: %s has %s of its own, and %s after it in its unit names %s too"
                                        % (target, rel(a.path, source_dir), ", ".join(shared),
                                           rel(b.path, source_dir), "it" if len(shared) == 1 else "them"))
                    if macros:
                        problems.append("%s: the macro %s of %s reaches %s after it in its unit"
                                        % (target, ", ".join(macros), rel(a.path, source_dir),
                                           rel(b.path, source_dir)))
                    if missing:
                        problems.append("%s: the using-directive for %s of %s reaches %s after it in its unit"
                                        % (target, ", ".join(missing), rel(a.path, source_dir),
                                           rel(b.path, source_dir)))
    for target, batches in sorted(units.items()):
        if target.endswith("_sanitized") and target[:-len("_sanitized")] in units:
            plain = units[target[:-len("_sanitized")]]
            if plain != batches:
                problems.append("%s: its units differ from those of %s"
                                % (target, target[:-len("_sanitized")]))
    for p in dict.fromkeys(problems):
        print(p)
    if problems:
        print("The batches are made when the build is configured: configure again (cmake -S . -B build).")
    checked = sum(len(b) for b in library_units.values())
    print("%d library units of %d targets checked, %d problems"
          % (checked, len(library_units), len(dict.fromkeys(problems))))
    return 1 if problems else 0


def rel(path, source_dir):
    return os.path.relpath(path, source_dir)


if __name__ == "__main__":
    sys.exit(main())
