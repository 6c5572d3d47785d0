#ifndef KORVANE_PLKEYFRAMECONTROLLER_H
#define KORVANE_PLKEYFRAMECONTROLLER_H

#include "Objects/Animation/plController.h"

/// A controller that holds its keyframes: one time per key and, for each
/// key, `fWidth` float components of its value (1 for a scalar, 3 for a
/// point, 4 for a quaternion, 7 for a scale and its rotation, 9 or 16 for
/// a matrix). The classes below fix the width, except plMOULMyst5Controller,
/// whose width (1-16) is stored. Not a class of its own.
class plKeyframeController : public plController {
public:
    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// The components of key `i` start at fValues[i * fWidth].
    uint8_t fWidth;
    std::vector<float> fTimes;
    std::vector<float> fValues;

    template <class V> void visitFields(V& v)
    {
        v("Width", fWidth);
        v("Times", fTimes);
        v("Values", fValues);
    }

protected:
    /// `fixedWidth` 0 lets the data choose the width.
    explicit plKeyframeController(uint8_t fixedWidth)
        : fWidth(fixedWidth ? fixedWidth : 1)
        , fFixedWidth(fixedWidth)
    {
    }

    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    /// Empty, or why the keys do not fit the class.
    std::string IBadKeys() const;

    uint8_t fFixedWidth;
};

#endif
