#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the solver's results with SymPy.

Reads one JSON object per line: the original equations (formula texts), the
searched label, the parameter labels, the solver's results for the searched
label and its conditions. At seeded random points for the parameters, every
result must be a solution of the original system and (unless the case says
that the inverse functions give one branch only) every real solution of the
system must be among the results. Points where a recorded condition is zero
are skipped. Cases with rational coefficients only ("exact") are compared
exactly: decimals are read as the fractions they write, the points are
fractions and a result must equal the solution, not come near it. Each case
has a time bound. Prints the counts by family (right, refused, wrong,
missing roots) and exits with 1 on any failure.
"""
import json
import random
import re
import signal
import sys

import sympy
from sympy.solvers.solvers import denoms

TIME_BOUND = 30  # seconds per case
POINTS = 5

FUNCTIONS = {
    "sin": sympy.sin, "cos": sympy.cos, "tan": sympy.tan,
    "asin": sympy.asin, "acos": sympy.acos, "atan": sympy.atan,
    "sinh": sympy.sinh, "cosh": sympy.cosh, "tanh": sympy.tanh,
    "arsinh": sympy.asinh, "arcosh": sympy.acosh, "artanh": sympy.atanh,
    "ln": sympy.log, "exp": sympy.exp, "sqrt": sympy.sqrt, "sqt": sympy.sqrt,
    "sqr": lambda v: v ** 2,
}


def to_sympy(text, symbols, exact=False):
    """Formula text of the program into a SymPy expression."""
    def label(match):
        name = "L_" + re.sub(r"[^A-Za-z0-9]", "_", match.group(1))
        symbols.setdefault(name, sympy.Symbol(name))
        return name
    text = re.sub(r"\[([^\]]*)\]", label, text)
    text = re.sub(r"[A-Za-z]+(?=\()", lambda m: m.group(0).lower(), text)
    text = text.replace("\\", "/").replace("^", "**")
    names = dict(FUNCTIONS)
    names.update(symbols)
    return sympy.sympify(text, locals=names, rational=exact)


def value(expr, subs):
    try:
        v = complex(sympy.N(expr.subs(subs), 30))
    except (TypeError, ValueError, ZeroDivisionError):
        return None
    if v != v or abs(v) == float("inf"):
        return None
    return v


def near(a, b):
    return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))


def is_real(v):
    return v is not None and abs(v.imag) <= 1e-9 * max(1.0, abs(v.real))


class Timeout(Exception):
    pass


def on_alarm(signum, frame):
    raise Timeout()


def same(a, b):
    """Exact equality of two expressions at a rational point."""
    try:
        return sympy.simplify(a - b) == 0
    except (TypeError, ValueError, ZeroDivisionError):
        return False


def check(case, rng):
    """Problems as (kind, text), kind "wrong" or "missing"."""
    exact = case.get("exact", False)
    symbols = {}
    equations = [sympy.Eq(to_sympy(l, symbols, exact), to_sympy(r, symbols, exact)) for l, r in case["equations"]]
    keep = {"L_" + k for k in case["keep"]}
    searched = symbols["L_" + case["searched"]]
    unknowns = [s for n, s in sorted(symbols.items()) if n not in keep]
    # Rational equations: the candidates of solve without its own checks
    # (slow on deep fractions); each is checked exactly at every point below.
    solutions = [s for s in sympy.solve(equations, unknowns, dict=True, check=not exact, simplify=not exact)
                 if searched in s]
    denominators = set().union(*(denoms(e.lhs) | denoms(e.rhs) for e in equations)) if exact else set()

    def holds(full):
        """At a rational point: every equation holds and no denominator of
        the equations as written is zero."""
        return (all(d.subs(full) != 0 for d in denominators)
                and all(sympy.cancel((e.lhs - e.rhs).subs(full)) == 0 for e in equations))
    # Helper labels name constant coefficients: their values go in first.
    helpers = {}
    for label, expression in case["helpers"]:
        names = dict(symbols)
        helpers[to_sympy(label, names)] = to_sympy(expression, names, exact).subs(helpers)
    results = [to_sympy(r, dict(symbols), exact).subs(helpers) for r in case["results"]]
    conditions = [to_sympy(c.split(":", 1)[1].replace("<> 0", ""), dict(symbols), exact).subs(helpers)
                  for c in case["conditions"].splitlines() if ":" in c]
    low, high = case["range"]
    problems = []
    checked = 0
    wanted = POINTS if any(k in symbols for k in keep) else 1
    for _ in range(wanted * 4):
        if checked == wanted:
            break
        subs = {symbols[k]: sympy.Rational(round(rng.uniform(low, high), 3)).limit_denominator(1000)
                for k in keep if k in symbols}
        # Conditions on eliminated labels are checked with each solution
        # below; those on the parameters alone decide which points count.
        cond = [c.subs(subs) for c in conditions if not c.subs(subs).free_symbols]
        if exact and any(sympy.cancel(c) == 0 for c in cond):
            continue
        if not exact and any(v is None or abs(v) < 1e-9 for v in (value(c, {}) for c in cond)):
            continue
        # The real solutions at this point: every unknown with its value.
        points = []
        exact_solution = {}
        for s in solutions:
            full = {k: v.subs(subs) for k, v in s.items()}
            full.update(subs)
            x = value(s[searched], subs)
            if is_real(x) and (not exact or holds(full)):
                points.append((full, x))
                exact_solution[id(full)] = s[searched].subs(subs)
        # A result may still hold eliminated labels: it is a solution when
        # it gives the searched value at one of the system's solutions.
        def hits(result, full, x):
            if exact:
                return same(result.subs(full), exact_solution[id(full)])
            v = value(result, full)
            return is_real(v) and near(v, x)
        got = [value(r, subs) for r in results]
        if not points and all(v is None for v in got):
            continue
        checked += 1
        for r in results:
            real = is_real(value(r, subs)) or any(is_real(value(r, full)) for full, _ in points)
            if not any(hits(r, full, x) for full, x in points) and real:
                problems.append(("wrong", f"result {r} at {subs} solves nothing (solutions {[x.real for _, x in points]})"))
        if not case["principal"]:
            for full, x in points:
                if not any(hits(r, full, x) for r in results):
                    problems.append(("missing", f"solution {x.real:.10g} at {subs} was not found (results {results})"))
        elif points and not any(hits(r, full, x) for r in results for full, x in points):
            problems.append(("missing", f"no result at {subs}"))
    if checked == 0:
        problems.append(("wrong", "no point could be checked"))
    return problems


def main():
    rng = random.Random(1215)
    signal.signal(signal.SIGALRM, on_alarm)
    failures = 0
    count = 0
    counts = {}  # family: [right, refused, wrong, missing]
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            case = json.loads(line)
            count += 1
            tally = counts.setdefault(case.get("family", "worked"), [0, 0, 0, 0])
            if case["error"]:
                print(f"{case['name']}: solver error {case['error']}")
                failures += 1
                tally[1] += 1
                continue
            signal.alarm(TIME_BOUND)
            try:
                problems = check(case, rng)
            except Timeout:
                problems = [("wrong", f"not checked within {TIME_BOUND} s")]
            finally:
                signal.alarm(0)
            for kind, p in problems[:3]:
                print(f"{case['name']}: {p}")
            failures += bool(problems)
            if not problems:
                tally[0] += 1
            elif any(kind == "wrong" for kind, _ in problems):
                tally[2] += 1
            else:
                tally[3] += 1
    print(f"{'family':<16}{'right':>7}{'refused':>9}{'wrong':>7}{'missing':>9}")
    for family, (right, refused, wrong, missing) in counts.items():
        print(f"{family:<16}{right:>7}{refused:>9}{wrong:>7}{missing:>9}")
    print(f"{count} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
