#!/usr/bin/env python3
"""Delegate bridge generator.

Reads the registration lists (*.txt, in file-name order) and writes
  boot/LaunchDelegates.gen.h    counts of distinct entries and the core registration function
  boot/LaunchDelegates.gen.cpp  one C++ function per list, registering its entries in order
Checks, failing the build otherwise: every line parses, the counts declared in each file
match its entries, every convertor target belongs to a known family, and the plain callback
every convertor wraps is registered as an action or function signature in one of the lists
(the parameterless action needs no registration).
"""
import os
import re
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner as generated_banner  # noqa: E402

ARROW = '\u2192'


def fail(path, line_no, message):
    sys.exit('%s:%d: %s' % (path, line_no, message))


def split_top(text):
    """Splits at commas outside parentheses."""
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur.strip())
            cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def parse_signature(text):
    """'(a, b) → R' -> (['a', 'b'], 'R'); '(a)' -> (['a'], None)."""
    if not text.startswith('('):
        return None
    depth = 0
    for i, ch in enumerate(text):
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
            if depth == 0:
                params = split_top(text[1:i])
                rest = text[i + 1:].strip()
                if not rest:
                    return params, None
                if rest.startswith(ARROW) and rest[1:].strip():
                    return params, rest[1:].strip()
                return None
    return None


def sig_text(params, result):
    text = '(' + ', '.join(params) + ')'
    return text + (' %s %s' % (ARROW, result) if result is not None else '')


FAMILIES = [
    (r'predicate\((.+)\)', lambda m: ([m[0]], 'bool')),
    (r'comparison\((.+)\)', lambda m: ([m[0], m[0]], 'int')),
    (r'ListTool\.Compare\((.+)\)', lambda m: ([m[0]], 'int')),
    (r'ListTool\.LstToDicBack\((.+)\)', lambda m: ([split_top(m[0])[1]], split_top(m[0])[0])
        if len(split_top(m[0])) == 2 else None),
    (r'BuffPool\.CreateHandle\((.+)\)', lambda m: ([], m[0])),
    (r'DelegateCenter\.CallRoutine', lambda m: ([], 'bool')),
    (r'LoopTalk\.MoveItemDelegate', lambda m: (['transform', 'int', 'bool'], 'int')),
    (r'engine action', lambda m: ([], None)),
    (r'engine action\((.+)\)', lambda m: ([m[0]], None)),
    (r'async callback', lambda m: (['async result'], None)),
    (r'engine log callback', lambda m: (['string', 'string', 'log kind'], None)),
    (r'input-field validator', lambda m: (['string', 'int', 'char'], 'char')),
    (r'skeleton track callback', lambda m: (['skeleton animation state', 'skeleton track entry'], None)),
    (r'skeleton event callback',
     lambda m: (['skeleton animation state', 'skeleton track entry', 'skeleton event'], None)),
]


def family_plain(target):
    for pattern, make in FAMILIES:
        m = re.fullmatch(pattern, target)
        if m:
            return make(m.groups())
    return None


