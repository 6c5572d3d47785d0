/*
 * Wraps an OpenSSL BIGNUM as a value type with arithmetic, comparison, random generation and
 * conversion to and from bytes. Each object owns its number and, once an operation needs scratch
 * space, its own BN_CTX; copying transfers the number but not the context. The compound operators
 * do the work in place, and the plain ones copy the left side and call them. Overloads for
 * unsigned arithmetic wrap the operand in a temporary, while unsigned comparisons go through one
 * shared helper. Failures that OpenSSL reports to the checked calls become exceptions.
 */
#include "pnBigInteger.h"

#include "Debug/hsExceptions.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>

#include <new>
#include <vector>

namespace {

// OpenSSL calls return 1 for success and 0 for failure. Calls that return a pointer are compared
// with nullptr first, so both kinds can pass through here.
void check(int ok, const char* what)
{
    if (!ok)
        throw hsBadParamException(__FILE__, __LINE__, what);
}

// The new number is zero and belongs to the caller; the constructors hand it to fValue, which the
// destructor frees.
BIGNUM* newValue()
{
    BIGNUM* value = BN_new();
    if (!value)
        throw std::bad_alloc();
    return value;
}

// Reads `length` bytes, reversing them first when they are little-endian.
void setBytes(BIGNUM* value, const unsigned char* data, unsigned length, bool littleEndian)
{
    // Null or empty input gives the value zero, not an error.
    if (!data || length == 0) {
        BN_zero(value);
        return;
    }
    // The bytes 01 02 read as 258 big-endian and as 513 little-endian.
    if (littleEndian)
        check(BN_lebin2bn(data, int(length), value) != nullptr, "Bad big-integer bytes");
    else
        check(BN_bin2bn(data, int(length), value) != nullptr, "Bad big-integer bytes");
}

} // namespace

pnBigInteger::pnBigInteger()
    : fValue(newValue())
{
}

pnBigInteger::pnBigInteger(unsigned value)
    : fValue(newValue())
{
    set(value);
}

pnBigInteger::pnBigInteger(const pnBigInteger& other)
    : fValue(newValue())
{
    set(other);
}

pnBigInteger::pnBigInteger(const unsigned char* data, unsigned length, bool littleEndian)
    : fValue(newValue())
{
    setBytes(fValue, data, length, littleEndian);
}

pnBigInteger::~pnBigInteger()
{
    // BN_clear_free overwrites the digits before releasing them, which plain BN_free does not
    // promise. BN_CTX_free accepts null, so an object that made no context needs no test.
    BN_clear_free(fValue);
    BN_CTX_free(fContext);
}

// Creates the scratch context on first use and keeps it for later calls. The field is mutable, so
// even a const call can change the object; the context must not be used by two threads at once.
BN_CTX* pnBigInteger::context() const
{
    if (!fContext) {
        fContext = BN_CTX_secure_new();
        if (!fContext)
            throw std::bad_alloc();
    }
    return fContext;
}

// Copies only the number. Sharing the context pointer would make two destructors free it.
void pnBigInteger::set(const pnBigInteger& other)
{
    if (&other != this)
        check(BN_copy(fValue, other.fValue) != nullptr, "Big-integer copy failed");
}

void pnBigInteger::set(unsigned value)
{
    check(BN_set_word(fValue, value), "Big-integer set failed");
}

void pnBigInteger::set(const unsigned char* data, unsigned length, bool littleEndian)
{
    setBytes(fValue, data, length, littleEndian);
}

void pnBigInteger::getData(unsigned char* out, unsigned length, bool littleEndian) const
{
    if (!out || length == 0)
        return;
    // Zero has a size of 0 bytes and takes the padded path, which fills the buffer with zeros.
    int size = BN_num_bytes(fValue);
    // Padding goes on the high end: 258 in four bytes is 00 00 01 02 big-endian and 02 01 00 00
    // little-endian.
    if (unsigned(size) <= length) {
        if (littleEndian)
            BN_bn2lebinpad(fValue, out, int(length));
        else
            BN_bn2binpad(fValue, out, int(length));
        return;
    }
    // Too long for the buffer: keep the low bytes, never write past the end.
    std::vector<unsigned char> full(static_cast<size_t>(size));
    BN_bn2bin(fValue, full.data());
    // Skips the high bytes that do not fit. For 0x010203 and a length of 2, size is 3 and low
    // starts at offset 1, giving 02 03, or 03 02 when little-endian.
    const unsigned char* low = full.data() + (size - int(length));
    for (unsigned i = 0; i < length; ++i)
        out[i] = littleEndian ? low[length - 1 - i] : low[i];
    // The vector held a full copy of a value that may be secret, so it is wiped before its memory
    // is released.
    OPENSSL_cleanse(full.data(), full.size());
}

