/*
 * Fills the shared name form with the variable name of an SDL layer animation and copies the
 * edited text back into fVarName when commitEdits is called.
 */
#include "QLayerSDLAnimation.h"

#include "FormPattern.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "StringConvert.h"

#include <QLineEdit>

QLayerSDLAnimation::QLayerSDLAnimation(plCreatable* obj, QWidget* parent)
    : QLayerNamedAnimation(obj, plLayerSDLAnimation::kClassIndex, tr("SDL Variable:"),
        toQString(plLayerSDLAnimation::Convert(obj, true)->getVarName()), parent)
{
}

void QLayerSDLAnimation::commitEdits()
{
    FormPattern::writeText(plLayerSDLAnimation::Convert(fCreatable, true)->fVarName, fName->text());
}