def cpp_str(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def cpp_list(items):
    return '{' + ', '.join(cpp_str(x) for x in items) + '}'


def read_list(path):
    function, declared, entries = None, None, []
    for no, raw in enumerate(path.read_text(encoding='utf-8').split('\n'), 1):
        line = raw.strip()
        if not line:
            continue
        if line.startswith('# counts:'):
            m = re.fullmatch(r'# counts: (\d+) actions, (\d+) functions, (\d+) convertors', line)
            if not m:
                fail(path, no, 'bad counts line')
            declared = tuple(int(x) for x in m.groups())
            continue
        if line.startswith('#'):
            continue
        if line.startswith('@function '):
            function = line.split(' ', 1)[1].strip()
            continue
        kind, _, rest = line.partition(' ')
        rest = rest.strip()
        if kind in ('action', 'function'):
            sig = parse_signature(rest)
            if sig is None or (kind == 'action') != (sig[1] is None):
                fail(path, no, 'malformed %s signature: %s' % (kind, rest))
            entries.append((kind, sig, no))
        elif kind == 'convertor':
            plain = family_plain(rest)
            if plain is None:
                fail(path, no, 'convertor target of no known family: %s' % rest)
            entries.append((kind, (rest, plain), no))
        else:
            fail(path, no, 'unknown entry kind: %s' % kind)
    if function is None:
        fail(path, 1, 'no @function line')
    counts = tuple(sum(1 for e in entries if e[0] == k) for k in ('action', 'function', 'convertor'))
    if declared != counts:
        fail(path, 1, 'declared counts %s but found %s' % (declared, counts))
    return function, entries


def main():
    schema_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    lists = [(p, *read_list(p)) for p in sorted(schema_dir.glob('*.txt'))]

    actions, functions, convertors = [], [], []
    for _, _, entries in lists:
        for kind, payload, _ in entries:
            if kind == 'action':
                t = sig_text(*payload)
                if t not in actions:
                    actions.append(t)
            elif kind == 'function':
                t = sig_text(*payload)
                if t not in functions:
                    functions.append(t)
            elif payload[0] not in convertors:
                convertors.append(payload[0])
    for path, _, entries in lists:
        for kind, payload, no in entries:
            if kind != 'convertor':
                continue
            params, result = payload[1]
            if result is None and not params:
                continue
            t = sig_text(params, result)
            if t not in (actions if result is None else functions):
                fail(path, no, 'convertor %s wraps %s, which no list registers' % (payload[0], t))

    banner = generated_banner('schema/delegates/generate.py', 'schema/delegates/*.txt')
    header = [banner, '#pragma once\n', '#include <cstddef>\n\n',
              'namespace farsail::script {\nclass ScriptDomain;\n}\n\n',
              'namespace farsail::boot {\n\n',
              '// Distinct entries over all registration lists.\n',
              'inline constexpr std::size_t kDelegateActionSignatureCount = %d;\n' % len(actions),
              'inline constexpr std::size_t kDelegateFunctionSignatureCount = %d;\n' % len(functions),
              'inline constexpr std::size_t kDelegateConvertorCount = %d;\n\n' % len(convertors),
              '// The core list of the delegate bridge (after LaunchRegister and LaunchRegisterqz).\n',
              'void RegisterCoreDelegates(farsail::script::ScriptDomain& domain);\n\n',
              '}  // namespace farsail::boot\n']
    source = [banner, '#include "boot/LaunchDelegates.gen.h"\n\n',
              '#include "boot/LaunchRegister.h"\n',
              '#include "platform/script/ScriptDomain.h"\n\n',
              'namespace {\n',
              'using farsail::script::ForwardingConvertor;\n',
              'using farsail::script::Signature;\n',
              '}  // namespace\n']
    for path, function, entries in lists:
        source.append('\n// %s\n' % path.name)
        source.append('void %s(farsail::script::ScriptDomain& domain) {\n' % function)
        source.append('    farsail::script::DelegateRegistry& r = domain.Delegates();\n')
        for kind, payload, _ in entries:
            if kind == 'action':
                source.append('    r.RegisterAction(%s);\n' % cpp_list(payload[0]))
            elif kind == 'function':
                source.append('    r.RegisterFunction(%s, %s);\n' % (cpp_list(payload[0]), cpp_str(payload[1])))
            else:
                target, (params, result) = payload
                plain = ('Signature::Action(%s)' % cpp_list(params) if result is None else
                         'Signature::Function(%s, %s)' % (cpp_list(params), cpp_str(result)))
                source.append('    r.RegisterConvertor(%s, ForwardingConvertor(%s));\n' % (cpp_str(target), plain))
        source.append('}\n')

    out = out_dir / 'boot'
    out.mkdir(parents=True, exist_ok=True)
    for name, lines in (('LaunchDelegates.gen.h', header), ('LaunchDelegates.gen.cpp', source)):
        text = ''.join(lines)
        target = out / name
        if not target.exists() or target.read_text(encoding='utf-8') != text:
            target.write_text(text, encoding='utf-8')


if __name__ == '__main__':
    main()
