#!/usr/bin/env python3
"""Per-input figures from two callgrind profiles of toroid-script: a run with N inputs and a
baseline run without them. Prints where the instructions go (the project's functions by
name, the library by kind) and how often each of the project's functions runs per input:
handler runs, field writes (Edit::setText), text conversions.

usage: callgrind-calls.py RUN.out BASELINE.out N [TOP] [CALLS-RUN.out CALLS-BASELINE.out]
The optional second pair, from a build without inlining, gives exact call counts."""
import re
import sys
from collections import defaultdict

KINDS = [
    ('C library: number text (printf %Le, strtold, strtol)',
     re.compile(r'printf|hack_digit|__mpn_|_IO_|strto|____strtol|round_and_return|str_to_mpn|read_int|__strchrnul|_itoa')),
    ('allocation', re.compile(r'malloc|free|_int_|operator new|operator delete|tcache')),
    ('std::string and friends', re.compile(r'std::(__cxx11::)?basic_string|char_traits|basic_string_view|__is_constant_evaluated|__addressof|std::__cxx11::to_string|__to_chars|__str_concat')),
    ('std::function', re.compile(r'std::_Function|std::function|__invoke')),
    ('memory copy and compare', re.compile(r'mem(cpy|move|cmp|set|chr)|__mempcpy|strlen')),
    ('floating-point helpers', re.compile(r'std::isinf|std::isnan|std::isfinite|std::fabs|std::trunc|fmodl|ldexpl|frexpl|truncl|sqrtl|__fpclassify')),
]


def load(path):
    names = {}
    self_cost = defaultdict(int)
    calls = defaultdict(int)
    current = callee = pending = None
    subject = re.compile(r'^\((\d+)\)(?: (.*))?$')

    def name_of(text):
        m = subject.match(text)
        if not m:
            return text
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), m.group(1))

    with open(path, errors='replace') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('fn='):
                current = name_of(line[3:])
            elif line.startswith('cfn='):
                callee = name_of(line[4:])
            elif line.startswith('calls='):
                pending = int(line[6:].split()[0])
            elif line and (line[0].isdigit() or line[0] in '+-*'):
                parts = line.split()
                if pending is not None:
                    calls[callee] += pending
                    pending = None
                elif current is not None and len(parts) > 1:
                    self_cost[current] += int(parts[1])
    return self_cost, calls


# Accessors and wrappers that say nothing about the work of a cascade.
TRIVIAL = re.compile(r'^toroid::(Extended::(Extended|value)|Edit::text|Real48::value|TForm1::state|Component::form|'
                     r'Edit::hasFocus|Form::focused)$|std::')


def plain(name):
    # Recursion levels ('2), ABI tags and the anonymous namespace do not matter here.
    name = re.sub(r"'\d+$", '', name)
    name = name.replace('(anonymous namespace)::', '')
    return re.sub(r'\[abi:cxx11\]', '', name)


def own_name(name):
    """The function's own qualified name, without its parameter list: the parameters of
    toroid::ParseReal(std::basic_string_view<...>) do not make it a string function. A lambda
    keeps the function it is defined in: f()::{lambda()#1}::operator()."""
    angle = paren = 0
    start = None
    for at, c in enumerate(name):
        if c == '<':
            angle += 1
        elif c == '>':
            angle -= 1
        elif c == '(' and angle == 0:
            if paren == 0 and not name.endswith('operator', 0, at):
                start = at
            paren += 1
        elif c == ')' and angle == 0:
            paren -= 1
            if paren == 0 and start is not None:
                if not name.startswith('::', at + 1):
                    return name[:start]
                start = None
    return name


def without_templates(name):
    out, depth = [], 0
    for c in name:
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        elif depth == 0:
            out.append(c)
    return ''.join(out)


def kind_of(name):
    # Lambdas by the function they are defined in, templates by their own name.
    name = re.sub(r'\{lambda\([^{}]*?\)#\d+\}', '{lambda}', name)
    own = without_templates(own_name(name))
    for kind, pattern in KINDS:
        if pattern.search(own):
            return kind
    if own.startswith('toroid::'):
        return own
    return 'other: ' + own[:60]


def main():
    run, base, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    top = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    run_self, run_calls = load(run)
    base_self, base_calls = load(base)
    total = (sum(run_self.values()) - sum(base_self.values())) / n
    print(f'instructions per input: {total:,.0f}\n')

    by_kind = defaultdict(float)
    for fn in set(run_self) | set(base_self):
        by_kind[kind_of(plain(fn))] += (run_self.get(fn, 0) - base_self.get(fn, 0)) / n
    print(f'{"self Ir":>10} {"share":>6}  where')
    for kind, cost in sorted(by_kind.items(), key=lambda kv: -kv[1])[:top]:
        print(f'{cost:10,.0f} {100 * cost / total:5.1f}%  {kind}')

    if len(sys.argv) > 6:
        run_self, run_calls = load(sys.argv[5])
        base_self, base_calls = load(sys.argv[6])
    counts = defaultdict(float)
    for fn in set(run_calls) | set(base_calls):
        name = plain(fn)
        if '{lambda' in name:
            continue
        name = re.sub(r'\(.*', '', name)
        if name.startswith('toroid::') and not TRIVIAL.search(name) and 'ScriptDriver' not in name \
                and 'Arguments' not in name and 'TForm1::TForm1' not in name and 'buildFields' not in name:
            counts[name] += (run_calls.get(fn, 0) - base_calls.get(fn, 0)) / n
    print(f'\n{"calls":>8}  project function (per input)')
    for name, count in sorted(counts.items(), key=lambda kv: -kv[1]):
        if count >= 0.5:
            print(f'{count:8.1f}  {name}')


main()
