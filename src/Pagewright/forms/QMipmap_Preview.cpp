/*
 * Shows a decoded mipmap level in a scrollable texture box. The constructor loads level 0 itself,
 * then connects the spin box so that later changes reach setLevel; both paths show the error text
 * loadLevel returns.
 */
#include "QMipmap_Preview.h"

#include "ClassNames.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Prompts.h"
#include "QTextureBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>

QMipmap_Preview::QMipmap_Preview(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, kFormPreview | plMipmap::kClassIndex, parent)
{
    plMipmap* mip = plMipmap::Convert(fCreatable, true);

    auto* scroll = new QScrollArea(this);
    fTexture = new QTextureBox(scroll);
    scroll->setWidget(fTexture);

    auto* bar = new QWidget(this);
    auto* barLayout = new QGridLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    barLayout->setHorizontalSpacing(8);
    fLevelBox = new QSpinBox(bar);
    const int levels = static_cast<int>(mip->getNumLevels());
    // JPEG mipmaps offer level 0 alone. Otherwise nine levels give the range 0 to 8, and the max
    // keeps a mipmap with no levels at 0 instead of -1.
    fLevelBox->setRange(
        0, mip->fCompressionType == plBitmap::kJPEGCompression ? 0 : std::max(levels - 1, 0));
    fLevelBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    barLayout->addWidget(new QLabel(tr("Level:"), bar), 0, 0);
    barLayout->addWidget(fLevelBox, 0, 1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(0);
    layout->addWidget(bar, 0, 0);
    layout->addWidget(scroll, 1, 0);

    const QString error = fTexture->loadLevel(mip, 0);
    if (!error.isEmpty())
        Prompts::critical(this, tr("Error decoding texture"), error);
    connect(
        fLevelBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &QMipmap_Preview::setLevel);
}

// The spin box's range limits level when the call comes from there; a direct caller must keep to
// it. fLevel is set before decoding, so it names the requested level even after an error.
void QMipmap_Preview::setLevel(int level)
{
    fLevel = level;
    const QString error = fTexture->loadLevel(plMipmap::Convert(fCreatable, true), level);
    if (!error.isEmpty())
        Prompts::critical(this, tr("Error decoding texture"), error);
}
