/*
 * Loads a text box's flags, text and localization path into widgets and writes them back in
 * commitEdits. The text takes an extra step: the form remembers how the edit showed it at the
 * start, so that commitEdits can tell a changed text from an untouched one.
 */
#include "QGUITextBoxMod.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUITextBoxMod.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QSmallTextEdit.h"
#include "StringConvert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGUITextBoxMod::QGUITextBoxMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUITextBoxMod::kClassIndex, parent)
{
    pfGUITextBoxMod* box = pfGUITextBoxMod::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fFlags = GUIFormSupport::ownFlags(
        this, box->getFlags(), { tr("Center Justification"), tr("Right Justification") });
    fText = new QSmallTextEdit(this);
    fText->setPlainText(toQString(box->getText()));
    // Read back from the edit and not taken from the object, because the two can differ: a stored
    // CR LF comes back as a single LF. Compared with the stored text, an untouched edit would look
    // changed.
    fShownText = fText->toPlainText();
    fLocalizationPath = new QLineEdit(toQString(box->getLocalizationPath()), this);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Text:"), this), 2, 0);
    layout->addWidget(fText, 2, 1);
    layout->addWidget(new QLabel(tr("Localization:"), this), 3, 0);
    layout->addWidget(fLocalizationPath, 3, 1);
}

void QGUITextBoxMod::commitEdits()
{
    pfGUITextBoxMod* box = pfGUITextBoxMod::Convert(fCreatable, true);
    fFlags->writeBits(box->getFlags());
    // The third argument is the text as first shown, the measure for whether the user changed
    // anything.
    FormPattern::writeText(box->fText, fText->toPlainText(), fShownText);
    FormPattern::writeText(box->fLocalizationPath, fLocalizationPath->text());
}
