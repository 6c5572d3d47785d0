/*
 * Keeps an ordered list of uniquely named variable descriptors and converts it to and from binary.
 * Reading goes through addVariable on a temporary descriptor, so a stream with a repeated name is
 * refused, and this descriptor changes only once everything has been read.
 */
#include "SDL/plStateDescriptor.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

namespace {
// A variable descriptor's smallest binary form: five empty strings, the type
// and the count.
const uint32_t kMinVarBytes = 5 * 2 + 1 + 4;
}

plStateDescriptor::plStateDescriptor(const plString& name, int version)
    : fName(name)
    , fVersion(version)
{
}

plVarDescriptor* plStateDescriptor::get(size_t index) const
{
    if (index >= fVars.size()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s has no variable %zu", fName.c_str(), index).str());
    }
    return fVars[index].get();
}

plVarDescriptor* plStateDescriptor::findVar(const plString& name) const
{
    for (const auto& var : fVars) {
        if (var->getName() == name)
            return var.get();
    }
    return nullptr;
}

// Stores a copy and returns a pointer to that copy. The pointer stays valid as the list grows,
// because the vector holds unique_ptrs and not the descriptors themselves.
plVarDescriptor* plStateDescriptor::addVariable(const plVarDescriptor& var)
{
    if (findVar(var.getName())) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "%s declares the variable %s twice", fName.c_str(), var.getName().c_str())
                .str());
    }
    fVars.push_back(std::make_unique<plVarDescriptor>(var));
    return fVars.back().get();
}

void plStateDescriptor::read(hsStream* S)
{
    plStateDescriptor desc;
    desc.fName = S->readSafeStr();
    if (desc.fName.empty())
        throw hsBadParamException(__FILE__, __LINE__, "A state descriptor has no name");
    desc.fVersion = S->readShort();
    uint32_t count = S->readInt();
    // A count of 100 must be backed by at least 100 * 15 = 1500 bytes.
    S->checkCount(count, kMinVarBytes, "variable");
    for (uint32_t i = 0; i < count; ++i) {
        plVarDescriptor var;
        var.read(S);
        desc.addVariable(var);
    }
    fName = desc.fName;
    fVersion = desc.fVersion;
    // The former variables go into desc and are destroyed with it on return, so pointers to them
    // end here.
    fVars.swap(desc.fVars);
}

void plStateDescriptor::write(hsStream* S) const
{
    // The version takes 16 bits; without this check 70000 would be stored as 4464.
    if (fVersion < 0 || fVersion > 0xFFFF) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s: version %d cannot be stored", fName.c_str(), fVersion).str());
    }
    S->writeSafeStr(fName);
    S->writeShort(uint16_t(fVersion));
    S->writeInt(uint32_t(fVars.size()));
    for (const auto& var : fVars)
        var->write(S);
}
