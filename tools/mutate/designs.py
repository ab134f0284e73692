#!/usr/bin/env python3
"""Random designs typed as a person would, for telling a fault's visible effect apart.

    tools/mutate/designs.py COUNT DIR [SEED]

writes COUNT scenario files DIR/NNNN.script: coefficients pasted on the parameters page, a
core typed, a primary voltage, seven secondary loads, a page switch, every text printed; then
conversions on the wire page. The scripts carry no expectations: mutate.py --witness runs them
with the unchanged and with the faulty driver and shows where the two differ.
"""

import os
import random
import sys

MAIN_FIELDS = ("edD1 edD2 edH edSc edSo edScxSo edSr edU1 edI1 edw1 edS1 eddd1 Eddl1 edm1 edR1 "
               "lbCulcPower edSculc").split()
GRID = [f"{col}{row}" for col in ("edU2_", "edI2_", "edw2_", "eds2_", "edd2_", "eddl2_", "edm2_", "edr2_")
        for row in range(1, 8)]
WIRE = "edSe4enie edDiametr edDlina edMassa edSoprotivlenie".split()


def dec(rng, whole_max, decimals):
    whole = rng.randint(0, whole_max)
    if decimals == 0 or rng.random() < 0.3:
        return str(whole)
    frac = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, decimals)))
    return f"{whole},{frac}"


def paste(field, text):
    return [f"focus {field}", f"paste {field} \"{text}\""]


def design(rng):
    lines = ["start", "page 2"]
    if rng.random() < 0.3:
        lines.append("click rbAluminium")
    coefficients = {
        "edpJ1": lambda: dec(rng, 4, 2) if rng.random() < 0.8 else "3,0",
        "edpJ2": lambda: dec(rng, 4, 2) if rng.random() < 0.8 else "3,0",
        "edB": lambda: f"{rng.randint(0, 1)},{rng.randint(0, 99):02d}",
        "edKPD": lambda: f"0,{rng.randint(50, 99)}",
        "edKc": lambda: f"0,{rng.randint(50, 99)}",
        "edKm": lambda: f"0,{rng.randint(10, 60)}",
        "edF": lambda: str(rng.choice([50, 60, 400, rng.randint(1, 1000)])),
    }
    for field, value in coefficients.items():
        if rng.random() < 0.8:
            lines += paste(field, value())
    lines.append("page 1")
    D = rng.randint(20, 400)
    d = rng.randint(5, D - 5)
    h = rng.randint(5, 200)
    for field, value in (("edD1", D), ("edD2", d), ("edH", h)):
        lines.append(f"type {field} \"{value}\"")
    if rng.random() < 0.8:
        lines.append(f"type edU1 \"{dec(rng, 400, 2)}\"")
    for row in range(1, 8):
        if rng.random() < 0.75:
            lines.append(f"type edU2_{row} \"{dec(rng, 300, 2)}\"")
            lines.append(f"type edI2_{row} \"{dec(rng, 20, 2)}\"")
    choice = rng.random()
    if choice < 0.15:
        lines.append(f"type edScxSo \"{dec(rng, 500, 1)}\"")
    elif choice < 0.3:
        lines += paste("edSc", dec(rng, 60, 2))
    lines += ["page 2", "page 1", "print " + " ".join(MAIN_FIELDS), "print " + " ".join(GRID)]
    return lines


def wire(rng):
    lines = ["page 3"]
    for _ in range(4):
        texts = ["0,00"] * 5
        known = rng.sample(range(5), rng.choice([1, 2, 2, 3]))
        for i in known:
            texts[i] = dec(rng, rng.choice([1, 10, 100, 1000]), 3)
        for field, text in zip(WIRE, texts):
            lines.append(f"set {field} \"{text}\"")
        lines.append(f"key {WIRE[rng.choice(known)]} Enter")
        lines.append("print " + " ".join(WIRE))
    return lines


def main():
    count, folder = int(sys.argv[1]), sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    os.makedirs(folder, exist_ok=True)
    for n in range(count):
        rng = random.Random(seed * 100003 + n)
        with open(os.path.join(folder, f"{n:04d}.script"), "w", encoding="utf-8") as out:
            out.write("\n".join(design(rng) + wire(rng)) + "\n")


if __name__ == "__main__":
    main()
