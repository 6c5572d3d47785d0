#ifndef KORVANE_PLSDLMGR_H
#define KORVANE_PLSDLMGR_H

#include "SDL/plStateDescriptor.h"
#include "Util/plString.h"

#include <memory>
#include <vector>

class hsStream;

/// Holds state descriptors, every version of each, read from descriptor
/// files (plain text, docs/formats.md) or from the descriptor list that a
/// saved game-server state carries. Nested-record variables are resolved to
/// the latest version of their descriptor among those held, again whenever
/// descriptors are added.
class plSDLMgr {
public:
    plSDLMgr() = default;
    plSDLMgr(const plSDLMgr&) = delete;
    plSDLMgr& operator=(const plSDLMgr&) = delete;

    /// Drops every descriptor. Records made from them must be gone first.
    void ClearDescriptors();
    /// Reads the descriptors of one descriptor file and adds them. A file
    /// that cannot be read or parsed throws hsException naming the file and
    /// the line; nothing of such a file is added.
    void ReadDescriptors(const plString& path);
    /// The same for descriptor text in memory; `source` names it in errors.
    void ParseDescriptors(const std::string& text, const plString& source);
    /// The descriptor of that name and version, or null; a version of -1
    /// asks for the latest one.
    plStateDescriptor* GetDescriptor(const plString& name, int version = -1) const;
    /// Every descriptor, in the order they were added.
    std::vector<plStateDescriptor*> getDescriptors() const;
    size_t getNumDescriptors() const { return fDescriptors.size(); }

    /// Adds a descriptor (taking it over); one with a name and version held
    /// already throws hsBadParamException.
    void addDescriptor(std::unique_ptr<plStateDescriptor> desc);

    /// The binary descriptor list of saved states (docs/formats.md). `read`
    /// adds the descriptors only when the whole list was read.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    void addAll(std::vector<std::unique_ptr<plStateDescriptor>> descs, const plString& source);
    void resolveNested();

    std::vector<std::unique_ptr<plStateDescriptor>> fDescriptors;
};

#endif
