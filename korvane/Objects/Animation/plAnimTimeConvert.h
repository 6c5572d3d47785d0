#ifndef KORVANE_PLANIMTIMECONVERT_H
#define KORVANE_PLANIMTIMECONVERT_H

#include "Objects/Animation/plATCEaseCurve.h"
#include "Objects/Animation/plEventCallbackMsg.h"

/// The timing of an animation: its range and loop, its speed, where it
/// stops, the callbacks it sends and its ease curves. Unkeyed: embedded in
/// the object it animates.
///
/// The converter owns its callbacks and curves: those handed to
/// addCallback and the set*Curve setters become its own, a replaced or
/// removed one is freed, and the destructor frees the rest.
class plAnimTimeConvert : public plCreatable {
    KV_CREATABLE(plAnimTimeConvert, 0x0254, plCreatable)
    KV_FIELD_OVERRIDES

public:
    enum Flags : uint32_t {
        kStopped = 0x01,
        kLoop = 0x02,
        kBackwards = 0x04,
        kWrap = 0x08,
        kNeedsReset = 0x10,
        kEasingIn = 0x20,
        kForcedMove = 0x40,
        kNoCallbacks = 0x80,
    };

    plAnimTimeConvert() = default;
    plAnimTimeConvert(const plAnimTimeConvert&) = delete;
    plAnimTimeConvert& operator=(const plAnimTimeConvert&) = delete;
    plAnimTimeConvert& operator=(plAnimTimeConvert&& other);
    ~plAnimTimeConvert() override;

    void setStopPoints(const std::vector<float>& points) { fStopPoints = points; }
    /// Appends a callback and takes it over (null is ignored).
    void addCallback(plEventCallbackMsg* callback);
    /// Frees callback `index` and removes it; throws hsBadParamException
    /// for an index past the end.
    void delCallback(unsigned int index);
    /// Frees every callback.
    void clearCallbacks() { plDeleteAll(fCallbacks); }
    void setEaseInCurve(plATCEaseCurve* curve);
    void setEaseOutCurve(plATCEaseCurve* curve);
    void setSpeedEaseCurve(plATCEaseCurve* curve);

    uint32_t fFlags = 0;
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    float fLoopBegin = 0.0f;
    float fLoopEnd = 0.0f;
    float fSpeed = 1.0f;
    float fCurrentAnimTime = 0.0f;
    double fLastEvalWorldTime = 0.0;
    std::vector<float> fStopPoints;
    std::vector<plEventCallbackMsg*> fCallbacks;
    plATCEaseCurve* fEaseInCurve = nullptr;
    plATCEaseCurve* fEaseOutCurve = nullptr;
    plATCEaseCurve* fSpeedEaseCurve = nullptr;

    template <class V> void visitFields(V& v)
    {
        v("Flags", fFlags);
        v("Begin", fBegin);
        v("End", fEnd);
        v("LoopBegin", fLoopBegin);
        v("LoopEnd", fLoopEnd);
        v("Speed", fSpeed);
        v("CurrentAnimTime", fCurrentAnimTime);
        v("LastEvalWorldTime", fLastEvalWorldTime);
        v("StopPoints", fStopPoints);
    }
};

#endif
