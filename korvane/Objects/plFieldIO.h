#ifndef KORVANE_PLFIELDIO_H
#define KORVANE_PLFIELDIO_H

#include "Math/hsVector3.h"
#include "Objects/plCreatable.h"
#include "ResManager/plKey.h"
#include "Util/hsBitVector.h"
#include "Util/hsColorRGBA.h"
#include "Util/plString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class hsStream;
class pfPrcHelper;
class pfPrcTag;
class plCreatable;
class plResManager;

// Field visitors shared by the engine object classes.
//
// A class lists its plain fields once, in body order, in a member template
//
//     template <class V> void visitFields(V& v)
//     {
//         v("Time", fTime);
//         v("Receivers", fReceivers);
//     }
//
// and the visitors below turn that list into its binary body (the fields
// back to back, docs/formats.md "Engine objects"), its PRC form (one
// element whose attributes are the scalar fields and whose children are
// the keys, lists, colours and vectors) and the reverse of both. Each
// field name is also the PRC attribute or child element name.

/// Reads fields from a body. Counts are checked against the bytes left
/// before anything is allocated.
class plFieldReader {
public:
    plFieldReader(hsStream* S, plResManager* mgr)
        : fStream(S)
        , fMgr(mgr)
    {
    }

    void operator()(const char*, bool& v);
    void operator()(const char*, uint8_t& v);
    void operator()(const char*, uint16_t& v);
    void operator()(const char*, int16_t& v);
    void operator()(const char*, int32_t& v);
    void operator()(const char*, uint32_t& v);
    void operator()(const char*, float& v);
    void operator()(const char*, double& v);
    void operator()(const char*, plString& v);
    void operator()(const char*, plKey& v);
    void operator()(const char*, std::vector<plKey>& v);
    void operator()(const char*, std::vector<float>& v);
    void operator()(const char*, std::vector<int32_t>& v);
    void operator()(const char*, hsColorRGBA& v);
    void operator()(const char*, hsVector3& v);
    void operator()(const char*, hsBitVector& v);

private:
    hsStream* fStream;
    plResManager* fMgr;
};

/// Writes fields to a body.
class plFieldWriter {
public:
    plFieldWriter(hsStream* S, plResManager* mgr)
        : fStream(S)
        , fMgr(mgr)
    {
    }

    void operator()(const char*, bool v);
    void operator()(const char*, uint8_t v);
    void operator()(const char*, uint16_t v);
    void operator()(const char*, int16_t v);
    void operator()(const char*, int32_t v);
    void operator()(const char*, uint32_t v);
    void operator()(const char*, float v);
    void operator()(const char*, double v);
    void operator()(const char*, const plString& v);
    void operator()(const char*, const plKey& v);
    void operator()(const char*, const std::vector<plKey>& v);
    void operator()(const char*, const std::vector<float>& v);
    void operator()(const char*, const std::vector<int32_t>& v);
    void operator()(const char*, const hsColorRGBA& v);
    void operator()(const char*, const hsVector3& v);
    void operator()(const char*, const hsBitVector& v);

private:
    hsStream* fStream;
    plResManager* fMgr;
};

/// Writes fields as PRC: the attribute pass writes the scalars on the open
/// start tag, the child pass writes one element per key, list, colour,
/// vector or bit vector. `children` counts the child fields.
class plPrcFieldWriter {
public:
    enum Pass { kCount, kAttributes, kChildren };
    plPrcFieldWriter(pfPrcHelper* prc, Pass pass)
        : fPrc(prc)
        , fPass(pass)
    {
    }
    size_t children() const { return fChildren; }

    void operator()(const char* name, bool v);
    void operator()(const char* name, uint8_t v);
    void operator()(const char* name, uint16_t v);
    void operator()(const char* name, int16_t v);
    void operator()(const char* name, int32_t v);
    void operator()(const char* name, uint32_t v);
    void operator()(const char* name, float v);
    void operator()(const char* name, double v);
    void operator()(const char* name, const plString& v);
    void operator()(const char* name, const plKey& v);
    void operator()(const char* name, const std::vector<plKey>& v);
    void operator()(const char* name, const std::vector<float>& v);
    void operator()(const char* name, const std::vector<int32_t>& v);
    void operator()(const char* name, const hsColorRGBA& v);
    void operator()(const char* name, const hsVector3& v);
    void operator()(const char* name, const hsBitVector& v);

private:
    bool attributes() const { return fPass == kAttributes; }
    bool child();

