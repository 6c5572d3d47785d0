#ifndef KORVANE_PLVAULTNODE_H
#define KORVANE_PLVAULTNODE_H

#include "Util/plString.h"
#include "Vault/plServerGuid.h"
#include "Vault/plUnifiedTime.h"
#include "Vault/plVaultBlob.h"

#include <cstdint>
#include <memory>

class hsStream;
class plVaultNodeView;
class plVaultPlayerNode;
class plVaultAgeNode;
class plVaultGameServerNode;
class plVaultFolderNode;
class plVaultPlayerInfoNode;
class plVaultImageNode;
class plVaultTextNoteNode;
class plVaultSDLNode;
class plVaultAgeLinkNode;
class plVaultChronicleNode;
class plVaultMarkerNode;
class plVaultAgeInfoNode;
class plVaultMarkerListNode;

/// One record of a vault: a node ID, a node type and a fixed set of generic
/// fields whose meaning depends on the type. A value type, copied freely.
///
/// A default node has ID 0 and is not valid; a vault store gives a node its
/// ID when it is first stored. The typed views (`upcastTo...`) read the
/// generic fields under their meaning for one node type; they return null
/// for a node of another type. A view pointer stays usable while the node
/// lives and until the node is asked for a view of another kind.
class plVaultNode {
public:
    enum NodeType : unsigned {
        kInvalid = 0,
        kPlayer = 2,
        kAge = 3,
        kGameServer = 4,
        kAdmin = 5,
        kVault = 6,
        kCCR = 7,
        kFolder = 22,
        kPlayerInfo = 23,
        kSystem = 24,
        kImage = 25,
        kTextNote = 26,
        kSDL = 27,
        kAgeLink = 28,
        kChronicle = 29,
        kPlayerInfoList = 30,
        kMarker = 32,
        kAgeInfo = 33,
        kAgeInfoList = 34,
        kMarkerList = 35,
    };

    plVaultNode();
    plVaultNode(const plVaultNode& other);
    plVaultNode& operator=(const plVaultNode& other);
    ~plVaultNode();

    /// A node is valid once it has an ID.
    bool isValid() const { return fNodeID != 0; }

    uint32_t getNodeID() const { return fNodeID; }
    void setNodeID(uint32_t id) { fNodeID = id; }
    unsigned getNodeType() const { return fNodeType; }
    void setNodeType(unsigned type) { fNodeType = type; }
    unsigned getPermissions() const { return fPermissions; }
    void setPermissions(unsigned permissions) { fPermissions = permissions; }
    uint32_t getOwner() const { return fOwner; }
    void setOwner(uint32_t owner) { fOwner = owner; }
    uint32_t getGroup() const { return fGroup; }
    void setGroup(uint32_t group) { fGroup = group; }
    uint32_t getCreator() const { return fCreator; }
    void setCreator(uint32_t creator) { fCreator = creator; }

    const plUnifiedTime& getAutoTime() const { return fAutoTime; }
    void setAutoTime(const plUnifiedTime& time) { fAutoTime = time; }
    const plUnifiedTime& getModifyTime() const { return fModifyTime; }
    void setModifyTime(const plUnifiedTime& time) { fModifyTime = time; }
    const plUnifiedTime& getCreateAgeTime() const { return fCreateAgeTime; }
    void setCreateAgeTime(const plUnifiedTime& time) { fCreateAgeTime = time; }

    const plString& getCreateAgeName() const { return fCreateAgeName; }
    void setCreateAgeName(const plString& name) { fCreateAgeName = name; }
    const plServerGuid& getCreateAgeGuid() const { return fCreateAgeGuid; }
    void setCreateAgeGuid(const plServerGuid& guid) { fCreateAgeGuid = guid; }

    int32_t getInt32_1() const { return fInt32[0]; }
    int32_t getInt32_2() const { return fInt32[1]; }
    int32_t getInt32_3() const { return fInt32[2]; }
    int32_t getInt32_4() const { return fInt32[3]; }
    void setInt32_1(int32_t value) { fInt32[0] = value; }
    void setInt32_2(int32_t value) { fInt32[1] = value; }
    void setInt32_3(int32_t value) { fInt32[2] = value; }
    void setInt32_4(int32_t value) { fInt32[3] = value; }

