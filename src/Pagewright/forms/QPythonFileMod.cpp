/*
 * Loads a Python file modifier into widgets and rebuilds its contents from them on commit. The
 * receiver and parameter lists work on their own entries in the meantime, so additions and
 * removals reach the modifier only through commitEdits. Both lists are then cleared and filled
 * again in full.
 */
#include "QPythonFileMod.h"

#include "FormPattern.h"
#include "Objects/Python/plPythonFileMod.h"
#include "QCreatableLink.h"
#include "QKeyList.h"
#include "QPythonParamList.h"
#include "StringConvert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QPythonFileMod::QPythonFileMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plPythonFileMod::kClassIndex, parent)
{
    plPythonFileMod* mod = plPythonFileMod::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    fFileName = new QLineEdit(toQString(mod->fFilename), this);
    fReceivers = FormPattern::keyList(mod->getKey(), mod->fReceivers, this);
    fParams = new QPythonParamList(this);
    for (const plPythonParameter& param : mod->fParameters)
        fParams->addParameter(param);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Python File:"), this), 1, 0);
    layout->addWidget(fFileName, 1, 1);
    layout->addWidget(new QLabel(tr("Receivers:"), this), 2, 0, 1, 2);
    layout->addWidget(fReceivers, 3, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Parameters:"), this), 4, 0, 1, 2);
    layout->addWidget(fParams, 5, 0, 1, 2);
    // Column widths are fitted only now, after the rows were added, because they are measured from
    // the contents.
    fReceivers->adjustColumns();
    fParams->resizeColumnToContents(0);
    fParams->resizeColumnToContents(2);
    fParams->resizeColumnToContents(1);
}

void QPythonFileMod::commitEdits()
{
    plPythonFileMod* mod = plPythonFileMod::Convert(fCreatable, true);
    FormPattern::writeText(mod->fFilename, fFileName->text());
    FormPattern::commitKeyList(
        fReceivers, [mod] { mod->clearReceivers(); }, [mod](plKey key) { mod->addReceiver(key); });
    // Clearing first keeps the old parameters from being doubled. The list hands back its own
    // copies, so emptying the modifier does not affect what is added next, and the row order
    // becomes the stored order.
    mod->clearParameters();
    for (const plPythonParameter& param : fParams->parameters())
        mod->addParameter(param);
}
