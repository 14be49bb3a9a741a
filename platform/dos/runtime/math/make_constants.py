#!/usr/bin/env python3
# Prints the constant tables of the DOS math functions (math_constants.cpp)
# from 400-digit arithmetic: run it and compare when a table is in doubt.
import mpmath as mp

mp.mp.prec = 1400


def dbl(v):
    return float(v)


def split_dd(v):
    hi = mp.mpf(dbl(v))
    lo = dbl(v - hi)
    return float(hi), lo


def split_fixed(v, frac_bits):
    """hi: v rounded to a multiple of 2^-frac_bits; lo: the rest, rounded."""
    scale = mp.mpf(2) ** frac_bits
    hi = mp.nint(v * scale) / scale
    return dbl(hi), dbl(v - hi)


def lit(x):
    return float.hex(x)


def main():
    two_over_pi = 2 / mp.pi
    words = []
    f = two_over_pi
    for _ in range(40):
        f *= 2 ** 32
        w = int(mp.floor(f))
        words.append(w)
        f -= w
    print("2/pi words:")
    for i in range(0, len(words), 4):
        print("  " + ", ".join("0x%08xu" % w for w in words[i:i + 4]) + ",")
    for name, v in (("pi/2", mp.pi / 2), ("pi", mp.pi), ("1/ln10", 1 / mp.log(10)),
                    ("-1/6", mp.mpf(-1) / 6),
                    ("-1/2", mp.mpf(-1) / 2)):
        hi, lo = split_dd(v)
        print(name, lit(hi), lit(lo))
    hi, lo = split_fixed(mp.log(2), 42)
    print("ln2 (hi multiple of 2^-42)", lit(hi), lit(lo))
    hi, lo = split_fixed(mp.log(2) / 16, 42)
    print("ln2/16 (hi multiple of 2^-42)", lit(hi), lit(lo))
    print("16/ln2", lit(dbl(16 / mp.log(2))))
    print("2^(j/16):")
    for j in range(16):
        hi, lo = split_dd(mp.mpf(2) ** (mp.mpf(j) / 16))
        print("  {%s, %s}," % (lit(hi), lit(lo)))
    print("log(k/32), k = 23..45, hi multiple of 2^-42:")
    for k in range(23, 46):
        hi, lo = split_fixed(mp.log(mp.mpf(k) / 32), 42)
        print("  {%s, %s}," % (lit(hi), lit(lo)))
    print("atan(j/8):")
    for j in range(9):
        hi, lo = split_dd(mp.atan(mp.mpf(j) / 8))
        print("  {%s, %s}," % (lit(hi), lit(lo)))
    print("sin coefficients (-1)^n/(2n+1)!, n = 2..8:")
    for n in range(2, 9):
        print("  %s," % lit(dbl(mp.mpf(-1) ** n / mp.factorial(2 * n + 1))))
    print("cos coefficients (-1)^n/(2n)!, n = 2..9:")
    for n in range(2, 10):
        print("  %s," % lit(dbl(mp.mpf(-1) ** n / mp.factorial(2 * n))))
    print("exp coefficients 1/n!, n = 2..7:")
    for n in range(2, 8):
        print("  %s," % lit(dbl(1 / mp.factorial(n))))
    print("atan coefficients (-1)^n/(2n+1), n = 1..7:")
    for n in range(1, 8):
        print("  %s," % lit(dbl(mp.mpf(-1) ** n / (2 * n + 1))))
    print("log coefficients 1/(2n+1), n = 1..4:")
    for n in range(1, 5):
        print("  %s," % lit(dbl(mp.mpf(1) / (2 * n + 1))))


main()
