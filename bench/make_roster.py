#!/usr/bin/python3
"""Writes a roster of N players as JSON for the benchmarks.

    make_roster.py N OUT.json
"""
import json
import sys

FIRST = ["Tavish", "Maelle", "Dale", "Orrin", "Brisa", "Kell", "Ysolde", "Arno", "Petra", "Wim"]
LAST = ["Orlund", "Ruvenko", "Haskett", "Velmar", "Strand", "Quillon", "Marsh", "Tobray"]


def player(i):
    first = FIRST[i % len(FIRST)]
    last = LAST[(i // len(FIRST)) % len(LAST)]
    return {
        "name": f"{first} {last} {i + 1}",
        "birthdate": f"{1 + i % 12}/{1 + i % 28}/{2005 + i % 10}",
        "phone": f"555 {1000 + i % 9000:04d}",
        "email": f"{first.lower()}.{last.lower()}{i + 1}@example.org",
        "parent": f"{FIRST[(i + 3) % len(FIRST)]} {last}",
    }


def main():
    count = int(sys.argv[1])
    roster = {
        "team": "Flying Bears",
        "season": "2026",
        "organization": "Northside Youth League",
        "coach": {"name": "Rhea Calloway", "phone": "555 0101", "email": "coach@example.org"},
        "players": [player(i) for i in range(count)],
    }
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump(roster, out, indent=1)


if __name__ == "__main__":
    main()
