/*
 * Builds the form of a layer and carries its values between object and widgets. The constructor
 * copies flags, matrices, colours and numbers into the widgets, laying out the flag boxes from the
 * tables below, and commitEdits copies them back. UVW source and opacity are remembered twice, as
 * stored and as shown, because their spin boxes may not hold the stored number exactly. References
 * are not written by commitEdits: the four key links signal their own set and unset slots.
 */
#include "QLayer.h"

#include "FormPattern.h"
#include "Objects/Surface/plLayer.h"
#include "QColorEdit.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QMatrix44.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// One check box of a flag tab: its bit number within the flag word, its untranslated label and its
// grid cell. A bit may appear once per table, since QFlagGroup keeps one box per bit.
struct Flag {
    int bit;
    const char* label;
    int row;
    int column;
};

// Cells do not follow bit order, so a new entry needs a free cell as well as a free bit. The boxes
// fill rows 0 to 6, which the constructor relies on when it places the stretching row. The bytes
// C3 97 are the UTF-8 form of the multiplication sign.
const Flag kBlendFlags[] = { { 0, "Test", 0, 0 }, { 1, "Alpha", 1, 0 }, { 2, "Mult", 2, 0 },
    { 3, "Add", 3, 0 }, { 4, "Add Color \xC3\x97 Alpha", 0, 1 }, { 5, "Anti-Alias", 1, 1 },
    { 6, "Detail", 4, 0 }, { 7, "No Color", 2, 1 }, { 8, "MADD", 3, 1 }, { 9, "Dot3", 5, 0 },
    { 10, "Add Signed", 4, 1 }, { 11, "Add Signed 2X", 5, 1 }, { 12, "Invert Alpha", 0, 2 },
    { 13, "Invert Color", 1, 2 }, { 14, "Alpha Mult", 2, 2 }, { 15, "Alpha Add", 3, 2 },
    { 16, "No Vertex Alpha", 0, 3 }, { 17, "No Texture Color", 1, 3 },
    { 18, "No Texture Alpha", 2, 3 }, { 19, "Invert Vertex Alpha", 3, 3 },
    { 20, "Alpha Always", 6, 2 }, { 21, "Invert Final Color", 4, 3 },
    { 22, "Invert Final Alpha", 5, 3 }, { 23, "Env Bump Next", 6, 3 }, { 24, "Subtract", 4, 2 },
    { 25, "Rev Subtract", 5, 2 }, { 26, "Alpha Test High", 6, 1 } };
const Flag kClampFlags[] = { { 0, "Clamp Texture U", 0, 0 }, { 1, "Clamp Texture V", 0, 1 } };
// Bit 1 has no box here, so flagsWord carries it over from the object: a stored 0x2 with just "No
// Z Write" checked becomes 0x12.
const Flag kZFlags[] = { { 0, "Include Z Layer", 2, 0 }, { 2, "Clear Z", 3, 0 },
    { 3, "No Z Read", 2, 1 }, { 4, "No Z Write", 3, 1 }, { 5, "LOD Bias", 4, 0 } };
// Bits 3 and 4 have no box and keep their stored values.
const Flag kShadeFlags[] = { { 0, "Soft Shadow", 0, 0 }, { 1, "No Projectors", 1, 0 },
    { 2, "EnvironMap", 2, 0 }, { 5, "Vertex Shade", 3, 0 }, { 6, "Black", 0, 1 },
    { 7, "Specular", 1, 1 }, { 8, "No Fog", 2, 1 }, { 9, "White", 3, 1 },
    { 10, "Specular Alpha", 0, 2 }, { 11, "Specular Color", 1, 2 },
    { 12, "Specular Highlight", 2, 2 }, { 13, "Vtx Color Shade", 3, 2 }, { 14, "Inherit", 0, 3 },
    { 15, "Ignore Vtx Illum", 1, 3 }, { 16, "Emissive", 2, 3 }, { 17, "Really No Fog", 3, 3 } };
