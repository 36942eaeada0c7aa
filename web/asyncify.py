#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""The functions of the page's program that can be on the stack while it sleeps.

Asyncify must instrument each of them, and by default it takes every function
that makes an indirect call for one, which doubles the program. This finds them
in the program itself: a function can sleep when it calls a sleeping import (an
EM_ASYNC_JS function, or one of emscripten's own), or a function that can sleep,
directly or through an indirect call of a signature that some function that can
sleep and is in the table has. The C library's and the C++ runtime's indirect
calls go only to their own hooks (a FILE's read and write, the new handler,
type_info's and error_category's virtual functions) and are left out; so is
fsync while the program has no file system but the memory's, which has
nothing to sync and answers at once.

  asyncify.py list PROBE.js ONLY.txt   the names for -sASYNCIFY_ONLY, from the
                                       program linked without Asyncify and
                                       with --profiling-funcs
  asyncify.py check PROGRAM.js         the program linked with that list and
                                       --emit-symbol-map: fails, and removes the
                                       program, if one that can sleep is not
                                       instrumented
"""
import os
import re
import sys

# Emscripten's imports that may sleep, besides every EM_ASYNC_JS one (its
# DEFAULT_ASYNCIFY_IMPORTS, by their names in the JavaScript).
SLEEPING_JS = re.compile(r'^(__asyncjs__.*|_emscripten_sleep|_emscripten_wget.*|_emscripten_idb_.*|_SDL_Delay|'
                         r'_emscripten_scan_registers|_emscripten_lazy_load_code|_emscripten_fiber_swap|'
                         r'_fd_sync|__emval_await|__dlopen_js)$')
# Library functions whose indirect calls reach only the library's own hooks.
LIBRARY_HOOKS = re.compile(r'^(operator new\(|std::__2::__libcpp_allocate\(|__cxxabiv1::|std::__2::error_category::|'
                           r'(fclose|fflush|fread|fwrite|close_file|__toread|__towrite|__uflow|__fwritex|'
                           r'__vfprintf_internal|printf_core|pop_arg)$)')


def leb(b, i):
    r = s = 0
    while True:
        x = b[i]
        i += 1
        r |= (x & 0x7f) << s
        s += 7
        if x < 0x80:
            return r, i


def skip_sleb(b, i):
    while b[i] & 0x80:
        i += 1
    return i + 1


def string(b, i):
    n, i = leb(b, i)
    return b[i:i + n].decode('utf-8', 'replace'), i + n


NO_IMMEDIATE = set(range(0x45, 0xc5)) | {0x00, 0x01, 0x05, 0x0b, 0x0f, 0x1a, 0x1b, 0xd1}
ONE_INDEX = {0x0c, 0x0d, 0x20, 0x21, 0x22, 0x25, 0x26, 0xd2}


def scan(b, i, end, body):
    """The direct callees, indirect call types and globals read and set of one function body."""
    while i < end:
        op = b[i]
        i += 1
        if op in NO_IMMEDIATE:
            continue
        if op in (0x02, 0x03, 0x04):
            i = i + 1 if b[i] == 0x40 or b[i] >= 0x6f else skip_sleb(b, i)
        elif op in (0x23, 0x24):
            g, i = leb(b, i)
            body['reads' if op == 0x23 else 'sets'].add(g)
        elif op in ONE_INDEX:
            _, i = leb(b, i)
        elif op == 0x0e:
            n, i = leb(b, i)
            for _ in range(n + 1):
                _, i = leb(b, i)
        elif op == 0x10:
            f, i = leb(b, i)
            body['calls'].add(f)
        elif op == 0x11:
            t, i = leb(b, i)
            _, i = leb(b, i)
            body['indirect'].add(t)
        elif 0x28 <= op <= 0x3e:
            _, i = leb(b, i)
            _, i = leb(b, i)
        elif op in (0x3f, 0x40, 0xd0):
            i += 1
        elif op in (0x41, 0x42):
            i = skip_sleb(b, i)
        elif op == 0x43:
            i += 4
        elif op == 0x44:
            i += 8
        elif op == 0x1c:
            n, i = leb(b, i)
            i += n
        elif op == 0xfc:
            sub, i = leb(b, i)
            if sub in (8, 10, 12, 14):
                _, i = leb(b, i)
                _, i = leb(b, i) if sub != 8 else (0, i + 1)
            elif sub in (9, 11, 13, 15, 16, 17):
                _, i = leb(b, i)
            elif sub > 7:
                raise SystemExit(f'asyncify.py: unknown instruction 0xfc {sub}')
        else:
            raise SystemExit(f'asyncify.py: unknown instruction 0x{op:02x} at byte {i - 1}')


def read_wasm(path):
    b = open(path, 'rb').read()
    m = {'types': [], 'imports': [], 'funcs': [], 'table': set(), 'bodies': [], 'names': {}, 'exports': {}}
    i = 8
    while i < len(b):
        sid = b[i]
        size, i = leb(b, i + 1)
        end, j = i + size, i
        if sid == 1:
            n, j = leb(b, j)
            for _ in range(n):
                np, j = leb(b, j + 1)
                params = b[j:j + np]
                nr, j = leb(b, j + np)
                m['types'].append((params, b[j:j + nr]))
                j += nr
        elif sid == 2:
            n, j = leb(b, j)
            for _ in range(n):
                _, j = string(b, j)
                field, j = string(b, j)
                kind = b[j]
                j += 1
                if kind == 0:
                    t, j = leb(b, j)
                    m['imports'].append((field, t))
                elif kind == 1:
                    flags, j = leb(b, j + 1)
                    _, j = leb(b, j)
                    if flags & 1:
                        _, j = leb(b, j)
                elif kind == 2:
                    flags, j = leb(b, j)
                    _, j = leb(b, j)
                    if flags & 1:
                        _, j = leb(b, j)
                else:
                    j += 2
        elif sid == 3:
            n, j = leb(b, j)
            for _ in range(n):
                t, j = leb(b, j)
                m['funcs'].append(t)
        elif sid == 7:
            n, j = leb(b, j)
            for _ in range(n):
                name, j = string(b, j)
                kind = b[j]
                x, j = leb(b, j + 1)
                if kind == 0:
                    m['exports'][name] = x
        elif sid == 9:
            n, j = leb(b, j)
            for _ in range(n):
                flags, j = leb(b, j)
                if flags != 0:
                    raise SystemExit(f'asyncify.py: an element segment of kind {flags}')
                while b[j] != 0x0b:
                    j += 1
                count, j = leb(b, j + 1)
                for _ in range(count):
                    f, j = leb(b, j)
                    m['table'].add(f)
        elif sid == 10:
            n, j = leb(b, j)
            for _ in range(n):
                size_f, j = leb(b, j)
                e = j + size_f
                locals_n, j = leb(b, j)
                for _ in range(locals_n):
                    _, j = leb(b, j)
                    j += 1
                body = {'calls': set(), 'indirect': set(), 'reads': set(), 'sets': set()}
                scan(b, j, e, body)
                m['bodies'].append(body)
                j = e
        elif sid == 0:
            name, j = string(b, j)
            while name == 'name' and j < end:
                kind = b[j]
                size_n, j = leb(b, j + 1)
                if kind == 1:
                    n, k = leb(b, j)
                    for _ in range(n):
                        f, k = leb(b, k)
                        m['names'][f], k = string(b, k)
                j += size_n
        i = end
    return m


def sleeping_imports(js, m):
    """The imports that may sleep, from the JavaScript's table of imports."""
    table = re.search(r'var asmLibraryArg\s*=\s*\{([^}]*)\}', js)
    if not table:
        raise SystemExit('asyncify.py: no asmLibraryArg in the JavaScript')
    by_field = dict(re.findall(r'"?([\w$]+)"?\s*:\s*([\w$]+)', table.group(1)))
    memory_only = not re.search(r'\b(IDBFS|NODEFS|WORKERFS|PROXYFS)\b', js)
    found = {f for f, (field, _) in enumerate(m['imports']) if SLEEPING_JS.match(by_field.get(field, '')) and
             not (memory_only and by_field[field] == '_fd_sync')}
    if not any(by_field.get(m['imports'][f][0], '').startswith('__asyncjs__') for f in found):
        raise SystemExit('asyncify.py: the program has no EM_ASYNC_JS import: is this the page\'s program?')
    return found


def can_sleep(m, roots):
    imported = len(m['imports'])
    type_of = lambda f: m['imports'][f][1] if f < imported else m['funcs'][f - imported]
    sleeps, sleepy_types, grew = set(roots), set(), True
    while grew:
        grew = False
        for k, body in enumerate(m['bodies']):
            f = imported + k
            if f in sleeps:
                continue
            indirect = set() if LIBRARY_HOOKS.match(m['names'].get(f, '')) else body['indirect']
            if body['calls'] & sleeps or any(m['types'][t] in sleepy_types for t in indirect):
                sleeps.add(f)
                grew = True
                if f in m['table']:
                    sleepy_types.add(m['types'][type_of(f)])
    return {f for f in sleeps if f >= imported}, sleepy_types


def dyncalls(types):
    """The names of the exports emscripten adds with Asyncify that call a function of one of `types`."""
    letter = {0x7f: 'i', 0x7e: 'j', 0x7d: 'f', 0x7c: 'd'}
    for params, results in types:
        sig = ''.join(letter[t] for t in results) or 'v'
        sig += ''.join(letter[t] for t in params)
        yield 'dynCall_' + sig
        if 'j' in sig:
            yield 'legalstub$dynCall_' + sig


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda x: chr(int(x.group(1), 16)), name)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'list':
        js_path, out = sys.argv[2], sys.argv[3]
        m = read_wasm(os.path.splitext(js_path)[0] + '.wasm')
        funcs, types = can_sleep(m, sleeping_imports(open(js_path).read(), m))
        # The probe has none of the exports that call through the table: named by their signatures.
        names = sorted({m['names'][f] for f in funcs} | set(dyncalls(types)))
        text = ''.join(n + '\n' for n in names)
        if not os.path.exists(out) or open(out).read() != text:
            with open(out, 'w') as f:
                f.write(text)
        return
    if len(sys.argv) == 3 and sys.argv[1] == 'check':
        js_path = sys.argv[2]
        wasm_path = os.path.splitext(js_path)[0] + '.wasm'
        m = read_wasm(wasm_path)
        for line in open(js_path + '.symbols'):
            f, _, name = line.rstrip('\n').partition(':')
            m['names'][int(f)] = unescape(name)
        by_name = {n: f for f, n in m['names'].items()}
        # Asyncify's state: the global that both its start_unwind and stop_unwind set.
        sets = [m['bodies'][by_name[n] - len(m['imports'])]['sets'] if n in by_name else set()
                for n in ('asyncify_start_unwind', 'asyncify_stop_unwind')]
        state = sets[0] & sets[1]
        if len(state) != 1:
            raise SystemExit('asyncify.py: the program has no Asyncify state')
        state = state.pop()
        missed = sorted(m['names'].get(f, f'#{f}') for f in can_sleep(m, sleeping_imports(open(js_path).read(), m))[0]
                        if state not in m['bodies'][f - len(m['imports'])]['reads'])
        if missed:
            for p in (js_path, wasm_path):
                if os.path.exists(p):
                    os.remove(p)
            raise SystemExit('asyncify.py: these can sleep but Asyncify did not instrument them (the list '
                             'did not name them):\n  ' + '\n  '.join(missed))
        return
    raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
