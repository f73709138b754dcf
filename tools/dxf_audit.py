#!/usr/bin/python3
"""Reads DXF drawings of the program with ezdxf and audits them.

  dxf_audit.py FILE.dxf ...

Each file is read by ezdxf's recovery reader, which decodes the texts by the
code page the header names ($DWGCODEPAGE), as any DXF reader does; its audit
runs with the read. The model-space entities are listed one a line,
tab-separated:

  ENTITY <type> <layer> <colour index> <x1> <y1> [<x2> <y2>] [<rotation> <text>]

(LINE: start and end; TEXT: insertion point, rotation in degrees, the text).
An audit finding is printed as "ERROR <file> <code> <message>" or
"FIX <file> <code> <message>"; a file that could not be read, a byte that
does not decode in its code page included, as "ERROR <file> read <message>".
Exit status: 0 when every file was read and its audit found no error and
fixed nothing, 1 otherwise, 77 when ezdxf is missing.
"""

import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    print("ezdxf is not installed")
    sys.exit(77)


def number(v):
    return repr(float(v))


def main(paths):
    status = 0
    for path in paths:
        try:
            # A byte that does not decode raises instead of being kept.
            doc, auditor = recover.readfile(path, errors="strict")
        except Exception as e:  # the reader's own message says why
            print("ERROR\t%s\tread\t%s" % (path, e))
            status = 1
            continue
        for e in auditor.errors:
            print("ERROR\t%s\t%s\t%s" % (path, e.code, e.message))
        for f in auditor.fixes:
            print("FIX\t%s\t%s\t%s" % (path, f.code, f.message))
        if auditor.has_errors or auditor.has_fixes:
            status = 1
        for entity in doc.modelspace():
            kind = entity.dxftype()
            fields = [kind, entity.dxf.layer, str(entity.dxf.color)]
            if kind == "LINE":
                s, e = entity.dxf.start, entity.dxf.end
                fields += [number(s.x), number(s.y), number(e.x), number(e.y)]
            elif kind == "TEXT":
                p = entity.dxf.insert
                fields += [number(p.x), number(p.y), number(entity.dxf.get("rotation", 0.0)), entity.dxf.text]
            print("ENTITY\t" + "\t".join(fields))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
