/*
 * Edits a skin whose many element rectangles share one set of four number fields. The combo
 * chooses the element, and fCurrentElement remembers whose numbers the fields hold. On each change
 * setElement first stores the fields into the old element and then loads the new one, so
 * rectangles reach the object before commitEdits. The margins wait for commitEdits, and the
 * texture is set by its own slots.
 */
#include "QGUISkin.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUISkin.h"
#include "QCreatableLink.h"
#include "QIntEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>

namespace {

enum : short { kMipmap = 4 };

// Makes a number field limited to 0 through 65535, so its value fits the uint16_t casts used when
// storing.
QIntEdit* wordEdit(QWidget* parent)
{
    auto* edit = new QIntEdit(parent);
    edit->setRange(0, 65535);
    return edit;
}

} // namespace

QGUISkin::QGUISkin(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUISkin::kClassIndex, parent)
{
    pfGUISkin* skin = pfGUISkin::Convert(fCreatable, true);

    fItemMargin = wordEdit(this);
    fItemMargin->setValue(skin->fItemMargin);
    fBorder = wordEdit(this);
    fBorder->setValue(skin->fBorderMargin);
    fTexture = FormPattern::keyLink(this, skin->getTexture(), QString(), tr("(None)"));

    fElement = new QComboBox(this);
    // The position in the combo is used directly as the index into fElements, so these entries
    // must keep the order of that array: "Top Span" edits element 1, for example.
    fElement->addItems({ tr("Upper-Left Corner"), tr("Top Span"), tr("Upper-Right Corner"),
        tr("Right Span"), tr("Lower-Right Corner"), tr("Bottom Span"), tr("Lower-Left Corner"),
        tr("Left Span"), tr("Middle Fill"), tr("Selection Fill"), tr("Submenu Arrow"),
        tr("Selected Submenu Arrow"), tr("Tree Button Closed"), tr("Tree Button Open") });
    fElement->setCurrentIndex(0);

    auto* grpElement = new QGroupBox(tr("Element Texture Source"), this);
    auto* layElement = new QGridLayout(grpElement);
    layElement->setContentsMargins(8, 8, 8, 8);
    layElement->setHorizontalSpacing(4);
    layElement->setVerticalSpacing(4);
    fX = wordEdit(grpElement);
    fY = wordEdit(grpElement);
    fWidth = wordEdit(grpElement);
    fHeight = wordEdit(grpElement);
    layElement->addWidget(new QLabel(QStringLiteral("X"), grpElement), 0, 1, Qt::AlignCenter);
    layElement->addWidget(new QLabel(QStringLiteral("Y"), grpElement), 0, 2, Qt::AlignCenter);
    layElement->addWidget(new QLabel(QStringLiteral("Position:"), grpElement), 1, 0);
    layElement->addWidget(fX, 1, 1);
    layElement->addWidget(fY, 1, 2);
    layElement->addWidget(new QLabel(QStringLiteral("Size:"), grpElement), 2, 0);
    layElement->addWidget(fWidth, 2, 1);
    layElement->addWidget(fHeight, 2, 2);
    // The combo's signal is not connected yet, so the first element is loaded by hand.
    // fCurrentElement is still -1 at this point, which keeps storeElement from writing the empty
    // fields into the object.
    setElement(0);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(new QLabel(tr("Item Margin:"), this), 0, 0);
    layout->addWidget(fItemMargin, 0, 1);
    layout->addWidget(new QLabel(tr("Border:"), this), 1, 0);
    layout->addWidget(fBorder, 1, 1);
    layout->addWidget(new QLabel(tr("Texture:"), this), 2, 0);
    layout->addWidget(fTexture, 2, 1);
    layout->addItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Element:"), this), 4, 0);
    layout->addWidget(fElement, 4, 1);
    layout->addWidget(grpElement, 5, 0, 1, 2);

    connect(fTexture, &QCreatableLink::addObject, this, &QGUISkin::setTexture);
    connect(fTexture, &QCreatableLink::delObject, this, &QGUISkin::unsetTexture);
    connect(
        fElement, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &QGUISkin::setElement);
}

void QGUISkin::commitEdits()
{
    pfGUISkin* skin = pfGUISkin::Convert(fCreatable, true);
    skin->fItemMargin = uint16_t(fItemMargin->value());
    skin->fBorderMargin = uint16_t(fBorder->value());
    // The element on show has not been through a combo change since its last edit, so its fields
    // are stored here.
    storeElement();
}

void QGUISkin::storeElement()
{
    // With no element on show, the fields belong to no rectangle and must not be written.
    if (fCurrentElement < 0 || fCurrentElement >= pfGUISkin::kNumElements)
        return;
    pfGUISkin::pfSRect& rect = pfGUISkin::Convert(fCreatable, true)->fElements[fCurrentElement];
    rect.fX = uint16_t(fX->value());
    rect.fY = uint16_t(fY->value());
    rect.fWidth = uint16_t(fWidth->value());
    rect.fHeight = uint16_t(fHeight->value());
}

void QGUISkin::setElement(int which)
{
    // This must come before fCurrentElement changes. If X of element 1 is edited to 40 and element
    // 3 is then chosen, 40 goes into element 1 and only afterwards are the fields filled from
    // element 3. In the other order, 40 would land in element 3.
    storeElement();
    // No entry chosen (the combo emptied): nothing is shown or stored.
    if (which < 0 || which >= pfGUISkin::kNumElements) {
        fCurrentElement = -1;
        return;
    }
    fCurrentElement = which;
    const pfGUISkin::pfSRect& rect = pfGUISkin::Convert(fCreatable, true)->fElements[which];
    fX->setValue(rect.fX);
    fY->setValue(rect.fY);
    fWidth->setValue(rect.fWidth);
    fHeight->setValue(rect.fHeight);
}

void QGUISkin::setTexture()
{
    pfGUISkin* skin = pfGUISkin::Convert(fCreatable, true);
    // Changes the texture in the object without waiting for commitEdits. The lambdas keep skin as
    // a plain pointer, so the object must outlive the call.
    FormPattern::setKeyLink(
        this, fTexture, skin->getTexture(), skin->getKey(), kMipmap,
        [skin](plKey key) { skin->setTexture(key); }, [skin] { return skin->getTexture(); },
        tr("(None)"));
}

void QGUISkin::unsetTexture()
{
    pfGUISkin* skin = pfGUISkin::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fTexture, [skin](plKey key) { skin->setTexture(key); }, tr("(None)"));
}
