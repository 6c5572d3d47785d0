#ifndef KORVANE_PLPYTHONFILEMOD_H
#define KORVANE_PLPYTHONFILEMOD_H

#include "Objects/Modifier/plMultiModifier.h"
#include "Objects/Python/plPythonParameter.h"

/// Runs a Python script file for its targets: the script's file name, the
/// objects it sends notifications to and the parameters it is given.
class plPythonFileMod : public plMultiModifier {
    KV_CREATABLE(plPythonFileMod, 0x00A2, plMultiModifier)

public:
    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    void clearReceivers() { fReceivers.clear(); }
    void addReceiver(plKey receiver) { fReceivers.push_back(receiver); }
    void clearParameters() { fParameters.clear(); }
    void addParameter(const plPythonParameter& param) { fParameters.push_back(param); }

    plString fFilename;
    std::vector<plKey> fReceivers;
    std::vector<plPythonParameter> fParameters;

    template <class V> void visitFields(V& v)
    {
        v("Filename", fFilename);
        v("Receivers", fReceivers);
    }

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