unsigned pnBigInteger::getBitSize() const
{
    return unsigned(BN_num_bits(fValue));
}

unsigned pnBigInteger::getByteSize() const
{
    // Rounds up to whole bytes: 9 bits need 2 bytes, and zero needs none.
    return (getBitSize() + 7) / 8;
}

bool pnBigInteger::getBit(unsigned bit) const
{
    // A position above the top bit reads as false.
    return BN_is_bit_set(fValue, int(bit)) != 0;
}

// Setting a bit past the top enlarges the number: bit 10 set in 5 gives 1029. Clearing one there
// is skipped, since that bit is already zero and BN_clear_bit would report an error.
void pnBigInteger::setBit(unsigned bit, bool on)
{
    if (on)
        check(BN_set_bit(fValue, int(bit)), "Big-integer bit out of range");
    else if (bit < getBitSize())
        check(BN_clear_bit(fValue, int(bit)), "Big-integer bit out of range");
}

// Draws from OpenSSL's generator for private values. With the top bit forced, 8 bits give a value
// from 128 to 255.
pnBigInteger pnBigInteger::Random(unsigned bits)
{
    pnBigInteger result;
    check(BN_priv_rand(result.fValue, int(bits), BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY),
        "Random big integer failed");
    return result;
}

// Raises this value to the exponent and reduces it by the modulus: 3 to the power 4 modulo 5 is 1.
// The scratch context is the result's, so neither this object nor the operands are changed.
pnBigInteger pnBigInteger::PowMod(const pnBigInteger& exponent, const pnBigInteger& modulus) const
{
    pnBigInteger result;
    check(!BN_is_zero(modulus.fValue), "Modulus is zero");
    check(BN_mod_exp(result.fValue, fValue, exponent.fValue, modulus.fValue, result.context()),
        "Modular power failed");
    return result;
}

// One division yields both parts: 17 by 5 returns 3 and stores 2 in remainder. The zero test comes
// first, so a refused division leaves remainder as it was.
pnBigInteger pnBigInteger::DivMod(const pnBigInteger& divisor, pnBigInteger& remainder) const
{
    pnBigInteger quotient;
    check(!BN_is_zero(divisor.fValue), "Division by zero");
    check(BN_div(quotient.fValue, remainder.fValue, fValue, divisor.fValue, quotient.context()),
        "Division failed");
    return quotient;
}

// Assigning an object to itself is harmless, because set skips the copy.
pnBigInteger& pnBigInteger::operator=(const pnBigInteger& other)
{
    set(other);
    return *this;
}

pnBigInteger& pnBigInteger::operator=(unsigned value)
{
    set(value);
    return *this;
}

// The copy takes the change, so the left operand stays as it was; the other binary operators work
// the same way.
pnBigInteger pnBigInteger::operator+(const pnBigInteger& other) const
{
    pnBigInteger result(*this);
    return result += other;
}

pnBigInteger pnBigInteger::operator-(const pnBigInteger& other) const
{
    pnBigInteger result(*this);
    return result -= other;
}

pnBigInteger pnBigInteger::operator*(const pnBigInteger& other) const
{
    pnBigInteger result(*this);
    return result *= other;
}

pnBigInteger pnBigInteger::operator/(const pnBigInteger& other) const
{
    pnBigInteger result(*this);
    return result /= other;
}

pnBigInteger pnBigInteger::operator%(const pnBigInteger& other) const
{
    pnBigInteger result(*this);
    return result %= other;
}

// Builds a temporary big integer and reuses the full operator, so both forms share one set of
// checks.
pnBigInteger pnBigInteger::operator+(unsigned other) const
{
    return *this + pnBigInteger(other);
}

pnBigInteger pnBigInteger::operator-(unsigned other) const
{
    return *this - pnBigInteger(other);
}

pnBigInteger pnBigInteger::operator*(unsigned other) const
{
    return *this * pnBigInteger(other);
}

pnBigInteger pnBigInteger::operator/(unsigned other) const
{
    return *this / pnBigInteger(other);
}

pnBigInteger pnBigInteger::operator%(unsigned other) const
{
    return *this % pnBigInteger(other);
}

pnBigInteger& pnBigInteger::operator+=(const pnBigInteger& other)
{
    check(BN_add(fValue, fValue, other.fValue), "Big-integer addition failed");
    return *this;
}

// Subtracting a larger value does not wrap as unsigned arithmetic would: 3 minus 5 gives -2, and
// isNegative then reports true.
pnBigInteger& pnBigInteger::operator-=(const pnBigInteger& other)
{
    check(BN_sub(fValue, fValue, other.fValue), "Big-integer subtraction failed");
    return *this;
}

