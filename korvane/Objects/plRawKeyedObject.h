#ifndef KORVANE_PLRAWKEYEDOBJECT_H
#define KORVANE_PLRAWKEYEDOBJECT_H

#include "Objects/hsKeyedObject.h"

#include "Objects/plRawBody.h"

#include <cstdint>
#include <vector>

/// A keyed object of a class the library does not model (or read without
/// parsing): it keeps its body bytes exactly, so it writes back unchanged.
/// Its PRC form is the own key and a <RawData> element with the body in
/// hexadecimal. It is an instance of its own class and of hsKeyedObject
/// only.
class plRawKeyedObject : public hsKeyedObject {
public:
    explicit plRawKeyedObject(short classIdx)
        : fClass(classIdx)
    {
    }

    /// Raw objects come from a pool of their own: pages make and free them
    /// by the hundred thousand.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    using plCreatable::ClassIndex;
    short ClassIndex() const override { return fClass; }
    const char* ClassName() const override;
    bool ClassInstance(short classIdx) const override;
    bool isStub() const override { return true; }

    /// Takes every byte up to the end of the stream as the body.
    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// A copy of the body.
    std::vector<uint8_t> getData() const { return fBody.copy(); }
    void setData(std::vector<uint8_t> data) { fBody.set(std::move(data)); }
    const plRawBody& getBody() const { return fBody; }
    plRawBody& getBody() { return fBody; }

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IMoveContents(plCreatable& from) override;
    plCreatable* IMakeEmpty() const override { return new plRawKeyedObject(fClass); }

private:
    short fClass;
    plRawBody fBody;
};

#endif
