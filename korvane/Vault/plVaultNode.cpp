/*
 * Implements the generic vault record: copying and comparing its fields, handing out typed views
 * on them and storing them as a length-prefixed record. An upcast call tests the node type, then
 * goes through one shared cache slot, fView, where the view is created on demand. Reading and
 * writing both go through an in-memory stream holding just one record, and the two must take the
 * fields in the same order. A field added to the class has to be added to the copy, the
 * comparison, the reader and the writer, and its fixed bytes to kMinRecordSize.
 */
#include "Vault/plVaultNode.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsRAMStream.h"
#include "Vault/plVaultAgeInfoNode.h"
#include "Vault/plVaultAgeLinkNode.h"
#include "Vault/plVaultAgeNode.h"
#include "Vault/plVaultChronicleNode.h"
#include "Vault/plVaultFolderNode.h"
#include "Vault/plVaultGameServerNode.h"
#include "Vault/plVaultImageNode.h"
#include "Vault/plVaultMarkerListNode.h"
#include "Vault/plVaultMarkerNode.h"
#include "Vault/plVaultPlayerInfoNode.h"
#include "Vault/plVaultPlayerNode.h"
#include "Vault/plVaultSDLNode.h"
#include "Vault/plVaultTextNoteNode.h"

namespace {
// The fixed part of a node record: IDs, type and permissions (24 bytes),
// three times (36), the age name's length (4), the age GUID (8), eight
// integers (32), ten string lengths (40) and two blob lengths (8).
const uint32_t kMinRecordSize = 152;

// The u32 prefix counts bytes, not characters, as writeLongString stores it.
plString readLongString(hsStream* S)
{
    uint32_t length = S->readInt();
    return S->readStr(length);
}

void writeLongString(hsStream* S, const plString& text)
{
    // The prefix is a u32, so the cast below would cut a greater length and the reader would lose
    // its place.
    if (text.len() > 0xFFFFFFFFu)
        throw hsBadParamException(__FILE__, __LINE__, "String is too long to store");
    S->writeInt(uint32_t(text.len()));
    S->writeStr(text);
}
}

plVaultNode::plVaultNode() = default;
plVaultNode::~plVaultNode() = default;

// The members first take their defaults, with no view, and the assignment then copies the values.
plVaultNode::plVaultNode(const plVaultNode& other)
{
    *this = other;
}

plVaultNode& plVaultNode::operator=(const plVaultNode& other)
{
    // Without this test, assigning a node to itself would drop its view and leave pointers already
    // handed out dangling.
    if (this == &other)
        return *this;
    fNodeID = other.fNodeID;
    fNodeType = other.fNodeType;
    fPermissions = other.fPermissions;
    fOwner = other.fOwner;
    fGroup = other.fGroup;
    fCreator = other.fCreator;
    fAutoTime = other.fAutoTime;
    fModifyTime = other.fModifyTime;
    fCreateAgeTime = other.fCreateAgeTime;
    fCreateAgeName = other.fCreateAgeName;
    fCreateAgeGuid = other.fCreateAgeGuid;
    for (int i = 0; i < 4; ++i) {
        fInt32[i] = other.fInt32[i];
        fUInt32[i] = other.fUInt32[i];
    }
    for (int i = 0; i < 6; ++i)
        fString64[i] = other.fString64[i];
    for (int i = 0; i < 2; ++i) {
        fIString64[i] = other.fIString64[i];
        fText[i] = other.fText[i];
        fBlob[i] = other.fBlob[i];
    }
    // A view belongs to the node it was made for; this node makes its own.
    fView.reset();
    return *this;
}

bool plVaultNode::operator==(const plVaultNode& other) const
{
    if (fNodeID != other.fNodeID || fNodeType != other.fNodeType
        || fPermissions != other.fPermissions || fOwner != other.fOwner || fGroup != other.fGroup
        || fCreator != other.fCreator || fAutoTime != other.fAutoTime
        || fModifyTime != other.fModifyTime || fCreateAgeTime != other.fCreateAgeTime
        || fCreateAgeName != other.fCreateAgeName || fCreateAgeGuid != other.fCreateAgeGuid)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (fInt32[i] != other.fInt32[i] || fUInt32[i] != other.fUInt32[i])
            return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (fString64[i] != other.fString64[i])
            return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (fIString64[i] != other.fIString64[i] || fText[i] != other.fText[i]
            || fBlob[i] != other.fBlob[i])
            return false;
    }
    return true;
}

// Returns the cached view when it is of the wanted kind, so repeated calls give the same pointer.
// An empty slot makes the cast give null and falls through to creation. Although const, this
// changes fView, so threads sharing a node need their own locking around the upcast calls.
template <class View> const View* plVaultNode::view() const
{
    if (auto* existing = dynamic_cast<const View*>(fView.get()))
        return existing;
    // Replacing the view destroys the old one. If a node's type goes from 3 to 33, the
    // plVaultAgeNode pointer obtained before dies when upcastToAgeInfoNode makes its view.
    fView.reset(new View(this));
    return static_cast<const View*>(fView.get());
}

// Here and in the other upcasts the type is tested on each call, so a view cached before
// setNodeType is not returned for a type that no longer matches.
const plVaultPlayerNode* plVaultNode::upcastToPlayerNode() const
{
    return fNodeType == kPlayer ? view<plVaultPlayerNode>() : nullptr;
}

const plVaultAgeNode* plVaultNode::upcastToAgeNode() const
{
    return fNodeType == kAge ? view<plVaultAgeNode>() : nullptr;
}

const plVaultGameServerNode* plVaultNode::upcastToGameServerNode() const
{
    return fNodeType == kGameServer ? view<plVaultGameServerNode>() : nullptr;
}