const Flag kMiscFlags[] = { { 0, "Wire Frame", 0, 0 }, { 1, "Mesh Outlines", 4, 1 },
    { 2, "Two-Sided", 1, 0 }, { 3, "Draw as Splats", 0, 1 }, { 4, "Adjust Plane", 1, 1 },
    { 5, "Adjust Cylinder", 2, 1 }, { 6, "Adjust Sphere", 3, 1 }, { 7, "Troubled Loner", 5, 1 },
    { 8, "Bind Skip", 2, 0 }, { 9, "Bind Mask", 3, 0 }, { 10, "Bind Next", 4, 0 },
    { 11, "Light Map", 5, 0 }, { 12, "Use Reflec Xform", 2, 3 }, { 13, "Persp Projection", 0, 3 },
    { 14, "Ortho Projection", 1, 3 }, { 15, "Restart Pass Here", 4, 3 }, { 16, "Bump Layer", 0, 2 },
    { 17, "Bump DU", 1, 2 }, { 18, "Bump DV", 2, 2 }, { 19, "Bump DW", 3, 2 },
    { 20, "No Shadow Alpha", 5, 2 }, { 21, "Use Refrac Xform", 3, 3 },
    { 22, "Cam 2 Screen", 4, 2 } };

// N is deduced from the table, so a table can grow without a count to update. Each box starts from
// its own bit of word: a word of 5 checks the boxes of bits 0 and 2. Bit numbers must stay below
// 32 for the shift to be defined.
template <size_t N> void addFlags(QFlagGroup* group, const Flag (&flags)[N], uint32_t word)
{
    for (const Flag& flag : flags) {
        group->addFlag(flag.bit, QCoreApplication::translate("QLayer", flag.label), flag.row,
            flag.column, (word >> flag.bit) & 1);
    }
}

/// Closes a flag tab's grid with a stretching row below its last boxes.
void finishGrid(QFlagGroup* group, int rows)
{
    group->grid()->setRowStretch(rows, 1);
}

const QString kNone = QStringLiteral("(None)");

} // namespace

