/*
 * Owns the state descriptors and finds them by name and version. They arrive as descriptor text,
 * through plSDLParser, as a binary list or one at a time, and each route ends in addAll, which
 * refuses a name and version already held and then links nested-record variables again. Callers
 * get plain pointers into the list, so whatever uses a descriptor must be gone before the manager
 * drops it.
 */
#include "SDL/plSDLMgr.h"

#include "Debug/hsExceptions.h"
#include "SDL/plSDLParser.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsStream.h"

namespace {
// A descriptor's smallest binary form: an empty name, the version and the
// variable count.
const uint32_t kMinDescBytes = 2 + 2 + 4;
// Descriptor files are small text files; anything larger is not one.
const uint32_t kMaxFileSize = 16 * 1024 * 1024;
}

void plSDLMgr::ClearDescriptors()
{
    fDescriptors.clear();
}

void plSDLMgr::ReadDescriptors(const plString& path)
{
    hsFileStream file;
    if (!file.open(path, fmRead)) {
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("%s: cannot open the file", path.c_str()).str());
    }
    // Checked before the buffer is allocated, so the file's size cannot ask for more than 16 MB.
    if (file.size() > kMaxFileSize) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "%s: %u bytes is too large for a descriptor file", path.c_str(), file.size())
                .str());
    }
    std::string text(file.size(), '\0');
    // An empty file skips the read and is parsed as empty text, which adds no descriptors.
    if (!text.empty())
        file.read(text.size(), &text[0]);
    file.close();
    ParseDescriptors(text, path);
}

void plSDLMgr::ParseDescriptors(const std::string& text, const plString& source)
{
    plSDLParser parser(text, source);
    // parse() either returns the complete list or throws, so a syntax error late in the text adds
    // nothing.
    addAll(parser.parse(), source);
}

void plSDLMgr::addAll(std::vector<std::unique_ptr<plStateDescriptor>> descs, const plString& source)
{
    // Check everything before adding anything, so a bad list adds nothing.
    for (const auto& desc : descs) {
        // Compares only with descriptors already held. Duplicates within the new list are not seen
        // here; the parser and read() each refuse those while building it.
        if (GetDescriptor(desc->getName(), desc->getVersion())) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("%s: %s version %d is already loaded", source.c_str(),
                    desc->getName().c_str(), desc->getVersion())
                    .str());
        }
    }
    for (auto& desc : descs)
        fDescriptors.push_back(std::move(desc));
    // Runs over the old descriptors as well: if a variable was linked to version 1 and version 2
    // has just been added, its link has to move to version 2.
    resolveNested();
}

void plSDLMgr::addDescriptor(std::unique_ptr<plStateDescriptor> desc)
{
    std::vector<std::unique_ptr<plStateDescriptor>> list;
    list.push_back(std::move(desc));
    addAll(std::move(list), "descriptor");
}

void plSDLMgr::resolveNested()
{
    for (const auto& desc : fDescriptors) {
        for (size_t i = 0; i < desc->getNumVars(); ++i) {
            plVarDescriptor* var = desc->get(i);
            // The lookup gives null while no descriptor of that name is held, and is repeated at
            // the next addition, so descriptors may arrive in any order.
            if (var->getType() == plVarDescriptor::kStateDescriptor)
                var->setStateDesc(GetDescriptor(var->getStateDescType(), -1));
        }
    }
}

plStateDescriptor* plSDLMgr::GetDescriptor(const plString& name, int version) const
{
    plStateDescriptor* found = nullptr;
    for (const auto& desc : fDescriptors) {
        if (desc->getName() != name)
            continue;
        // The highest version wins whatever the order of addition: with 1, 3 and 2 held, found
        // goes from 1 to 3 and stays there.
        if (version == -1) {
            if (!found || desc->getVersion() > found->getVersion())
                found = desc.get();
        } else if (desc->getVersion() == version) {
            return desc.get();
        }
    }
    return found;
}

std::vector<plStateDescriptor*> plSDLMgr::getDescriptors() const
{
    // The pointers are borrowed. Adding descriptors later moves only the owning pointers, so these
    // stay valid until the descriptors are cleared or the manager is destroyed.
    std::vector<plStateDescriptor*> list;
    for (const auto& desc : fDescriptors)
        list.push_back(desc.get());
    return list;
}

void plSDLMgr::read(hsStream* S)
{
    uint32_t count = S->readInt();
    S->checkCount(count, kMinDescBytes, "state descriptor");
    std::vector<std::unique_ptr<plStateDescriptor>> descs;
    for (uint32_t i = 0; i < count; ++i) {
        auto desc = std::make_unique<plStateDescriptor>();
        desc->read(S);
        // Checked here because addAll compares the list only with what the manager already holds.
        for (const auto& other : descs) {
            if (other->getName() == desc->getName() && other->getVersion() == desc->getVersion()) {
                throw hsBadParamException(__FILE__, __LINE__,
                    plString::Format("%s version %d is listed twice", desc->getName().c_str(),
                        desc->getVersion())
                        .str());
            }
        }
        descs.push_back(std::move(desc));
    }
    addAll(std::move(descs), "descriptor list");
}

void plSDLMgr::write(hsStream* S) const
{
    // The count comes first and the descriptors follow in the order they were added, as read()
    // takes them.
    S->writeInt(uint32_t(fDescriptors.size()));
    for (const auto& desc : fDescriptors)
        desc->write(S);
}
