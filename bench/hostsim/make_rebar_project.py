#!/usr/bin/env python3
"""Writes a project of N rebar pieces and a scenario that makes a cutting list
of all of them, for timing the stand-in host's runner at the size of a
building.

    make_rebar_project.py <pieces> <out-folder>

writes <out-folder>/project.json, <out-folder>/scenario.txt and
<out-folder>/load.txt (a scenario that only counts the elements, for timing
the load alone). The pieces are
`rf_rebar` objects in N / 5 groups of equal bars (diameter, count and length
from the group number), laid out 300 to a row; every seventh has no ID.
"""
import json
import os
import sys


def piece(i, groups):
    g = i % groups
    params = {
        "ironType": [[1, 1, 3, 0]],
        "ironData": [[8 + g % 20, 1 + g // 20, 3.0]],
        "strIronID": "" if i % 7 == 0 else "A%d" % g,
    }
    return {"label": "p%d" % (i + 1), "part": "rf_rebar", "pos": [i % 300, i // 300],
            "params": params}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_rebar_project.py <pieces> <out-folder>")
    pieces = int(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    groups = max(1, pieces // 5)
    project = {
        "libraries": ["Morvex_Reinforcement.lcf"],
        "elements": [piece(i, groups) for i in range(pieces)],
    }
    with open(os.path.join(out, "project.json"), "w") as f:
        json.dump(project, f, separators=(",", ":"))
        f.write("\n")
    labels = " ".join("p%d" % (i + 1) for i in range(pieces))
    with open(os.path.join(out, "scenario.txt"), "w") as f:
        f.write("# A cutting list of every piece, placed at (-5, -5).\n")
        f.write("menu 32510 1\n")
        f.write("expect report-any\n")
        f.write("select %s\n" % labels)
        f.write("point -5 -5 0\n")
        f.write("palette-click 19\n")
        f.write("expect elements %d\n" % (pieces + 1))
        f.write("expect no-report\n")
    with open(os.path.join(out, "load.txt"), "w") as f:
        f.write("expect elements %d\n" % pieces)


if __name__ == "__main__":
    main()