QLayer::QLayer(plCreatable* obj, QWidget* parent)
    : QCreatable(obj, plLayer::kClassIndex, parent)
{
    // The base class is given plLayer's class index as the form type, whatever class the object
    // has, so a request by the object's own class needs this to find the form.
    alsoShowsOwnClass();
    plLayer* lay = layer();
    fSynchLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    fBaseLayerLink = FormPattern::keyLink(this, lay->getUnderLay(), QString(), kNone);
    fTextureLink = FormPattern::keyLink(this, lay->getTexture(), QString(), kNone);
    fVShaderLink = FormPattern::keyLink(this, lay->getVertexShader(), QString(), kNone);
    fPShaderLink = FormPattern::keyLink(this, lay->getPixelShader(), QString(), kNone);

    QTabWidget* flagTabs = new QTabWidget(this);
    fBlend = new QFlagGroup(QString(), flagTabs, 0, 8);
    addFlags(fBlend, kBlendFlags, lay->fBlendFlags);
    // The argument is the first row below the last box: blend boxes end in row 6, so row 7 takes
    // the spare height.
    finishGrid(fBlend, 7);
    fClampZ = new QFlagGroup(QString(), flagTabs, 0, 8);
    addFlags(fClampZ, kClampFlags, lay->fClampFlags);
    // A fixed gap of 16 pixels in row 1 separates the clamp boxes in row 0 from the Z group, which
    // starts in row 2.
    fClampZ->grid()->addItem(
        new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    // The Z boxes sit in the same tab; their own group keeps their bits apart.
    fZ = new QFlagGroup(QString(), fClampZ, 0, 8);
    fZ->setFlat(true);
    addFlags(fZ, kZFlags, lay->fZFlags);
    // The Z group covers rows 2 to 4 and both columns, so the stretching row of this tab is row 5.
    fClampZ->grid()->addWidget(fZ, 2, 0, 3, 2);
    finishGrid(fClampZ, 5);
    fShade = new QFlagGroup(QString(), flagTabs, 0, 8);
    addFlags(fShade, kShadeFlags, lay->fShadeFlags);
    finishGrid(fShade, 4);
    fMisc = new QFlagGroup(QString(), flagTabs, 0, 8);
    addFlags(fMisc, kMiscFlags, lay->fMiscFlags);
    // Adding the box again moves it from its single cell to one that spans columns 2 and 3; the
    // table leaves row 5, column 3 free for this.
    fMisc->grid()->addWidget(fMisc->flag(20), 5, 2, 1, 2);
    finishGrid(fMisc, 6);
    flagTabs->addTab(fBlend, tr("Blend Flags"));
    flagTabs->addTab(fClampZ, tr("Clamp/Z Flags"));
    flagTabs->addTab(fShade, tr("Shade Flags"));
    flagTabs->addTab(fMisc, tr("Misc Flags"));

    QTabWidget* transforms = new QTabWidget(this);
    fTransform = new QMatrix44(transforms);
    fTransform->setValue(lay->fTransform);
    fBumpEnvTransform = new QMatrix44(transforms);
    fBumpEnvTransform->setValue(lay->fBumpEnvTransform);
    transforms->addTab(fTransform, tr("UVW Transform"));
    transforms->addTab(fBumpEnvTransform, tr("Bump Env Transform"));

    QGroupBox* colors = new QGroupBox(tr("Colors"), this);
    QGridLayout* colorGrid = new QGridLayout(colors);
    colorGrid->setVerticalSpacing(8);
    colorGrid->setHorizontalSpacing(8);
    // The order must match colorLabels and the pointer array in commitEdits, since all three are
    // joined only by index.
    const hsColorRGBA given[4] = { lay->fPreshade, lay->fRuntime, lay->fAmbient, lay->fSpecular };
    const char* colorLabels[4] = { "Preshade:", "Runtime:", "Ambient:", "Specular:" };
    for (int i = 0; i < 4; ++i) {
        fColors[i] = new QColorEdit(true, colors);
        fColors[i]->setColor(given[i]);
        // Two colours go in each row, and each pair starts three columns after the last: index 3
        // gets row 1, with its label in column 3 and its edit in column 4. Column 2 is left for
        // the spacer.
        const int row = i / 2;
        const int column = (i % 2) * 3;
        colorGrid->addWidget(new QLabel(tr(colorLabels[i]), colors), row, column);
        colorGrid->addWidget(fColors[i], row, column + 1);
    }
    colorGrid->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);

    fUVWSrc = new QSpinBox(this);
    fUVWSrc->setRange(0, 0x7FFFFFFF);
    fUVWSrc->setValue(lay->fUVWSrc);
    // The spin box clamps to its range, so the number shown can differ from the one stored. Both
    // are kept, and the shown one is read back from the box after clamping.
    fGivenUVWSrc = lay->fUVWSrc;
    fShownUVWSrc = fUVWSrc->value();
    fOpacity = new QDoubleSpinBox(this);
    fOpacity->setDecimals(3);
    fOpacity->setRange(0.0, 1.0);
    fOpacity->setSingleStep(0.005);
    fOpacity->setValue(lay->fOpacity);
    // The box rounds to three decimals and clamps to 0 to 1: a stored 0.12345 is shown as 0.123.
    // The stored value is kept so that an untouched box does not round the object.
    fGivenOpacity = lay->fOpacity;
    fShownOpacity = fOpacity->value();
    fLODBias = new QFloatEdit(this);
    fLODBias->setValue(lay->fLODBias);
    fSpecularPower = new QFloatEdit(this);
    fSpecularPower->setValue(lay->fSpecularPower);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchLink, 0, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Base Layer:"), this), 1, 0);
    layout->addWidget(fBaseLayerLink, 1, 1, 1, 4);
    layout->addWidget(flagTabs, 2, 0, 1, 5);
    layout->addWidget(transforms, 3, 0, 1, 5);
    layout->addWidget(colors, 4, 0, 1, 5);
    layout->addWidget(new QLabel(tr("UVW Source:"), this), 5, 0);
    layout->addWidget(fUVWSrc, 5, 1);
    // Column 2 separates the two label and edit pairs that share rows 5 and 6.
    layout->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 5, 2);
    layout->addWidget(new QLabel(tr("LOD Bias:"), this), 5, 3);
    layout->addWidget(fLODBias, 5, 4);
    layout->addWidget(new QLabel(tr("Opacity:"), this), 6, 0);
    layout->addWidget(fOpacity, 6, 1);
    layout->addWidget(new QLabel(tr("Specular Power:"), this), 6, 3);
    layout->addWidget(fSpecularPower, 6, 4);
    layout->addWidget(new QLabel(tr("Texture:"), this), 7, 0);
    layout->addWidget(fTextureLink, 7, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Vertex Shader:"), this), 8, 0);
    layout->addWidget(fVShaderLink, 8, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Pixel Shader:"), this), 9, 0);
    layout->addWidget(fPShaderLink, 9, 1, 1, 4);

    // The links only report what was chosen in their menus; these slots make the change to the
    // reference, apart from commitEdits.
    connect(fBaseLayerLink, &QCreatableLink::addObject, this, &QLayer::setBaseLayer);
    connect(fTextureLink, &QCreatableLink::addObject, this, &QLayer::setTexture);
    connect(fVShaderLink, &QCreatableLink::addObject, this, &QLayer::setVShader);
    connect(fPShaderLink, &QCreatableLink::addObject, this, &QLayer::setPShader);
    connect(fBaseLayerLink, &QCreatableLink::delObject, this, &QLayer::unsetBaseLayer);
    connect(fTextureLink, &QCreatableLink::delObject, this, &QLayer::unsetTexture);
    connect(fVShaderLink, &QCreatableLink::delObject, this, &QLayer::unsetVShader);
    connect(fPShaderLink, &QCreatableLink::delObject, this, &QLayer::unsetPShader);
}

plLayer* QLayer::layer() const
{
    return plLayer::Convert(fCreatable, true);
}

// kClamp gives the outer group of the shared tab, whose map holds just the clamp bits; the Z boxes
// nested in it are reached through kZ. Any other value falls to the misc group.
QFlagGroup* QLayer::flags(Word word) const
{
    switch (word) {
    case kBlend:
        return fBlend;
    case kClamp:
        return fClampZ;
    case kShade:
        return fShade;
    case kZ:
        return fZ;
    default:
        return fMisc;
    }
}

// The third argument matches the slot names connected in the constructor, such as setBaseLayer,
// and the fourth matches the layer's accessor, such as getUnderLay; for the base layer and the
// shaders the two names differ.
FORM_KEY_LINK_SLOTS(QLayer, plLayer, BaseLayer, UnderLay, fBaseLayerLink, 6, kNone)
FORM_KEY_LINK_SLOTS(QLayer, plLayer, Texture, Texture, fTextureLink, 4, kNone)
FORM_KEY_LINK_SLOTS(QLayer, plLayer, VShader, VertexShader, fVShaderLink, 0x105, kNone)
FORM_KEY_LINK_SLOTS(QLayer, plLayer, PShader, PixelShader, fPShaderLink, 0x105, kNone)

void QLayer::commitEdits()
{
    plLayer* lay = layer();
    lay->fTransform = fTransform->value();
    lay->fBumpEnvTransform = fBumpEnvTransform->value();
    // Pointers in the order in which the constructor filled fColors, so each edit returns to the
    // field it came from.
    hsColorRGBA* colors[4] = { &lay->fPreshade, &lay->fRuntime, &lay->fAmbient, &lay->fSpecular };
    for (int i = 0; i < 4; ++i)
        *colors[i] = fColors[i]->color();
    // A box that still shows its first number writes back the stored one, even if it was changed
    // and then returned to that number.
    lay->fUVWSrc = fUVWSrc->value() == fShownUVWSrc ? fGivenUVWSrc : fUVWSrc->value();
    // The comparison is between two values read from the same box, so an untouched box matches
    // exactly and 0.12345 goes back unrounded; a change to 0.2 is written as a float.
    lay->fOpacity = fOpacity->value() == fShownOpacity ? fGivenOpacity : float(fOpacity->value());
    lay->fLODBias = fLODBias->floatValue();
    lay->fSpecularPower = fSpecularPower->floatValue();
    // Each word is passed in with its present value, not the one from construction, so a bit
    // without a box keeps whatever the object holds at this moment.
    lay->fBlendFlags = fBlend->flagsWord(lay->fBlendFlags);
    lay->fClampFlags = fClampZ->flagsWord(lay->fClampFlags);
    lay->fShadeFlags = fShade->flagsWord(lay->fShadeFlags);
    lay->fZFlags = fZ->flagsWord(lay->fZFlags);
    lay->fMiscFlags = fMisc->flagsWord(lay->fMiscFlags);
}
