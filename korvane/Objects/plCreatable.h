#ifndef KORVANE_PLCREATABLE_H
#define KORVANE_PLCREATABLE_H

#include "Debug/hsExceptions.h"
#include "ResManager/plFactory.h"
#include "Util/PlasmaVer.h"

#include <cstddef>
#include <string>
#include <utility>

class hsStream;
class pfPrcHelper;
class pfPrcTag;
class plResManager;

/// Base of every engine object.
///
/// A class is known by its unified class index (0x000-0x4FF, see
/// pdUnifiedTypeMap). Its binary body is what `read` and `write` move; the
/// record around it (the class index and, for keyed objects, the object's
/// own key) is written by the resource manager. Bodies have the same form
/// at every engine version. Its PRC text is one element named after the
/// class, whose children `IPrcWrite` writes and `IPrcParse` reads one by
/// one.
///
/// Adding a modelled class (see docs/korvane.md, "Adding a class"):
///     class plFoo : public hsKeyedObject {
///         KV_CREATABLE(plFoo, 0x0123, hsKeyedObject)
///     public:
///         void read(hsStream* S, plResManager* mgr) override;
///         void write(hsStream* S, plResManager* mgr) const override;
///     protected:
///         void IPrcWrite(pfPrcHelper* prc) const override;
///         void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
///     };
/// and in plFoo.cpp, once: `KV_REGISTER_CREATABLE(plFoo)`. Each override
/// calls its base first (`hsKeyedObject::read(S, mgr)` ...); IPrcParse
/// handles the child elements it knows and passes the others to its base.
/// `read` and `IPrcParse` fill an object made by the default constructor.
/// The class must stay move-assignable (hold owned sub-objects in
/// std::unique_ptr or containers, or write the move assignment), because
/// `prcParse` parses into a fresh object and moves it over on success.
class plCreatable {
public:
    plCreatable() = default;
    plCreatable(const plCreatable&) = default;
    plCreatable& operator=(const plCreatable&) = default;
    plCreatable& operator=(plCreatable&&) = default;
    virtual ~plCreatable() = default;

    /// The unified class index.
    virtual short ClassIndex() const = 0;
    /// The class index as stored in a version (-1 when it has none).
    short ClassIndex(PlasmaVer ver) const;
    /// The library's class name, for example "plSceneObject".
    virtual const char* ClassName() const;
    /// Is-a test over the class hierarchy, by unified class index.
    virtual bool ClassInstance(short classIdx) const { return classIdx == ClassIndex(); }
    /// True for objects whose class the library keeps as raw bytes.
    virtual bool isStub() const { return false; }
    /// True for keyed objects (hsKeyedObject and its subclasses).
    virtual bool isKeyed() const { return false; }

    /// The body, without class index or own key. `read` fills a freshly
    /// constructed object; the stream ends where the body ends.
    virtual void read(hsStream* S, plResManager* mgr);
    virtual void write(hsStream* S, plResManager* mgr) const;

    /// Writes the object's PRC element.
    virtual void prcWrite(pfPrcHelper* prc) const;
    /// Re-reads the object in place from its PRC element. All or nothing:
    /// the text is parsed into a fresh object of the same class, which is
    /// moved over this one only when the whole element parsed; a keyed
    /// object keeps its own key. Errors throw hsException naming the line.
    virtual void prcParse(const pfPrcTag* tag, plResManager* mgr);

    /// Parses every child of `tag` into this object with IPrcParse, then
    /// checks the result with IPrcCheck (used on fresh objects; prcParse is
    /// the safe entry point).
    void prcParseChildren(const pfPrcTag* tag, plResManager* mgr);

protected:
    /// Writes the element's children (the fields).
    virtual void IPrcWrite(pfPrcHelper* prc) const;
    /// Reads one child element. The base accepts <RawData> (the body as
    /// hexadecimal bytes, read with `read`) and rejects everything else.
    virtual void IPrcParse(const pfPrcTag* tag, plResManager* mgr);
    /// Checks the object once all the elements of `tag` are parsed, for
    /// what no single element can tell (sizes and indices that must agree,
    /// data left out of the text); throws an hsException for an object that
    /// could not be written or read back.
    virtual void IPrcCheck(const pfPrcTag* tag) const { (void)tag; }
    /// Takes over the contents of another object of the same class.
    virtual void IMoveContents(plCreatable& from) = 0;
    /// A new, empty object of the same class.
    virtual plCreatable* IMakeEmpty() const;
};

/// Declares the class members every modelled creatable needs: its index,
/// name, is-a test, `Convert` (a checked downcast that gives null for null
/// or for an object of another class, and never throws) and the content
/// move used by prcParse.
#define KV_CREATABLE(CLASS, INDEX, BASE)                                                           \
public:                                                                                            \
    static constexpr short kClassIndex = short(INDEX);                                             \
    using plCreatable::ClassIndex;                                                                 \
    short ClassIndex() const override                                                              \
    {                                                                                              \
        return kClassIndex;                                                                        \
    }                                                                                              \
    const char* ClassName() const override                                                         \
    {                                                                                              \
        return #CLASS;                                                                             \
    }                                                                                              \
    bool ClassInstance(short classIdx) const override                                              \
    {                                                                                              \
        return classIdx == kClassIndex || BASE::ClassInstance(classIdx);                           \
    }                                                                                              \
    static CLASS* Convert(plCreatable* obj, bool = true)                                           \
    {                                                                                              \
        return (obj && obj->ClassInstance(kClassIndex)) ? dynamic_cast<CLASS*>(obj) : nullptr;     \
    }                                                                                              \
    static CLASS* Convert(std::nullptr_t, bool = true)                                             \
    {                                                                                              \
        return nullptr;                                                                            \
    }                                                                                              \
    static const CLASS* Convert(const plCreatable* obj, bool = true)                               \
    {                                                                                              \
        return (obj && obj->ClassInstance(kClassIndex)) ? dynamic_cast<const CLASS*>(obj)          \
                                                        : nullptr;                                 \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    void IMoveContents(plCreatable& from) override                                                 \
    {                                                                                              \
        *this = std::move(plCreatableCast<CLASS>(from));                                           \
    }                                                                                              \
                                                                                                   \
public:

/// Registers a concrete class with the factory; once, in the class's .cpp.
#define KV_REGISTER_CREATABLE(CLASS)                                                               \
    static const bool kv_registered_##CLASS = plFactory::Register(                                 \
        CLASS::kClassIndex, #CLASS, [] { return static_cast<plCreatable*>(new CLASS); })

/// Registers an abstract class: it gets its name, but `plFactory::Create`
/// gives null for it.
#define KV_REGISTER_ABSTRACT(CLASS)                                                                \
    static const bool kv_registered_##CLASS                                                        \
        = plFactory::Register(CLASS::kClassIndex, #CLASS, nullptr)

/// The object as CLASS, or hsBadParamException when it is another class.
template <class CLASS> CLASS& plCreatableCast(plCreatable& obj)
{
    CLASS* typed = dynamic_cast<CLASS*>(&obj);
    if (!typed)
        throw hsBadParamException(__FILE__, __LINE__,
            std::string("Cannot take over the contents of a ") + obj.ClassName());
    return *typed;
}

#endif
