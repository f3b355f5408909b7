#!/usr/bin/env python3
"""Writes the two random-digit files the program ships with.

Pi.dat:   the decimal digits of pi without the point ("31415926535..."), on one line.
fibo.dat: the Fibonacci numbers 1, 1, 2, 3, 5, 8, ... written one after another
          ("11235813213455..."), on one line.
The program reads only the first line and reaches up to character 10,239 of pi and
1,070 of the Fibonacci line; both files hold comfortably more.
"""
import sys
from pathlib import Path

PI_DIGITS = 10300
FIBO_MIN_DIGITS = 1200


def arctan_inverse(x: int, unity: int) -> int:
    """arctan(1/x) scaled by unity, by its Taylor series."""
    total = term = unity // x
    x2 = x * x
    n = 1
    sign = -1
    while term:
        term //= x2
        total += sign * (term // (2 * n + 1))
        sign = -sign
        n += 1
    return total


def pi_digits(count: int) -> str:
    # Machin: pi = 16 arctan(1/5) - 4 arctan(1/239); ten guard digits absorb truncation.
    guard = 10
    unity = 10 ** (count + guard)
    pi = 16 * arctan_inverse(5, unity) - 4 * arctan_inverse(239, unity)
    return str(pi)[:count]


def fibo_digits(min_len: int) -> str:
    parts = []
    a, b = 1, 1
    length = 0
    while length < min_len:
        parts.append(str(a))
        length += len(parts[-1])
        a, b = b, a + b
    return "".join(parts)


def main() -> int:
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(0)  # pi is printed as one integer of 10,000+ digits
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "data"
    pi = pi_digits(PI_DIGITS)
    assert pi.startswith("31415926535897932384626433832795028841971693993751")
    fibo = fibo_digits(FIBO_MIN_DIGITS)
    assert fibo.startswith("1123581321345589144")
    # CR LF ends the line, as every text file of the program does.
    (out / "Pi.dat").write_bytes((pi + "\r\n").encode("ascii"))
    (out / "fibo.dat").write_bytes((fibo + "\r\n").encode("ascii"))
    print(f"Pi.dat: {len(pi)} digits, fibo.dat: {len(fibo)} digits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
