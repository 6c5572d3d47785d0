/*
 * Loads long integers as digits, least significant first, and renders them as hexadecimal text or
 * a 64-bit value. The type letter picks the layout: 'I' is eight bytes split into four 16-bit
 * pieces, anything else a signed count followed by 15-bit digits. The sign of digitCount carries
 * the number's sign.
 */
#include "PycLong.h"

#include "PycData.h"

#include <cstdio>

bool PycLong::equals(PycHandle<PycObject> other) const
{
    auto number = other.cast<PycLong>();
    return number && number->typeLetter == typeLetter && number->digitCount == digitCount
        && number->digits == digits;
}

bool PycLong::loadFrom(PycData& source, PycCodeFile&)
{
    digits.clear();
    if (typeLetter == 'I') {
        uint32_t low = uint32_t(source.readInt32());
        uint32_t high = uint32_t(source.readInt32());
        digits = { int(low & 0xFFFF), int(low >> 16), int(high & 0xFFFF), int(high >> 16) };
        digitCount = int32_t(high) < 0 ? -4 : 4;
        return !source.overrun();
    }
    int32_t count = source.readInt32();
    if (source.overrun())
        return false;
    // Widening before the negation keeps the most negative 32-bit count from overflowing.
    long long size = count < 0 ? -(long long)count : count;
    // Each digit takes two bytes, so this test bounds the reservation below by the data left.
    if (size * 2 > source.remaining()) {
        std::fprintf(
            stderr, "readObject: long of %lld digits is larger than the data left\n", size);
        return false;
    }
    digitCount = count;
    digits.reserve(size_t(size));
    for (long long i = 0; i < size; ++i) {
        int digit = source.readInt16();
        // readInt16 sign-extends, so a set top bit shows up as a negative digit.
        if (digit < 0 || digit > 0x7FFF) {
            std::fprintf(stderr, "readObject: long digit %d is out of range\n", digit);
            return false;
        }
        digits.push_back(digit);
    }
    return !source.overrun();
}

std::string PycLong::hexText() const
{
    if (digitCount == 0 || digits.empty())
        return "0x0L";
    std::vector<uint32_t> words;
    uint64_t bits = 0;
    int filled = 0;
    for (int digit : digits) {
        // Digits are packed 15 bits apart and cut into 32-bit words: {1, 2} gives 1 | 2 << 15 =
        // 0x10001. At most 31 bits wait when a digit arrives, so the 64-bit buffer has room.
        bits |= uint64_t(digit) << filled;
        filled += 15;
        if (filled >= 32) {
            words.push_back(uint32_t(bits));
            bits >>= 32;
            filled -= 32;
        }
    }
    if (bits != 0)
        words.push_back(uint32_t(bits));
    // Leading zero words (a digit list with zero digits on top) print nothing.
    while (words.size() > 1 && words.back() == 0)
        words.pop_back();
    if (words.empty())
        words.push_back(0);

    std::string text = digitCount < 0 ? "-0x" : "0x";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", words.back());
    text += buffer;
    // Words below the top are padded to eight digits, or their inner zeros would vanish: {5, 1}
    // from low to high prints 0x100000005L.
    for (size_t i = words.size() - 1; i-- > 0;) {
        std::snprintf(buffer, sizeof buffer, "%08X", words[i]);
        text += buffer;
    }
    return text + "L";
}

int64_t PycLong::int64Value() const
{
    uint64_t value = 0;
    // Four 16-bit pieces fill the result, matching the layout loaded for 'I'.
    for (size_t i = 0; i < digits.size() && i < 4; ++i)
        value |= uint64_t(digits[i] & 0xFFFF) << (16 * i);
    return int64_t(value);
}
