#!/usr/bin/env python3
"""Fits the engine's win/draw/loss odds to the outcomes of its own games.

Reads positions.csv (written by extract.mjs: game, ply, material, score,
result for the side to move) and fits, for the positions of each material
range, the model

    win  = 1 / (1 + exp(-(score - a) / b))
    loss = 1 / (1 + exp(-(-score - a) / b))
    draw = 1 - win - loss        (a >= 0 keeps it at or above 0)

by the largest likelihood over a grid of a and b. The ranges hold equal
numbers of positions; a and b for each material total are read off straight
lines between the ranges' mean materials. One game in five is held out: the
fit never sees it, and the figures printed (log loss, and the odds against
the outcomes by score range) are those games'. The odds are worked out
exactly as the engine does (the same table, integer steps, permille), so the
figures are the engine's. Writes search/WinDrawLossModel.h.

Usage: python3 scripts/wdl/fit.py [positions.csv] [--no-write]
Standard library only.
"""
import csv
import math
import os
import sys
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_MATERIAL = 78
RANGES = 10
SCORE_LIMIT = 2000
HELD_OUT = 5  # every fifth game

LOGISTIC = [round(65536 / (1 + math.exp(-i / 16))) for i in range(161)]


def logistic_permille(x):
    """1000 / (1 + e^-(x / 256)) as the engine computes it."""
    negative = x < 0
    t = min(-x if negative else x, 160 * 16)
    i, fraction = divmod(t, 16)
    value = LOGISTIC[i]
    if i < 160:
        value += (LOGISTIC[i + 1] - LOGISTIC[i]) * fraction // 16
    if negative:
        value = 65536 - value
    return (value * 1000 + 32768) >> 16


def trunc_div(n, d):
    """C++'s integer division, which truncates toward zero."""
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d >= 0) else -q


def engine_odds(score, a, b):
    win = logistic_permille(trunc_div((score - a) * 256, b))
    loss = logistic_permille(trunc_div((-score - a) * 256, b))
    draw = max(1000 - win - loss, 0)
    return win, draw, 1000 - win - draw


def odds(score, a, b):
    win = 1 / (1 + math.exp(-(score - a) / b))
    loss = 1 / (1 + math.exp(-(-score - a) / b))
    return win, max(1 - win - loss, 1e-9), loss


def outcome(result):
    return 0 if result == 1 else (1 if result == 0.5 else 2)


def log_loss(cells, f):
    """Mean negative log likelihood over (key, counts) cells; f(key) gives p."""
    total = n = 0
    for key, counts in cells.items():
        p = f(key)
        for k in range(3):
            if counts[k]:
                total -= counts[k] * math.log(max(p[k], 1e-4))
                n += counts[k]
    return total / n


def fit_range(cells):
    """Grid search of (a, b), then a finer one around the best."""
    def loss(a, b):
        return log_loss(cells, lambda s: odds(s, a, b))
    best = min(((loss(a, b), a, b) for a in range(0, 401, 10) for b in range(20, 401, 10)))
    _, a0, b0 = best
    best = min(((loss(a, b), a, b) for a in range(max(0, a0 - 10), a0 + 11)
                for b in range(max(10, b0 - 10), b0 + 11)))
    return best[1], best[2]


