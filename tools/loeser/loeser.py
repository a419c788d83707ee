#!/usr/bin/env python3
"""Finds a move string that solves a playfield source (data/.../*.json) for the solutions lists.

    python3 tools/loeser/loeser.py QUELLE.json [--spielfeld BUILD/spielfeld DATEI.spf [--ordner SERVERORDNER]]

It follows the step rules of the game on the source's grid: the head goes greedily to the
nearest goal (and the nearest element that adds lives) it can reach without touching the body as
it will be at each tick, passing recurring elements and avoiding every other element; after each
bite it keeps only targets from which the snake still has room. The moves are printed as the game's
move letters (r l o u, '.' for a tick that keeps the direction). With --spielfeld the string is
played by the engine (`spielfeld spielen`) and printed only when the playfield is completed
without a lost life; the script also prints the ticks and the playing time in seconds to stderr.
"""
import collections
import json
import subprocess
import sys

RICHTUNGEN = {"r": (1, 0), "l": (-1, 0), "o": (0, -1), "u": (0, 1)}
GEGENTEIL = {"r": "l", "l": "r", "o": "u", "u": "o"}


def laden(pfad):
    with open(pfad, encoding="utf-8") as f:
        q = json.load(f)
    zeilen = q["raster"]["zeilen"]
    legende = q["raster"]["legende"]
    codes = {}
    for y, zeile in enumerate(zeilen):
        for x, zeichen in enumerate(zeile):
            codes[(x, y)] = legende[zeichen]
    arten = {}
    for e in q["elemente"]:
        arten.setdefault(e["kennfarbe"], e)  # the first kind of a code counts
    return q, codes, len(zeilen[0]), len(zeilen), arten


class Spiel:
    def __init__(self, q, codes, breite, hoehe, arten):
        self.codes = dict(codes)
        self.breite, self.hoehe, self.arten = breite, hoehe, arten
        start = [tuple(p) for p in q["start"]]
        self.koerper = collections.deque(start[1:])  # tail first, head last
        for p in self.koerper:
            self.codes[p] = 1
        kopf, hals = start[-1], start[-2]
        d = (kopf[0] - hals[0], kopf[1] - hals[1])
        self.richtung = next(k for k, v in RICHTUNGEN.items() if v == d)
        self.ziele = sum(1 for c in self.codes.values() if self.art(c) and self.art(c)["art"] == 1)
        self.leben = 3.0

    def art(self, code):
        return self.arten.get(code) if code > 100 and code % 2 == 0 else None

    def wert(self, p):
        if not (0 <= p[0] < self.breite and 0 <= p[1] < self.hoehe):
            return -1
        return self.codes[p]

    def schritt(self, taste):
        """One tick; False when a life is lost."""
        if taste != ".":
            self.richtung = taste
        kopf = self.koerper[-1]
        dx, dy = RICHTUNGEN[self.richtung]
        ziel = (kopf[0] + dx, kopf[1] + dy)
        c = self.wert(ziel)
        if c == 1:
            if ziel == self.koerper[-2]:
                self.richtung = GEGENTEIL[self.richtung]
                return self.schritt(".")
            return False
        if c < 0 or c == 100:
            return True
        self.koerper.append(ziel)
        self.codes[ziel] = 1
        if c == 0:
            self.codes[self.koerper.popleft()] = 0
        elif c % 2 == 0:
            k = self.art(c)
            if k is None:
                raise SystemExit("code without a kind: %d" % c)
            self.leben += k["leben"]
            if k["art"] == 1:
                self.ziele -= 1
            elif k["art"] == 2:
                self.codes[self.koerper.popleft()] = c
        return True


def frei_fuer_kopf(spiel, p, t, index):
    """Whether the head may enter p at tick t (1 = the next tick), the body as it will be."""
    c = spiel.wert(p)
    if c < 0 or c == 100:
        return False
    if c == 1:
        i = index.get(p)
        return i is not None and i <= t - 2
    if c == 0:
        return True
    k = spiel.art(c)
    return k is not None and (k["art"] in (1, 2) or k["leben"] > 0)


def wege(spiel):
    """Breadth-first from the head: the first path to every cell."""
    index = {p: i for i, p in enumerate(spiel.koerper)}
    kopf = spiel.koerper[-1]
    vorher = {kopf: None}
    schicht = [kopf]
    t = 0
    while schicht:
        t += 1
        naechste = []
        for p in schicht:
            for taste, (dx, dy) in RICHTUNGEN.items():
                n = (p[0] + dx, p[1] + dy)
                if n in vorher or not frei_fuer_kopf(spiel, n, t, index):
                    continue
                vorher[n] = (p, taste)
                c = spiel.wert(n)
                k = spiel.art(c) if c > 1 else None
                if k is None or k["art"] == 2:  # a target ends the path there
                    naechste.append(n)
        schicht = naechste
    return vorher


def tasten(vorher, ziel):
    weg = []
    while vorher[ziel] is not None:
        ziel, taste = vorher[ziel]
        weg.append(taste)
    return weg[::-1]


def raum(spiel):
    """Cells the head reaches after the move, counting the body that will have left."""
    return len(wege(spiel))


def loesen(q, codes, breite, hoehe, arten):
    spiel = Spiel(q, codes, breite, hoehe, arten)
    zuege = []
    while spiel.ziele > 0:
        vorher = wege(spiel)
        ziele = []
        for p in vorher:
            k = spiel.art(spiel.wert(p))
            if k and (k["art"] == 1 or (k["art"] == 0 and k["leben"] > 0)):
                ziele.append((len(tasten(vorher, p)), p))
        ziele.sort()
        gefunden = False
        for _, p in ziele:
            probe = Spiel.__new__(Spiel)
            probe.__dict__ = {**spiel.__dict__, "codes": dict(spiel.codes), "koerper": collections.deque(spiel.koerper)}
            weg = tasten(vorher, p)
            folge = []
            gut = True
            for taste in weg:
                folge.append("." if taste == probe.richtung else taste)
                if not probe.schritt(folge[-1]):
                    gut = False
                    break
            if gut and (probe.ziele == 0 or raum(probe) > len(probe.koerper) + 2):
                spiel = probe
                zuege += folge
                gefunden = True
                break
        if not gefunden:
            raise SystemExit("no safe way to the next goal after %d moves" % len(zuege))
    return "".join(zuege)


def main():
    args = sys.argv[1:]
    if not args:
        raise SystemExit(__doc__)
    q, codes, breite, hoehe, arten = laden(args[0])
    zuege = loesen(q, codes, breite, hoehe, arten)
    dauer = len(zuege) * q["schrittdauer"] / 1000.0
    if "--spielfeld" in args:
        i = args.index("--spielfeld")
        aufruf = [args[i + 1], "spielen", args[i + 2], "--zuege", zuege]
        if "--ordner" in args:
            aufruf += ["--ordner", args[args.index("--ordner") + 1]]
        zustand = json.loads(subprocess.run(aufruf, capture_output=True, text=True, check=True).stdout)
        if not zustand["geschafft"] or zustand["lebenVerloren"]:
            raise SystemExit("the engine does not complete it: %s" % zustand)
    sys.stderr.write("%d ticks, %.1f s (target %d s)\n" % (len(zuege), dauer, q["zeitvorgabe"]))
    print(zuege)


if __name__ == "__main__":
    main()
