/*
 * Turns engine messages into bytes and back by running the resource manager over a RAM stream
 * while holding the manager's mutex. Both directions log an hsException and swallow it, so callers
 * see only null or false; other exceptions pass through.
 */
#include "pnPropagatedMessage.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/plCreatable.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

plCreatable* pnPropagatedMessage::Read(
    plResManager* mgr, uint32_t classIndex, const unsigned char* data, uint32_t size)
{
    plCreatable* obj = nullptr;
    if (!mgr) {
        plDebug::Error("Error reading propagated message: no resource manager\n");
    } else if (size > 0x7FFFFFFF) {
        plDebug::Error("Error reading propagated message: %u bytes\n", size);
    } else {
        hsRAMStream stream(PlasmaVer::MOUL);
        if (size)
            stream.copyFrom(data, size);
        try {
            hsMutexLocker lock(mgr->getMutex());
            // The size is passed as an int, hence the 0x7FFFFFFF limit above.
            obj = mgr->ReadCreatable(&stream, true, int(size));
        } catch (const hsException& e) {
            plDebug::Error("Error reading propagated message: %s\n", e.what());
            obj = nullptr;
        }
    }
    if (!obj) {
        // classIndex plays no part in reading and serves only this log line. The cast through
        // uint16_t there keeps a negative index at four hex digits.
        short index = short(classIndex & 0xFFFF);
        const char* name = pdUnifiedTypeMap::ClassName(index, PlasmaVer::MOUL);
        plDebug::Error("Ignored propagated message [%04X]%s",
            unsigned(uint16_t(pdUnifiedTypeMap::PlasmaToMapped(index, PlasmaVer::MOUL))),
            name ? name : "");
    }
    return obj;
}

bool pnPropagatedMessage::Write(plResManager* mgr, const plCreatable* msg, uint32_t& classIndex,
    std::vector<unsigned char>& data)
{
    if (!mgr || !msg) {
        plDebug::Error(
            "Cannot propagate a message without %s", msg ? "a resource manager" : "a message");
        return false;
    }
    hsRAMStream stream(PlasmaVer::MOUL);
    try {
        hsMutexLocker lock(mgr->getMutex());
        mgr->WriteCreatable(&stream, msg);
    } catch (const hsException& e) {
        plDebug::Error("Error writing propagated message: %s", e.what());
        return false;
    }
    // Both outputs are set only once writing has succeeded; on false they keep their old values.
    classIndex = uint16_t(msg->ClassIndex(PlasmaVer::MOUL));
    data.resize(stream.size());
    if (!data.empty())
        stream.copyTo(data.data(), data.size());
    return true;
}
