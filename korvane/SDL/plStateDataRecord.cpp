/*
 * Turns a descriptor into live variables and moves their values to and from a stream. Both build
 * and readBody fill a local vector and swap it in at the end, so a throw leaves the record with
 * its former variables. A stored body is a variable count followed by the variables by position,
 * without names, so the matching descriptor must be set before reading. The name and version that
 * identify that descriptor travel in the separate stream header.
 */
#include "SDL/plStateDataRecord.h"

#include "Debug/hsExceptions.h"
#include "ResManager/plUoid.h"
#include "SDL/plSDStateVariable.h"
#include "Stream/hsStream.h"

namespace {
// The first word of every stream header; bit 0 tells that an object follows.
const uint16_t kHeaderMarker = 0x8000;
const uint16_t kHeaderHasObject = 0x0001;
// A variable's smallest stored form: its type and count.
const uint32_t kMinVarBytes = 5;
}

plStateDataRecord::plStateDataRecord() = default;
plStateDataRecord::~plStateDataRecord() = default;

void plStateDataRecord::setDescriptor(plStateDescriptor* desc)
{
    size_t budget = kMaxDefaultElements;
    build(desc, true, 0, budget);
}

// Fixed-length variables get their full count and variable-length ones start empty, so a
// descriptor that nests itself through a variable-length list ends at once. Through a fixed count
// it recurses: setDescriptor starts the top record at depth 0, and the record at depth 33 throws.
// A null descriptor gives an empty variable list.
void plStateDataRecord::build(
    plStateDescriptor* desc, bool withDefaults, unsigned depth, size_t& budget)
{
    if (depth > kMaxDepth) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("State records of %s nest more than %u deep",
                desc ? desc->getName().c_str() : "(none)", kMaxDepth)
                .str());
    }
    std::vector<std::unique_ptr<plStateVariable>> vars;
    if (desc) {
        for (size_t i = 0; i < desc->getNumVars(); ++i) {
            plVarDescriptor* varDesc = desc->get(i);
            std::unique_ptr<plStateVariable> var(plStateVariable::Create(varDesc));
            if (withDefaults) {
                size_t count = varDesc->isVariableLength() ? 0 : varDesc->getCount();
                if (count > budget) {
                    throw hsBadParamException(__FILE__, __LINE__,
                        plString::Format("A record of %s would hold more than %zu elements",
                            desc->getName().c_str(), kMaxDefaultElements)
                            .str());
                }
                // The whole tree of records shares one budget. An outer count of 1024 whose
                // records hold 1024 ints each needs 1024 + 1024 * 1024 = 1,049,600 elements, over
                // the limit of 1,048,576, so the last nested record fails.
                budget -= count;
                // A plain setCount here would restart the depth and the budget for the nested
                // records, and neither limit would hold.
                if (auto* nested = dynamic_cast<plSDStateVariable*>(var.get()))
                    nested->setCountLimited(count, depth, budget);
                else
                    var->setCount(count);
                // The age time is a single field that setCount leaves alone, so only setDefault
                // fills it.
                if (varDesc->getType() == plVarDescriptor::kAgeTimeOfDay)
                    var->setDefault();
            }
            vars.push_back(std::move(var));
        }
    }
    fDesc = desc;
    fVars.swap(vars);
}

// The record owns the variable; the pointer ends with the next successful setDescriptor or read.
plStateVariable* plStateDataRecord::get(size_t index) const
{
    if (index >= fVars.size()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("The record has no variable %zu (it holds %zu)", index, fVars.size())
                .str());
    }
    return fVars[index].get();
}

plStateVariable* plStateDataRecord::findVar(const plString& name) const
{
    for (const auto& var : fVars) {
        if (var->getDescriptor()->getName() == name)
            return var.get();
    }
    return nullptr;
}

void plStateDataRecord::read(hsStream* S, plResManager* mgr)
{
    if (!fDesc)
        throw hsBadParamException(__FILE__, __LINE__, "A state record needs a descriptor to read");
    readBody(S, mgr, 0);
}

void plStateDataRecord::readBody(hsStream* S, plResManager* mgr, unsigned depth)
{
    if (depth > kMaxDepth) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "State records of %s nest more than %u deep", fDesc->getName().c_str(), kMaxDepth)
                .str());
    }
    uint32_t count = S->readInt();
    if (count != fDesc->getNumVars()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("The record of %s version %d holds %u variables, its descriptor %zu",
                fDesc->getName().c_str(), fDesc->getVersion(), count, fDesc->getNumVars())
                .str());
    }
    S->checkCount(count, kMinVarBytes, "variable");
    std::vector<std::unique_ptr<plStateVariable>> vars;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<plStateVariable> var(plStateVariable::Create(fDesc->get(i)));
        var->read(S, mgr, depth);
        vars.push_back(std::move(var));
    }
    fVars.swap(vars);
}

void plStateDataRecord::write(hsStream* S, plResManager* mgr) const
{
    if (!fDesc)
        throw hsBadParamException(__FILE__, __LINE__, "A state record without a descriptor");
    S->writeInt(uint32_t(fVars.size()));
    for (const auto& var : fVars)
        var->write(S, mgr);
}

void plStateDataRecord::ReadStreamHeader(hsStream* S, plString& name, int& version, plUoid* objId)
{
    uint16_t flags = S->readShort();
    // Only 0x8000 and 0x8001 pass: 0x0001 lacks the marker, and 0x8002 sets a bit outside the two
    // known ones.
    if ((flags & kHeaderMarker) == 0 || (flags & ~(kHeaderMarker | kHeaderHasObject)) != 0) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Not a state record header (flags 0x%04X)", unsigned(flags)).str());
    }
    plString readName = S->readSafeStr();
    int readVersion = S->readShort();
    if (flags & kHeaderHasObject) {
        plUoid object;
        object.read(S);
        if (objId)
            *objId = object;
    }
    // The outputs are set only after the last stream read, so a read that throws leaves them
    // unchanged.
    name = readName;
    version = readVersion;
}

void plStateDataRecord::WriteStreamHeader(
    hsStream* S, const plString& name, int version, plUoid* objId)
{
    // Checked before the first byte goes out, since the version is stored in 16 bits.
    if (version < 0 || version > 0xFFFF) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s: version %d cannot be stored", name.c_str(), version).str());
    }
    S->writeShort(uint16_t(kHeaderMarker | (objId ? kHeaderHasObject : 0)));
    S->writeSafeStr(name);
    S->writeShort(uint16_t(version));
    if (objId)
        objId->write(S);
}
