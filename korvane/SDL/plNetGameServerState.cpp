/*
 * Loads, holds and saves a game server's state: a list of objects with their data records, plus
 * the descriptors that give those records their layout. The stream carries a signature and
 * version, then the descriptor list, then the records, because a record can be decoded only once
 * its descriptor is known. Reading builds a new manager and a new record list on the side and
 * swaps them in at the end. Records refer to descriptors owned by fSDLMgr, so wherever both are
 * dropped the records go first.
 */
#include "SDL/plNetGameServerState.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cstring>

namespace {
const char kMagic[4] = { 'K', 'S', 'A', 'V' };
const uint16_t kFormatVersion = 1;
// One record's smallest form: the object (24 bytes), the header (6) and an
// empty body (4).
const uint32_t kMinRecordBytes = 24 + 6 + 4;
}

plNetGameServerState::plNetGameServerState()
    : fSDLMgr(std::make_unique<plSDLMgr>())
{
}

plNetGameServerState::~plNetGameServerState()
{
    fRecords.clear();
}

void plNetGameServerState::clear()
{
    // Records go first, while the descriptors they point to still exist.
    fRecords.clear();
    fSDLMgr->ClearDescriptors();
}

const plUoid& plNetGameServerState::getObject(size_t i) const
{
    if (i >= fRecords.size()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("The saved state has no record %zu (it holds %zu)", i, fRecords.size())
                .str());
    }
    return fRecords[i].object;
}

plStateDataRecord* plNetGameServerState::getRecord(size_t i) const
{
    // Called only for its range check, which throws before the index is used below.
    getObject(i);
    return fRecords[i].record.get();
}

void plNetGameServerState::addRecord(const plUoid& object, plStateDataRecord* record)
{
    // Ownership is taken before the checks, so a record that is refused is deleted and the caller
    // must not use it again.
    std::unique_ptr<plStateDataRecord> owned(record);
    if (!record || !record->getDescriptor())
        throw hsBadParamException(__FILE__, __LINE__, "A saved state record needs a descriptor");
    fRecords.push_back(Entry { object, std::move(owned) });
}

void plNetGameServerState::read(hsStream* S)
{
    char magic[4];
    // Signature, version and reserved field take 4 + 2 + 2 = 8 bytes.
    if (S->remaining() < 8)
        throw hsBadParamException(__FILE__, __LINE__, "Not a saved state: too short");
    S->read(4, magic);
    if (memcmp(magic, kMagic, 4) != 0)
        throw hsBadParamException(__FILE__, __LINE__, "Not a saved state: bad signature");
    uint16_t version = S->readShort();
    if (version != kFormatVersion) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Unsupported saved state version %u", unsigned(version)).str());
    }
    S->readShort(); // reserved

    auto mgr = std::make_unique<plSDLMgr>();
    // This also resolves nested descriptors, so they are linked before the first record is read.
    mgr->read(S);
    uint32_t count = S->readInt();
    S->checkCount(count, kMinRecordBytes, "saved state record");
    // Declared after mgr, so if a throw unwinds this function the records are destroyed before
    // their descriptors.
    std::vector<Entry> records;
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry;
        entry.object.read(S);
        plString name;
        int descVersion;
        plStateDataRecord::ReadStreamHeader(S, name, descVersion, nullptr);
        // Looked up among the descriptors just read, not in fSDLMgr: the file has to describe its
        // own records.
        plStateDescriptor* desc = mgr->GetDescriptor(name, descVersion);
        if (!desc) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Record %u (%s) uses %s version %d, which the file does not "
                                 "describe",
                    i + 1, entry.object.getName().c_str(), name.c_str(), descVersion)
                    .str());
        }
        entry.record = std::make_unique<plStateDataRecord>();
        try {
            entry.record->setDescriptor(desc);
            entry.record->read(S, nullptr);
        } catch (const hsException& err) {
            // Rethrown with the record's number, counted from 1, and the object's name, which the
            // inner error may lack.
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format(
                    "Record %u (%s): %s", i + 1, entry.object.getName().c_str(), err.what())
                    .str());
        }
        records.push_back(std::move(entry));
    }
    // Bytes after the last record mean the count or the layout does not match, so the whole state
    // is refused.
    if (S->remaining() != 0) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%u bytes left over after the saved state's records", S->remaining())
                .str());
    }
    // The old records go before their descriptors.
    fRecords.clear();
    fSDLMgr = std::move(mgr);
    fRecords = std::move(records);
}

void plNetGameServerState::write(hsStream* S) const
{
    S->write(4, kMagic);
    S->writeShort(kFormatVersion);
    S->writeShort(0);
    fSDLMgr->write(S);
    S->writeInt(uint32_t(fRecords.size()));
    for (const Entry& entry : fRecords) {
        // Object, header, body is the order read() expects. The object's write throws for a class
        // with no index in the stream's version, and by then the earlier parts are already on the
        // stream.
        entry.object.write(S);
        plStateDescriptor* desc = entry.record->getDescriptor();
        plStateDataRecord::WriteStreamHeader(S, desc->getName(), desc->getVersion(), nullptr);
        entry.record->write(S, nullptr);
    }
}
