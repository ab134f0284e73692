#!/usr/bin/env python3
"""Writes random stories for toroid-script: typing, named keys, pastes, clicks, pages, selections
and program writes, with ordinary and hostile texts, and after every step a snapshot of every
component (texts, checks, styles, selections, the focus) and of every calculation variable.

    stories.py SEED COUNT STEPS OUTDIR

Each story is OUTDIR/story-NNNNN.script. The same seed always gives the same stories, so that
two builds driven by them can be compared byte for byte."""
import os
import random
import sys

MAIN = ['edD1', 'edD2', 'edH', 'edSc', 'edSo', 'edScxSo', 'edSr', 'edU1', 'edI1', 'edw1', 'edS1',
        'eddd1', 'Eddl1', 'edm1', 'edR1']
MAIN += [f'{column}{row}' for row in range(1, 8) for column in ('edU2_', 'edI2_')]
MAIN += [f'{column}{row}' for column in ('edw2_', 'eds2_', 'edd2_', 'eddl2_', 'edm2_', 'edr2_')
         for row in range(1, 8)]
PARAMETERS = ['edpJ1', 'edpJ2', 'edB', 'edKPD', 'edKc', 'edKm', 'edF']
WIRE = ['edSe4enie', 'edDiametr', 'edDlina', 'edMassa', 'edSoprotivlenie']
FIELDS = [MAIN, PARAMETERS, WIRE]
CLICKABLE = [MAIN, PARAMETERS + ['rbCuprum', 'rbAluminium'], WIRE + ['Button1']]
EDITS = MAIN + PARAMETERS + WIRE
SHOWN = EDITS + ['lbCulcPower', 'edSculc', 'rbCuprum', 'rbAluminium']
STATE = ['NumText', 'GabPower', 'ReqArea', 'ScSo', 'CulcPower', 'm1', 'dl1', 'TurnsPerLayer1',
         'w1Turns', 'Layers1', 'TurnLen', 'CommaPos', 'F', 'Sc', 'So', 'w1', 'Factor', 'U1', 'I1',
         'pJ1', 'pJ2', 'Km', 'S1', 'dd1', 'B', 'KPD', 'Kc', 'Build1', 'Rho', 'Density']
DESIGN = ['type edD1 "80"', 'type edD2 "40"', 'type edH "30"', 'type edU2_1 "12"', 'type edI2_1 "2"',
          'type edU2_2 "24"', 'type edI2_2 "0,5"', 'type edU2_3 "230"', 'type edI2_3 "0,3"']
KEYS = ['Enter', 'Backspace', 'Delete', 'Tab', 'Home', 'End', 'Left', 'Right', 'shift+Enter',
        'shift+Tab', 'shift+Home', 'shift+End', 'shift+Left', 'shift+Right', 'ctrl+Tab',
        'ctrl+shift+Tab']

# Texts a person types into a design, and texts that try the number readers and the fields.
EVERYDAY = ['0', '1', '2', '3', '5', '7', '9', '12', '24', '30', '40', '80', '220', '230', '50', '60',
            '0,5', '1,2', '1,3', '1,5', '2,5', '0,95', '0,8', '0,125', '0,3', '3,0', '10', '100', '1000']
HOSTILE = [',', ',5', '5,', '1,2,3', '1.5', '-5', '-0', '+7', '-0,04', '1E4900', '1E-4900', '1E38',
           '1E39', '1E-39', '1E-45', '9E9', '3E9', '2147483647', '2147483648', '-2147483648',
           '4294967296', '99999', '0,0001', '0,00', ' ', '  12 ', '$1F', '$FFFFFFFF', 'E5', '1E',
           'e3', 'abc', 'Ом', '1,5E2', '00000000000000000000001', '1E4932', '1E-4951',
           '0,00000000000000000001', '123456789012345678901234567890', '2,25', '0,005', '1448,5',
           '\t5', '\u00a05', '1 2', '٣', '\U0001F600', '5\u0301', '"', '\\', '\x7f']
CHARACTERS = '0123456789,,,..-+E e$aЖ'


def number(rng):
    """A decimal text with random digits, comma, sign and exponent."""
    text = rng.choice(['', '', '', '-', '+', ' '])
    text += ''.join(rng.choice('0123456789') for _ in range(rng.randint(0, 12)))
    if rng.random() < 0.6:
        text += ',' + ''.join(rng.choice('0123456789') for _ in range(rng.randint(0, 12)))
    if rng.random() < 0.15:
        text += rng.choice('Ee') + rng.choice(['', '-', '+']) + str(rng.randint(0, 5000))
    return text


def text(rng):
    roll = rng.random()
    if roll < 0.45:
        return rng.choice(EVERYDAY)
    if roll < 0.7:
        return number(rng)
    if roll < 0.9:
        return rng.choice(HOSTILE)
    if roll < 0.97:
        return ''.join(rng.choice(CHARACTERS) for _ in range(rng.randint(1, 8)))
    return rng.choice(EVERYDAY + HOSTILE) * rng.randint(5, 60)


def quoted(value):
    return '"' + value.replace('\\', '\\\\').replace('"', '\\"') + '"'


def typable(value):
    # The driver types printable characters only.
    return ''.join(c for c in value if c >= ' ' and c != '\x7f')


def snapshot():
    lines = ['print ' + ' '.join(SHOWN), 'state ' + ' '.join(STATE), 'focused',
             'style ' + ' '.join(EDITS)]
    lines += [f'selection {name}' for name in EDITS]
    return lines


class Story:
    def __init__(self, rng):
        self.rng = rng
        self.page = 0
        self.lines = ['start']

    def field(self):
        return self.rng.choice(FIELDS[self.page])

    def step(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.35:
            typed = typable(text(rng))
            if typed:
                self.lines.append(f'type {self.field()} {quoted(typed)}')
        elif roll < 0.55:
            key = rng.choice(KEYS)
            self.lines.append(f'key {self.field()} {key}')
            if key == 'ctrl+Tab':
                self.page = (self.page + 1) % 3
            elif key == 'ctrl+shift+Tab':
                self.page = (self.page + 2) % 3
        elif roll < 0.65:
            self.lines.append(f'paste {self.field()} {quoted(text(rng))}')
        elif roll < 0.73:
            self.lines.append(f'click {rng.choice(CLICKABLE[self.page])}')
        elif roll < 0.79:
            self.lines.append(f'focus {rng.choice(CLICKABLE[self.page])}')
        elif roll < 0.85:
            self.page = rng.randrange(3)
            self.lines.append(f'page {self.page + 1}')
        elif roll < 0.93:
            name = self.field()
            self.lines.append(f'selectall {name}' if rng.random() < 0.7 else f'select {name} 0 0')
        else:
            self.lines.append(f'set {rng.choice(EDITS)} {quoted(text(rng))}')
        self.lines += snapshot()


def main():
    seed, count, steps, outdir = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    os.makedirs(outdir, exist_ok=True)
    for index in range(count):
        story = Story(random.Random(f'{seed}/{index}'))
        # Half the stories start from a whole design, so that the steps change its results.
        if story.rng.random() < 0.5:
            story.lines += DESIGN
        story.lines += snapshot()
        for _ in range(story.rng.randint(1, steps)):
            story.step()
        with open(os.path.join(outdir, f'story-{index:05}.script'), 'w', encoding='utf-8') as out:
            out.write('\n'.join(story.lines) + '\n')


if __name__ == '__main__':
    main()
