/*
 * Keeps a vault graph in memory and converts it to and from a binary stream. Nodes sit in a map
 * ordered by ID and references in lists keyed by parent; numbering of new nodes, listing and
 * writing all rely on that order. Loading parses and checks a whole stream into local containers
 * and swaps them into the store as the last step, so a failure part way changes nothing. The file
 * methods wrap the stream methods, adding the path to read errors and committing a written file
 * only after the last byte.
 */
#include "Vault/plVaultStore.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

namespace {
const char kMagic[4] = { 'K', 'V', 'L', 'T' };
const uint16_t kFormatVersion = 1;
// A node record is never shorter than its length word plus its fixed fields.
const uint32_t kMinNodeBytes = 4 + 152;
// Three 4-byte integers: parent, child and saver.
const uint32_t kRefBytes = 12;

plString fileError(const plString& path, const char* what)
{
    return plString::Format("%s: %s", path.c_str(), what);
}
}

// A first ID of zero or less becomes 1, because addNode takes ID 0 to mean a node that has no
// number yet.
plVaultStore::plVaultStore(int firstNodeID)
    : fFirstNodeID(firstNodeID > 0 ? uint32_t(firstNodeID) : 1u)
{
}

// The first ID is kept, so numbering starts from it again in the emptied store.
void plVaultStore::clear()
{
    fRootNodeID = 0;
    fNodes.clear();
    fRefs.clear();
}

plVaultNode plVaultStore::getNode(uint32_t id) const
{
    auto found = fNodes.find(id);
    return found == fNodes.end() ? plVaultNode() : found->second;
}

std::vector<uint32_t> plVaultStore::getNodeIDs() const
{
    std::vector<uint32_t> ids;
    ids.reserve(fNodes.size());
    for (const auto& entry : fNodes)
        ids.push_back(entry.first);
    return ids;
}

std::vector<plVaultNode> plVaultStore::getChildren(uint32_t id) const
{
    std::vector<plVaultNode> children;
    auto refs = fRefs.find(id);
    if (refs == fRefs.end())
        return children;
    for (const NodeRef& ref : refs->second) {
        auto child = fNodes.find(ref.child);
        // addRef does not ask whether the child is stored, so a reference may point at a missing
        // node; getRefs still lists it.
        if (child != fNodes.end())
            children.push_back(child->second);
    }
    return children;
}

std::vector<plVaultStore::NodeRef> plVaultStore::getRefs(uint32_t parent) const
{
    auto refs = fRefs.find(parent);
    return refs == fRefs.end() ? std::vector<NodeRef>() : refs->second;
}

plVaultNode plVaultStore::addNode(const plVaultNode& node)
{
    plVaultNode stored = node;
    if (stored.getNodeID() == 0) {
        uint32_t id = fFirstNodeID;
        // The map is sorted, so its last key is the highest ID in use, and gaps below it are not
        // refilled. With a first ID of 20001, a highest ID of 150 gives 20001 and a highest ID of
        // 20005 gives 20006.
        if (!fNodes.empty() && fNodes.rbegin()->first >= id) {
            // One more would wrap to 0, the mark of an unnumbered node.
            if (fNodes.rbegin()->first == 0xFFFFFFFFu)
                throw hsBadParamException(__FILE__, __LINE__, "The vault has no free node ID");
            id = fNodes.rbegin()->first + 1;
        }
        stored.setNodeID(id);
    }
    fNodes[stored.getNodeID()] = stored;
    return stored;
}

void plVaultStore::addRef(uint32_t parent, uint32_t child, uint32_t saver)
{
    if (parent == 0 || child == 0)
        throw hsBadParamException(__FILE__, __LINE__, "A node reference needs two node IDs");
    // Indexing creates the list for a new parent. It does not stay empty, since the early return
    // below needs an entry that matches.
    std::vector<NodeRef>& refs = fRefs[parent];
    for (const NodeRef& ref : refs) {
        if (ref.child == child)
            return;
    }
    refs.push_back(NodeRef { parent, child, saver });
}

void plVaultStore::delRef(uint32_t parent, uint32_t child)
{
    auto refs = fRefs.find(parent);
    if (refs == fRefs.end())
        return;
    auto& list = refs->second;
    // remove_if keeps the remaining references in their order, which getChildren and write pass
    // on.
    list.erase(std::remove_if(list.begin(), list.end(),
                   [child](const NodeRef& ref) { return ref.child == child; }),
        list.end());
    // A parent without references has no map entry, so write does not visit empty lists.
    if (list.empty())
        fRefs.erase(refs);
}

