#ifndef KORVANE_PLFACTORY_H
#define KORVANE_PLFACTORY_H

class plCreatable;

/// Makes engine objects by unified class index and names the classes.
///
/// Modelled classes register themselves with KV_REGISTER_CREATABLE. Every
/// other class that has a name is still creatable: a keyed class
/// (index below 0x200) as a plRawKeyedObject, any other as a
/// plRawCreatable, both with an empty body, which keep whatever bytes they
/// are later read with.
class plFactory {
public:
    using Creator = plCreatable* (*)();

    /// A new object of the class; null for an index that names no class or
    /// for an abstract class.
    static plCreatable* Create(short classIdx);
    /// A new object of a modelled class only (null when the class is kept
    /// as raw bytes).
    static plCreatable* CreateModelled(short classIdx);
    /// A new raw object of the class (null for an unknown index).
    static plCreatable* CreateRaw(short classIdx);

    /// The unified index of a class name, or -1 (exact, case-sensitive).
    static short ClassIndex(const char* name);
    /// The class name; "(INVALID)" for an index that names no class.
    static const char* ClassName(short classIdx);

    /// True for the indices that name a class.
    static bool IsValidClass(short classIdx);
    /// True for the keyed classes (valid indices below 0x200).
    static bool IsKeyedClass(short classIdx);
    /// True for classes registered with their own C++ class.
    static bool IsModelled(short classIdx);
    /// True for registered abstract classes.
    static bool IsAbstract(short classIdx);

    /// Registers a class; `creator` null marks it abstract. Returns true.
    static bool Register(short classIdx, const char* name, Creator creator);
};

#endif
