/*
 * Shows one label in place of fields and takes the class index from the object it is given.
 */
#include "QAudible.h"

#include "FormPattern.h"
#include "Objects/plCreatable.h"

#include <QGridLayout>
#include <QLabel>

QAudible::QAudible(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(new QLabel(tr("No editable fields"), this), 0, 0);
}
