#ifndef PYCSET_H
#define PYCSET_H

#include "PycSequence.h"

#include <unordered_set>
#include <vector>

// A set ('<') or frozenset ('>') constant: one entry per distinct item
// object, in the order the file lists them (so printing is deterministic).
class PycSet : public PycSequence {
public:
    explicit PycSet(int type = '<')
        : PycSequence(type)
    {
    }

    bool equals(PycHandle<PycObject> other) const override;
    bool loadFrom(PycData& source, PycCodeFile& file) override;
    PycHandle<PycObject> itemAt(int index) const override;

    // Adds an item unless that very object is already present.
    void insert(const PycHandle<PycObject>& item);

    std::vector<PycHandle<PycObject>> items;

private:
    std::unordered_set<const PycObject*> m_present;
};

#endif
