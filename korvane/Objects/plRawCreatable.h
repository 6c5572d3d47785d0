#ifndef KORVANE_PLRAWCREATABLE_H
#define KORVANE_PLRAWCREATABLE_H

#include "Objects/plCreatable.h"

#include "Objects/plRawBody.h"

#include <cstdint>
#include <vector>

/// A creatable without a key, of a class the library does not model (or
/// read without parsing): it keeps its body bytes exactly. Its PRC form is
/// a <RawData> element with the body in hexadecimal. It is an instance of
/// its own class only.
class plRawCreatable : public plCreatable {
public:
    explicit plRawCreatable(short classIdx)
        : fClass(classIdx)
    {
    }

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
    plCreatable* IMakeEmpty() const override { return new plRawCreatable(fClass); }

private:
    short fClass;
    plRawBody fBody;
};

#endif
