#!/usr/bin/python3
"""The roster workbooks of many rosters written with xlwt in one Python
process (xlwt_roster.py for each), to compare with `kelvaron batch`:

    xlwt_rosters.py OUT_DIR ROSTER.json...

writes OUT_DIR/NAME.xls for each NAME.json.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xlwt_roster  # noqa: E402


def main():
    out, rosters = sys.argv[1], sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for path in rosters:
        name = os.path.splitext(os.path.basename(path))[0]
        sys.argv = [sys.argv[0], path, os.path.join(out, name + ".xls")]
        xlwt_roster.main()


if __name__ == "__main__":
    main()
