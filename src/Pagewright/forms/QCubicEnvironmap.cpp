/*
 * Shows a cube map's bitmap flags, a link for each of its six faces and a link to a preview of the
 * same map. The constructor reads the map into the widgets. commitEdits writes back just the
 * flags, as no handler for changing a face is connected here.
 */
#include "QCubicEnvironmap.h"

#include "BitmapFlags.h"
#include "ClassNames.h"
#include "FormPattern.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>

QCubicEnvironmap::QCubicEnvironmap(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plCubicEnvironmap::kClassIndex, parent)
{
    plCubicEnvironmap* map = plCubicEnvironmap::Convert(fCreatable, true);
    fFlags = bitmapFlagGroup(map->fFlags, this);

    auto* faces = new QGroupBox(tr("Faces"), this);
    auto* faceLayout = new QGridLayout(faces);
    faceLayout->setVerticalSpacing(0);
    faceLayout->setHorizontalSpacing(8);
    const QString names[6] = { tr("Left Face"), tr("Right Face"), tr("Front Face"), tr("Back Face"),
        tr("Top Face"), tr("Bottom Face") };
    for (int i = 0; i < 6; ++i) {
        fFaces[i] = new QCreatableLink(faces, false);
        fFaces[i]->setText(names[i]);
        fFaces[i]->setCreatable(map->getFace(i));
        // The grid fills column by column, so opposite faces share a column: face 3, the back one,
        // lands in row 1, column 1, right below the front face.
        faceLayout->addWidget(fFaces[i], i % 2, i / 2);
    }

    auto* preview = new QCreatableLink(this, false);
    preview->setText(tr("Preview"));
    preview->setCreatable(map);
    // The link leads to the same map as this form, so the preview bit in the form type is what
    // tells the two forms apart.
    preview->setFormType(kFormPreview | plCubicEnvironmap::kClassIndex);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0, 1, 3);
    layout->addWidget(faces, 1, 0, 1, 3);
    layout->addWidget(preview, 3, 0, 1, 3);
}

void QCubicEnvironmap::commitEdits()
{
    plCubicEnvironmap::Convert(fCreatable, true)->fFlags = bitmapFlags(fFlags);
}
