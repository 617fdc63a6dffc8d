#!/usr/bin/env python3
"""Checks a KIRU level data file (or a fragment holding some of its worlds).

usage: check_levels.py FILE [--worlds A-B]

Prints every problem as  FILE: worldN stage K: what  and exits 1 when any is found.
The game's own `kiru --check-data` applies the same rules; this script is for
content writers who want a quick check while they work.
"""
import json, re, sys

ROW = 17

def reflow(ans):
    """Lays an answer out on the board: a word that would straddle a row end is
    pushed to the next row with padding spaces, a space that would open a row is
    dropped. Returns the laid-out text."""
    a = len(ans) // ROW
    start = 0
    work = ans
    while True:
        start += 1
        p = ROW * start
        if p >= len(work) or p - 1 >= len(work):
            return work
        if work[p] == ' ':
            work = work[:p] + work[p + 1:]
        elif work[p - 1] == ' ':
            pass
        else:
            q = p - 2
            while q >= 0 and work[q] != ' ':
                q -= 1
            if q < 0:
                return work
            m = p - q
            work = work[:q] + ' ' * m + work[q + 1:]
        if start > a:
            return work

ANSWER_RE = re.compile(r'^[A-Z]+( [A-Z]+)*$')

def check(path, worlds):
    problems = []
    with open(path, encoding='utf-8') as f:
        doc = json.load(f)
    seen = {}
    for w in worlds:
        key = f'world{w}'
        stages = doc.get(key)
        if not isinstance(stages, list):
            problems.append(f'{key}: missing or not an array')
            continue
        if len(stages) != 10:
            problems.append(f'{key}: has {len(stages)} stages, needs 10')
        for k, st in enumerate(stages):
            where = f'{key} stage {k + 1}'
            q, a = st.get('question'), st.get('answer')
            if not isinstance(q, str) or not isinstance(a, str):
                problems.append(f'{where}: "question" and "answer" must be strings')
                continue
            if not ANSWER_RE.match(a):
                problems.append(f'{where}: answer {a!r} must be A-Z words with single spaces')
            for word in a.split(' '):
                if len(word) > ROW:
                    problems.append(f'{where}: answer word {word!r} is longer than {ROW} letters')
            laid = reflow(a)
            if len(laid) > 2 * ROW:
                problems.append(f'{where}: answer {a!r} needs {len(laid)} slots on the board (more than two rows)')
            if len(q) > 110:
                problems.append(f'{where}: question is {len(q)} characters (max 110)')
            if '\n' in q or '  ' in q or q != q.strip():
                problems.append(f'{where}: question has a line break, double space or edge space')
            qwords = set(re.findall(r'[a-z]+', q.lower()))
            for word in a.lower().split(' '):
                if word in qwords:
                    problems.append(f'{where}: question contains the answer word {word.upper()!r}')
            if a in seen:
                problems.append(f'{where}: answer {a!r} already used at {seen[a]}')
            seen[a] = where
            fact = st.get('fact')
            if fact is not None and (not isinstance(fact, str) or len(fact) > 140):
                problems.append(f'{where}: "fact" must be a string of at most 140 characters')
    return problems

def main():
    args = sys.argv[1:]
    if not args or args[0] in ('-h', '--help'):
        print(__doc__)
        return 2
    worlds = range(1, 16)
    if '--worlds' in args:
        i = args.index('--worlds')
        lo, hi = args[i + 1].split('-')
        worlds = range(int(lo), int(hi) + 1)
        del args[i:i + 2]
    problems = check(args[0], worlds)
    for p in problems:
        print(f'{args[0]}: {p}')
    if not problems:
        print(f'{args[0]}: ok')
    return 1 if problems else 0

if __name__ == '__main__':
    sys.exit(main())