    pfPrcHelper* fPrc;
    Pass fPass;
    size_t fChildren = 0;
};

/// Reads fields from a PRC element. A missing attribute or child keeps the
/// field's value; a value out of its type's range, a malformed child, and
/// (in `finish`) an attribute or child that names no field are errors.
class plPrcFieldParser {
public:
    plPrcFieldParser(const pfPrcTag* tag, plResManager* mgr)
        : fTag(tag)
        , fMgr(mgr)
    {
    }

    void operator()(const char* name, bool& v);
    void operator()(const char* name, uint8_t& v);
    void operator()(const char* name, uint16_t& v);
    void operator()(const char* name, int16_t& v);
    void operator()(const char* name, int32_t& v);
    void operator()(const char* name, uint32_t& v);
    void operator()(const char* name, float& v);
    void operator()(const char* name, double& v);
    void operator()(const char* name, plString& v);
    void operator()(const char* name, plKey& v);
    void operator()(const char* name, std::vector<plKey>& v);
    void operator()(const char* name, std::vector<float>& v);
    void operator()(const char* name, std::vector<int32_t>& v);
    void operator()(const char* name, hsColorRGBA& v);
    void operator()(const char* name, hsVector3& v);
    void operator()(const char* name, hsBitVector& v);

    /// Fails on attributes and children that no field named, except the
    /// child names in `extraChildren` (sub-objects the class parses itself).
    void finish(const std::vector<std::string>& extraChildren = {}) const;

private:
    long long integer(const char* name, long long min, long long max);
    const pfPrcTag* child(const char* name);

    const pfPrcTag* fTag;
    plResManager* fMgr;
    std::set<std::string> fSeen;
};

/// Writes `<element attrs...>` for the visited fields, its field children,
/// then calls `extra` (for sub-objects) before closing it.
template <class Obj, class Extra>
void plPrcWriteFields(
    pfPrcHelper* prc, const char* element, const Obj& obj, Extra extra, bool hasExtra);
template <class Obj> void plPrcWriteFields(pfPrcHelper* prc, const char* element, const Obj& obj)
{
    plPrcWriteFields(
        prc, element, obj, [] {}, false);
}

/// Parses the element written by plPrcWriteFields into `obj`'s fields.
template <class Obj>
void plPrcParseFields(const pfPrcTag* tag, plResManager* mgr, Obj& obj,
    const std::vector<std::string>& extraChildren = {})
{
    plPrcFieldParser parser(tag, mgr);
    obj.visitFields(parser);
    parser.finish(extraChildren);
}

template <class Obj> void plReadFields(hsStream* S, plResManager* mgr, Obj& obj)
{
    plFieldReader reader(S, mgr);
    obj.visitFields(reader);
}

template <class Obj> void plWriteFields(hsStream* S, plResManager* mgr, const Obj& obj)
{
    plFieldWriter writer(S, mgr);
    const_cast<Obj&>(obj).visitFields(writer);
}

// Helpers for the element framing of plPrcWriteFields (defined in the .cpp).
void plPrcFieldsOpen(pfPrcHelper* prc, const char* element);
void plPrcFieldsEndStart(pfPrcHelper* prc, bool empty);
void plPrcFieldsClose(pfPrcHelper* prc);

template <class Obj, class Extra>
void plPrcWriteFields(
    pfPrcHelper* prc, const char* element, const Obj& obj, Extra extra, bool hasExtra)
{
    Obj& fields = const_cast<Obj&>(obj);
    plPrcFieldWriter counter(prc, plPrcFieldWriter::kCount);
    fields.visitFields(counter);
    bool empty = counter.children() == 0 && !hasExtra;
    plPrcFieldsOpen(prc, element);
    plPrcFieldWriter attrs(prc, plPrcFieldWriter::kAttributes);
    fields.visitFields(attrs);
    plPrcFieldsEndStart(prc, empty);
    if (empty)
        return;
    plPrcFieldWriter kids(prc, plPrcFieldWriter::kChildren);
    fields.visitFields(kids);
    extra();
    plPrcFieldsClose(prc);
}

