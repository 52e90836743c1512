#!/usr/bin/env python3
"""Runs bench_utm beside PROJ's cs2cs on the same 100,000 points of UTM zone
54 (GRS80) and prints both with the ratios.

    /usr/bin/python3 bench/bench_utm.py build/bench/bench_utm

cs2cs reads "longitude latitude" lines and writes "easting northing" lines;
its time is that of the whole program on those points, less the time it
takes to start on one point. Everything runs on one core.
"""
import subprocess
import sys

from bench_peer import benchmark_medians, best_of

POINTS = 100000
CS2CS = ["cs2cs", "-f", "%.6f", "+proj=latlong", "+ellps=GRS80", "+to", "+proj=utm", "+zone=54", "+ellps=GRS80"]


def points_text(n):
    lines = []
    for i in range(n):
        a = (i * 0.6180339887498949) % 1.0
        b = (i * 0.4142135623730950) % 1.0
        lines.append("%.9f %.9f\n" % (138.05 + 5.9 * b, 30.0 + 15.0 * a))
    return "".join(lines).encode()


def run_cs2cs(text):
    subprocess.run(CS2CS, input=text, check=True, capture_output=True)


def main():
    text = points_text(POINTS)
    one = points_text(1)
    version = subprocess.run(["cs2cs"], capture_output=True, text=True).stderr.splitlines()[0]
    full = best_of(lambda: run_cs2cs(text), repeats=7)
    start = best_of(lambda: run_cs2cs(one), repeats=7)
    proj = full - start
    runs = benchmark_medians(sys.argv[1])
    conv, textual = runs["BM_LatLongToUtm"], runs["BM_LatLongToUtmText"]
    print(f"PROJ cs2cs ({version}), {POINTS} points of zone 54, one core (median / best of runs, ms)")
    print(f"cs2cs: {full:7.1f} whole program, {start:5.1f} to start, {proj:7.1f} for the points")
    print(f"Marlock conversion {conv:7.2f}  text to text {textual:7.2f}"
          f"  -> {conv / proj:.3f}x and {textual / proj:.2f}x cs2cs on the points")


if __name__ == "__main__":
    main()
