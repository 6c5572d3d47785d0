#ifndef KORVANE_PLVAULTSTORE_H
#define KORVANE_PLVAULTSTORE_H

#include "Util/plString.h"
#include "Vault/plVaultNode.h"

#include <cstdint>
#include <map>
#include <vector>

class hsStream;

/// A vault held in memory: its nodes by ID, the references between them (a
/// parent references its children, in the order the references were made)
/// and the ID of its root node. Vault files hold exactly this
/// (docs/formats.md).
///
/// Nodes are values: `getNode` hands out a copy and `addNode` stores one.
/// Nothing is written to disk until `ExportFile`.
class plVaultStore {
public:
    /// One reference: the parent node, the child node and the node that made
    /// the reference (0 when not known).
    struct NodeRef {
        uint32_t parent = 0;
        uint32_t child = 0;
        uint32_t saver = 0;
    };

    /// `firstNodeID` is the lowest ID that `addNode` gives a new node; the
    /// programs pass 20001, the first ID of a player-made node.
    explicit plVaultStore(int firstNodeID = 20001);

    /// Replaces the store's contents with the vault file at `path`. Throws
    /// hsException naming the file when it cannot be opened or is not a
    /// well-formed vault file; the store then keeps what it held.
    void ImportFile(const plString& path);
    /// Writes the store to `path`: into a temporary file beside it that is
    /// renamed over the target once complete, so an old file survives a
    /// failed write. With `replace` false an existing file is refused
    /// (hsFileException). Throws hsException when the file cannot be written.
    void ExportFile(const plString& path, bool replace) const;

    /// The vault file's form on a stream; `read` replaces the contents only
    /// when the whole vault was read.
    void read(hsStream* S);
    void write(hsStream* S) const;

    uint32_t getRootNodeID() const { return fRootNodeID; }
    void setRootNodeID(uint32_t id) { fRootNodeID = id; }

    /// A copy of the node, or an invalid (default) node when the store holds
    /// no node with that ID.
    plVaultNode getNode(uint32_t id) const;
    bool hasNode(uint32_t id) const { return fNodes.count(id) != 0; }
    size_t getNodeCount() const { return fNodes.size(); }
    /// Every node ID, ascending.
    std::vector<uint32_t> getNodeIDs() const;
    /// The nodes that `id` references, in reference order; references to
    /// nodes the store does not hold are skipped.
    std::vector<plVaultNode> getChildren(uint32_t id) const;
    /// The references made from `id`, in order.
    std::vector<NodeRef> getRefs(uint32_t parent) const;

    /// Stores the node and returns the stored copy. A node with ID 0 gets
    /// the next free ID (at least the first ID); a node with an ID replaces
    /// the stored node of that ID or is added under it.
    plVaultNode addNode(const plVaultNode& node);
    /// Makes `parent` reference `child`; `saver` is the node that made the
    /// reference (0 when not known). A reference that exists already is kept
    /// as it is. IDs of 0 throw hsBadParamException.
    void addRef(uint32_t parent, uint32_t child, uint32_t saver);
    /// Removes the reference; nothing happens when there is none.
    void delRef(uint32_t parent, uint32_t child);

    void clear();

private:
    uint32_t fFirstNodeID;
    uint32_t fRootNodeID = 0;
    std::map<uint32_t, plVaultNode> fNodes;
    // References by parent; each list keeps the order in which they were made.
    std::map<uint32_t, std::vector<NodeRef>> fRefs;
};

#endif
