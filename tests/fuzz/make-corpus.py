#!/usr/bin/env python3
"""Writes the seed corpus of toroid-fuzz into corpus/: realistic designs and hostile texts,
encoded as FormFuzzer.cpp reads its input."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

MAIN = ['edD1', 'edD2', 'edH', 'edSc', 'edSo', 'edScxSo', 'edSr', 'edU1', 'edI1', 'edw1', 'edS1',
        'eddd1', 'Eddl1', 'edm1', 'edR1']
for row in range(1, 8):
    MAIN += [f'edU2_{row}', f'edI2_{row}']
for column in ['edw2_', 'eds2_', 'edd2_', 'eddl2_', 'edm2_', 'edr2_']:
    rows = [1, 2, 4, 3, 5, 6, 7] if column == 'eds2_' else range(1, 8)
    MAIN += [column + str(row) for row in rows]
PARAMETERS = ['edpJ1', 'edpJ2', 'edB', 'edKPD', 'edKc', 'edKm', 'edF']
WIRE = ['edSe4enie', 'edDiametr', 'edDlina', 'edMassa', 'edSoprotivlenie']
PAGES = [MAIN, PARAMETERS, WIRE]
TARGETS = [MAIN, PARAMETERS + ['rbCuprum', 'rbAluminium'], WIRE + ['Button1']]
KEYS = ['Enter', 'Backspace', 'Delete', 'Tab', 'Home', 'End', 'Left', 'Right']
WORDS = ['0', '1', '12', '220', '0,5', ',', ',5', '5,', '1,2,3', '1.5', '-5', '-0', '+7', '1E4900',
         '1E-4900', '1E38', '1E39', '9E9', '2147483648', '99999', '0,0001', '0,00', ' ', '  12 ', '$1F',
         'E5', '1E', 'abc', 'Ом', '1,5E2', '3,0', '0,95', '50', '00000000000000000000001']


class Script:
    def __init__(self):
        self.out = bytearray()
        self.page = 0

    def field(self, name):
        return PAGES[self.page].index(name)

    def type(self, name, text):
        chars = bytearray()
        count = 0
        for ch in text:
            cp = ord(ch)
            chars += bytes([cp]) if cp < 0x80 else bytes([0x80 | (cp >> 16), (cp >> 8) & 0xFF, cp & 0xFF])
            count += 1
        assert count < 32
        self.out += bytes([0, self.field(name), count]) + chars

    def paste(self, name, text):
        data = text.encode() if isinstance(text, str) else text
        assert len(data) < 256
        self.out += bytes([1, self.field(name), len(data)]) + data

    def long_paste(self, name, pattern):
        data = pattern.encode()
        self.out += bytes([2, self.field(name), len(data)]) + data

    def key(self, name, key, shift=False, ctrl=False):
        code = KEYS.index(key) | (8 if shift else 0) | (16 if ctrl else 0)
        self.out += bytes([3, TARGETS[self.page].index(name), code])
        if key == 'Tab' and ctrl:
            self.page = (self.page + (-1 if shift else 1)) % 3

    def show(self, page):
        self.page = page
        self.out += bytes([4, page])

    def metal(self, aluminium):
        self.page = 1
        self.out += bytes([5, 1 if aluminium else 0])

    def click(self, name):
        self.out += bytes([6, TARGETS[self.page].index(name)])

    def focus(self, name):
        self.out += bytes([7, TARGETS[self.page].index(name)])

    def select(self, name, anchor, caret):
        self.out += bytes([8, self.field(name), anchor, caret])

    def menu(self, name, which):
        self.out += bytes([9, self.field(name), ['cut', 'copy', 'delete', 'all'].index(which)])

    def word(self, name, word, typed=True):
        self.out += bytes([11, self.field(name), WORDS.index(word), 0 if typed else 1])


def design(s):
    s.type('edD1', '80')
    s.type('edD2', '40')
    s.type('edH', '30')
    for row, (u, i) in enumerate([('12', '2'), ('24', '0,5'), ('230', '0,3')], start=1):
        s.type(f'edU2_{row}', u)
        s.type(f'edI2_{row}', i)


def seeds():
    s = Script()
    design(s)
    yield 'design', s

    s = Script()
    design(s)
    s.show(1)
    s.type('edB', '1,3')
    s.type('edKPD', '0,9')
    s.type('edKm', '0,33')
    s.metal(True)
    s.metal(False)
    s.show(0)
    s.type('edU1', '127')
    yield 'design-coefficients', s

    # Densities, coefficients and the metal all apart from their start values, every secondary
    # row loaded: a value read from the wrong one of them shows.
    s = Script()
    s.metal(True)
    for name, text in [('edpJ1', '2,5'), ('edpJ2', '3,5'), ('edB', '1,35'), ('edKPD', '0,85'),
                       ('edKc', '0,93'), ('edKm', '0,33'), ('edF', '60')]:
        # Typed, a leading 0 would bring the start value back: pasted over the whole text.
        s.focus(name)
        s.paste(name, text)
    s.show(0)
    for name, text in [('edD1', '120'), ('edD2', '60'), ('edH', '40'), ('edU1', '231,7')]:
        s.type(name, text)
    loads = [('12', '2,5'), ('24', '1,25'), ('6,3', '3'), ('48', '0,75'), ('110', '7,35'), ('9', '1,5'),
             ('5', '0,9')]
    for row, (u, i) in enumerate(loads, start=1):
        s.type(f'edU2_{row}', u)
        s.type(f'edI2_{row}', i)
    yield 'design-densities', s

    s = Script()
    s.show(2)
    s.type('edSe4enie', '1,5')
    s.key('edSe4enie', 'Enter')
    s.type('edDlina', '10')
    s.key('edDlina', 'Enter')
    s.type('edMassa', '200')
    s.key('edMassa', 'Enter')
    s.type('edSoprotivlenie', '0,5')
    s.key('edSoprotivlenie', 'Enter')
    s.type('edDiametr', '0,8')
    s.key('edDiametr', 'Tab')
    yield 'wire', s

    s = Script()
    s.show(2)
    s.type('edDlina', '1000')
    s.type('edMassa', '0,1')
    s.key('edMassa', 'Enter')
    s.type('edSoprotivlenie', '9999')
    s.key('edSoprotivlenie', 'Enter')
    yield 'wire-thin', s

    s = Script()
    design(s)
    s.paste('edU1', '1E4900')
    s.paste('edD1', '1E4900')
    s.select('edI2_1', 0, 9)
    s.paste('edI2_1', '1E4900')
    s.paste('edU2_2', '-5')
    s.paste('edH', '-30')
    yield 'huge-negative', s

    s = Script()
    design(s)
    s.type('edU1', 'abc')
    s.type('edI2_1', 'Ом')
    s.paste('edU2_1', 'Ом')
    s.paste('edI2_2', '1,2,3')
    s.type('edU2_3', '1,,2')
    s.paste('edScxSo', '1.5')
    yield 'letters-commas', s

    s = Script()
    design(s)
    s.long_paste('edU2_1', '9')
    s.long_paste('edI2_1', '1,')
    s.show(2)
    s.long_paste('edSe4enie', '7')
    s.key('edSe4enie', 'Enter')
    yield 'ten-thousand', s

    s = Script()
    design(s)
    s.show(1)
    for name in PARAMETERS:
        s.select(name, 0, 9)
        s.key(name, 'Backspace')
    s.type('edpJ2', ',0')
    s.paste('edF', '50,5')
    s.paste('edKc', '0')
    yield 'emptied-coefficients', s

    s = Script()
    design(s)
    s.select('edH', 0, 2)
    s.type('edH', '\x03')
    s.type('edD1', '\x18')
    s.type('edD2', '\x16\x16\x1a')
    s.key('edD2', 'Tab', ctrl=True)
    s.key('edpJ1', 'Tab', ctrl=True, shift=True)
    s.key('edU1', 'Tab', shift=True)
    s.key('edU1', 'Delete')
    s.key('edU1', 'Home', shift=True)
    s.menu('edU1', 'cut')
    s.menu('edU1', 'all')
    yield 'keys-clipboard', s

    s = Script()
    design(s)
    for word in WORDS:
        s.word('edU1', word)
        s.word('edI2_2', word, typed=False)
    yield 'words', s

    s = Script()
    design(s)
    s.paste('edSc', '1E30')
    s.paste('edSo', '1E30')
    s.paste('edScxSo', '99999')
    s.click('edU2_3')
    s.focus('edS1')
    s.type('edS1', '5')
    yield 'core-areas', s


def main():
    folder = os.path.join(HERE, 'corpus')
    os.makedirs(folder, exist_ok=True)
    for name, script in seeds():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(script.out)


main()
