#ifndef KORVANENET_PNOWNEDMESSAGE_H
#define KORVANENET_PNOWNEDMESSAGE_H

// A message's slot array with its descriptor, freed on destruction (inside
// the library only): the clients build requests and hold received replies
// with it.

#include "pnNetMsg.h"

#include <cstdint>

class pnOwnedMessage {
public:
    /// A new, empty message of the descriptor.
    explicit pnOwnedMessage(const pnNetMsg* msg)
        : fMsg(msg)
        , fFields(NCAllocMessage(msg))
    {
    }
    /// Takes over received fields.
    pnOwnedMessage(const pnNetMsg* msg, msgparm_t* fields)
        : fMsg(msg)
        , fFields(fields)
    {
    }
    ~pnOwnedMessage() { NCFreeMessage(fFields, fMsg); }
    pnOwnedMessage(const pnOwnedMessage&) = delete;
    pnOwnedMessage& operator=(const pnOwnedMessage&) = delete;

    const pnNetMsg* descriptor() const { return fMsg; }
    msgparm_t* fields() const { return fFields; }
    msgparm_t& operator[](unsigned index) const { return fFields[index]; }

    /// Received values.
    uint32_t u32(unsigned index) const { return fFields[index].fUint; }
    plString string(unsigned index) const;
    plUuid uuid(unsigned index) const { return NCGetUuid(fFields[index]); }
    const unsigned char* data(unsigned index) const
    {
        return static_cast<const unsigned char*>(fFields[index].fData);
    }

    /// Request fields.
    void setString(unsigned index, const plString& text);
    void setUuid(unsigned index, const plUuid& uuid);
    void setBytes(unsigned index, const void* bytes, unsigned size);
    /// The element count at `countIndex` and a copy of `size` bytes after it.
    void setData(unsigned countIndex, uint32_t count, const void* bytes, unsigned size);
    /// Takes over a buffer from new unsigned char[] as the data after
    /// `countIndex`.
    void adoptData(unsigned countIndex, uint32_t count, unsigned char* bytes);

private:
    const pnNetMsg* fMsg;
    msgparm_t* fFields;
};

#endif
