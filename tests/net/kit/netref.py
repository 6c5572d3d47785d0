#!/usr/bin/env python3
"""Reference values for KorvaneNet's tests, computed without the library.

The key exchange uses Python's own integers and pow(); the password and
login digests are built from their rules here, with hashlib's SHA-1 and the
SHA-0 below (hashlib has no SHA-0). Every answer is one line on standard
output. Numbers are big-endian hexadecimal; texts are passed as hexadecimal
UTF-8 so that no shell or locale touches them.

  netref.py powmod BASE EXP MOD            BASE ** EXP % MOD, 128 hex digits
  netref.py sha0 DATA                      SHA-0 of the bytes DATA
  netref.py password ACCOUNT PASSWORD      the password digest
  netref.py login ACCOUNT PASSWORD FIRST SECOND
                                           the digest a login request carries
  netref.py selfcheck                      "ok" when the SHA skeleton below
                                           agrees with hashlib's SHA-1 and the
                                           published SHA-0 examples
"""

import hashlib
import struct
import sys

MASK = 0xFFFFFFFF


def rotl(x, n):
    return ((x << n) | (x >> (32 - n))) & MASK


def sha(data, rotate):
    """SHA-1 when `rotate` is set; SHA-0 (the first FIPS 180 edition)
    without the one-bit rotation in the message schedule."""
    h = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0]
    padded = data + b"\x80" + b"\x00" * ((55 - len(data)) % 64) + struct.pack(">Q", 8 * len(data))
    for start in range(0, len(padded), 64):
        w = list(struct.unpack(">16I", padded[start:start + 64]))
        for t in range(16, 80):
            x = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16]
            w.append(rotl(x, 1) if rotate else x)
        a, b, c, d, e = h
        for t in range(80):
            if t < 20:
                f, k = (b & c) | (~b & d), 0x5A827999
            elif t < 40:
                f, k = b ^ c ^ d, 0x6ED9EBA1
            elif t < 60:
                f, k = (b & c) | (b & d) | (c & d), 0x8F1BBCDC
            else:
                f, k = b ^ c ^ d, 0xCA62C1D6
            a, b, c, d, e = (rotl(a, 5) + f + e + k + w[t]) & MASK, a, rotl(b, 30), c, d
        h = [(x + y) & MASK for x, y in zip(h, (a, b, c, d, e))]
    return struct.pack(">5I", *h)


def sha0(data):
    return sha(data, rotate=False)


def lower_ascii(text):
    # Account names are lowered letter by letter, A to Z only.
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in text)


def utf16_last_zeroed(text):
    """The UTF-16LE units of `text` with its last unit sent as 0."""
    units = text.encode("utf-16-le")
    return units[:-2] + b"\x00\x00" if units else b""


def password_digest(account, password):
    return sha0(utf16_last_zeroed(password) + utf16_last_zeroed(lower_ascii(account)))


def login_digest(account, password, first, second):
    if "@" in account and "@gametap" not in account and "@magiquest" not in account:
        return sha0(struct.pack("<II", second, first) + password_digest(account, password))
    # The SHA-1 form sends each 32-bit word of the digest byte-swapped.
    plain = hashlib.sha1(password.encode("utf-8")).digest()
    return b"".join(plain[i:i + 4][::-1] for i in range(0, 20, 4))


def selfcheck():
    for size in (0, 3, 55, 56, 63, 64, 65, 200):
        data = bytes((7 * i + 1) & 0xFF for i in range(size))
        if sha(data, rotate=True) != hashlib.sha1(data).digest():
            return "SHA-1 of %d bytes disagrees with hashlib" % size
    examples = (
        (b"abc", "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880"),
        (b"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "d2516ee1acfa5baf33dfc1c471e438449ef134c8"),
    )
    for data, digest in examples:
        if sha0(data).hex() != digest:
            return "SHA-0 of %r... is %s" % (data[:8], sha0(data).hex())
    return "ok"


def text(arg):
    return bytes.fromhex(arg).decode("utf-8")


def main(argv):
    op, args = argv[1], argv[2:]
    if op == "powmod":
        base, exp, mod = (int(a, 16) for a in args)
        return "%0128x" % pow(base, exp, mod)
    if op == "sha0":
        return sha0(bytes.fromhex(args[0])).hex()
    if op == "password":
        return password_digest(text(args[0]), text(args[1])).hex()
    if op == "login":
        return login_digest(text(args[0]), text(args[1]), int(args[2]), int(args[3])).hex()
    if op == "selfcheck":
        return selfcheck()
    raise SystemExit("unknown operation " + op)


if __name__ == "__main__":
    print(main(sys.argv))