def main():
    if any(a in ('-h', '--help') for a in sys.argv[1:]):
        print(__doc__.split('\n\n')[-1].strip())
        return
    unknown = [a for a in sys.argv[1:] if a.startswith('-') and a != '--no-write']
    if unknown:
        sys.exit(f'fit.py: unknown option {unknown[0]} (--help says how it is used)')
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    path = args[0] if args else os.path.join(HERE, 'positions.csv')
    rows = []
    with open(path) as f:
        for r in csv.DictReader(f):
            rows.append((int(r['game']), int(r['material']),
                         max(-SCORE_LIMIT, min(SCORE_LIMIT, int(r['score']))), outcome(float(r['result']))))
    train = [r for r in rows if r[0] % HELD_OUT != 0]
    test = [r for r in rows if r[0] % HELD_OUT == 0]
    games = len({r[0] for r in rows})
    print(f'{len(rows)} positions from {games} games; fitted on {len(train)}, held out {len(test)}')

    # Ranges of material with equal numbers of training positions.
    train.sort(key=lambda r: r[1])
    edges = [train[len(train) * k // RANGES][1] for k in range(RANGES)] + [MAX_MATERIAL + 1]
    edges = sorted(set(edges))
    centres, params = [], []
    for lo, hi in zip(edges, edges[1:]):
        part = [r for r in train if lo <= r[1] < hi]
        if not part:
            continue
        # Scores to the nearest 10 centipawns for the search: far fewer cells.
        cells = defaultdict(lambda: [0, 0, 0])
        for _, _, s, o in part:
            cells[10 * round(s / 10)][o] += 1
        a, b = fit_range(cells)
        centre = sum(r[1] for r in part) / len(part)
        centres.append(centre)
        params.append((a, b))
        print(f'material {lo:2d}-{hi - 1:2d}: {len(part):6d} positions, mean {centre:5.1f}: a {a:3d} b {b:3d}')

    def at(m):
        if m <= centres[0]:
            return params[0]
        if m >= centres[-1]:
            return params[-1]
        for k in range(1, len(centres)):
            if m <= centres[k]:
                t = (m - centres[k - 1]) / (centres[k] - centres[k - 1])
                return tuple(round(p0 + t * (p1 - p0)) for p0, p1 in zip(params[k - 1], params[k]))
    offset = [at(m)[0] for m in range(MAX_MATERIAL + 1)]
    scale = [at(m)[1] for m in range(MAX_MATERIAL + 1)]

    # The held-out games, with the engine's own figures.
    cells = defaultdict(lambda: [0, 0, 0])
    for _, m, s, o in test:
        cells[(m, s)][o] += 1
    model = log_loss(cells, lambda k: [p / 1000 for p in engine_odds(k[1], offset[k[0]], scale[k[0]])])
    freq = [0, 0, 0]
    for r in train:
        freq[r[3]] += 1
    base = [c / len(train) for c in freq]
    print(f'held-out log loss: model {model:.4f}, outcome frequencies alone {log_loss(cells, lambda k: base):.4f}')
    print('held-out odds against outcomes by score (predicted W/D/L vs seen, percent):')
    bounds = [-SCORE_LIMIT - 1, -400, -200, -100, -40, 40, 100, 200, 400, SCORE_LIMIT + 1]
    for lo, hi in zip(bounds, bounds[1:]):
        part = [r for r in test if lo <= r[2] < hi]
        if not part:
            continue
        pred = [0, 0, 0]
        seen = [0, 0, 0]
        for _, m, s, o in part:
            p = engine_odds(s, offset[m], scale[m])
            for k in range(3):
                pred[k] += p[k] / 10 / len(part)
            seen[o] += 100 / len(part)
        print(f'  score {lo:5d}..{hi - 1:5d}: {len(part):6d}  predicted {pred[0]:5.1f} {pred[1]:5.1f} {pred[2]:5.1f}'
              f'  seen {seen[0]:5.1f} {seen[1]:5.1f} {seen[2]:5.1f}')

    if '--no-write' in sys.argv:
        return
    header = os.path.join(HERE, '..', '..', 'search', 'WinDrawLossModel.h')
    with open(header, 'w') as f:
        f.write('#pragma once\n#include <cstdint>\n\n'
                '// Written by scripts/wdl/fit.py from the games in scripts/wdl/positions.csv:\n'
                '// for each material total (pawns, both sides), the score in centipawns at\n'
                '// which a win is as likely as not (WDL_OFFSET) and the spread of the curve\n'
                '// (WDL_SCALE). Do not edit by hand.\n'
                f'inline constexpr int32_t WDL_MAX_MATERIAL = {MAX_MATERIAL};\n')
        for name, values in (('WDL_OFFSET', offset), ('WDL_SCALE', scale)):
            f.write(f'inline constexpr int32_t {name}[WDL_MAX_MATERIAL + 1] = {{\n')
            for k in range(0, len(values), 12):
                f.write('    ' + ', '.join(str(v) for v in values[k:k + 12]) + ',\n')
            f.write('};\n')
    print(f'wrote {os.path.normpath(header)}')


if __name__ == '__main__':
    main()