void plVaultStore::read(hsStream* S)
{
    char magic[4];
    // Checked first so that a very short file gets its own message.
    if (S->remaining() < 4) {
        throw hsBadParamException(__FILE__, __LINE__, "Not a vault file: too short");
    }
    S->read(4, magic);
    if (memcmp(magic, kMagic, 4) != 0)
        throw hsBadParamException(__FILE__, __LINE__, "Not a vault file: bad signature");
    uint16_t version = S->readShort();
    if (version != kFormatVersion) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Unsupported vault file version %u", unsigned(version)).str());
    }
    S->readShort(); // reserved

    uint32_t rootID = S->readInt();
    uint32_t nodeCount = S->readInt();
    // The count is checked against the smallest record, 156 bytes, before any node is parsed.
    S->checkCount(nodeCount, kMinNodeBytes, "vault node");
    // Nodes and references gather in locals; the members stay untouched until the swap at the end.
    std::map<uint32_t, plVaultNode> nodes;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        plVaultNode node;
        try {
            node.read(S);
        } catch (const hsException& err) {
            // Rethrown with the record's position counted from 1, so a failure at i = 0 of 3 reads
            // "Node record 1 of 3".
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Node record %u of %u: %s", i + 1, nodeCount, err.what()).str());
        }
        if (node.getNodeID() == 0) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Node record %u of %u has no node ID", i + 1, nodeCount).str());
        }
        // emplace does not overwrite: it reports false for an ID already present, which rejects
        // the file rather than letting one record hide another.
        if (!nodes.emplace(node.getNodeID(), node).second) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Node ID %u is stored twice", node.getNodeID()).str());
        }
    }

    uint32_t refCount = S->readInt();
    S->checkCount(refCount, kRefBytes, "node reference");
    std::map<uint32_t, std::vector<NodeRef>> refs;
    // A repeated reference is dropped; the pairs already kept are looked up
    // in a set, so a folder with many children loads in n log n time.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (uint32_t i = 0; i < refCount; ++i) {
        NodeRef ref;
        ref.parent = S->readInt();
        ref.child = S->readInt();
        ref.saver = S->readInt();
        if (ref.parent == 0 || ref.child == 0) {
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Node reference %u of %u names node ID 0", i + 1, refCount).str());
        }
        // The first of two equal pairs wins along with its saver: 5 to 7 by saver 1, then 5 to 7
        // by saver 2, keeps saver 1. addRef follows the same rule.
        if (seen.emplace(ref.parent, ref.child).second)
            refs[ref.parent].push_back(ref);
    }
    // Leftover bytes mean the counts and the data disagree, so the file is refused.
    if (S->remaining() != 0) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%u bytes left over after the vault's references", S->remaining())
                .str());
    }

    // Every check has passed by now; the old contents leave with the locals.
    fRootNodeID = rootID;
    fNodes.swap(nodes);
    fRefs.swap(refs);
}

// Must emit the fields in exactly the order read takes them. Parents come out in ascending order
// and each parent's references in the order they were made, so child order survives a round trip.
void plVaultStore::write(hsStream* S) const
{
    S->write(4, kMagic);
    S->writeShort(kFormatVersion);
    S->writeShort(0);
    S->writeInt(fRootNodeID);
    S->writeInt(uint32_t(fNodes.size()));
    for (const auto& entry : fNodes)
        entry.second.write(S);
    // The total precedes the references in the stream, so the lists are summed before the first
    // one is written.
    uint32_t refCount = 0;
    for (const auto& entry : fRefs)
        refCount += uint32_t(entry.second.size());
    S->writeInt(refCount);
    for (const auto& entry : fRefs) {
        for (const NodeRef& ref : entry.second) {
            S->writeInt(ref.parent);
            S->writeInt(ref.child);
            S->writeInt(ref.saver);
        }
    }
}

void plVaultStore::ImportFile(const plString& path)
{
    hsFileStream file;
    if (!file.open(path, fmRead))
        throw hsFileException(__FILE__, __LINE__, fileError(path, "cannot open the file").str());
    try {
        read(&file);
    } catch (const hsException& err) {
        throw hsBadParamException(__FILE__, __LINE__, fileError(path, err.what()).str());
    }
}

void plVaultStore::ExportFile(const plString& path, bool replace) const
{
    const std::string target = hsFileStream::NativePath(path);
    std::error_code ec;
    // With an error code passed in, exists reports a failed lookup as false instead of throwing,
    // and the writer then meets the problem itself.
    if (!replace && std::filesystem::exists(target, ec))
        throw hsFileException(__FILE__, __LINE__, fileError(path, "the file exists").str());

    // The writer's own messages name the file; a vault that cannot be
    // written completely leaves the old file as it was.
    hsSafeFileWriter out(path);
    write(out.stream());
    // Reached only when write returned without throwing.
    out.commit();
}