    uint32_t getUInt32_1() const { return fUInt32[0]; }
    uint32_t getUInt32_2() const { return fUInt32[1]; }
    uint32_t getUInt32_3() const { return fUInt32[2]; }
    uint32_t getUInt32_4() const { return fUInt32[3]; }
    void setUInt32_1(uint32_t value) { fUInt32[0] = value; }
    void setUInt32_2(uint32_t value) { fUInt32[1] = value; }
    void setUInt32_3(uint32_t value) { fUInt32[2] = value; }
    void setUInt32_4(uint32_t value) { fUInt32[3] = value; }

    const plString& getString64_1() const { return fString64[0]; }
    const plString& getString64_2() const { return fString64[1]; }
    const plString& getString64_3() const { return fString64[2]; }
    const plString& getString64_4() const { return fString64[3]; }
    const plString& getString64_5() const { return fString64[4]; }
    const plString& getString64_6() const { return fString64[5]; }
    void setString64_1(const plString& value) { fString64[0] = value; }
    void setString64_2(const plString& value) { fString64[1] = value; }
    void setString64_3(const plString& value) { fString64[2] = value; }
    void setString64_4(const plString& value) { fString64[3] = value; }
    void setString64_5(const plString& value) { fString64[4] = value; }
    void setString64_6(const plString& value) { fString64[5] = value; }

    const plString& getIString64_1() const { return fIString64[0]; }
    const plString& getIString64_2() const { return fIString64[1]; }
    void setIString64_1(const plString& value) { fIString64[0] = value; }
    void setIString64_2(const plString& value) { fIString64[1] = value; }

    const plString& getText_1() const { return fText[0]; }
    const plString& getText_2() const { return fText[1]; }
    void setText_1(const plString& value) { fText[0] = value; }
    void setText_2(const plString& value) { fText[1] = value; }

    const plVaultBlob& getBlob_1() const { return fBlob[0]; }
    const plVaultBlob& getBlob_2() const { return fBlob[1]; }
    void setBlob_1(const plVaultBlob& blob) { fBlob[0] = blob; }
    void setBlob_2(const plVaultBlob& blob) { fBlob[1] = blob; }

    const plVaultPlayerNode* upcastToPlayerNode() const;
    const plVaultAgeNode* upcastToAgeNode() const;
    const plVaultGameServerNode* upcastToGameServerNode() const;
    /// Folders, player-info lists and age-info lists.
    const plVaultFolderNode* upcastToFolderNode() const;
    const plVaultPlayerInfoNode* upcastToPlayerInfoNode() const;
    const plVaultImageNode* upcastToImageNode() const;
    const plVaultTextNoteNode* upcastToTextNoteNode() const;
    const plVaultSDLNode* upcastToSDLNode() const;
    const plVaultAgeLinkNode* upcastToAgeLinkNode() const;
    const plVaultChronicleNode* upcastToChronicleNode() const;
    const plVaultMarkerNode* upcastToMarkerNode() const;
    const plVaultAgeInfoNode* upcastToAgeInfoNode() const;
    const plVaultMarkerListNode* upcastToMarkerListNode() const;

    /// Every field equal (the views are not part of the value).
    bool operator==(const plVaultNode& other) const;
    bool operator!=(const plVaultNode& other) const { return !(*this == other); }

    /// The node record of a vault file (docs/formats.md): a u32 length, then
    /// the fields. Reading checks the length against the data left and the
    /// fields against the length.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    template <class View> const View* view() const;

    uint32_t fNodeID = 0;
    unsigned fNodeType = kInvalid;
    unsigned fPermissions = 0;
    uint32_t fOwner = 0;
    uint32_t fGroup = 0;
    uint32_t fCreator = 0;
    plUnifiedTime fAutoTime;
    plUnifiedTime fModifyTime;
    plUnifiedTime fCreateAgeTime;
    plString fCreateAgeName;
    plServerGuid fCreateAgeGuid;
    int32_t fInt32[4] = {};
    uint32_t fUInt32[4] = {};
    plString fString64[6];
    plString fIString64[2];
    plString fText[2];
    plVaultBlob fBlob[2];

    // The last view handed out; never copied with the node.
    mutable std::unique_ptr<plVaultNodeView> fView;
};

#endif
