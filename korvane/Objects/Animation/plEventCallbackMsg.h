#ifndef KORVANE_PLEVENTCALLBACKMSG_H
#define KORVANE_PLEVENTCALLBACKMSG_H

#include "Objects/plFieldIO.h"

/// A message an animation sends to its receivers when an event happens
/// (a time is reached, the animation starts, stops, loops ...). Held by a
/// time converter; edited only as PRC text.
class plEventCallbackMsg : public plCreatable {
    KV_CREATABLE(plEventCallbackMsg, 0x024B, plCreatable)
    KV_FIELD_OVERRIDES

public:
    enum Event : int16_t {
        kTime = 0,
        kStart,
        kStop,
        kReverse,
        kTouch,
        kUntouch,
        kBegin,
        kEnd,
        kEventUser,
        kLoop,
        kSingleFrameAdjust,
        kSingleFrameEval,
    };

    // The message's routing.
    plKey fSender;
    std::vector<plKey> fReceivers;
    double fTimeStamp = 0.0;
    uint32_t fBCastFlags = 0;
    // The event.
    float fEventTime = 0.0f;
    int16_t fEvent = kTime;
    int16_t fIndex = 0;
    int16_t fRepeats = -1;
    int16_t fUser = 0;

    template <class V> void visitFields(V& v)
    {
        v("TimeStamp", fTimeStamp);
        v("BCastFlags", fBCastFlags);
        v("EventTime", fEventTime);
        v("Event", fEvent);
        v("Index", fIndex);
        v("Repeats", fRepeats);
        v("User", fUser);
        v("Sender", fSender);
        v("Receivers", fReceivers);
    }
};

#endif
