# Proposes 45 levels from candidates of `levelgen CHAPTER SEED TRIES MIN | levelgen --tighten`, one file per
# chapter (c1.txt .. c5.txt, each line: optimum states dead thresholds mode one-way rate solution layout
# need= help= wall= idle= flip=). Writes a level table to standard output and one line per pick to
# standard error. The proposal is a start for a designer, who looks at every pick (`levelgen --show`),
# swaps the dull ones and writes each level's idea into tools/level_ideas.txt.
#
# Per chapter: the last level first, with the highest optimum and a random-pass rate next to nothing;
# then the first, the easiest for the random player; then the middle, each passing at random less often
# than the first and more often than the last. After the first three levels nothing may pass by
# spinning, from the third chapter on nothing at random more than about one time in twenty five (the
# checker's own games differ a little from the generator's), and no two levels share a solution shape.
# Among the fitting candidates the pick prefers layouts where every piece has a job, the chapter's new
# piece matters, and the solution turns back on itself.
import random
import sys

TARGETS = {1: [1, 2, 3, 4, 5, 5, 6, 7, 9], 2: [2, 3, 4, 5, 6, 6, 7, 8, 10], 3: [4, 5, 5, 6, 7, 8, 8, 9, 11],
           4: [4, 5, 5, 6, 7, 8, 9, 10, 12], 5: [5, 6, 7, 7, 8, 9, 10, 11, 13]}
MODES = {4: 'CECECCECC', 5: 'ECECECECE'}
NEW_PIECES = {1: {'StaticBoard'}, 2: {'MovableBoard'}, 3: {'LimitedMovableBoard'}, 4: {'Police', 'MovableBoard'},
              5: {'OneSideBoardHorizontal', 'OneSideBoardVertical', 'LimitedMovableBoard', 'Police', 'MovableBoard'}}
ONE_SIDE = {'OneSideBoardHorizontal', 'OneSideBoardVertical'}


def kinds(layout):
    return [e.split('|')[0] for e in layout.split(';') if e]


def shape(solution):
    quarters = [m for m in solution if m != 'F']
    return solution.translate(str.maketrans('LR', 'RL')) if quarters and quarters[0] == 'R' else solution


def turns_back(solution):
    quarters = [m for m in solution if m != 'F']
    return sum(1 for a, b in zip(quarters, quarters[1:]) if a != b)


def fits(chapter, k):
    if chapter == 2:
        return 'MovableBoard' in k and 'Star' in k
    if chapter == 3:
        return 'LimitedMovableBoard' in k
    if chapter == 4:
        return 'Police' in k
    if chapter == 5:
        return bool(ONE_SIDE & set(k)) and len(set(k) & {'MovableBoard', 'Police', 'LimitedMovableBoard'}) >= 2
    return True


def read(chapter, path):
    out = []
    for line in open(path):
        f = line.split()
        if len(f) < 14:
            continue
        o, states, dead, thresholds, mode, ways, rate, solution, layout = f[:9]
        roles = dict(x.split('=', 1) for x in f[9:])
        pieces = lambda name: [] if roles[name] == '-' else roles[name].split(',')
        k = kinds(layout)
        if not fits(chapter, k):
            continue
        used = [e.split('@')[0] for e in pieces('need') + pieces('help') + pieces('wall')]
        out.append(dict(o=int(o), mode=mode, ways=ways, rate=float(rate), solution=solution, thresholds=thresholds,
                        layout=layout, n=len(k), idle=len(pieces('idle')),
                        new=sum(1 for u in used if u in NEW_PIECES[chapter]) +
                        sum(1 for e in pieces('need') if e.split('@')[0] in NEW_PIECES[chapter]),
                        one_side=sum(1 for e in pieces('need') + pieces('help') if e.split('@')[0] in ONE_SIDE)))
    return out


def main():
    rng = random.Random(1)
    chosen, shapes, layouts = [], set(), set()

    def score(x):
        return (-3 * x['idle'] + 1.5 * min(x['new'], 2) + min(turns_back(x['solution']), 3) - 0.15 * x['n'] +
                1.5 * x['one_side'] + rng.random())

    for chapter in range(1, 6):
        cands = read(chapter, sys.argv[chapter])
        target = TARGETS[chapter]
        mode = lambda i: ('Collect' if MODES[chapter][i] == 'C' else 'Escape') if chapter in MODES else 'Escape'

        def pool(i, low, high):
            spin_ok = chapter == 1 and i < 3
            return [x for x in cands if x['o'] == target[i] and x['mode'] == mode(i) and (spin_ok or x['ways'] == '-')
                    and low <= x['rate'] <= high and shape(x['solution']) not in shapes and x['layout'] not in layouts]

        def take(candidates, key):
            best = sorted(candidates, key=key)[0]
            shapes.add(shape(best['solution']))
            layouts.add(best['layout'])
            return best

        picks = [None] * 9
        picks[8] = take(pool(8, 0, 0.003 if chapter >= 3 else 0.02), lambda x: -score(x))
        first_low = {1: 0.2, 2: 0.06}.get(chapter, 0.03)
        first = pool(0, first_low, 0.042 if chapter >= 3 else 1)
        if chapter == 1:
            picks[0] = take([x for x in first if x['n'] <= 5], lambda x: (x['n'], -x['rate']))
        else:
            picks[0] = take(first, lambda x: -score(x))
        last, previous = picks[8]['rate'], picks[0]['rate']
        for i in range(1, 8):
            high = min(picks[0]['rate'] - (0.008 if chapter >= 2 else 0.02), previous + 0.01)
            candidates = pool(i, last + 0.006, high)
            if chapter == 1 and i < 3:
                picks[i] = take([x for x in candidates if x['n'] <= 6], lambda x: -x['rate'] + 0.05 * x['idle'])
            else:
                picks[i] = take(candidates, lambda x: -score(x))
            previous = picks[i]['rate']
        middle = sorted(picks[1:8], key=lambda x: (x['o'], -x['rate']))
        chosen += [picks[0]] + middle + [picks[8]]

    print('Level number\tMode\tMoves for three, two, one star\tPieces')
    print('int\tstring\tstring\tstring')
    print('LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig')
    for level, x in enumerate(chosen, 1):
        print(f"{level}\t{x['mode']}\t{x['thresholds']}\t{x['layout']}")
        print(level, x['o'], x['mode'], x['rate'], x['solution'], file=sys.stderr)


if __name__ == '__main__':
    if len(sys.argv) != 6:
        sys.exit('usage: levelpick.py c1.txt c2.txt c3.txt c4.txt c5.txt > Level.txt')
    main()