// Owned sub-objects (curves, callbacks, stages, controllers).
//
// Binary: a u16 unified class index (0x8000 for none), then the body. The
// class must be modelled and an instance of `baseIdx`, otherwise the read
// throws. PRC: the sub-object's own element, or <Null/> for none.

/// Reads a sub-object of class `baseIdx` or a subclass; null for none.
plCreatable* plReadSubObject(hsStream* S, plResManager* mgr, short baseIdx, const char* what);
void plWriteSubObject(hsStream* S, plResManager* mgr, const plCreatable* obj);
/// Writes the sub-object's element, or <Null/>.
void plPrcWriteSubObject(pfPrcHelper* prc, const plCreatable* obj);
/// A new sub-object from its element (null for <Null/>); the class must be
/// an instance of `baseIdx`.
plCreatable* plPrcParseSubObject(const pfPrcTag* tag, plResManager* mgr, short baseIdx);

/// Throws unless `obj` is null or a T.
void plSubObjectMismatch(const char* what);
template <class T>
std::unique_ptr<T> plSubObjectCast(std::unique_ptr<plCreatable> obj, const char* what)
{
    if (!obj)
        return nullptr;
    T* typed = dynamic_cast<T*>(obj.get());
    if (!typed)
        plSubObjectMismatch(what);
    obj.release();
    return std::unique_ptr<T>(typed);
}

/// Typed forms of the above.
template <class T>
std::unique_ptr<T> plReadSubObjectAs(hsStream* S, plResManager* mgr, const char* what)
{
    std::unique_ptr<plCreatable> obj(plReadSubObject(S, mgr, T::kClassIndex, what));
    return plSubObjectCast<T>(std::move(obj), what);
}
template <class T> std::unique_ptr<T> plPrcParseSubObjectAs(const pfPrcTag* tag, plResManager* mgr)
{
    std::unique_ptr<plCreatable> obj(plPrcParseSubObject(tag, mgr, T::kClassIndex));
    return plSubObjectCast<T>(std::move(obj), "sub-object");
}

/// A u32 count of sub-objects, checked against the bytes left.
uint32_t plReadSubObjectCount(hsStream* S, const char* what);

/// Declares read, write, IPrcWrite and IPrcParse in a class that keeps its
/// fields in visitFields.
#define KV_FIELD_OVERRIDES                                                                         \
public:                                                                                            \
    void read(hsStream* S, plResManager* mgr) override;                                            \
    void write(hsStream* S, plResManager* mgr) const override;                                     \
                                                                                                   \
protected:                                                                                         \
    void IPrcWrite(pfPrcHelper* prc) const override;                                               \
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;                               \
                                                                                                   \
public:

/// Defines them (in the class's .cpp, which includes PRC/pfPrcTag.h): the
/// base's body then the fields; the fields' PRC element is ELEMENT.
#define KV_FIELD_BODY(CLASS, BASE, ELEMENT)                                                        \
    void CLASS::read(hsStream* S, plResManager* mgr)                                               \
    {                                                                                              \
        BASE::read(S, mgr);                                                                        \
        plReadFields(S, mgr, *this);                                                               \
    }                                                                                              \
    void CLASS::write(hsStream* S, plResManager* mgr) const                                        \
    {                                                                                              \
        BASE::write(S, mgr);                                                                       \
        plWriteFields(S, mgr, *this);                                                              \
    }                                                                                              \
    void CLASS::IPrcWrite(pfPrcHelper* prc) const                                                  \
    {                                                                                              \
        BASE::IPrcWrite(prc);                                                                      \
        plPrcWriteFields(prc, ELEMENT, *this);                                                     \
    }                                                                                              \
    void CLASS::IPrcParse(const pfPrcTag* tag, plResManager* mgr)                                  \
    {                                                                                              \
        if (tag->getName() == ELEMENT)                                                             \
            plPrcParseFields(tag, mgr, *this);                                                     \
        else                                                                                       \
            BASE::IPrcParse(tag, mgr);                                                             \
    }

/// Frees every owned pointer of a list and empties it.
template <class T> void plDeleteAll(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

#endif
