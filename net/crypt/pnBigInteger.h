#ifndef KORVANENET_PNBIGINTEGER_H
#define KORVANENET_PNBIGINTEGER_H

#include "../pnExport.h"

typedef struct bignum_st BIGNUM;
typedef struct bignum_ctx BN_CTX;

/// An arbitrary-precision integer (OpenSSL's big numbers) for the key
/// exchange: random exponents, modular powers and byte forms.
///
/// Byte forms are big-endian unless the little-endian flag is set. Values
/// are non-negative in every use. The value is wiped when released, since
/// the key exchange keeps its private exponent and shared key in one.
/// Arithmetic that OpenSSL refuses (division by zero, a zero modulus) throws
/// hsBadParamException.
class PN_EXPORT pnBigInteger {
public:
    pnBigInteger();
    pnBigInteger(unsigned value);
    pnBigInteger(const pnBigInteger& other);
    pnBigInteger(const unsigned char* data, unsigned length, bool littleEndian = false);
    ~pnBigInteger();

    void set(const pnBigInteger& other);
    void set(unsigned value);
    void set(const unsigned char* data, unsigned length, bool littleEndian = false);

    /// Writes exactly `length` bytes: big-endian with zeros on the left, then
    /// reversed when `littleEndian` is set. A value longer than `length`
    /// keeps its low `length` bytes. Nothing is written for a null pointer or
    /// a length of 0.
    void getData(unsigned char* out, unsigned length, bool littleEndian = false) const;

    unsigned getBitSize() const;
    unsigned getByteSize() const;
    bool getBit(unsigned bit) const;
    void setBit(unsigned bit, bool on);

    /// A random value of exactly `bits` bits (top bit set, bottom bit free).
    static pnBigInteger Random(unsigned bits);

    pnBigInteger PowMod(const pnBigInteger& exponent, const pnBigInteger& modulus) const;
    pnBigInteger DivMod(const pnBigInteger& divisor, pnBigInteger& remainder) const;

    pnBigInteger& operator=(const pnBigInteger& other);
    pnBigInteger& operator=(unsigned value);

    pnBigInteger operator+(const pnBigInteger& other) const;
    pnBigInteger operator-(const pnBigInteger& other) const;
    pnBigInteger operator*(const pnBigInteger& other) const;
    pnBigInteger operator/(const pnBigInteger& other) const;
    pnBigInteger operator%(const pnBigInteger& other) const;
    pnBigInteger operator+(unsigned other) const;
    pnBigInteger operator-(unsigned other) const;
    pnBigInteger operator*(unsigned other) const;
    pnBigInteger operator/(unsigned other) const;
    pnBigInteger operator%(unsigned other) const;

    pnBigInteger& operator+=(const pnBigInteger& other);
    pnBigInteger& operator-=(const pnBigInteger& other);
    pnBigInteger& operator*=(const pnBigInteger& other);
    pnBigInteger& operator/=(const pnBigInteger& other);
    pnBigInteger& operator%=(const pnBigInteger& other);
    pnBigInteger& operator+=(unsigned other);
    pnBigInteger& operator-=(unsigned other);
    pnBigInteger& operator*=(unsigned other);
    pnBigInteger& operator/=(unsigned other);
    pnBigInteger& operator%=(unsigned other);

    pnBigInteger operator<<(unsigned bits) const;
    pnBigInteger operator>>(unsigned bits) const;
    pnBigInteger& operator<<=(unsigned bits);
    pnBigInteger& operator>>=(unsigned bits);
    pnBigInteger& operator++();
    pnBigInteger& operator--();

    bool operator==(const pnBigInteger& other) const;
    bool operator!=(const pnBigInteger& other) const;
    bool operator<(const pnBigInteger& other) const;
    bool operator<=(const pnBigInteger& other) const;
    bool operator>(const pnBigInteger& other) const;
    bool operator>=(const pnBigInteger& other) const;
    bool operator==(unsigned other) const;
    bool operator!=(unsigned other) const;
    bool operator<(unsigned other) const;
    bool operator<=(unsigned other) const;
    bool operator>(unsigned other) const;
    bool operator>=(unsigned other) const;

    /// True for a negative value (only after subtracting a larger value).
    bool isNegative() const;

private:
    BN_CTX* context() const;
    /// -1, 0 or 1 as this value compares with `other`.
    int compare(unsigned other) const;

    BIGNUM* fValue;
    mutable BN_CTX* fContext = nullptr; // made at the first operation that needs one
};

#endif
