/*
 * Lays out the form shared by named layer animations: the derived class supplies the class index,
 * caption and starting text, and reads fName back in its own commitEdits, since nothing is stored
 * here.
 */
#include "QLayerNamedAnimation.h"

#include "FormPattern.h"
#include "QCreatableLink.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLayerNamedAnimation::QLayerNamedAnimation(
    plCreatable* obj, short type, const QString& label, const QString& name, QWidget* parent)
    : QCreatable(obj, type, parent)
{
    fAnimLink = FormPattern::basePartLink(this, tr("Layer Animation Properties"), 67);
    fName = new QLineEdit(name, this);
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fAnimLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(label, this), 1, 0);
    layout->addWidget(fName, 1, 1);
}
