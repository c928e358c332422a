"""The members of the classes a C++ header defines, read well enough for the
structure check: each class's name, bases, whether it has Q_OBJECT, and its
member declarations with their access, kind (function, data or other), the
line each starts on and, for data, the type named.

The text given is already stripped of comments and string literals (lines
kept). Templates, nested classes and inline bodies are skipped over by
counting brackets; what this cannot read (macros that expand to members) is
counted as "other".
"""

import re

from testlint import balanced_end

CLASS_HEAD = re.compile(r'\b(class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)\s*(?:final\s*)?'
                        r'(?::([^{;()]*))?\{')
ACCESS = re.compile(r'^\s*(public|protected|private)\s*(?:Q_SLOTS|slots)?\s*:(?!:)')
SIGNALS = re.compile(r'^\s*(?:Q_SIGNALS|signals)\s*:')
NOT_DATA = ('using ', 'typedef ', 'friend ', 'enum ', 'enum\n', 'class ', 'struct ', 'union ', 'template',
            'static_assert', 'static ', 'inline static', 'constexpr static', 'static constexpr', 'Q_')
WORD = re.compile(r'[A-Za-z_]\w*')


class Member:
    def __init__(self, text, line, access):
        self.text = ' '.join(text.split())
        self.line = line
        self.access = access
        head = strip_templates(re.split(r'[={]', self.text, 1)[0])
        if self.text.startswith(('Q_OBJECT', 'Q_GADGET', 'Q_PROPERTY', 'Q_ENUM', 'Q_DISABLE', 'Q_DECLARE',
                                 'Q_INTERFACES', 'Q_CLASSINFO')):
            self.kind = 'other'
        elif re.search(r'\boperator\b', self.text) or ('(' in head and not head.startswith(('using ', 'typedef ',
                                                                                             'friend '))):
            self.kind = 'function'
        elif self.text.startswith(NOT_DATA) or not WORD.search(head):
            self.kind = 'other'
        else:
            self.kind = 'data'
        words = WORD.findall(head)
        self.name = words[-1] if words else ''
        # The classes a data member holds: by value, in a container or in a
        # unique_ptr, not through a plain pointer or reference.
        full = re.split(r'[={]', self.text, 1)[0]
        self.owned = 'unique_ptr' in full or ('*' not in full and '&' not in full)
        self.type_words = [w for w in WORD.findall(full)[:-1] if w not in ('const', 'mutable', 'std', 'unique_ptr',
                                                                           'volatile')]


class ClassBody:
    def __init__(self, name, keyword, bases, body, first_line, has_q_object):
        self.name = name
        self.bases = bases
        self.has_q_object = has_q_object
        self.members = list(split_members(body, first_line, 'public' if keyword == 'struct' else 'private'))
        self.line = first_line

    def functions(self):
        return [m for m in self.members if m.kind == 'function']

    def public_data(self):
        return [m for m in self.members if m.kind == 'data' and m.access == 'public']

    def data(self):
        return [m for m in self.members if m.kind == 'data']

    def constructors(self):
        return [m for m in self.functions() if re.match(r'(?:explicit\s+|constexpr\s+)*' + self.name + r'\s*\(',
                                                        m.text)]


def strip_templates(text):
    """The text without template argument lists (`a<b<c>> x` -> `a x`)."""
    out, depth = [], 0
    for index, char in enumerate(text):
        if char == '<' and not text.startswith('<<', index) and not text.startswith('<=', index):
            depth += 1
            continue
        if char == '>' and depth:
            depth -= 1
            continue
        if not depth:
            out.append(char)
    return ''.join(out)


def base_names(base_list):
    """The names of the direct bases in a class head's list after the colon
    (access, `virtual`, template arguments and qualifiers stripped)."""
    names = []
    for part in (base_list or '').split(','):
        words = re.sub(r'<.*', '', part).replace('virtual', ' ').split()
        words = [word for word in words if word not in ('public', 'protected', 'private')]
        if words:
            names.append(words[-1].split('::')[-1])
    return names


def matching_brace(text, start):
    """The index just past the brace that closes the one at `start`."""
    return balanced_end(text, start, '{}')


def split_members(body, first_line, access):
    """The declarations directly inside a class body, in order."""
    index, start, parens = 0, 0, 0
    line = first_line
    start_line = line
    while index < len(body):
        char = body[index]
        if char == '\n':
            line += 1
        if char == '(':
            parens += 1
        elif char == ')':
            parens = max(0, parens - 1)
        elif char == ':' and not parens:
            label = body[start:index + 1]
            if ACCESS.match(label) or SIGNALS.match(label):
                match = ACCESS.match(label)
                access = match.group(1) if match else 'public'
                start, start_line = index + 1, line
        elif char == '{' and not parens:
            end = matching_brace(body, index)
            line += body.count('\n', index, end)
            head = body[start:index]
            index = end
            if '(' in strip_templates(head) and '=' not in head.split('(')[0] \
                    and not re.search(r'\b(?:class|struct|enum|union)\b', head.split('(')[0]):
                # A function with its body: the declaration ends here.
                yield Member(head, first_nonblank_line(body, start, start_line), access)
                if index < len(body) and body[index] == ';':
                    index += 1
                start, start_line = index, line
            continue
        elif char == ';' and not parens:
            text = body[start:index]
            if text.strip():
                yield Member(text, first_nonblank_line(body, start, start_line), access)
            start, start_line = index + 1, line
        index += 1


def first_nonblank_line(body, start, line):
    for char in body[start:]:
        if char == '\n':
            line += 1
        elif not char.isspace():
            break
    return line


def classes(code):
    """The classes (and structs) a stripped header defines, nested ones too."""
    found = []
    for match in CLASS_HEAD.finditer(code):
        open_at = match.end() - 1
        end = matching_brace(code, open_at)
        bases = base_names(match.group(3))
        first_line = code.count('\n', 0, open_at) + 1
        raw = code[open_at + 1:end - 1]
        body = blank_macro_lines(blank_nested(raw))
        found.append(ClassBody(match.group(2).split('::')[-1], match.group(1), bases, body, first_line,
                               re.search(r'\bQ_OBJECT\b', blank_nested(raw)) is not None))
    return found


MACRO_LINE = re.compile(r'^[ \t]*Q_[A-Z_]+(?:\([^()\n]*\))?[ \t]*$', re.M)


def blank_macro_lines(body):
    """Q_OBJECT and its kind stand alone without a semicolon: blanked."""
    return MACRO_LINE.sub(lambda match: ' ' * len(match.group(0)), body)


def blank_nested(body):
    """The body with nested class, struct, enum and union bodies blanked
    (lines kept), so their members are not taken for the outer class's."""
    out = list(body)
    for match in re.finditer(r'\b(?:class|struct|enum(?:\s+class)?|union)\b[^;{()]*\{', body):
        start = match.end() - 1
        if out[start] != '{':
            continue
        end = matching_brace(body, start)
        for index in range(start + 1, end - 1):
            if out[index] != '\n':
                out[index] = ' '
    return ''.join(out)