pnBigInteger& pnBigInteger::operator*=(const pnBigInteger& other)
{
    check(BN_mul(fValue, fValue, other.fValue, context()), "Big-integer multiplication failed");
    return *this;
}

// Drops the fraction, rounding toward zero: 17 / 5 gives 3. The remainder is discarded.
pnBigInteger& pnBigInteger::operator/=(const pnBigInteger& other)
{
    check(!BN_is_zero(other.fValue), "Division by zero");
    check(BN_div(fValue, nullptr, fValue, other.fValue, context()), "Division failed");
    return *this;
}

// The remainder takes the sign of the dividend, so -7 % 5 is -2, not 3.
pnBigInteger& pnBigInteger::operator%=(const pnBigInteger& other)
{
    check(!BN_is_zero(other.fValue), "Division by zero");
    check(BN_mod(fValue, fValue, other.fValue, context()), "Division failed");
    return *this;
}

// The compound forms with an unsigned operand allocate a temporary number on each call.
pnBigInteger& pnBigInteger::operator+=(unsigned other)
{
    return *this += pnBigInteger(other);
}

pnBigInteger& pnBigInteger::operator-=(unsigned other)
{
    return *this -= pnBigInteger(other);
}

pnBigInteger& pnBigInteger::operator*=(unsigned other)
{
    return *this *= pnBigInteger(other);
}

pnBigInteger& pnBigInteger::operator/=(unsigned other)
{
    return *this /= pnBigInteger(other);
}

pnBigInteger& pnBigInteger::operator%=(unsigned other)
{
    return *this %= pnBigInteger(other);
}

pnBigInteger pnBigInteger::operator<<(unsigned bits) const
{
    pnBigInteger result(*this);
    return result <<= bits;
}

pnBigInteger pnBigInteger::operator>>(unsigned bits) const
{
    pnBigInteger result(*this);
    return result >>= bits;
}

// Multiplies by a power of two, growing as needed: 5 << 3 is 40.
pnBigInteger& pnBigInteger::operator<<=(unsigned bits)
{
    check(BN_lshift(fValue, fValue, int(bits)), "Big-integer shift failed");
    return *this;
}

// Drops the low bits: 40 >> 3 is 5, and shifting by the full bit size or more leaves zero.
pnBigInteger& pnBigInteger::operator>>=(unsigned bits)
{
    check(BN_rshift(fValue, fValue, int(bits)), "Big-integer shift failed");
    return *this;
}

pnBigInteger& pnBigInteger::operator++()
{
    check(BN_add_word(fValue, 1), "Big-integer addition failed");
    return *this;
}

// Decrementing zero gives -1, not a wrapped value.
pnBigInteger& pnBigInteger::operator--()
{
    check(BN_sub_word(fValue, 1), "Big-integer subtraction failed");
    return *this;
}

// BN_cmp takes the sign into account and returns -1, 0 or 1; the ordering operators below test
// that result.
bool pnBigInteger::operator==(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) == 0;
}

bool pnBigInteger::operator!=(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) != 0;
}

bool pnBigInteger::operator<(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) < 0;
}

bool pnBigInteger::operator<=(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) <= 0;
}

bool pnBigInteger::operator>(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) > 0;
}

bool pnBigInteger::operator>=(const pnBigInteger& other) const
{
    return BN_cmp(fValue, other.fValue) >= 0;
}

int pnBigInteger::compare(unsigned other) const
{
    // Must come before BN_get_word, which ignores the sign: -5 would otherwise compare as 5.
    if (BN_is_negative(fValue))
        return -1;
    // More than 32 bits is larger than any unsigned value.
    if (BN_num_bits(fValue) > 32)
        return 1;
    // At most 32 bits remain, so the number fits one BN_ULONG and the word is its exact value.
    BN_ULONG word = BN_get_word(fValue);
    return word < other ? -1 : (word > other ? 1 : 0);
}

// Comparing through the helper avoids allocating a temporary, unlike the unsigned arithmetic.
bool pnBigInteger::operator==(unsigned other) const
{
    return compare(other) == 0;
}

bool pnBigInteger::operator!=(unsigned other) const
{
    return compare(other) != 0;
}

bool pnBigInteger::operator<(unsigned other) const
{
    return compare(other) < 0;
}

bool pnBigInteger::operator<=(unsigned other) const
{
    return compare(other) <= 0;
}

bool pnBigInteger::operator>(unsigned other) const
{
    return compare(other) > 0;
}

bool pnBigInteger::operator>=(unsigned other) const
{
    return compare(other) >= 0;
}

bool pnBigInteger::isNegative() const
{
    return BN_is_negative(fValue) != 0;
}