const plVaultFolderNode* plVaultNode::upcastToFolderNode() const
{
    // These three types share one view class, so changing a node from one to another keeps the
    // cached view.
    if (fNodeType == kFolder || fNodeType == kPlayerInfoList || fNodeType == kAgeInfoList)
        return view<plVaultFolderNode>();
    return nullptr;
}

const plVaultPlayerInfoNode* plVaultNode::upcastToPlayerInfoNode() const
{
    return fNodeType == kPlayerInfo ? view<plVaultPlayerInfoNode>() : nullptr;
}

const plVaultImageNode* plVaultNode::upcastToImageNode() const
{
    return fNodeType == kImage ? view<plVaultImageNode>() : nullptr;
}

const plVaultTextNoteNode* plVaultNode::upcastToTextNoteNode() const
{
    return fNodeType == kTextNote ? view<plVaultTextNoteNode>() : nullptr;
}

const plVaultSDLNode* plVaultNode::upcastToSDLNode() const
{
    return fNodeType == kSDL ? view<plVaultSDLNode>() : nullptr;
}

const plVaultAgeLinkNode* plVaultNode::upcastToAgeLinkNode() const
{
    return fNodeType == kAgeLink ? view<plVaultAgeLinkNode>() : nullptr;
}

const plVaultChronicleNode* plVaultNode::upcastToChronicleNode() const
{
    return fNodeType == kChronicle ? view<plVaultChronicleNode>() : nullptr;
}

const plVaultMarkerNode* plVaultNode::upcastToMarkerNode() const
{
    return fNodeType == kMarker ? view<plVaultMarkerNode>() : nullptr;
}

const plVaultAgeInfoNode* plVaultNode::upcastToAgeInfoNode() const
{
    return fNodeType == kAgeInfo ? view<plVaultAgeInfoNode>() : nullptr;
}

const plVaultMarkerListNode* plVaultNode::upcastToMarkerListNode() const
{
    return fNodeType == kMarkerList ? view<plVaultMarkerListNode>() : nullptr;
}

// Replaces the whole node, or leaves it as it was if anything throws, because the fields go into a
// local node that is assigned only at the end. The stream's position is not restored on failure.
void plVaultNode::read(hsStream* S)
{
    uint32_t recordSize = S->readInt();
    // A record with empty strings and blobs has exactly the minimum size, so only smaller ones are
    // refused.
    if (recordSize < kMinRecordSize) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Node record of %u bytes is shorter than the %u bytes every node has",
                recordSize, kMinRecordSize)
                .str());
    }
    // This comes before the buffer is allocated, so a wrong length cannot ask for memory the
    // stream has no data for.
    S->checkCount(recordSize, 1, "node record byte");
    // The fields are read from the record's own bytes, so a bad length inside
    // the record can never reach into the next one.
    std::string bytes(recordSize, '\0');
    S->read(recordSize, &bytes[0]);
    // The inner stream takes the outer one's version, so the fields are read under the same
    // version as the record around them.
    hsRAMStream R(S->getVer());
    R.copyFrom(bytes.data(), bytes.size());

    plVaultNode node;
    node.fNodeID = R.readInt();
    node.fNodeType = R.readInt();
    node.fPermissions = R.readInt();
    node.fOwner = R.readInt();
    node.fGroup = R.readInt();
    node.fCreator = R.readInt();
    node.fAutoTime.read(&R);
    node.fModifyTime.read(&R);
    node.fCreateAgeTime.read(&R);
    node.fCreateAgeName = readLongString(&R);
    node.fCreateAgeGuid.read(&R);
    for (int32_t& value : node.fInt32)
        value = int32_t(R.readInt());
    for (uint32_t& value : node.fUInt32)
        value = R.readInt();
    for (plString& text : node.fString64)
        text = readLongString(&R);
    for (plString& text : node.fIString64)
        text = readLongString(&R);
    for (plString& text : node.fText)
        text = readLongString(&R);
    for (plVaultBlob& blob : node.fBlob)
        blob.read(&R);
    // Leftover bytes mean the record length and the lengths inside it disagree. A record of 160
    // bytes whose strings and blobs are all empty uses 152 and is refused for the other 8.
    if (R.pos() != R.size()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Node %u: %u bytes left over at the end of its record", node.fNodeID,
                R.size() - R.pos())
                .str());
    }
    *this = node;
}

// The fields are collected in memory first because their total length must precede them and is
// known only afterwards. A string or blob too long to store therefore throws before anything
// reaches S.
void plVaultNode::write(hsStream* S) const
{
    hsRAMStream R(S->getVer());
    R.writeInt(fNodeID);
    R.writeInt(fNodeType);
    R.writeInt(fPermissions);
    R.writeInt(fOwner);
    R.writeInt(fGroup);
    R.writeInt(fCreator);
    fAutoTime.write(&R);
    fModifyTime.write(&R);
    fCreateAgeTime.write(&R);
    writeLongString(&R, fCreateAgeName);
    fCreateAgeGuid.write(&R);
    for (int32_t value : fInt32)
        R.writeInt(uint32_t(value));
    for (uint32_t value : fUInt32)
        R.writeInt(value);
    for (const plString& text : fString64)
        writeLongString(&R, text);
    for (const plString& text : fIString64)
        writeLongString(&R, text);
    for (const plString& text : fText)
        writeLongString(&R, text);
    for (const plVaultBlob& blob : fBlob)
        blob.write(&R);
    // The length does not count its own four bytes: a default node gives the number 152 and then
    // 152 bytes, 156 in all.
    S->writeInt(R.size());
    S->write(R.size(), R.data());
}
