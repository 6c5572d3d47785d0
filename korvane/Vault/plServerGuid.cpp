/*
 * Keeps an eight-byte identifier and converts it to and from sixteen hexadecimal digits, two per
 * byte with the high half first. FromString undoes toString and also takes lower-case letters;
 * stream reads and writes move the raw bytes, so host byte order plays no part.
 */
#include "Vault/plServerGuid.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cstring>

namespace {
int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    // A negative result lies outside the digit values 0 to 15, so FromString can test for it.
    return -1;
}
}

plString plServerGuid::toString() const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    for (int i = 0; i < 8; ++i) {
        text[i * 2] = digits[fData[i] >> 4];
        text[i * 2 + 1] = digits[fData[i] & 0x0F];
    }
    return text;
}

plServerGuid plServerGuid::FromString(const plString& text)
{
    // The length counts bytes, so the loop's indexes 0 to 15 all fall inside the text.
    if (text.len() != 16) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("\"%s\" is not a GUID of 16 hexadecimal digits", text.c_str()).str());
    }
    plServerGuid guid;
    for (int i = 0; i < 8; ++i) {
        int high = hexValue(text[i * 2]);
        int low = hexValue(text[i * 2 + 1]);
        if (high < 0 || low < 0) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("\"%s\" is not a GUID of 16 hexadecimal digits", text.c_str())
                    .str());
        }
        // 'A' and '7' give 10 << 4 | 7, which is 0xA7.
        guid.fData[i] = uint8_t(high << 4 | low);
    }
    return guid;
}

void plServerGuid::setData(const uint8_t data[8])
{
    memcpy(fData, data, 8);
}

bool plServerGuid::isNull() const
{
    for (uint8_t byte : fData) {
        if (byte)
            return false;
    }
    return true;
}

bool plServerGuid::operator==(const plServerGuid& other) const
{
    return memcmp(fData, other.fData, 8) == 0;
}

void plServerGuid::read(hsStream* S)
{
    S->read(8, fData);
}

void plServerGuid::write(hsStream* S) const
{
    S->write(8, fData);
}
